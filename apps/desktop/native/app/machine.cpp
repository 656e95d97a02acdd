#include "app/machine.hpp"

#include <array>
#include <string>
#include <string_view>
#include <system_error>

#include "ostrel-platform-windows/sim/session_state.hpp"
#include "ostrel-platform-windows/utf16.hpp"

namespace ostrel::desktop {
namespace {

// The programs every Windows installation keeps in its system folder, which the utility functions
// open from there.
constexpr std::array<std::string_view, 3> kSystemPrograms{"notepad.exe", "calc.exe", "Taskmgr.exe"};

// Gives the drives the system folder's programs, each an empty stand-in; one already there is kept
// as it is.
void give_system_programs(const platform::win::LocalFileSystem& files) {
    const std::string folder = platform::from_utf16(platform::sim::SessionState{}.system_directory);
    for (std::string_view program : kSystemPrograms) {
        const std::string native = files.native_path(folder + "\\" + std::string(program));
        if (files.metadata_readable(native)) continue;
        std::error_code ignored;
        std::filesystem::create_directories(std::filesystem::path(native).parent_path(), ignored);
        // A program that cannot be placed is reported as missing when it is opened.
        if (auto writer = files.create_new_file(native)) (void)(*writer)->finish();
    }
}

}  // namespace

SimulatedMachine::SimulatedMachine(const std::filesystem::path& drives)
    : desktop_(core::system_clock()), sims_(desktop_), files_(drives) {
    desktop_.add_monitor(
        {.bounds = {0, 0, 1920, 1080}, .work = std::nullopt, .primary = true, .device = {}, .scale = 1.0});
    desktop_.add_shell_windows();
    give_system_programs(files_);
}

platform::Systems SimulatedMachine::systems() const {
    return sims_.systems(files_, core::system_clock(), core::thread_sleeper());
}

}  // namespace ostrel::desktop

#include "app/machine.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/testing/app_testing.hpp"
#include "ostrel-platform-windows/windows_platform.hpp"

namespace ostrel::desktop {
namespace {

using ::testing::ElementsAre;
using testing::ScratchFolder;
namespace wu = core::windows_utility;

engine::AppLookup no_apps() {
    return [](std::string_view) -> std::optional<engine::ResolvedApp> { return std::nullopt; };
}

TEST(SimulatedMachine, OpensTheProgramsOfTheSystemFolderOnAFreshMachine) {
    ScratchFolder scratch;
    SimulatedMachine machine(scratch.path() / "drives");
    const platform::WindowsPlatform platform(machine.systems(), no_apps());
    for (const core::WindowsUtility& utility :
         {core::WindowsUtility{wu::Notepad{}}, core::WindowsUtility{wu::Calculator{}},
          core::WindowsUtility{wu::TaskManager{}}})
        ASSERT_TRUE(platform.run_windows_utility(utility).has_value());
    const auto folder = scratch.path() / "drives" / "c" / "Windows" / "system32";
    EXPECT_THAT(machine.desktop().journal(),
                ElementsAre("ShellExecuteW(" + (folder / "notepad.exe").string() + ")",
                            "ShellExecuteW(" + (folder / "calc.exe").string() + ")",
                            "ShellExecuteW(" + (folder / "Taskmgr.exe").string() + ")"));
}

TEST(SimulatedMachine, KeepsAProgramTheDrivesAlreadyHold) {
    ScratchFolder scratch;
    const auto notepad = scratch.path() / "drives" / "c" / "Windows" / "system32" / "notepad.exe";
    std::filesystem::create_directories(notepad.parent_path());
    std::ofstream(notepad) << "the person's own";
    const SimulatedMachine machine(scratch.path() / "drives");
    std::stringstream kept;
    kept << std::ifstream(notepad).rdbuf();
    EXPECT_EQ(kept.str(), "the person's own");
}

}  // namespace
}  // namespace ostrel::desktop

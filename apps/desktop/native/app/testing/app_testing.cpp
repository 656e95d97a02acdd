/*
 * Builds a whole app for a test on simulated Windows services, with its files in a temporary
 * folder. The harness points APPDATA at that folder, opens a new database there and makes the app
 * state from it; the remaining methods read or change that state and list the events sent to a
 * window. Destruction stops the threads, removes the folder and restores the variable.
 */
#include "app/testing/app_testing.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <stdexcept>

#include "ostrel-storage/data_folder.hpp"
#include "ostrel-storage/settings.hpp"

namespace ostrel::desktop::testing {

ScratchFolder::ScratchFolder() {
    // mkdtemp writes the chosen name over the X's, so this must be a writable array.
    char pattern[] = "/tmp/ostrel-desktop-XXXXXX";
    if (!::mkdtemp(pattern)) throw std::runtime_error("no temporary folder");
    path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
    // The overload with an error code does not throw on a failed removal, which a destructor must
    // not do.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

AppDataVariable::AppDataVariable(const std::filesystem::path& folder) {
    // Kept before setenv, which may invalidate the pointer that getenv returned.
    if (const char* value = std::getenv("APPDATA")) previous_ = value;
    ::setenv("APPDATA", folder.c_str(), 1);
}

AppDataVariable::~AppDataVariable() {
    // A variable that was not set before is removed again, not left empty.
    if (previous_) {
        ::setenv("APPDATA", previous_->c_str(), 1);
    } else {
        ::unsetenv("APPDATA");
    }
}

// Cuts each line after its first space: "T [locale] text" becomes "[locale] text", and a line
// without a space stays whole. A missing file gives an empty list.
std::vector<std::string> read_log(const std::filesystem::path& data_folder) {
    std::vector<std::string> lines;
    std::ifstream in(data_folder / "ostrel.log");
    for (std::string line; std::getline(in, line);) {
        const auto space = line.find(' ');
        lines.push_back(space == std::string::npos ? line : line.substr(space + 1));
    }
    return lines;
}

namespace {

std::unique_ptr<platform::sim::SimDesktop> desktop_of(
    const core::Clock& clock, const std::vector<platform::sim::NewMonitor>& monitors) {
    // No monitors means no desktop at all, and the shell then gets a null pointer.
    if (monitors.empty()) return nullptr;
    auto desktop = std::make_unique<platform::sim::SimDesktop>(clock);
    for (const auto& monitor : monitors) desktop->add_monitor(monitor);
    return desktop;
}

}  // namespace

// Members are built in the order the class declares them, so `scratch` must stay ahead of the
// folder and the variable, and `clock` and `desktop` ahead of `shell`. Failures throw because
// ASSERT cannot be used in a constructor.
AppHarness::AppHarness(bool start, std::vector<platform::sim::NewMonitor> monitors)
    : data_folder(scratch.path() / "com.ostrel.desktop"),
      appdata(scratch.path()),
      desktop(desktop_of(clock, monitors)),
      shell(config::create_context().value(), desktop.get()) {
    if (storage::create_data_folder(data_folder)) throw std::runtime_error("no data folder");
    auto db = storage::open_database(storage::database_path(data_folder));
    if (!db) throw std::runtime_error(db.error().debug());
    state = new_app_state(std::move(*db), {}, clock, sleeper);
    surface_state.windows =
        std::make_shared<platform::SurfaceWindows>(sim_windows, sim_surfaces, sim_processes, sim_ui);
    if (start) {
        shell.start();
        shell.drain();
    }
}

// Runs before any member is destroyed, so no thread outlives the state it uses.
AppHarness::~AppHarness() { threads.stop_all(); }

// nullopt deletes the row.
void AppHarness::set_setting(std::string_view key, std::optional<std::string_view> value) {
    auto db = take_lock(*state->storage);
    if (value) {
        ASSERT_TRUE(storage::write_setting(*db, key, *value));
    } else {
        ASSERT_TRUE(storage::delete_setting(*db, key));
    }
}

std::optional<std::string> AppHarness::setting(std::string_view key) {
    auto value = storage::read_setting(*take_lock(*state->storage), key);
    EXPECT_TRUE(value) << value.error().debug();
    return value ? std::move(*value) : std::nullopt;
}

std::vector<std::string> AppHarness::heard(std::string_view label) {
    std::vector<std::string> out;
    for (const auto& e : shell.events_for(label)) out.push_back(e.event + " " + e.payload);
    return out;
}

}  // namespace ostrel::desktop::testing

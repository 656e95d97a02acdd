#pragma once
// For the frame's tests: the program's parts on a FakeShell, with the data folder in a private
// temporary folder that APPDATA names for the test's life, and the log read back without its times.
//
//     AppHarness h;                       // the library open, bar, panel and popup made
//     h.neighbours.register_app_hotkey = [&](const App&, AppKey k) { … };
//     setup_app(h.app());
//     h.shell.drain();
//     EXPECT_EQ(h.log(), (std::vector<std::string>{"[startup] KESTOVAN 1.3.2 ready"}));
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/app.hpp"
#include "app/home_window.hpp"
#include "app/neighbours.hpp"
#include "app/surface_host.hpp"
#include "ostrel-engine/testing/fake_platform.hpp"
#include "ostrel-platform-windows/sim/sim_systems.hpp"
#include "shell/fake_shell.hpp"

namespace ostrel::desktop::testing {

// A private temporary folder, removed with the object.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// APPDATA names `folder` while the object lives; the value before comes back after.
class AppDataVariable {
public:
    explicit AppDataVariable(const std::filesystem::path& folder);
    ~AppDataVariable();

private:
    std::optional<std::string> previous_;
};

// The log's lines without their times: "[target] message".
std::vector<std::string> read_log(const std::filesystem::path& data_folder);

class AppHarness {
public:
    // `start`: the shell makes its start windows (bar, panel, popup), as the loop does. `monitors`: the
    // desktop's make-up, the first the primary; none: the shell's own standard desktop.
    explicit AppHarness(bool start = true, std::vector<platform::sim::NewMonitor> monitors = {});
    ~AppHarness();

    App app() {
        return App{shell, *state, surfaces(), key_states, captures, home_window, threads, neighbours, args};
    }
    Surfaces surfaces() { return Surfaces{shell, *state->storage, surface_state, surface_host}; }
    // Writes or deletes a setting.
    void set_setting(std::string_view key, std::optional<std::string_view> value);
    std::optional<std::string> setting(std::string_view key);
    std::vector<std::string> log() const { return read_log(data_folder); }
    // The events one window heard, as "event payload".
    std::vector<std::string> heard(std::string_view label);

    ScratchFolder scratch;
    std::filesystem::path data_folder;
    AppDataVariable appdata;
    engine::testing::FakeClock clock;
    engine::testing::FakeSleeper sleeper{clock};         // the state's pauses move the fake clock
    std::unique_ptr<platform::sim::SimDesktop> desktop;  // when the test names its monitors
    shell::FakeShell shell;
    // The floating windows' Windows calls, on the shell's desktop.
    platform::sim::SimWindowSystem sim_windows{shell.desktop()};
    platform::sim::SimSurfaces sim_surfaces{shell.desktop()};
    platform::sim::SimProcessSystem sim_processes{shell.desktop()};
    platform::sim::SimUi sim_ui{shell.desktop()};
    std::unique_ptr<AppState> state;
    SurfaceState surface_state;
    AppKeyStates key_states;
    ShortcutCaptureSlot captures{clock};
    HomeWindow home_window;
    NeighbourServices neighbours;
    FrameSurfaceHost surface_host{shell, neighbours};
    std::vector<std::string> args{"/opt/kestovan/ostrel-desktop"};
    BackgroundThreads threads;  // last: its threads end before the rest goes
};

}  // namespace ostrel::desktop::testing

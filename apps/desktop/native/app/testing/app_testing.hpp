#pragma once
// For the frame's tests: the program's parts on a FakeShell, with the data folder in a private
// temporary folder that APPDATA names for the test's life, and the log read back without its times.
//
//     AppHarness h;                       // the library open, bar, panel and popup made
//     struct Packaged : DesktopPlatformServices {
//         bool is_packaged_app() const override { return true; }
//     } packaged;
//     h.platform_services.serve(packaged);   // the program's own set until then
//     setup_app(h.app(), parts);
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
#include "app/platform_services.hpp"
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

// The platform services a test chooses, changed while the handles made over it live: the program's
// own set until `serve` names another, which must outlive its use.
class ServedPlatformServices final : public PlatformServices {
public:
    void serve(const PlatformServices& services) { served_ = &services; }

    bool is_packaged_app() const override { return served_->is_packaged_app(); }
    ServicesResult<std::string> webview2_version() const override { return served_->webview2_version(); }
    engine::PlatformResult<void> prompt_webview2_install() const override {
        return served_->prompt_webview2_install();
    }
    std::uint16_t user_default_ui_language() const override { return served_->user_default_ui_language(); }
    void set_platform_english_texts(bool english) const override {
        served_->set_platform_english_texts(english);
    }
    std::shared_ptr<const engine::PlatformOps> make_platform(const platform::Systems& systems,
                                                             engine::AppLookup lookup) const override {
        return served_->make_platform(systems, std::move(lookup));
    }
    std::optional<std::string> current_exe_path() const override { return served_->current_exe_path(); }
    ServicesResult<std::filesystem::path> resource_folder() const override {
        return served_->resource_folder();
    }
    engine::PlatformResult<void> migrate_legacy_autostart(std::string_view exe) const override {
        return served_->migrate_legacy_autostart(exe);
    }
    bool is_autostart_enabled() const override { return served_->is_autostart_enabled(); }
    engine::PlatformResult<void> enable_autostart(std::string_view exe) const override {
        return served_->enable_autostart(exe);
    }
    engine::PlatformResult<void> disable_autostart() const override { return served_->disable_autostart(); }
    std::optional<config::RgbaImage> load_program_icon_rgba(std::uint32_t size) const override {
        return served_->load_program_icon_rgba(size);
    }
    void set_webview_memory_target(bool low) const override { served_->set_webview_memory_target(low); }
    void set_window_icons(shell::Shell& shell, std::string_view label, double scale) const override {
        served_->set_window_icons(shell, label, scale);
    }

private:
    const PlatformServices* served_ = &desktop_platform_services();
};

class AppHarness {
public:
    // `start`: the shell makes its start windows (bar, panel, popup), as the loop does. `monitors`: the
    // desktop's make-up, the first the primary; none: the shell's own standard desktop.
    explicit AppHarness(bool start = true, std::vector<platform::sim::NewMonitor> monitors = {});
    ~AppHarness();

    App app() {
        return App{shell,       *state,  surfaces(),        key_states, captures,
                   home_window, threads, platform_services, args};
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
    ServedPlatformServices platform_services;
    FrameSurfaceHost surface_host{shell, platform_services};
    std::vector<std::string> args{"/opt/kestovan/ostrel-desktop"};
    BackgroundThreads threads;  // last: its threads end before the rest goes
};

}  // namespace ostrel::desktop::testing

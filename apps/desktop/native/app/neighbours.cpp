#include "app/neighbours.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>

#include "app/machine.hpp"
#include "app/reservation_watcher.hpp"
#include "app_keys/app_keys.hpp"
#include "devices/device_memory.hpp"
#include "devices/program_file.hpp"
#include "ostrel-core/support/utf8_path.hpp"
#include "ostrel-engine/texts.hpp"
#include "ostrel-platform-windows/color_picker.hpp"
#include "ostrel-platform-windows/program_host.hpp"
#include "ostrel-platform-windows/windows_platform.hpp"
#include "pad_entry/pad_entry.hpp"
#include "process/own_process.hpp"
#include "surfaces/panel_visibility.hpp"
#include "surfaces/surfaces.hpp"

namespace ostrel::desktop {
namespace {

// The platform object start-up built, for the calls the program makes on it directly rather than
// through the engine's operations (start at sign-in). The application state owns it; none before it is
// built or after the state is gone.
std::atomic<std::weak_ptr<const platform::WindowsPlatform>> built_platform;

// Start at sign-in through the built platform. Before there is one, the entry reads as off and a
// change is refused, never reported as done.
template <class Call>
engine::PlatformResult<void> on_built_platform(Call call) {
    const auto platform = built_platform.load().lock();
    if (!platform)
        return std::unexpected(engine::PlatformError(
            engine::platform_error::NotSupported{std::string(engine::operation_text::kStartAtSignIn)}));
    return call(*platform);
}

std::optional<std::string> own_executable() {
    auto file = own_executable_file();
    if (!file) return std::nullopt;
    return core::path_to_utf8(*file);
}

// A scale below 1 or not finite counts as 1; each icon is the program's icon at round(16 × s) and
// round(32 × s) pixels.
void set_icons_for_scale(const App& app, std::string_view label, double scale) {
    if (!std::isfinite(scale) || scale < 1) scale = 1;
    const auto small_icon = config::program_icon_at(static_cast<std::uint32_t>(std::lround(16 * scale)));
    const auto big_icon = config::program_icon_at(static_cast<std::uint32_t>(std::lround(32 * scale)));
    if (small_icon && big_icon) (void)app.shell.set_icons(label, *small_icon, *big_icon);
}

// The executable's own icon group where it has one (on Windows); otherwise the same images drawn here.
std::optional<config::RgbaImage> own_icon_rgba(std::uint32_t size) {
    if (size <= static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max()))
        if (auto icon = platform::own_program_icon_rgba(static_cast<std::int32_t>(size)))
            return config::RgbaImage{icon->width, icon->height, std::move(icon->pixels)};
    return config::program_icon_at(size);
}

void prefetch_installed_apps(const App& app, std::stop_token) {
    if (!app.state.platform || app.state.installed_apps->get()) return;
    auto apps = app.state.platform->list_installed_apps();
    if (apps) app.state.installed_apps->set(std::move(*apps));  // a failure is dropped
}

NeighbourServices make_services() {
    NeighbourServices s;
    // ---- The platform layer ----
    // The system's own answers: on Windows its package identity and message box; this machine's build
    // runs from no package, so the WebView2 check never runs there.
    s.is_packaged_app = platform::running_from_package;
    s.webview2_version = [] { return std::expected<std::string, std::string>("loopback shell"); };
    s.prompt_webview2_install = platform::offer_webview2_install;
    s.user_default_ui_language = simulated_ui_language;
    s.set_platform_english_texts = platform::set_english_ui;
    s.make_platform = [](const platform::Systems& systems,
                         engine::AppLookup lookup) -> std::shared_ptr<const engine::PlatformOps> {
        auto made = std::make_shared<const platform::WindowsPlatform>(systems, std::move(lookup));
        built_platform.store(made);
        return made;
    };
    s.current_exe_path = own_executable;
    s.resource_folder = []() -> std::expected<std::filesystem::path, std::string> {
        auto exe = own_executable_file();
        if (!exe) return std::unexpected(std::string("the program's own file cannot be found"));
        return exe->parent_path();
    };
    s.migrate_legacy_autostart = [](std::string_view exe) {
        return on_built_platform([&](const auto& p) { return p.migrate_legacy_autostart(exe); });
    };
    s.is_autostart_enabled = [] {
        const auto platform = built_platform.load().lock();
        return platform && platform->is_autostart_enabled();
    };
    s.enable_autostart = [](std::string_view exe) {
        return on_built_platform([&](const auto& p) { return p.enable_autostart(exe); });
    };
    s.disable_autostart = [] {
        return on_built_platform([](const auto& p) { return p.disable_autostart(); });
    };
    s.load_program_icon_rgba = own_icon_rgba;
    s.set_window_icons = set_icons_for_scale;
    // The pages run in a browser here, whose memory use the program does not steer.
    s.set_webview_memory_target = [](bool) {};

    // ---- Pad, quickbar and floating surfaces ----
    s.init_pad_entry_defaults = init_pad_entry_defaults;
    s.register_app_hotkey = [](const App& app, AppKey key) { register_app_hotkey(app.app_keys(), key); };
    s.apply_panel_visibility = [](const App& app) { apply_panel_visibility(app.surfaces); };
    s.update_edge_handle = [](const App& app) { update_edge_handle(app.surfaces); };
    s.watch_surfaces = [](const App& app, std::stop_token stop) {
        watch_surfaces(app.surfaces, app.state.clock, std::move(stop));
    };
    s.watch_fullscreen_front = [](const App& app, std::stop_token stop) {
        watch_fullscreen_front(app.surfaces, std::move(stop));
    };

    // ---- Runs, modes, starts and shortcuts: placeholders until they arrive ----
    s.watch_reservations = watch_reservations;
    // The frame alone registers none; the program's set (program/services.cpp) has the real pass.
    s.register_start_shortcuts = [](const App&, std::stop_token) {};

    // ---- Devices, apps and windows ----
    s.run_installed_apps_prefetch = prefetch_installed_apps;
    // The run keeps the platform object alive for as long as the memory lives.
    s.make_settings_memory = [](const App& app, std::shared_ptr<const engine::PlatformOps> platform) {
        return std::unique_ptr<engine::SettingsMemory>(
            std::make_unique<devices::StoredSettingsMemory>(*app.state.storage, *platform));
    };
    s.inspect_program_file = [](const App& app, std::string_view path) -> std::expected<AppChoice, UiError> {
        if (!app.state.platform) return refuse(devices::text::kProgramMissing);
        return devices::inspect_program_file(*app.state.platform, path);
    };
    return s;
}

}  // namespace

const NeighbourServices& neighbour_services() {
    static const NeighbourServices services = make_services();
    return services;
}

}  // namespace ostrel::desktop

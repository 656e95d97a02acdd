#pragma once
// The services of the neighbouring subsystems that start-up, the setup routine, the tray and the
// window events call: the platform layer's package, WebView2, language, sign-in start and icon
// operations; the pad's first-run defaults, app hotkeys, panel, edge handle, drawer and surface
// watchers; the reservation watcher and the start shortcuts; the installed-apps prefetch.
//
// `neighbour_services()` gives the program's own set. Where a subsystem has not arrived yet its entry
// is a placeholder in neighbours.cpp, marked there, that does the least the caller relies on; the
// subsystem replaces its own entries. Tests build a set of their own to watch the calls.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>

#include "app/app.hpp"
#include "app_keys/app_keys.hpp"
#include "codecs/device_records.hpp"
#include "config/icons.hpp"
#include "ostrel-engine/platform_error.hpp"
#include "ostrel-engine/run_context.hpp"
#include "ostrel-platform-windows/systems.hpp"
#include "ostrel-storage/database.hpp"
#include "process/ui_locale.hpp"

namespace ostrel::desktop {

struct NeighbourServices {
    using Thread = std::function<void(const App&, std::stop_token)>;

    // ---- The platform layer ----
    // Whether the process runs with a package identity.
    std::function<bool()> is_packaged_app;
    // The installed WebView2 runtime's version, or the loader's error text.
    std::function<std::expected<std::string, std::string>()> webview2_version;
    // The Yes/No prompt to install the runtime, in the Windows UI language; fails when "Yes" could not
    // open the page.
    std::function<engine::PlatformResult<void>()> prompt_webview2_install;
    // The user's default UI language id.
    std::function<std::uint16_t()> user_default_ui_language;
    // Chooses the language of the texts the platform layer draws itself.
    std::function<void(bool english)> set_platform_english_texts;
    // The platform object over the machine's families, resolving app bindings through the lookup.
    std::function<std::shared_ptr<const engine::PlatformOps>(const platform::Systems&, engine::AppLookup)>
        make_platform;
    // The program's own executable; none when it cannot be found.
    std::function<std::optional<std::string>()> current_exe_path;
    // The folder of the running program's resources (the executable's folder here), or why there is none.
    std::function<std::expected<std::filesystem::path, std::string>()> resource_folder;
    std::function<engine::PlatformResult<void>(std::string_view exe)> migrate_legacy_autostart;
    std::function<bool()> is_autostart_enabled;
    std::function<engine::PlatformResult<void>(std::string_view exe)> enable_autostart;
    std::function<engine::PlatformResult<void>()> disable_autostart;
    // The program's icon at `size` × `size` pixels, or none.
    std::function<std::optional<config::RgbaImage>(std::uint32_t size)> load_program_icon_rgba;
    // Sets the memory target of every web view, low or normal; nothing where the web views have none.
    std::function<void(bool low)> set_webview_memory_target;
    // Sets a window's small and big icons for its scale factor.
    std::function<void(const App&, std::string_view label, double scale)> set_window_icons;

    // ---- Pad, quickbar and floating surfaces ----
    // The start-up step "pad-entry".
    std::function<storage::StorageResult<void>(storage::Database&)> init_pad_entry_defaults;
    std::function<void(const App&, AppKey)> register_app_hotkey;
    std::function<void(const App&)> apply_panel_visibility;
    std::function<void(const App&)> update_edge_handle;
    Thread watch_surfaces;
    Thread watch_fullscreen_front;

    // ---- Runs, modes, starts and shortcuts ----
    Thread watch_reservations;
    Thread register_start_shortcuts;

    // ---- Devices, apps and windows ----
    Thread run_installed_apps_prefetch;
    // The memory of remembered device settings that a flow run's remember and restore steps use.
    std::function<std::unique_ptr<engine::SettingsMemory>(const App&,
                                                          std::shared_ptr<const engine::PlatformOps>)>
        make_settings_memory;
    // The program file a path names, as the app picker offers it, or the sentence that refuses it.
    std::function<std::expected<AppChoice, UiError>(const App&, std::string_view path)> inspect_program_file;
};

// The program's own services.
const NeighbourServices& neighbour_services();

}  // namespace ostrel::desktop

#include "ostrel-platform-windows/utilities.hpp"

#include <algorithm>
#include <array>
#include <vector>

#include "ostrel-core/support/overloaded.hpp"
#include "ostrel-core/support/try.hpp"
#include "ostrel-core/text/ascii.hpp"
#include "ostrel-platform-windows/apps.hpp"
#include "ostrel-platform-windows/color_picker.hpp"
#include "ostrel-platform-windows/handoff.hpp"
#include "ostrel-platform-windows/layout.hpp"
#include "ostrel-platform-windows/path_text.hpp"
#include "ostrel-platform-windows/utf16.hpp"
#include "ostrel-platform-windows/window.hpp"

namespace ostrel::platform {
namespace {

namespace pe = engine::platform_error;
namespace op = engine::operation_text;
namespace wu = core::windows_utility;
namespace at = engine::app_target;

constexpr std::size_t kSystemDirectoryBuffer = 32768;
constexpr std::uint32_t kBroadcastTimeoutMs = 1000;
constexpr std::u16string_view kThemeArea = u"ImmersiveColorSet";
constexpr std::u16string_view kShutdownPrivilege = u"SeShutdownPrivilege";
constexpr std::u16string_view kLinkTargetProperty = u"System.Link.TargetParsingPath";
constexpr std::array<std::string_view, 4> kWallpaperExtensions = {"jpg", "jpeg", "png", "bmp"};

std::unexpected<engine::PlatformError> not_supported(std::string_view operation) {
    return std::unexpected(engine::PlatformError(pe::NotSupported{std::string(operation)}));
}

engine::PlatformResult<void> open_system_program(const Systems& systems, std::string_view file) {
    std::vector<char16_t> buffer(kSystemDirectoryBuffer);
    const std::uint32_t length = systems.session.get_system_directory(buffer);
    if (length == 0 || length >= kSystemDirectoryBuffer) return not_supported(op::kOpenProgram);
    const std::string folder = from_utf16(std::u16string_view(buffer.data(), length));
    return open_path(systems, join_path(folder, file), false);
}

// A REG_DWORD of exactly 4 bytes; anything else cannot be read as a theme value.
std::optional<std::uint32_t> read_dword(const win::RegistrySystem& registry, win::RegistryKey key,
                                        std::u16string_view name) {
    std::array<std::uint8_t, 4> data{};
    const auto info = registry.query_value(key, name, data);
    if (!info || info->type != win::RegistryType::Dword || info->size != data.size()) return std::nullopt;
    return std::uint32_t{data[0]} | (std::uint32_t{data[1]} << 8) | (std::uint32_t{data[2]} << 16) |
           (std::uint32_t{data[3]} << 24);
}

win::Win32Error write_dword(const win::RegistrySystem& registry, win::RegistryKey key,
                            std::u16string_view name, std::uint32_t value) {
    const std::array<std::uint8_t, 4> data{
        static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
        static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
    return registry.set_value(key, name, win::RegistryType::Dword, data);
}

engine::PlatformResult<void> toggle_theme(const Systems& systems) {
    const win::RegistrySystem& registry = systems.registry;
    {
        const auto opened =
            registry.open_key(kPersonalizeKey, win::key_access::kQueryValue | win::key_access::kSetValue);
        if (!opened) return not_supported(op::kChangeTheme);
        const win::OpenRegistryKey key(registry, *opened);
        const auto apps = read_dword(registry, key.get(), kAppsUseLightTheme);
        if (!apps) return not_supported(op::kReadTheme);
        // The system's value only has to be there: both follow the apps' value.
        if (!read_dword(registry, key.get(), kSystemUsesLightTheme)) return not_supported(op::kReadTheme);
        const std::uint32_t flipped = *apps == 0 ? 1 : 0;
        if (write_dword(registry, key.get(), kAppsUseLightTheme, flipped) != win::kErrorSuccess)
            return not_supported(op::kChangeTheme);
        if (write_dword(registry, key.get(), kSystemUsesLightTheme, flipped) != win::kErrorSuccess) {
            // Never leave the two values apart because of our own half-done change.
            (void)write_dword(registry, key.get(), kAppsUseLightTheme, *apps);
            return not_supported(op::kChangeTheme);
        }
    }
    (void)systems.session.broadcast_setting_change(kThemeArea, win::kSmtoAbortIfHung, kBroadcastTimeoutMs);
    return {};
}

engine::PlatformResult<void> place_current_window(const Systems& systems, core::WindowPreset preset) {
    const auto window = find_target_window(systems);
    if (!window) return not_supported(op::kCurrentWindowLayout);
    const win::WindowSystem& windows = systems.windows;
    if (preset == core::WindowPreset::Full) {
        (void)windows.show_window(*window, win::ShowCommand::Maximize);
        return {};
    }
    if (windows.is_zoomed(*window)) (void)windows.show_window(*window, win::ShowCommand::Restore);
    return apply_window_preset(windows, *window, preset, std::nullopt);
}

engine::PlatformResult<void> set_wallpaper(const Systems& systems, const std::string& path) {
    const auto info = systems.files.metadata(systems.files.native_path(path));
    if (!info || info->directory) return not_supported(op::kChangeWallpaper);
    const auto extension = extension_of(path);
    if (!extension || std::none_of(kWallpaperExtensions.begin(), kWallpaperExtensions.end(),
                                   [&](std::string_view e) { return core::equals_ascii_ci(*extension, e); }))
        return not_supported(op::kChangeWallpaper);
    com_init_once(systems.com);
    const auto wallpaper = systems.session.create_desktop_wallpaper();
    if (!wallpaper) return not_supported(op::kChangeWallpaper);
    // Every monitor, and the path as the person gave it.
    if ((*wallpaper)->set_wallpaper(std::nullopt, to_utf16(path)) < 0)
        return not_supported(op::kChangeWallpaper);
    return {};
}

// The shutdown privilege enabled in the process token. A privilege the account lacks is not caught
// here; the shutdown call fails then.
bool enable_shutdown_privilege(const win::SessionSystem& session) {
    const auto token = session.open_process_token(win::kTokenAdjustPrivileges | win::kTokenQuery);
    if (!token) return false;
    const auto privilege = session.lookup_privilege_value(kShutdownPrivilege);
    const bool enabled =
        privilege && session.adjust_token_privileges(*token, *privilege, win::kSePrivilegeEnabled);
    session.close_handle(*token);
    return enabled;
}

engine::PlatformResult<void> schedule_shutdown(const win::SessionSystem& session, std::uint16_t minutes) {
    if (minutes < kShutdownMinutesMin || minutes > kShutdownMinutesMax)
        return not_supported(op::kScheduleShutdown);
    if (!enable_shutdown_privilege(session)) return not_supported(op::kScheduleShutdown);
    if (!session.initiate_system_shutdown(std::uint32_t{minutes} * 60, false, false,
                                          win::kShutdownReasonFlagPlanned))
        return not_supported(op::kScheduleShutdown);
    return {};
}

engine::PlatformResult<void> cancel_shutdown(const win::SessionSystem& session) {
    if (!enable_shutdown_privilege(session)) return not_supported(op::kCancelShutdown);
    const auto aborted = session.abort_system_shutdown();
    if (!aborted && aborted.error() != win::kErrorSuccess) return not_supported(op::kCancelShutdown);
    return {};
}

bool has_exe_extension(std::string_view path) {
    const auto extension = extension_of(path);
    return extension && core::equals_ascii_ci(*extension, "exe");
}

// A drive path ("C:\…") or a network path ("\\server\…").
bool is_absolute_path(std::string_view path) {
    const auto separator = [](char c) { return c == '\\' || c == '/'; };
    if (path.size() >= 3 && core::is_ascii_letter(path[0]) && path[1] == ':' && separator(path[2]))
        return true;
    return path.size() >= 2 && separator(path[0]) && separator(path[1]);
}

// The program file of an app: its own `.exe`, or the target of the shortcut the shell item stands for.
std::optional<std::string> program_file_of(const Systems& systems, const engine::AppTarget& target) {
    if (const auto* path = std::get_if<at::Path>(&target); path && has_exe_extension(path->path))
        return path->path;
    com_init_once(systems.com);
    auto item = systems.shell.create_item_from_parsing_name(to_utf16(shell_parsing_name(target)));
    if (!item || !*item) return std::nullopt;
    const auto key = systems.shell.property_key_from_name(kLinkTargetProperty);
    if (!key) return std::nullopt;
    const auto text = (*item)->get_string(*key);
    if (!text) return std::nullopt;
    std::string file = from_utf16(*text);
    if (!is_absolute_path(file) || !has_exe_extension(file)) return std::nullopt;
    const auto info = systems.files.metadata(systems.files.native_path(file));
    if (!info || info->directory) return std::nullopt;
    return file;
}

// The part of an Apps-folder id after its last backslash: the app id its windows carry.
std::string_view app_id_of(std::string_view id) {
    const auto slash = id.find_last_of('\\');
    return slash == std::string_view::npos ? id : id.substr(slash + 1);
}

}  // namespace

engine::PlatformResult<void> run_windows_utility(const Systems& systems,
                                                 const core::WindowsUtility& utility) {
    return std::visit(
        core::Overloaded{
            [&](const wu::Notepad&) { return open_system_program(systems, "notepad.exe"); },
            [&](const wu::Calculator&) { return open_system_program(systems, "calc.exe"); },
            [&](const wu::TaskManager&) { return open_system_program(systems, "Taskmgr.exe"); },
            [&](const wu::ToggleTheme&) { return toggle_theme(systems); },
            [&](const wu::Sleep&) -> engine::PlatformResult<void> {
                if (!systems.session.set_suspend_state(false, false, false)) return not_supported(op::kSleep);
                return {};
            },
            [&](const wu::ColorPicker&) { return pick_colour(systems); },
            [&](const wu::CurrentWindow& current) { return place_current_window(systems, current.preset); },
            [&](const wu::Wallpaper& wallpaper) { return set_wallpaper(systems, wallpaper.path); },
            [&](const wu::LockScreen&) -> engine::PlatformResult<void> {
                if (!systems.session.lock_work_station()) return not_supported(op::kLockScreen);
                return {};
            },
            [&](const wu::ShutdownTimer& timer) { return schedule_shutdown(systems.session, timer.minutes); },
            [&](const wu::CancelShutdown&) { return cancel_shutdown(systems.session); },
        },
        utility);
}

engine::PlatformResult<void> close_program(const Systems& systems, const engine::ResolvedApp& app) {
    // Every visible titled window takes part: cloaked, tool and shell windows of the app close too.
    OSTREL_TRY(listed, list_top_level_windows(systems));
    const std::optional<std::string> program = program_file_of(systems, app.target);
    const auto* apps_folder = std::get_if<at::AppsFolder>(&app.target);
    std::vector<win::Hwnd> kept;
    for (const TopLevelWindow& window : listed) {
        const bool by_program =
            program && window.exe_path && core::equals_ascii_ci(*window.exe_path, *program);
        const bool by_app_id = apps_folder && window.app_user_model_id &&
                               core::equals_ascii_ci(*window.app_user_model_id, app_id_of(apps_folder->id));
        if (by_program || by_app_id) kept.push_back(window.handle);
    }
    if (kept.empty()) return std::unexpected(engine::PlatformError(pe::WindowNotFound{app.display_name}));
    for (const win::Hwnd window : kept) {
        const auto posted = systems.ui.post_message(window, win::wm::kClose, 0, 0);
        if (!posted && posted.error() != win::kErrorSuccess) return not_supported(op::kCloseProgram);
    }
    // A program that asks whether to save stays open; the wait tells the person so.
    const auto deadline = systems.clock.now() + kCloseGrace;
    for (;;) {
        const auto open = std::find_if(kept.begin(), kept.end(),
                                       [&](win::Hwnd window) { return systems.windows.is_window(window); });
        if (open == kept.end()) return {};
        if (systems.clock.now() > deadline)
            return std::unexpected(engine::PlatformError(
                pe::Unexpected{std::string(op::kCloseProgram), std::string(kStillOpenDetail)}));
        systems.sleeper.sleep_for(kClosePollInterval);
    }
}

}  // namespace ostrel::platform

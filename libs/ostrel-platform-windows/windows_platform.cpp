/*
 * Gathers the platform work behind one class by forwarding nearly every method to a free function
 * of this namespace, together with the system interfaces that function needs. `systems_` is shared
 * by almost all of them, `app_lookup_` serves the resolving of apps, `icons_` the program's icon
 * and `study_` the study mode. Errors pass through unchanged, except that reading the program's
 * own path and fetching a site icon build theirs here. A caller usually resolves an app first and
 * hands the `ResolvedApp` to the methods that find, place, launch or close it.
 */
#include "ostrel-platform-windows/windows_platform.hpp"

#include <fmt/format.h>

#include "ostrel-core/support/overloaded.hpp"
#include "ostrel-core/support/try.hpp"
#include "ostrel-platform-windows/apps.hpp"
#include "ostrel-platform-windows/audio.hpp"
#include "ostrel-platform-windows/autostart.hpp"
#include "ostrel-platform-windows/capture.hpp"
#include "ostrel-platform-windows/device_settings.hpp"
#include "ostrel-platform-windows/file_operations.hpp"
#include "ostrel-platform-windows/handoff.hpp"
#include "ostrel-platform-windows/layout.hpp"
#include "ostrel-platform-windows/media_keys.hpp"
#include "ostrel-platform-windows/site_icon.hpp"
#include "ostrel-platform-windows/startup_prompt.hpp"
#include "ostrel-platform-windows/text.hpp"
#include "ostrel-platform-windows/utf16.hpp"
#include "ostrel-platform-windows/utilities.hpp"
#include "ostrel-platform-windows/window.hpp"

namespace ostrel::platform {
namespace {

namespace pe = engine::platform_error;
namespace op = engine::operation_text;

}  // namespace

// `study_` is built from the parameter and not from `systems_`, so it does not depend on the order
// in which the members are declared. `app_lookup` is taken by value and moved, which spares a
// second copy.
WindowsPlatform::WindowsPlatform(Systems systems, engine::AppLookup app_lookup)
    : systems_(systems), app_lookup_(std::move(app_lookup)), study_(systems) {}

// The caller passes the name of its own operation, so the error tells what the person was doing
// and not only which system call failed. The path is read anew at each call and converted to UTF-8
// for comparison with the paths of the listed windows.
engine::PlatformResult<std::string> WindowsPlatform::own_exe_path(std::string_view operation) const {
    auto path = systems_.processes.own_module_file_name();
    if (!path)
        return std::unexpected(engine::PlatformError(pe::Unexpected{
            std::string(operation), fmt::format("GetModuleFileNameW failed: win32 error {}", path.error())}));
    return from_utf16(*path);
}

// The `platform::` prefix matters here and in the methods below: inside the class the bare name
// finds the member of the same name, which hides the free function.
std::optional<std::string> WindowsPlatform::read_app_file_description(std::string_view path) const {
    return platform::read_app_file_description(systems_, path);
}

void WindowsPlatform::place_above_desktop(win::Hwnd window) const {
    platform::place_above_desktop(systems_.windows, window);
}

bool WindowsPlatform::read_foreground_window() const {
    return platform::read_foreground_window(systems_.windows);
}

// --- start at sign-in ---

bool WindowsPlatform::is_packaged_app() const { return platform::is_packaged_app(systems_); }
// The answer is a plain bool with no room for an error, so a caller cannot tell a switched-off
// autostart from a state that could not be read.
bool WindowsPlatform::is_autostart_enabled() const { return platform::is_autostart_enabled(systems_); }
// The path to start comes from the caller; it is not looked up with `own_exe_path` here, and
// neither is the one for `migrate_legacy_autostart`.
engine::PlatformResult<void> WindowsPlatform::enable_autostart(std::string_view exe_path) const {
    return platform::enable_autostart(systems_, exe_path);
}
engine::PlatformResult<void> WindowsPlatform::disable_autostart() const {
    return platform::disable_autostart(systems_);
}
engine::PlatformResult<void> WindowsPlatform::migrate_legacy_autostart(std::string_view exe_path) const {
    return platform::migrate_legacy_autostart(systems_, exe_path);
}

// --- windows, open apps and monitors ---

engine::PlatformResult<std::vector<engine::MonitorRect>> WindowsPlatform::enumerate_monitors() const {
    return platform::enumerate_monitors(systems_.windows);
}

engine::PlatformResult<std::vector<engine::OpenWindow>> WindowsPlatform::enumerate_open_windows() const {
    // Leaves the method with the error if the path cannot be read. Listing without it would show
    // the program's own windows among those of other apps.
    OSTREL_TRY(own, own_exe_path(op::kReadOpenWindows));
    return platform::enumerate_open_windows(systems_, own);
}

engine::PlatformResult<std::vector<engine::OpenApp>> WindowsPlatform::enumerate_open_apps() const {
    // Same step as for the windows, but under the operation text for apps, so the two failures can
    // be told apart.
    OSTREL_TRY(own, own_exe_path(op::kReadOpenApps));
    return platform::enumerate_open_apps(systems_, own);
}

// Passes this object to the engine, which puts the question to the platform interface; there is no
// free function of this namespace for it.
engine::PlatformResult<bool> WindowsPlatform::is_app_running(const core::AppRef& app) const {
    return engine::app_has_window(*this, app);
}

// Three outcomes must be kept apart: an error, for example when several titles name the app,
// success with an empty optional when the app has no window, and success with a handle.
engine::PlatformResult<std::optional<engine::WindowHandle>> WindowsPlatform::find_window(
    const engine::ResolvedApp& app) const {
    return platform::find_window(systems_, app);
}

// Blocks the caller until a window turns up. It looks at least once, even with a limit of zero,
// and sleeps in whole steps of 80 ms, so a wait of 5 s can end at 5.04 s.
engine::PlatformResult<engine::WindowHandle> WindowsPlatform::wait_for_window(
    const engine::ResolvedApp& app, std::chrono::nanoseconds limit) const {
    return platform::wait_for_window(systems_, app, limit);
}

// --- placing windows ---

engine::PlatformResult<engine::PlacementCounts> WindowsPlatform::place_window(
    const engine::ResolvedApp& app, std::span<const core::WindowPlacement> placements) const {
    return platform::place_window(systems_, app, placements);
}

engine::PlatformResult<void> WindowsPlatform::bring_window_to_front(engine::WindowHandle window) const {
    return platform::bring_window_to_front(systems_.windows, window);
}

// An absent `monitor` is handed on as it is, so the choice made in that case belongs to the free
// function. A byte holds 0 to 255, the same range in which the monitor listing keeps its indexes.
engine::PlatformResult<void> WindowsPlatform::apply_window_preset(engine::WindowHandle window,
                                                                  core::WindowPreset preset,
                                                                  std::optional<std::uint8_t> monitor) const {
    return platform::apply_window_preset(systems_.windows, window, preset, monitor);
}

// --- apps ---

engine::PlatformResult<std::vector<engine::InstalledApp>> WindowsPlatform::list_installed_apps() const {
    return platform::list_installed_apps(systems_);
}

// The one method that uses `app_lookup_`. Its result is what `find_window`, `wait_for_window`,
// `place_window`, `launch_app` and `close_program` take, so it has to come before them.
engine::PlatformResult<engine::ResolvedApp> WindowsPlatform::resolve_app(const core::AppRef& app) const {
    return platform::resolve_app(systems_, app_lookup_, app);
}

// Only the shell is involved and no window handle comes back; a caller that needs the new window
// asks `wait_for_window` next.
engine::PlatformResult<void> WindowsPlatform::launch_app(const engine::ResolvedApp& app) const {
    return platform::launch_app(systems_.shell, app);
}

// --- files, folders, web sites, notifications, the clipboard ---

engine::PlatformResult<std::string> WindowsPlatform::resolve_local_path(const core::LocalPath& path) const {
    return platform::resolve_local_path(systems_.files, path);
}

// `is_folder` is the caller's word on what the path is and is passed on unchecked by this method.
engine::PlatformResult<void> WindowsPlatform::open_path(std::string_view path, bool is_folder) const {
    return platform::open_path(systems_, path, is_folder);
}

engine::PlatformResult<void> WindowsPlatform::open_websites(std::span<const std::string> addresses) const {
    return platform::open_websites(systems_.shell, addresses);
}

engine::PlatformResult<void> WindowsPlatform::copy_text_to_clipboard(std::string_view text) const {
    return platform::copy_text_to_clipboard(systems_.clipboard, text);
}

engine::PlatformResult<void> WindowsPlatform::show_notification(std::string_view title,
                                                                std::string_view message) const {
    return platform::show_notification(systems_.toasts, title, message);
}

// --- typing ---

engine::PlatformResult<void> WindowsPlatform::send_text_input(std::string_view text) const {
    return platform::send_text_input(systems_, text);
}

engine::PlatformResult<void> WindowsPlatform::press_key_chord(const core::KeyChord& chord) const {
    return platform::press_key_chord(systems_, chord);
}

// --- files ---

engine::PlatformResult<void> WindowsPlatform::run_file_operation(const core::FileOperation& operation) const {
    return platform::run_file_operation(systems_.files, operation);
}

// Hands over the whole batch in one call instead of looping over `run_file_operation`, so there is
// a single result for all the operations together.
engine::PlatformResult<void> WindowsPlatform::run_batch_file_operation(
    std::span<const core::FileOperation> operations) const {
    return platform::run_batch_file_operation(systems_.files, operations);
}

// --- site icons ---

engine::PlatformResult<std::optional<engine::PngBytes>> WindowsPlatform::fetch_site_icon(
    std::string_view address, std::uint32_t edge) const {
    // This function takes just the three interfaces it works with, gathered in place into one
    // argument, instead of the whole of `systems_`.
    auto icon = platform::fetch_site_icon({systems_.http, systems_.imaging, systems_.com}, address, edge);
    // The fetch has an error type of its own. Its cause becomes the detail of an `Unexpected`
    // error, since callers of this class handle only platform errors.
    if (!icon)
        return std::unexpected(
            engine::PlatformError(pe::Unexpected{std::string(op::kFetchSiteIcon), icon.error().cause()}));
    // Moves the value out, as returning `*icon` alone would copy the PNG bytes.
    return std::move(*icon);
}

// --- screen capture and app icons ---

std::optional<engine::PngBytes> WindowsPlatform::render_app_icon(const engine::AppTarget& target,
                                                                 std::uint32_t edge) const {
    // There is no error in the return type, so a caller learns only that there is no icon and not
    // why.
    return platform::render_app_icon(systems_, target, edge);
}

engine::PlatformResult<void> WindowsPlatform::capture_screen(const core::CaptureCommand& command) const {
    return platform::capture_screen(systems_, command);
}

// --- Windows utilities and closing programs ---

engine::PlatformResult<void> WindowsPlatform::run_windows_utility(const core::WindowsUtility& utility) const {
    return platform::run_windows_utility(systems_, utility);
}

engine::PlatformResult<void> WindowsPlatform::close_program(const engine::ResolvedApp& app) const {
    return platform::close_program(systems_, app);
}

// --- the program's icon and the start-up prompt ---

std::optional<win::Hicon> WindowsPlatform::load_program_icon(std::int32_t size) const {
    // `icons_` is shared with `load_program_icon_rgba` and `set_window_icons`, so a change to how
    // it loads affects all three.
    return icons_.load(systems_.ui, size);
}

std::optional<RgbaImage> WindowsPlatform::load_program_icon_rgba(std::int32_t size) const {
    return platform::load_program_icon_rgba(systems_, icons_, size);
}

void WindowsPlatform::set_window_icons(win::Hwnd window, double scale) const {
    platform::set_window_icons(systems_, icons_, window, scale);
}

engine::PlatformResult<void> WindowsPlatform::prompt_webview2_install() const {
    return platform::prompt_webview2_install(systems_);
}

// --- media keys and settings pages ---

engine::PlatformResult<void> WindowsPlatform::run_device_command(const core::DeviceCommand& command) const {
    return platform::run_device_command(systems_, command);
}

// The time comes from the clock in `systems_` and not straight from the system, so a simulated
// clock decides it in tests.
engine::LocalTime WindowsPlatform::local_now() const { return engine::local_now(systems_.clock); }

// --- audio devices, brightness and study mode ---

engine::PlatformResult<std::vector<engine::DeviceInfo>> WindowsPlatform::enumerate_devices() const {
    // Goes through the same function as `enumerate_devices_of_kind`, with `std::nullopt` for no
    // restriction to a kind. An empty string would not mean the same: it would still be passed as
    // a kind.
    return platform::enumerate_devices_of_kind(systems_, std::nullopt);
}

engine::PlatformResult<std::vector<engine::DeviceInfo>> WindowsPlatform::enumerate_devices_of_kind(
    std::string_view kind) const {
    return platform::enumerate_devices_of_kind(systems_, kind);
}

engine::PlatformResult<core::DeviceValue> WindowsPlatform::read_device_settings(
    const core::DeviceSetting& setting) const {
    return platform::read_device_settings(systems_, setting);
}

engine::PlatformResult<void> WindowsPlatform::apply_device_settings(const core::SetDevice& change) const {
    return platform::apply_device_settings(systems_, change);
}

engine::PlatformResult<void> WindowsPlatform::switch_audio_device(
    const core::ToggleAudioDevice& toggle) const {
    return platform::switch_audio_device(systems_, toggle);
}

// A device that is not connected is a successful `false`; an error means that the question could
// not be answered. Callers should not treat the two alike.
engine::PlatformResult<bool> WindowsPlatform::is_device_connected(std::string_view device_id) const {
    return platform::is_device_connected(systems_, device_id);
}

// Starting and reading the status go to the same `study_` member, not to a free function that gets
// `systems_` at each call.
engine::PlatformResult<void> WindowsPlatform::start_study_mode(const core::StudyCommand& command) const {
    return study_.start_study_mode(command);
}

engine::StudyStatus WindowsPlatform::read_study_status() const { return study_.read_study_status(); }

}  // namespace ostrel::platform

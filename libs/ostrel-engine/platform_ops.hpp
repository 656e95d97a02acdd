#pragma once
// Everything the system does to the computer goes through `PlatformOps`: the executor, the preflight,
// the flow runner and the desktop commands never call the operating system themselves. The operations
// are declared in their fixed order; two of them (`is_app_available`, `check_document`) have bodies of
// their own written against the others. One object is shared by every thread that needs it and its
// operations may run at the same time; implementations lock what they share themselves.
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "ostrel-core/model/action.hpp"
#include "ostrel-core/model/names.hpp"
#include "ostrel-engine/local_time.hpp"
#include "ostrel-engine/platform_error.hpp"

namespace ostrel::engine {

// An opaque window handle; it may be stale by the time it is used.
using WindowHandle = std::uint64_t;

// How an app is recognised and started: an Apps-folder item (its shell parsing name, or a packaged
// app's id) or a program file.
namespace app_target {
struct AppsFolder {
    std::string id;
    bool operator==(const AppsFolder&) const = default;
};
struct Path {
    std::string path;
    bool operator==(const Path&) const = default;
};
}  // namespace app_target
using AppTarget = std::variant<app_target::AppsFolder, app_target::Path>;
inline constexpr auto kAppTargetKindNames = std::to_array<std::string_view>({"apps_folder", "path"});

// A stored app binding that was found and whose target still exists on this PC.
struct ResolvedApp {
    std::string binding_id;
    std::string display_name;  // the name stored with the binding
    AppTarget target;
    bool operator==(const ResolvedApp&) const = default;
};

// Given a binding id, the stored binding, or none when there is no such binding or it cannot be read.
using AppLookup = std::function<std::optional<ResolvedApp>(std::string_view binding_id)>;

struct InstalledApp {
    std::string name;
    AppTarget target;
    bool operator==(const InstalledApp&) const = default;
};

// One monitor's work area in virtual-screen coordinates. Indexes count primary first, then top, then
// left; every monitor past the 255th is 255.
struct MonitorRect {
    std::uint8_t index = 0;
    bool primary = false;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    bool operator==(const MonitorRect&) const = default;
};

// A running app, one per app, as the window listing finds it.
struct OpenApp {
    std::string name;  // the program file's stem
    AppTarget target;
    bool operator==(const OpenApp&) const = default;
};

// An open application window; its position is relative to its monitor's work area.
struct OpenWindow {
    OpenApp app;
    std::string title;
    std::uint8_t monitor = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    bool maximized = false;
    bool operator==(const OpenWindow&) const = default;
};

// What `place_window` did: windows moved, and placements left without a window.
struct PlacementCounts {
    std::uint32_t moved = 0;
    std::uint32_t missing = 0;
    bool operator==(const PlacementCounts&) const = default;
};

struct DeviceInfo {
    std::string id;
    std::string name;
    std::string kind;               // "output", "microphone" or "brightness"
    std::optional<bool> supported;  // none for audio endpoints
    bool operator==(const DeviceInfo&) const = default;
};

// Times are whole seconds since the Unix epoch.
struct StudyStatus {
    bool active = false;
    std::optional<std::uint64_t> started_at;
    std::optional<std::uint64_t> ends_at;
    bool keep_screen_on = false;
    bool operator==(const StudyStatus&) const = default;
};

using PngBytes = std::vector<std::uint8_t>;

class PlatformOps {
public:
    virtual ~PlatformOps() = default;

    /* 1 */ [[nodiscard]] virtual PlatformResult<std::vector<MonitorRect>> enumerate_monitors() const = 0;
    /* 2 */ [[nodiscard]] virtual PlatformResult<std::vector<OpenWindow>> enumerate_open_windows() const = 0;
    /* 3 */ [[nodiscard]] virtual PlatformResult<PlacementCounts> place_window(
        const ResolvedApp& app, std::span<const core::WindowPlacement> placements) const = 0;
    /* 4 */ [[nodiscard]] virtual PlatformResult<std::vector<OpenApp>> enumerate_open_apps() const = 0;
    /* 5 */ virtual std::optional<PngBytes> render_app_icon(const AppTarget& target,
                                                            std::uint32_t edge) const = 0;
    /* 6 */ [[nodiscard]] virtual PlatformResult<std::optional<PngBytes>> fetch_site_icon(
        std::string_view address, std::uint32_t edge) const = 0;
    /* 7 */ virtual LocalTime local_now() const = 0;
    /* 8 */ [[nodiscard]] virtual PlatformResult<std::vector<DeviceInfo>> enumerate_devices() const = 0;
    /* 9 */ [[nodiscard]] virtual PlatformResult<void> run_windows_utility(
        const core::WindowsUtility& utility) const = 0;
    /* 10 */ [[nodiscard]] virtual PlatformResult<void> close_program(const ResolvedApp& app) const = 0;
    // `kind` is "output", "microphone" or "brightness".
    /* 11 */ [[nodiscard]] virtual PlatformResult<std::vector<DeviceInfo>> enumerate_devices_of_kind(
        std::string_view kind) const = 0;
    /* 12 */ [[nodiscard]] virtual PlatformResult<core::DeviceValue> read_device_settings(
        const core::DeviceSetting& setting) const = 0;
    // Writes the value and reads it back.
    /* 13 */ [[nodiscard]] virtual PlatformResult<void> apply_device_settings(
        const core::SetDevice& change) const = 0;
    /* 14 */ [[nodiscard]] virtual PlatformResult<void> switch_audio_device(
        const core::ToggleAudioDevice& toggle) const = 0;
    // Whether the app can be resolved on this PC; a missing binding or target answers no.
    /* 15 */ [[nodiscard]] virtual PlatformResult<bool> is_app_available(const core::AppRef& app) const;
    // Whether the app has a window.
    /* 16 */ [[nodiscard]] virtual PlatformResult<bool> is_app_running(const core::AppRef& app) const = 0;
    /* 17 */ [[nodiscard]] virtual PlatformResult<bool> is_device_connected(
        std::string_view device_id) const = 0;
    /* 18 */ [[nodiscard]] virtual PlatformResult<void> start_study_mode(
        const core::StudyCommand& command) const = 0;
    /* 19 */ virtual StudyStatus read_study_status() const = 0;
    /* 20 */ [[nodiscard]] virtual PlatformResult<void> run_file_operation(
        const core::FileOperation& operation) const = 0;
    // Checks the batch as a whole; changes nothing.
    /* 21 */ [[nodiscard]] virtual PlatformResult<void> run_batch_file_operation(
        std::span<const core::FileOperation> operations) const = 0;
    /* 22 */ [[nodiscard]] virtual PlatformResult<void> send_text_input(std::string_view text) const = 0;
    /* 23 */ [[nodiscard]] virtual PlatformResult<void> capture_screen(
        const core::CaptureCommand& command) const = 0;
    /* 24 */ [[nodiscard]] virtual PlatformResult<void> run_device_command(
        const core::DeviceCommand& command) const = 0;
    // A readable local PDF file: the path's text rule, then the file itself. Answers the path as given.
    /* 25 */ [[nodiscard]] virtual PlatformResult<std::string> check_document(std::string_view path) const;
    /* 26 */ [[nodiscard]] virtual PlatformResult<std::vector<InstalledApp>> list_installed_apps() const = 0;
    /* 27 */ [[nodiscard]] virtual PlatformResult<ResolvedApp> resolve_app(const core::AppRef& app) const = 0;
    // The file-system path of an existing file or folder; the kind is not compared with what is found.
    /* 28 */ [[nodiscard]] virtual PlatformResult<std::string> resolve_local_path(
        const core::LocalPath& path) const = 0;
    /* 29 */ [[nodiscard]] virtual PlatformResult<void> launch_app(const ResolvedApp& app) const = 0;
    /* 30 */ [[nodiscard]] virtual PlatformResult<void> open_path(std::string_view path,
                                                                  bool is_folder) const = 0;
    /* 31 */ [[nodiscard]] virtual PlatformResult<std::optional<WindowHandle>> find_window(
        const ResolvedApp& app) const = 0;
    /* 32 */ [[nodiscard]] virtual PlatformResult<WindowHandle> wait_for_window(
        const ResolvedApp& app, std::chrono::nanoseconds limit) const = 0;
    /* 33 */ [[nodiscard]] virtual PlatformResult<void> bring_window_to_front(WindowHandle window) const = 0;
    /* 34 */ [[nodiscard]] virtual PlatformResult<void> apply_window_preset(
        WindowHandle window, core::WindowPreset preset, std::optional<std::uint8_t> monitor) const = 0;
    // Every address is checked before any is opened.
    /* 35 */ [[nodiscard]] virtual PlatformResult<void> open_websites(
        std::span<const std::string> addresses) const = 0;
    /* 36 */ [[nodiscard]] virtual PlatformResult<void> press_key_chord(
        const core::KeyChord& chord) const = 0;
    /* 37 */ [[nodiscard]] virtual PlatformResult<void> copy_text_to_clipboard(
        std::string_view text) const = 0;
    /* 38 */ [[nodiscard]] virtual PlatformResult<void> show_notification(std::string_view title,
                                                                          std::string_view message) const = 0;
};

// The binding step of `resolve_app`, for implementations: look the binding up and check that its
// target still exists. Both failures name the display name saved in the `AppRef`, not the binding's.
[[nodiscard]] PlatformResult<ResolvedApp> resolve_app_binding(
    const AppLookup& lookup, const core::AppRef& app,
    const std::function<bool(const AppTarget&)>& target_exists);

// `is_app_running` for implementations: `resolve_app`, then whether `find_window` finds a window.
// Every failure of either (a missing app included) is returned.
[[nodiscard]] PlatformResult<bool> app_has_window(const PlatformOps& platform, const core::AppRef& app);

// The file half of `check_document`: `file_system_path` opens for reading without following a final
// symbolic link, is a plain file and starts with the PDF signature. Any failure is `InvalidDocument`.
[[nodiscard]] PlatformResult<void> check_pdf_file(const std::string& file_system_path);

}  // namespace ostrel::engine

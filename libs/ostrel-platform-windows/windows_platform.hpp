#pragma once
// The platform operations on Windows, over the families of `Systems`. Built once at start-up with the
// callback that reads app bindings; holds nothing else between calls, so every operation may run on
// any thread at once, besides the study-mode state. Operations whose families are still to come answer
// `NotSupported` with their operation text; each has its place marked in windows_platform.cpp.
#include <optional>
#include <string>
#include <string_view>

#include "ostrel-engine/platform_ops.hpp"
#include "ostrel-platform-windows/program_icon.hpp"
#include "ostrel-platform-windows/study.hpp"
#include "ostrel-platform-windows/systems.hpp"

namespace ostrel::platform {

class WindowsPlatform final : public engine::PlatformOps {
public:
    // `app_lookup` takes the storage lock for one read: callers of `resolve_app`, `is_app_available`
    // and `is_app_running` must not hold it.
    WindowsPlatform(Systems systems, engine::AppLookup app_lookup);

    const Systems& systems() const { return systems_; }

    // Called directly by the desktop program, not through `PlatformOps`.
    std::optional<std::string> read_app_file_description(std::string_view path) const;
    void place_above_desktop(win::Hwnd window) const;
    bool read_foreground_window() const;
    bool is_packaged_app() const;
    bool is_autostart_enabled() const;
    engine::PlatformResult<void> enable_autostart(std::string_view exe_path) const;
    engine::PlatformResult<void> disable_autostart() const;
    engine::PlatformResult<void> migrate_legacy_autostart(std::string_view exe_path) const;
    // The program's icon, loaded once per pixel size; its pixels for the tray; a window's two icons.
    std::optional<win::Hicon> load_program_icon(std::int32_t size) const;
    std::optional<RgbaImage> load_program_icon_rgba(std::int32_t size) const;
    void set_window_icons(win::Hwnd window, double scale) const;
    // Asks whether to open the web runtime's download page; the start-up ends the program afterwards.
    engine::PlatformResult<void> prompt_webview2_install() const;

    /* 1 */ engine::PlatformResult<std::vector<engine::MonitorRect>> enumerate_monitors() const override;
    /* 2 */ engine::PlatformResult<std::vector<engine::OpenWindow>> enumerate_open_windows() const override;
    /* 3 */ engine::PlatformResult<engine::PlacementCounts> place_window(
        const engine::ResolvedApp& app, std::span<const core::WindowPlacement> placements) const override;
    /* 4 */ engine::PlatformResult<std::vector<engine::OpenApp>> enumerate_open_apps() const override;
    /* 5 */ std::optional<engine::PngBytes> render_app_icon(const engine::AppTarget& target,
                                                            std::uint32_t edge) const override;
    /* 6 */ engine::PlatformResult<std::optional<engine::PngBytes>> fetch_site_icon(
        std::string_view address, std::uint32_t edge) const override;
    /* 7 */ engine::LocalTime local_now() const override;
    /* 8 */ engine::PlatformResult<std::vector<engine::DeviceInfo>> enumerate_devices() const override;
    /* 9 */ engine::PlatformResult<void> run_windows_utility(
        const core::WindowsUtility& utility) const override;
    /* 10 */ engine::PlatformResult<void> close_program(const engine::ResolvedApp& app) const override;
    /* 11 */ engine::PlatformResult<std::vector<engine::DeviceInfo>> enumerate_devices_of_kind(
        std::string_view kind) const override;
    /* 12 */ engine::PlatformResult<core::DeviceValue> read_device_settings(
        const core::DeviceSetting& setting) const override;
    /* 13 */ engine::PlatformResult<void> apply_device_settings(const core::SetDevice& change) const override;
    /* 14 */ engine::PlatformResult<void> switch_audio_device(
        const core::ToggleAudioDevice& toggle) const override;
    /* 16 */ engine::PlatformResult<bool> is_app_running(const core::AppRef& app) const override;
    /* 17 */ engine::PlatformResult<bool> is_device_connected(std::string_view device_id) const override;
    /* 18 */ engine::PlatformResult<void> start_study_mode(const core::StudyCommand& command) const override;
    /* 19 */ engine::StudyStatus read_study_status() const override;
    /* 20 */ engine::PlatformResult<void> run_file_operation(
        const core::FileOperation& operation) const override;
    /* 21 */ engine::PlatformResult<void> run_batch_file_operation(
        std::span<const core::FileOperation> operations) const override;
    /* 22 */ engine::PlatformResult<void> send_text_input(std::string_view text) const override;
    /* 23 */ engine::PlatformResult<void> capture_screen(const core::CaptureCommand& command) const override;
    /* 24 */ engine::PlatformResult<void> run_device_command(
        const core::DeviceCommand& command) const override;
    /* 26 */ engine::PlatformResult<std::vector<engine::InstalledApp>> list_installed_apps() const override;
    /* 27 */ engine::PlatformResult<engine::ResolvedApp> resolve_app(const core::AppRef& app) const override;
    /* 28 */ engine::PlatformResult<std::string> resolve_local_path(
        const core::LocalPath& path) const override;
    /* 29 */ engine::PlatformResult<void> launch_app(const engine::ResolvedApp& app) const override;
    /* 30 */ engine::PlatformResult<void> open_path(std::string_view path, bool is_folder) const override;
    /* 31 */ engine::PlatformResult<std::optional<engine::WindowHandle>> find_window(
        const engine::ResolvedApp& app) const override;
    /* 32 */ engine::PlatformResult<engine::WindowHandle> wait_for_window(
        const engine::ResolvedApp& app, std::chrono::nanoseconds limit) const override;
    /* 33 */ engine::PlatformResult<void> bring_window_to_front(engine::WindowHandle window) const override;
    /* 34 */ engine::PlatformResult<void> apply_window_preset(
        engine::WindowHandle window, core::WindowPreset preset,
        std::optional<std::uint8_t> monitor) const override;
    /* 35 */ engine::PlatformResult<void> open_websites(
        std::span<const std::string> addresses) const override;
    /* 36 */ engine::PlatformResult<void> press_key_chord(const core::KeyChord& chord) const override;
    /* 37 */ engine::PlatformResult<void> copy_text_to_clipboard(std::string_view text) const override;
    /* 38 */ engine::PlatformResult<void> show_notification(std::string_view title,
                                                            std::string_view message) const override;

private:
    // The program's own executable, which the window listings leave out; failing with `operation`.
    engine::PlatformResult<std::string> own_exe_path(std::string_view operation) const;

    Systems systems_;
    engine::AppLookup app_lookup_;
    Study study_;
    mutable ProgramIconCache icons_;
};

}  // namespace ostrel::platform

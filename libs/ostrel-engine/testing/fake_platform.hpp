/*
 * Stands in for the desktop around the engine, so a run can be scripted beforehand and inspected
 * afterwards. Each FakePlatform operation describes itself as one line of text and passes it to
 * record, which stores it, runs the test's hook and looks for a failure scripted under exactly
 * that text; without one, the operation answers from its maps or with a plain default. The
 * remaining fakes follow the same pattern for browser commands, tab sets, remembered settings and
 * called skills. Time is fake as well: FakeSleeper advances the FakeClock it was given, so waits
 * and limits take no real time. RecordingSink and describe_status turn what the engine announces
 * into strings that tests compare.
 */
#pragma once
// Test doubles for the engine: a platform that records every call and answers from a script, a
// platform that does nothing (for benchmarks), recording desktop services and a fake clock whose
// sleeper moves fake time. Header-only so that tests and benchmarks share them.
#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "ostrel-engine/flow.hpp"
#include "ostrel-engine/platform_ops.hpp"
#include "ostrel-engine/run_context.hpp"

// Records the call; a scripted failure is answered at once.
#define OSTREL_FAKE_CALL(text) \
    if (auto scripted_ = record(text)) return std::unexpected(*std::move(scripted_))

namespace ostrel::engine::testing {

// The result serves both as the key of device_values and as part of the recorded call text, so the
// two always agree. The volume of device "spk" gives "volume:spk".
inline std::string setting_text(const core::DeviceSetting& setting) {
    return std::visit(
        [](const auto& s) -> std::string {
            using T = std::decay_t<decltype(s)>;
            // The output device gets a fixed text without a device id, so a test scripts its
            // current value under the single key "output_device".
            if constexpr (std::is_same_v<T, core::device_setting::OutputDevice>)
                return "output_device";
            else
                return fmt::format("{}:{}", core::name_of(core::DeviceSetting(s)), s.device_id);
        },
        setting);
}

// Gives the text that identifies a file operation in a recorded call, for single operations and
// batches alike. Renaming a.txt to b.txt gives "rename a.txt -> b.txt".
inline std::string file_operation_text(const core::FileOperation& operation) {
    return std::visit(
        [](const auto& op) -> std::string {
            using T = std::decay_t<decltype(op)>;
            // A rename has a new name where the other operations have a target folder. The choice
            // is made at compile time, so each type needs only the fields its own branch reads.
            if constexpr (std::is_same_v<T, core::file_operation::Rename>)
                return fmt::format("rename {} -> {}", op.source, op.new_name);
            else
                return fmt::format("{} {} -> {}", core::name_of(core::FileOperation(op)), op.source,
                                   op.into_folder);
        },
        operation);
}

// Records every call as one line of text ("launch_app(b1)") and answers from its script: a call whose
// text has a scripted failure fails, anything else succeeds with the values below. Safe to call from
// parallel branches.
class FakePlatform : public PlatformOps {
public:
    // --- script ---
    void fail(std::string call, PlatformError error) {
        // The key must equal the whole recorded text, arguments included, as in "place_window(A,
        // 2)". A second script for the same call replaces the first. A failure is not used up, so
        // the call fails each time it is made.
        failures_.insert_or_assign(std::move(call), std::move(error));
    }
    std::set<std::string> missing_apps;                      // binding ids resolve_app does not find
    std::map<std::string, WindowHandle> open_windows;        // binding id -> window that find_window finds
    std::map<std::string, PlacementCounts> placements;       // binding id -> place_window's answer
    std::map<std::string, core::DeviceValue> device_values;  // setting_text -> current value
    // Holds the exceptions: a device id that is not listed here counts as connected.
    std::set<std::string> disconnected_devices;
    // Compared with the path exactly as the engine passes it, before drive_root is consulted. A
    // listed path is missing even when a file for it exists.
    std::set<std::string> missing_paths;
    // When set, drive paths ("C:\a\b.pdf") are files under this folder, and missing ones are missing.
    std::filesystem::path drive_root;
    // Called with each call's text before it answers (outside the lock): move a clock, set a token, throw.
    std::function<void(const std::string&)> on_call;

    std::vector<std::string> calls() const {
        // Returns a copy made under the lock, so a test can walk through it while parallel
        // branches go on recording.
        std::lock_guard lock(mutex_);
        return calls_;
    }
    // Matches the beginning of the text and not the operation's name. "enumerate_devices" also
    // finds calls of enumerate_devices_of_kind; adding the opening parenthesis to the prefix keeps
    // them apart.
    std::vector<std::string> calls_starting(std::string_view prefix) const {
        std::vector<std::string> out;
        for (auto& c : calls())
            if (c.starts_with(prefix)) out.push_back(c);
        return out;
    }

    // --- operations ---
    [[nodiscard]] PlatformResult<std::vector<MonitorRect>> enumerate_monitors() const override {
        // This macro opens every operation that can report an error. It records the call and, if a
        // failure is scripted, returns it from the operation at once, so nothing below the line
        // runs.
        OSTREL_FAKE_CALL("enumerate_monitors()");
        return std::vector<MonitorRect>{{0, true, 0, 0, 1920, 1040}};
    }
    [[nodiscard]] PlatformResult<std::vector<OpenWindow>> enumerate_open_windows() const override {
        OSTREL_FAKE_CALL("enumerate_open_windows()");
        return std::vector<OpenWindow>{};
    }
    [[nodiscard]] PlatformResult<PlacementCounts> place_window(
        const ResolvedApp& app, std::span<const core::WindowPlacement> list) const override {
        // The text holds the number of windows and not their positions, so two placements for app
        // A in one call give "place_window(A, 2)".
        OSTREL_FAKE_CALL(fmt::format("place_window({}, {})", app.binding_id, list.size()));
        if (auto it = placements.find(app.binding_id); it != placements.end()) return it->second;
        // Unless scripted, every window asked for counts as placed and none as not found. Two
        // placements answer {2, 0}.
        return PlacementCounts{static_cast<std::uint32_t>(list.size()), 0};
    }
    [[nodiscard]] PlatformResult<std::vector<OpenApp>> enumerate_open_apps() const override {
        OSTREL_FAKE_CALL("enumerate_open_apps()");
        return std::vector<OpenApp>{};
    }
    std::optional<PngBytes> render_app_icon(const AppTarget&, std::uint32_t edge) const override {
        // The return type has no room for an error, so the call is recorded and the answer of
        // record is dropped. A failure scripted for this text changes nothing; the same holds for
        // local_now and read_study_status.
        record(fmt::format("render_app_icon({})", edge));
        return std::nullopt;
    }
    [[nodiscard]] PlatformResult<std::optional<PngBytes>> fetch_site_icon(std::string_view address,
                                                                          std::uint32_t edge) const override {
        OSTREL_FAKE_CALL(fmt::format("fetch_site_icon({}, {})", address, edge));
        return std::optional<PngBytes>{};
    }
    LocalTime local_now() const override {
        record("local_now()");
        return LocalTime{};
    }
    [[nodiscard]] PlatformResult<std::vector<DeviceInfo>> enumerate_devices() const override {
        OSTREL_FAKE_CALL("enumerate_devices()");
        return std::vector<DeviceInfo>{};
    }
    [[nodiscard]] PlatformResult<void> run_windows_utility(
        const core::WindowsUtility& utility) const override {
        OSTREL_FAKE_CALL(fmt::format("run_windows_utility({})", core::name_of(utility)));
        return {};
    }
    [[nodiscard]] PlatformResult<void> close_program(const ResolvedApp& app) const override {
        OSTREL_FAKE_CALL(fmt::format("close_program({})", app.binding_id));
        return {};
    }
    [[nodiscard]] PlatformResult<std::vector<DeviceInfo>> enumerate_devices_of_kind(
        std::string_view kind) const override {
        OSTREL_FAKE_CALL(fmt::format("enumerate_devices_of_kind({})", kind));
        return std::vector<DeviceInfo>{};
    }
    [[nodiscard]] PlatformResult<core::DeviceValue> read_device_settings(
        const core::DeviceSetting& setting) const override {
        // The key is built first because it is needed twice, in the recorded text and in the
        // lookup below.
        const std::string key = setting_text(setting);
        OSTREL_FAKE_CALL(fmt::format("read_device_settings({})", key));
        if (auto it = device_values.find(key); it != device_values.end()) return it->second;
        // A setting without a scripted value reads as 0 percent, whatever kind of setting it is. A
        // test about another kind of value has to fill device_values.
        return core::DeviceValue(core::device_value::Percent{0});
    }
    [[nodiscard]] PlatformResult<void> apply_device_settings(const core::SetDevice& change) const override {
        // The text names the setting but not the new value. The change is not written back to
        // device_values either, so a later read still gives the scripted value unless the test
        // updates the map.
        OSTREL_FAKE_CALL(fmt::format("apply_device_settings({})", setting_text(change.setting)));
        return {};
    }
    [[nodiscard]] PlatformResult<void> switch_audio_device(
        const core::ToggleAudioDevice& toggle) const override {
        OSTREL_FAKE_CALL(fmt::format("switch_audio_device({}, {})", toggle.a, toggle.b));
        return {};
    }
    [[nodiscard]] PlatformResult<bool> is_app_available(const core::AppRef& app) const override {
        OSTREL_FAKE_CALL(fmt::format("is_app_available({})", app.binding_id));
        // Runs the base class's own logic after recording, so tests exercise that logic and not a
        // copy of it. The explicit class name matters: without it the call would come back to this
        // override without end.
        return PlatformOps::is_app_available(app);
    }
    [[nodiscard]] PlatformResult<bool> is_app_running(const core::AppRef& app) const override {
        OSTREL_FAKE_CALL(fmt::format("is_app_running({})", app.binding_id));
        // The helper is given this fake as its platform, so whatever it asks of the platform is
        // recorded too, after the line for this call.
        return app_has_window(*this, app);
    }
    [[nodiscard]] PlatformResult<bool> is_device_connected(std::string_view id) const override {
        OSTREL_FAKE_CALL(fmt::format("is_device_connected({})", id));
        return !disconnected_devices.contains(std::string(id));
    }
    [[nodiscard]] PlatformResult<void> start_study_mode(const core::StudyCommand& command) const override {
        OSTREL_FAKE_CALL(fmt::format("start_study_mode({})", core::name_of(command)));
        return {};
    }
    StudyStatus read_study_status() const override {
        record("read_study_status()");
        return StudyStatus{};
    }
    [[nodiscard]] PlatformResult<void> run_file_operation(
        const core::FileOperation& operation) const override {
        OSTREL_FAKE_CALL(fmt::format("run_file_operation({})", file_operation_text(operation)));
        return {};
    }
    [[nodiscard]] PlatformResult<void> run_batch_file_operation(
        std::span<const core::FileOperation> operations) const override {
        std::vector<std::string> texts;
        // The texts are collected first because the whole batch is one call. Two operations are
        // recorded as a single line joined by "; ", and a scripted failure fails the batch as a
        // whole.
        for (const auto& op : operations) texts.push_back(file_operation_text(op));
        OSTREL_FAKE_CALL(fmt::format("run_batch_file_operation({})", fmt::join(texts, "; ")));
        return {};
    }
    [[nodiscard]] PlatformResult<void> send_text_input(std::string_view text) const override {
        OSTREL_FAKE_CALL(fmt::format("send_text_input({})", text));
        return {};
    }
    [[nodiscard]] PlatformResult<void> capture_screen(const core::CaptureCommand& command) const override {
        OSTREL_FAKE_CALL(fmt::format("capture_screen({})", core::name_of(command)));
        return {};
    }
    [[nodiscard]] PlatformResult<void> run_device_command(const core::DeviceCommand& command) const override {
        OSTREL_FAKE_CALL(fmt::format("run_device_command({})", core::name_of(command)));
        return {};
    }
    [[nodiscard]] PlatformResult<std::string> check_document(std::string_view path) const override {
        OSTREL_FAKE_CALL(fmt::format("check_document({})", path));
        // As in is_app_available, the base class does the checking. A test that needs a real file
        // behind a drive path sets drive_root and writes the file there.
        return PlatformOps::check_document(path);
    }
    [[nodiscard]] PlatformResult<std::vector<InstalledApp>> list_installed_apps() const override {
        OSTREL_FAKE_CALL("list_installed_apps()");
        return std::vector<InstalledApp>{};
    }
    [[nodiscard]] PlatformResult<ResolvedApp> resolve_app(const core::AppRef& app) const override {
        OSTREL_FAKE_CALL(fmt::format("resolve_app({})", app.binding_id));
        // A missing app is reported by its display name, which is what the engine's message
        // quotes. Any other id resolves, so tests need not list the apps that exist.
        if (missing_apps.contains(app.binding_id))
            return std::unexpected(PlatformError{platform_error::AppNotFound{app.display_name}});
        return ResolvedApp{app.binding_id, app.display_name,
                           app_target::Path{"C:\\Apps\\" + app.binding_id + ".exe"}};
    }
    [[nodiscard]] PlatformResult<std::string> resolve_local_path(const core::LocalPath& path) const override {
        OSTREL_FAKE_CALL(fmt::format("resolve_local_path({})", path.path));
        // Both ways of being missing answer with the path as it was asked for, not with the
        // translated one, so messages do not depend on the temporary folder.
        const auto not_found = [&] {
            return std::unexpected(PlatformError{platform_error::PathNotFound{path.path}});
        };
        if (missing_paths.contains(path.path)) return not_found();
        // Without a drive root no file is looked up, and every path not listed as missing comes
        // back unchanged.
        if (drive_root.empty()) return path.path;
        // Drops the drive part of three characters: "C:\a\b.pdf" becomes "a\b.pdf" and then, with
        // the slashes turned, "a/b.pdf" under the root. A path of three characters or fewer stands
        // for the root itself.
        std::string relative = path.path.size() > 3 ? path.path.substr(3) : std::string();
        std::replace(relative.begin(), relative.end(), '\\', '/');
        const std::filesystem::path file = drive_root / relative;
        std::error_code ec;
        // symlink_status looks at the entry itself, so a link counts as present even if its target
        // is gone. The error code keeps a failed lookup from throwing; such a path is reported as
        // missing.
        if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) return not_found();
        // From here on the caller holds the real path on the test machine, so call texts built
        // from the resolved path contain the temporary folder and not "C:\".
        return file.string();
    }
    [[nodiscard]] PlatformResult<void> launch_app(const ResolvedApp& app) const override {
        OSTREL_FAKE_CALL(fmt::format("launch_app({})", app.binding_id));
        return {};
    }
    [[nodiscard]] PlatformResult<void> open_path(std::string_view path, bool is_folder) const override {
        OSTREL_FAKE_CALL(fmt::format("open_path({}, {})", path, is_folder ? "folder" : "file"));
        return {};
    }
    [[nodiscard]] PlatformResult<std::optional<WindowHandle>> find_window(
        const ResolvedApp& app) const override {
        OSTREL_FAKE_CALL(fmt::format("find_window({})", app.binding_id));
        // No entry means success with no window, which is a different answer from a failure. An
        // error has to be scripted with fail.
        if (auto it = open_windows.find(app.binding_id); it != open_windows.end())
            return std::optional(it->second);
        return std::optional<WindowHandle>{};
    }
    [[nodiscard]] PlatformResult<WindowHandle> wait_for_window(
        const ResolvedApp& app, std::chrono::nanoseconds limit) const override {
        // The limit is cut to whole milliseconds in the text. Nothing is waited for and the clock
        // does not move, so a test about slow windows advances the clock from on_call.
        OSTREL_FAKE_CALL(fmt::format("wait_for_window({}, {}ms)", app.binding_id,
                                     std::chrono::duration_cast<std::chrono::milliseconds>(limit).count()));
        if (auto it = open_windows.find(app.binding_id); it != open_windows.end()) return it->second;
        // Unlike find_window, this always finds a window: an app that is not in open_windows gets
        // handle 7. An app can thus be launched and waited for without any script, and the 7 shows
        // up in the texts of the window calls that follow.
        return WindowHandle{7};
    }
    [[nodiscard]] PlatformResult<void> bring_window_to_front(WindowHandle window) const override {
        OSTREL_FAKE_CALL(fmt::format("bring_window_to_front({})", window));
        return {};
    }
    [[nodiscard]] PlatformResult<void> apply_window_preset(
        WindowHandle window, core::WindowPreset preset, std::optional<std::uint8_t> monitor) const override {
        // An absent monitor is written as "none", which keeps it apart from monitor 0.
        OSTREL_FAKE_CALL(fmt::format("apply_window_preset({}, {}, {})", window, core::name_of(preset),
                                     monitor ? std::to_string(*monitor) : std::string("none")));
        return {};
    }
    [[nodiscard]] PlatformResult<void> open_websites(std::span<const std::string> addresses) const override {
        // All addresses of one call share one line, separated by spaces, so a test can tell one
        // call with two addresses from two calls.
        OSTREL_FAKE_CALL(fmt::format("open_websites({})", fmt::join(addresses, " ")));
        return {};
    }
    [[nodiscard]] PlatformResult<void> press_key_chord(const core::KeyChord& chord) const override {
        OSTREL_FAKE_CALL(fmt::format("press_key_chord({})", chord.key));
        return {};
    }
    [[nodiscard]] PlatformResult<void> copy_text_to_clipboard(std::string_view text) const override {
        // The text goes in unescaped, so a copied line feed is part of the recorded line and of
        // the key a scripted failure needs.
        OSTREL_FAKE_CALL(fmt::format("copy_text_to_clipboard({})", text));
        return {};
    }
    [[nodiscard]] PlatformResult<void> show_notification(std::string_view title,
                                                         std::string_view message) const override {
        OSTREL_FAKE_CALL(fmt::format("show_notification({}, {})", title, message));
        return {};
    }

private:
    // Records the call and answers its scripted failure, if any.
    std::optional<PlatformError> record(std::string call) const {
        {
            // The lock covers just the append and is released before the hook runs. A hook that
            // calls calls() would otherwise wait for a lock its own thread holds.
            std::lock_guard lock(mutex_);
            calls_.push_back(call);
        }
        // The call is already in the list when the hook sees it. A hook that throws leaves the
        // operation at this point, with the call recorded but no answer given.
        if (on_call) on_call(call);
        // Looked up after the hook, so a failure the hook adds for this very text already applies.
        // The script is read without the lock, so it has to be in place before parallel branches
        // start.
        if (auto it = failures_.find(call); it != failures_.end()) return it->second;
        return std::nullopt;
    }

    std::map<std::string, PlatformError> failures_;
    // Mutable, like the list below, because the operations are const in the interface and still
    // have to record.
    mutable std::mutex mutex_;
    mutable std::vector<std::string> calls_;
};

// Answers every operation at once with success and the plainest value; for measuring the engine.
class NoopPlatform final : public PlatformOps {
public:
    // An empty result here means success with an empty list, not an error. The other operations of
    // this class that return empty braces work the same way.
    [[nodiscard]] PlatformResult<std::vector<MonitorRect>> enumerate_monitors() const override { return {}; }
    [[nodiscard]] PlatformResult<std::vector<OpenWindow>> enumerate_open_windows() const override {
        return {};
    }
    [[nodiscard]] PlatformResult<PlacementCounts> place_window(
        const ResolvedApp&, std::span<const core::WindowPlacement> list) const override {
        return PlacementCounts{static_cast<std::uint32_t>(list.size()), 0};
    }
    [[nodiscard]] PlatformResult<std::vector<OpenApp>> enumerate_open_apps() const override { return {}; }
    std::optional<PngBytes> render_app_icon(const AppTarget&, std::uint32_t) const override {
        return std::nullopt;
    }
    [[nodiscard]] PlatformResult<std::optional<PngBytes>> fetch_site_icon(std::string_view,
                                                                          std::uint32_t) const override {
        return std::optional<PngBytes>{};
    }
    LocalTime local_now() const override { return {}; }
    [[nodiscard]] PlatformResult<std::vector<DeviceInfo>> enumerate_devices() const override { return {}; }
    [[nodiscard]] PlatformResult<void> run_windows_utility(const core::WindowsUtility&) const override {
        return {};
    }
    [[nodiscard]] PlatformResult<void> close_program(const ResolvedApp&) const override { return {}; }
    [[nodiscard]] PlatformResult<std::vector<DeviceInfo>> enumerate_devices_of_kind(
        std::string_view) const override {
        return {};
    }
    [[nodiscard]] PlatformResult<core::DeviceValue> read_device_settings(
        const core::DeviceSetting&) const override {
        return core::DeviceValue(core::device_value::Percent{0});
    }
    [[nodiscard]] PlatformResult<void> apply_device_settings(const core::SetDevice&) const override {
        return {};
    }
    [[nodiscard]] PlatformResult<void> switch_audio_device(const core::ToggleAudioDevice&) const override {
        return {};
    }
    // Fixed answers, independent of one another: no app counts as running, although find_window
    // below does return a window.
    [[nodiscard]] PlatformResult<bool> is_app_running(const core::AppRef&) const override { return false; }
    [[nodiscard]] PlatformResult<bool> is_device_connected(std::string_view) const override { return true; }
    [[nodiscard]] PlatformResult<void> start_study_mode(const core::StudyCommand&) const override {
        return {};
    }
    StudyStatus read_study_status() const override { return {}; }
    [[nodiscard]] PlatformResult<void> run_file_operation(const core::FileOperation&) const override {
        return {};
    }
    [[nodiscard]] PlatformResult<void> run_batch_file_operation(
        std::span<const core::FileOperation>) const override {
        return {};
    }
    [[nodiscard]] PlatformResult<void> send_text_input(std::string_view) const override { return {}; }
    [[nodiscard]] PlatformResult<void> capture_screen(const core::CaptureCommand&) const override {
        return {};
    }
    [[nodiscard]] PlatformResult<void> run_device_command(const core::DeviceCommand&) const override {
        return {};
    }
    [[nodiscard]] PlatformResult<std::vector<InstalledApp>> list_installed_apps() const override {
        return {};
    }
    [[nodiscard]] PlatformResult<ResolvedApp> resolve_app(const core::AppRef& app) const override {
        // Every app resolves, with an empty path as its target, so no engine work is cut short by
        // a missing app.
        return ResolvedApp{app.binding_id, app.display_name, app_target::Path{}};
    }
    [[nodiscard]] PlatformResult<std::string> resolve_local_path(const core::LocalPath& path) const override {
        return path.path;
    }
    [[nodiscard]] PlatformResult<void> launch_app(const ResolvedApp&) const override { return {}; }
    [[nodiscard]] PlatformResult<void> open_path(std::string_view, bool) const override { return {}; }
    [[nodiscard]] PlatformResult<std::optional<WindowHandle>> find_window(const ResolvedApp&) const override {
        // A window is found for every app, where FakePlatform finds none by default. Code that
        // launches an app only when it has no window therefore takes the shorter way here.
        return std::optional<WindowHandle>{1};
    }
    [[nodiscard]] PlatformResult<WindowHandle> wait_for_window(const ResolvedApp&,
                                                               std::chrono::nanoseconds) const override {
        return WindowHandle{1};
    }
    [[nodiscard]] PlatformResult<void> bring_window_to_front(WindowHandle) const override { return {}; }
    [[nodiscard]] PlatformResult<void> apply_window_preset(WindowHandle, core::WindowPreset,
                                                           std::optional<std::uint8_t>) const override {
        return {};
    }
    [[nodiscard]] PlatformResult<void> open_websites(std::span<const std::string>) const override {
        return {};
    }
    [[nodiscard]] PlatformResult<void> press_key_chord(const core::KeyChord&) const override { return {}; }
    [[nodiscard]] PlatformResult<void> copy_text_to_clipboard(std::string_view) const override { return {}; }
    [[nodiscard]] PlatformResult<void> show_notification(std::string_view, std::string_view) const override {
        return {};
    }
};

// Monotonic fake time; the sleeper moves it forward by what it is asked to sleep.
class FakeClock final : public core::Clock {
public:
    // Wall time is a fixed base plus the fake time elapsed, so both clocks move together and
    // timestamps repeat from run to run. After advancing 200 s it reads 1'700'000'200'000.
    std::int64_t wall_ms() const override { return 1'700'000'000'000 + elapsed_ms(); }
    std::chrono::steady_clock::time_point now() const override {
        std::lock_guard lock(mutex_);
        return now_;
    }
    void advance(std::chrono::nanoseconds by) {
        // Branches may read the time while a test or sleeper moves it, so reading and moving take
        // the same lock.
        std::lock_guard lock(mutex_);
        now_ += by;
    }
    std::chrono::nanoseconds since_start() const { return now() - start_; }

private:
    // Takes no lock of its own, because now() already does and the mutex cannot be locked twice by
    // one thread.
    std::int64_t elapsed_ms() const {
        return std::chrono::duration_cast<std::chrono::milliseconds>(since_start()).count();
    }
    // Starting an hour after the epoch keeps a default time point distinct from the first reading,
    // and leaves room for times before the start.
    static constexpr auto start_ = std::chrono::steady_clock::time_point{} + std::chrono::hours(1);
    mutable std::mutex mutex_;
    std::chrono::steady_clock::time_point now_ = start_;
};

// Returns at once and moves the clock by the requested time, so a wait step or a polling loop sees
// the time pass. The clock is held by reference and must outlive the sleeper.
class FakeSleeper final : public core::Sleeper {
public:
    explicit FakeSleeper(FakeClock& clock) : clock_(clock) {}
    void sleep_for(std::chrono::milliseconds duration) override {
        sleeps.push_back(duration);
        clock_.advance(duration);
        // Runs last, when the sleep is listed and the clock has moved. A test can set the token
        // here to cancel between two sleeps, or check the time just reached.
        if (after_sleep) after_sleep();
    }
    std::vector<std::chrono::milliseconds> sleeps;
    std::function<void()> after_sleep;

private:
    FakeClock& clock_;
};

// Writes every announcement as one line: "start 0 open_app", "finish 0 open_app succeeded",
// "summary 1/0/0/0 cancelled=no".
std::string describe_status(const ActionStatus& status);

// Keeps starts, finishes and the summary in one list, so tests can check their order as well as
// their content. An action cancelled before it began shows up as a finish without a start.
class RecordingSink final : public RunEventSink {
public:
    void emit_action_started(std::uint64_t index, std::string_view kind) override {
        events.push_back(fmt::format("start {} {}", index, kind));
    }
    void emit_action_finished(const ActionOutcome& outcome) override {
        events.push_back(
            fmt::format("finish {} {} {}", outcome.index, outcome.kind, describe_status(outcome.status)));
    }
    void emit_skill_finished(const ExecutionSummary& s) override {
        // The four numbers are succeeded, failed, skipped and partial, in that order. They can add
        // up to less than the total, because cancelled actions are in none of them: "summary
        // 2/0/0/0 total=4 cancelled=yes".
        events.push_back(fmt::format("summary {}/{}/{}/{} total={} cancelled={}", s.succeeded, s.failed,
                                     s.skipped, s.partial, s.total, s.cancelled ? "yes" : "no"));
    }
    std::vector<std::string> events;
};

// Used by the sink and by the builders' statuses, so events and summaries read alike. A reason is
// put in parentheses, and a failure the person can repair ends in ", repairable".
inline std::string describe_status(const ActionStatus& status) {
    return std::visit(
        [](const auto& s) -> std::string {
            using T = std::decay_t<decltype(s)>;
            // The last branch takes whatever the earlier ones do not name. A status type added
            // later would read as "cancelled" until it gets a branch of its own.
            if constexpr (std::is_same_v<T, action_status::Succeeded>)
                return "succeeded";
            else if constexpr (std::is_same_v<T, action_status::Skipped>)
                return fmt::format("skipped({})", s.reason);
            else if constexpr (std::is_same_v<T, action_status::Partial>)
                return fmt::format("partial({})", s.reason);
            else if constexpr (std::is_same_v<T, action_status::Failed>)
                return fmt::format("failed({}{})", s.reason, s.repairable ? ", repairable" : "");
            else
                return "cancelled";
        },
        status);
}

class FakeTabSets final : public TabSetLookup {
public:
    // An unknown id answers with nothing, while a set stored without addresses answers with an
    // empty list, so tests can tell the two apart.
    std::optional<std::vector<std::string>> find_tab_set(std::string_view id) override {
        if (auto it = sets.find(std::string(id)); it != sets.end()) return it->second;
        return std::nullopt;
    }
    std::map<std::string, std::vector<std::string>> sets;
};

// Answers each command by its name: a scripted result or error, else an empty result.
class FakeBrowser final : public BrowserCommandRunner {
public:
    [[nodiscard]] ExecutionResult<BrowserCommandResult> run_browser_command(
        const core::BrowserCommand& command) override {
        const std::string name(core::name_of(command));
        // Recorded before the answer is looked up, so a command that gets a scripted error is
        // listed too.
        commands.push_back(name);
        // The key is the command's name alone, so two commands of the same kind with different
        // arguments get the same answer. A scripted answer stays in place for repeated commands.
        if (auto it = answers.find(name); it != answers.end()) return it->second;
        return BrowserCommandResult{};
    }
    std::map<std::string, ExecutionResult<BrowserCommandResult>> answers;
    std::vector<std::string> commands;
};

// The rows the fake keeper refuses with.
inline constexpr core::TextRow kFakeNameTaken{
    "fake.name_taken", "같은 이름의 설정이 이미 기억되어 있습니다. 먼저 복원하거나 기록을 해제하세요",
    "Settings with this name are already remembered."};
inline constexpr core::TextRow kFakeNothingRemembered{
    "fake.nothing_remembered", "no settings remembered as {name}", "no settings remembered as {name}"};

// Keeps remembered settings by name, as the desktop does, and records every call.
class FakeMemory final : public SettingsMemory {
public:
    [[nodiscard]] MemoryResult remember_settings(std::string_view name,
                                                 std::span<const core::DeviceSetting> settings) override {
        calls.push_back(fmt::format("remember({}, {})", name, settings.size()));
        // A name already in use is refused and its settings stay as they were. To use the name
        // again, a test first has to reapply it.
        if (remembered.contains(std::string(name)))
            return std::unexpected(memory_error::Refused{kFakeNameTaken});
        // The span only views the caller's settings, so they are copied to remain valid after the
        // call.
        remembered[std::string(name)] = std::vector<core::DeviceSetting>(settings.begin(), settings.end());
        return {};
    }
    [[nodiscard]] MemoryResult reapply_remembered_settings(std::string_view name) override {
        calls.push_back(fmt::format("reapply({})", name));
        if (auto it = remembered.find(std::string(name)); it != remembered.end()) {
            // Reapplying uses the entry up: a second reapply of the same name is refused, and the
            // name is free again. No device is touched, so tests look at calls and remembered.
            remembered.erase(it);
            return {};
        }
        // The name travels beside the row, whose text has a {name} placeholder for it.
        return std::unexpected(memory_error::Refused{kFakeNothingRemembered, std::string(name)});
    }
    [[nodiscard]] MemoryResult check_remembered_settings(const core::SetDevice& change) override {
        calls.push_back(fmt::format("check({})", setting_text(change.setting)));
        // The answer comes from the script alone. What is stored in remembered plays no part, so a
        // test about a refused change sets check_refusal.
        if (check_refusal) return std::unexpected(*check_refusal);
        return {};
    }
    [[nodiscard]] MemoryResult record_setting_change(const core::SetDevice& change, bool skip) override {
        calls.push_back(
            fmt::format("record({}, skip={})", setting_text(change.setting), skip ? "yes" : "no"));
        // A scripted failure applies only when skip is false. With skip set, the call is still
        // listed, as "skip=yes", and succeeds.
        if (!skip && record_failure) return std::unexpected(*record_failure);
        return {};
    }
    std::map<std::string, std::vector<core::DeviceSetting>> remembered;
    std::optional<MemoryError> check_refusal;
    std::optional<MemoryError> record_failure;
    std::vector<std::string> calls;
};

class FakeSkillLookup final : public SkillLookup {
public:
    [[nodiscard]] std::expected<core::Skill, LookupError> find_called_skill(const core::Uuid& id) override {
        // Every request is listed, repeated and unsuccessful ones included, so a test can count
        // how often a skill was looked up.
        looked_up.push_back(id);
        // The skill is returned by value, so changes made to it during a run do not reach the
        // stored one.
        if (auto it = skills.find(id); it != skills.end()) return it->second;
        return std::unexpected(lookup_error::Missing{});
    }
    std::map<core::Uuid, core::Skill> skills;
    std::vector<core::Uuid> looked_up;
};

// Starts real threads, except that the start numbered `fail_at` (from 0) throws as a system out of
// threads would.
class FailingThreadStarter final : public ThreadStarter {
public:
    explicit FailingThreadStarter(std::size_t fail_at) : fail_at_(fail_at) {}
    std::thread start(std::function<void()> work) override {
        // The number is compared before it goes up: with fail_at 0 the first start throws, with 2
        // the third. The count goes up even then, so later starts work again and a test can see
        // how the engine handles the threads already running.
        if (started_++ == fail_at_)
            throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
        // The caller has to join or detach the returned thread, since destroying a joinable
        // std::thread ends the program.
        return std::thread(std::move(work));
    }

private:
    std::size_t fail_at_;
    std::size_t started_ = 0;
};

}  // namespace ostrel::engine::testing

#undef OSTREL_FAKE_CALL

/*
 * Checks one action's parameters against the limits of its kind and returns success or the first
 * error found. validate_action dispatches on the variant and hands the larger kinds to helpers,
 * which put the caller's index into the errors that have one. The order of checks matters, since a
 * value that breaks two rules is reported by whichever comes first: blank goes before form, and
 * length before control characters. Kinds that hold a flow go on to validate_flow, whose errors
 * can carry a step's index in place of the caller's. The device checks return a plain bool, and
 * validate_action picks the error.
 */
#include "ostrel-core/validation/action_validation.hpp"

#include <algorithm>

#include "ostrel-core/model/skill_predicates.hpp"
#include "ostrel-core/support/overloaded.hpp"
#include "ostrel-core/support/try.hpp"
#include "ostrel-core/text/file_name.hpp"
#include "ostrel-core/text/local_path.hpp"
#include "ostrel-core/text/unicode.hpp"
#include "ostrel-core/text/web_address.hpp"
#include "ostrel-core/validation/flow_validation.hpp"
#include "ostrel-core/validation/identifier_rules.hpp"

namespace ostrel::core {
namespace {

namespace ve = validation_error;

constexpr std::uint64_t kMaxDisplayNameChars = 120;
// Has to match the byte limit in web_address.cpp: were that one lower, an open_web address between
// the two would be refused for its scheme and not for its length.
constexpr std::uint64_t kMaxAddressBytes = 2048;
constexpr std::uint16_t kMaxShutdownMinutes = 1440;
constexpr std::uint16_t kMaxStudyMinutes = 180;
constexpr std::int64_t kFirstScheduleSecond = 1;
constexpr std::int64_t kLastScheduleSecond = 253402300799;  // 9999-12-31 23:59:59 UTC
constexpr std::size_t kMaxWindows = 32;
constexpr std::int32_t kMaxWindowCoordinate = 32767;  // also the largest width and height
constexpr std::uint64_t kMaxCopiedTextChars = 10000;
constexpr std::uint64_t kMaxNoticeTitleChars = 120;
constexpr std::uint64_t kMaxNoticeMessageChars = 500;
constexpr std::uint64_t kMaxTypedTextChars = 1000;
constexpr std::uint8_t kMaxPercent = 100;
constexpr std::size_t kOutputRoleCount = 3;  // console, multimedia, communications

ValidationResult valid() { return {}; }
std::unexpected<ValidationError> fail(ValidationError error) { return std::unexpected(std::move(error)); }

// The app of an open, arrange or condition: a binding to open, a name that fits on a button.
ValidationResult check_app(std::uint64_t index, const AppRef& app) {
    // Blank covers more than empty: a binding of a single U+3000 is refused here, before the name
    // is measured.
    if (is_blank(app.binding_id)) return fail(ve::UnconfiguredAction{index});
    return check_text_chars(index, app.display_name, kMaxDisplayNameChars);
}

// Typed text may hold line feeds, and no other control character.
bool has_control_character_but_line_feed(std::string_view text) {
    std::size_t start = 0;
    // The bound is inclusive so that the piece after the last line feed is looked at too, even
    // when it is empty. For "one\ntwo", 7 bytes long, the pieces are 0 to 3 and 4 to 7; then start
    // becomes 8 and the loop ends. The min turns npos into the text's size when no line feed is
    // left.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        if (has_control_character(text.substr(start, end - start))) return true;
        start = end + 1;
    }
    return false;
}

bool in_schedule_range(std::int64_t seconds) {
    return seconds >= kFirstScheduleSecond && seconds <= kLastScheduleSecond;
}

ValidationResult check_schedule(std::uint64_t index, const ProgramSchedule& schedule) {
    const ValidationError unconfigured = ve::UnconfiguredAction{index};
    // A schedule's app name that does not fit counts as not chosen, unlike an open_app's.
    if (is_blank(schedule.app.binding_id) ||
        count_code_points(schedule.app.display_name) > kMaxDisplayNameChars)
        return fail(unconfigured);
    if (!schedule.start_at && !schedule.close_at) return fail(unconfigured);
    if (schedule.start_at && !in_schedule_range(*schedule.start_at)) return fail(unconfigured);
    if (schedule.close_at && !in_schedule_range(*schedule.close_at)) return fail(unconfigured);
    // Equal times are refused as well: 100 and 100 fail, 100 and 101 pass.
    if (schedule.start_at && schedule.close_at && *schedule.start_at >= *schedule.close_at)
        return fail(unconfigured);
    return valid();
}

// The high bound is shared, and the caller picks the low one: 1 for a width or height, -32767 for
// a position.
bool in_window_range(std::int32_t value, std::int32_t low) {
    return value >= low && value <= kMaxWindowCoordinate;
}

ValidationResult check_windows(std::uint64_t index, const ArrangeWindowsParams& params) {
    if (params.windows.empty()) return fail(ve::UnconfiguredAction{index});
    // This error carries numbers but no action index: 33 windows give a count of 33 and a limit of
    // 32.
    if (params.windows.size() > kMaxWindows)
        return fail(ve::TooManyActions{params.windows.size(), kMaxWindows});
    for (const WindowPlacement& window : params.windows) {
        // The app goes before the numbers, so a window with a name that is too long and a width of
        // 0 gives TextTooLong. The first bad window ends the check.
        OSTREL_TRY_VOID(check_app(index, window.app));
        if (!in_window_range(window.width, 1) || !in_window_range(window.height, 1) ||
            !in_window_range(window.x, -kMaxWindowCoordinate) ||
            !in_window_range(window.y, -kMaxWindowCoordinate))
            return fail(ve::UnconfiguredAction{index});
    }
    return valid();
}

// A utility that is neither a wallpaper nor a shutdown timer passes unchecked.
ValidationResult check_windows_utility(std::uint64_t index, const WindowsUtility& utility) {
    if (const auto* wallpaper = std::get_if<windows_utility::Wallpaper>(&utility)) {
        if (is_blank(wallpaper->path)) return fail(ve::UnconfiguredAction{index});
        // ControlCharacter is the answer for whatever is_local_path refuses, so a relative path
        // such as a.png gets it too.
        if (!is_local_path(wallpaper->path)) return fail(ve::ControlCharacter{index});
    } else if (const auto* timer = std::get_if<windows_utility::ShutdownTimer>(&utility)) {
        if (timer->minutes < 1 || timer->minutes > kMaxShutdownMinutes)
            return fail(ve::UnconfiguredAction{index});
    }
    return valid();
}

ValidationResult check_capture(std::uint64_t index, const CaptureCommand& capture) {
    // Stays null for a capture that is neither of the active window nor of the full screen, such
    // as a region. The folder is then null as well and the capture passes, as it does when the
    // output is the clipboard.
    const CaptureOutput* output = nullptr;
    if (const auto* window = std::get_if<capture_command::ActiveWindow>(&capture)) output = &window->output;
    if (const auto* screen = std::get_if<capture_command::FullScreen>(&capture)) output = &screen->output;
    const auto* folder = output ? std::get_if<capture_output::Folder>(output) : nullptr;
    if (!folder) return valid();
    if (is_blank(folder->path)) return fail(ve::UnconfiguredAction{index});
    if (!is_local_path(folder->path)) return fail(ve::InvalidCaptureFolder{index});
    return valid();
}

ValidationResult check_typed_text(std::uint64_t index, const TypeTextParams& params) {
    const auto* fixed = std::get_if<text_source::Fixed>(&params.source);
    if (!fixed) return valid();
    if (is_blank(fixed->text)) return fail(ve::UnconfiguredAction{index});
    // Length goes before control characters: 1000 letters and a tab give TextTooLong with a length
    // of 1001, not ControlCharacter.
    OSTREL_TRY_VOID(check_text_chars(index, fixed->text, kMaxTypedTextChars));
    if (has_control_character_but_line_feed(fixed->text)) return fail(ve::ControlCharacter{index});
    return valid();
}

ValidationResult check_folder_target(std::uint64_t index, const std::string& folder) {
    if (is_blank(folder)) return fail(ve::UnconfiguredAction{index});
    if (!is_local_path(folder)) return fail(ve::InvalidCaptureFolder{index});
    return valid();
}

ValidationResult check_file_work(std::uint64_t index, const FileOperation& operation) {
    // The reference return type keeps the visit from copying the string; the result points into
    // `operation`, which outlives it. Each operation type needs a `source` member for this to
    // compile.
    const std::string& source =
        std::visit([](const auto& op) -> const std::string& { return op.source; }, operation);
    if (is_blank(source)) return fail(ve::UnconfiguredAction{index});
    if (!is_local_path(source)) return fail(ve::ControlCharacter{index});
    // Reached once the source has passed, so a bad source hides a bad target.
    return std::visit(
        Overloaded{
            [&](const file_operation::Copy& copy) { return check_folder_target(index, copy.into_folder); },
            [&](const file_operation::Move& move) { return check_folder_target(index, move.into_folder); },
            [&](const file_operation::Rename& rename) -> ValidationResult {
                if (is_blank(rename.new_name)) return fail(ve::UnconfiguredAction{index});
                // The new name is a bare file name: one with a folder in it, such as x\b.txt, is
                // refused.
                if (!is_valid_file_name(rename.new_name)) return fail(ve::InvalidFileName{index});
                return valid();
            },
        },
        operation);
}

}  // namespace

bool validate_toggle_audio_device(const ToggleAudioDevice& params) {
    // Blankness is tested apart from form because an id of one space counts as well-formed.
    // validate_set_device tests the form alone and accepts such an id.
    auto usable = [](std::string_view id) { return !is_blank(id) && is_well_formed_device_id(id); };
    // The ids are compared exactly, so "A" and "a" count as two devices.
    return usable(params.a) && usable(params.b) && params.a != params.b;
}

bool validate_set_device(const SetDevice& params) {
    // The value's type picks the branch, and the branch then names the settings it can go with.
    // Other pairs, such as a percent for a mute or a toggle for a volume, give false.
    return std::visit(
        Overloaded{
            [&](const device_value::Percent& percent) {
                if (percent.value > kMaxPercent) return false;
                if (const auto* volume = std::get_if<device_setting::Volume>(&params.setting))
                    return is_well_formed_device_id(volume->device_id);
                if (const auto* brightness = std::get_if<device_setting::Brightness>(&params.setting))
                    return is_well_formed_device_id(brightness->device_id);
                return false;
            },
            [&](const device_value::Toggle&) {
                if (const auto* output = std::get_if<device_setting::OutputMute>(&params.setting))
                    return is_well_formed_device_id(output->device_id);
                if (const auto* microphone = std::get_if<device_setting::MicrophoneMute>(&params.setting))
                    return is_well_formed_device_id(microphone->device_id);
                return false;
            },
            [&](const device_value::OutputRoles& roles) {
                if (!std::holds_alternative<device_setting::OutputDevice>(params.setting)) return false;
                // The count must be exact, but the ids may repeat: "a", "a", "a" puts one device
                // in all three roles.
                if (roles.value.size() != kOutputRoleCount) return false;
                for (const std::string& id : roles.value)
                    if (!is_well_formed_device_id(id)) return false;
                return true;
            },
        },
        params.value);
}

ValidationResult check_text_chars(std::uint64_t index, std::string_view text, std::uint64_t limit) {
    const std::uint64_t length = count_code_points(text);
    // A text exactly at the limit passes. The length reported is in code points, not bytes.
    if (length > limit) return fail(ve::TextTooLong{index, length, limit});
    return valid();
}

// The visitor has no catch-all handler, so a new action kind does not compile until it gets a rule
// here. Handlers that return both fail and valid must name ValidationResult as their return type,
// because the two give different types and deduction would fail.
ValidationResult validate_action(std::uint64_t index, const Action& action) {
    const ValidationError unconfigured = ve::UnconfiguredAction{index};
    return std::visit(
        Overloaded{
            [&](const action::ApplyEnvironment& a) -> ValidationResult {
                // The legacy shape is asked for on top of the flow rules: a flow with a wait step
                // can pass as Compose and still be refused here.
                if (!is_legacy_setup_flow(a.params)) return fail(ve::InvalidFlow{});
                return validate_flow(a.params);
            },
            [&](const action::WindowsUtility& a) { return check_windows_utility(index, a.params); },
            [&](const action::ProgramSchedule& a) { return check_schedule(index, a.params); },
            [&](const action::SetDevice& a) -> ValidationResult {
                if (!validate_set_device(a.params)) return fail(ve::InvalidFlow{});
                return valid();
            },
            [&](const action::ToggleAudioDevice& a) -> ValidationResult {
                if (!validate_toggle_audio_device(a.params)) return fail(unconfigured);
                return valid();
            },
            [&](const action::Compose& a) { return validate_flow(a.params); },
            [&](const action::StudyMode& a) -> ValidationResult {
                const auto* start = std::get_if<study_command::Start>(&a.params);
                if (start && (start->minutes < 1 || start->minutes > kMaxStudyMinutes))
                    return fail(unconfigured);
                return valid();
            },
            [&](const action::OpenDocument& a) -> ValidationResult {
                const auto* fixed = std::get_if<document_source::Fixed>(&a.params.source);
                if (!fixed) return valid();
                if (is_blank(fixed->path)) return fail(unconfigured);
                if (!is_local_pdf_path(fixed->path)) return fail(ve::InvalidDocument{});
                return valid();
            },
            [&](const action::OpenApp& a) { return check_app(index, a.params.app); },
            [&](const action::OpenWeb& a) -> ValidationResult {
                const std::string& url = a.params.url;
                // Goes before the scheme test, which refuses long addresses too; in the other
                // order 2049 bytes would be reported as an unsupported scheme, without the length.
                if (url.size() > kMaxAddressBytes)
                    return fail(ve::UrlTooLong{index, url.size(), kMaxAddressBytes});
                if (!is_supported_web_address(url)) return fail(ve::UnsupportedUrlScheme{index});
                return valid();
            },
            [&](const action::OpenFileOrFolder& a) -> ValidationResult {
                // Unlike the file, folder and wallpaper actions, this one opens whatever path was chosen:
                // the local-path rule is not applied.
                if (is_blank(a.params.target.path)) return fail(unconfigured);
                if (has_control_character(a.params.target.path)) return fail(ve::ControlCharacter{index});
                return valid();
            },
            [&](const action::OpenTabSet& a) -> ValidationResult {
                if (is_blank(a.params.tab_set_id)) return fail(unconfigured);
                return check_text_chars(index, a.params.display_name, kMaxDisplayNameChars);
            },
            [&](const action::SendHotkey& a) -> ValidationResult {
                // A tab or line feed as the key is white space, so it gives EmptyHotkey and does
                // not reach the control character test.
                if (is_blank(a.params.chord.key)) return fail(ve::EmptyHotkey{index});
                if (has_control_character(a.params.chord.key)) return fail(ve::ControlCharacter{index});
                return valid();
            },
            [&](const action::ArrangeWindow& a) { return check_app(index, a.params.target); },
            [&](const action::ArrangeWindows& a) { return check_windows(index, a.params); },
            [&](const action::CopyText& a) {
                // Copied text may be empty and may hold control characters; its length is the one
                // thing limited.
                return check_text_chars(index, a.params.text, kMaxCopiedTextChars);
            },
            [&](const action::Notify& a) -> ValidationResult {
                // The title is judged first, so when both texts are too long the error has the
                // title's numbers.
                OSTREL_TRY_VOID(check_text_chars(index, a.params.title, kMaxNoticeTitleChars));
                return check_text_chars(index, a.params.message, kMaxNoticeMessageChars);
            },
            [&](const action::BrowserUtility&) { return valid(); },
            [&](const action::DeviceControl&) { return valid(); },
            [&](const action::Capture& a) { return check_capture(index, a.params); },
            [&](const action::TypeText& a) { return check_typed_text(index, a.params); },
            [&](const action::FileWork& a) { return check_file_work(index, a.params); },
            [&](const action::OpenLink& a) -> ValidationResult {
                // A fixed address that is too long breaks the web-address rule too; it has no length error
                // here.
                const auto* fixed = std::get_if<link_source::Fixed>(&a.params.source);
                if (fixed && !is_supported_web_address(fixed->url))
                    return fail(ve::UnsupportedUrlScheme{index});
                return valid();
            },
        },
        action);
}

}  // namespace ostrel::core

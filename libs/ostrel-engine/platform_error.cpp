#include "ostrel-engine/platform_error.hpp"

#include <fmt/format.h>

#include "ostrel-core/text/unicode.hpp"

namespace ostrel::engine {
namespace {

namespace op = operation_text;

// Strings in the debug form are quoted the way logs have always shown them: quotes, backslashes and
// control characters escaped, everything else raw.
std::string debug_quoted(std::string_view text) {
    std::string out = "\"";
    while (!text.empty()) {
        auto decoded = core::decode_utf8(text);
        if (!decoded) {  // a stray byte: shown as the replacement character, never copied raw
            out += "\\u{fffd}";
            text.remove_prefix(1);
            continue;
        }
        const char32_t c = decoded->code_point;
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case 0:
                out += "\\0";
                break;
            default:
                if (core::is_control_character(c))
                    out += fmt::format("\\u{{{:x}}}", static_cast<std::uint32_t>(c));
                else
                    out.append(text.substr(0, decoded->length));
        }
        text.remove_prefix(decoded->length);
    }
    out += '"';
    return out;
}

constexpr std::array<std::string_view, 14> kKindNames = {
    "Cancelled",
    "StudyAlreadyActive",
    "InvalidDocument",
    "StartupDisabledByUser",
    "StartupManagedByPolicy",
    "DestinationExists",
    "AppNotFound",
    "WindowNotFound",
    "WindowAmbiguous",
    "PathNotFound",
    "Timeout",
    "PermissionDenied",
    "NotSupported",
    "Unexpected",
};

}  // namespace

const std::array<OperationText, 49> kOperationTexts = {{
    {op::kCheckMonitors, "check monitors"},
    {op::kReadOpenWindows, "read open windows"},
    {op::kReadOpenApps, "read open apps"},
    {op::kPlaceWindows, "arrange windows"},
    {op::kArrangeWindow, "arrange windows"},
    {op::kReadDisplayLayout, "read display layout"},
    {op::kBringWindowToFront, std::nullopt},
    {op::kFetchSiteIcon, std::nullopt},
    {op::kCloseProgram, "close program"},
    {op::kOpenProgram, "open program"},
    {op::kChangeTheme, "change theme"},
    {op::kReadTheme, "read theme"},
    {op::kSleep, "sleep"},
    {op::kCurrentWindowLayout, "current window layout"},
    {op::kChangeWallpaper, "change wallpaper"},
    {op::kLockScreen, "lock the screen"},
    {op::kScheduleShutdown, "schedule a shutdown"},
    {op::kCancelShutdown, "cancel the shutdown"},
    {op::kPickColor, "pick a color"},
    {op::kDeviceSettings, "device settings"},
    {op::kThisDeviceSetting, "this device setting"},
    {op::kBuiltInBrightness, "built-in display brightness"},
    {op::kSwitchAudioDevice, "switch audio device"},
    {op::kSwitchAudioDeviceAndRestore, "switch audio device and restore previous defaults"},
    {op::kStudyMode, "study mode"},
    {op::kThisStudyDuration, "this study duration"},
    {op::kCopyFile, "copy file"},
    {op::kMoveFile, "move file"},
    {op::kTypeText, "type text"},
    {op::kReturnToInputWindow, "return to the input window"},
    {op::kSendShortcut, "send shortcut"},
    {op::kCaptureCurrentWindow, "capture current window"},
    {op::kCaptureScreen, "capture screen"},
    {op::kSaveScreenshot, "save screenshot"},
    {op::kOpenSettings, "open settings"},
    {op::kPlayPause, "play / pause"},
    {op::kNextTrack, "next track"},
    {op::kPreviousTrack, "previous track"},
    {op::kToggleMute, "mute / unmute"},
    {op::kVolumeUp, "volume up"},
    {op::kVolumeDown, "volume down"},
    {op::kReadInstalledApps, "read installed apps"},
    {op::kOpenApp, "open app"},
    {op::kOpenFile, "open file"},
    {op::kOpenFolder, "open folder"},
    {op::kOpenWebsite, "open website"},
    {op::kCopyText, "copy text"},
    {op::kShowNotification, "show notification"},
    {op::kStartAtSignIn, "start at sign-in"},
}};

std::string_view english_operation_text(std::string_view text) {
    for (const auto& entry : kOperationTexts)
        if (entry.text == text) return entry.english.value_or(entry.text);
    return text;
}

std::string_view platform_error_kind_name(PlatformErrorKind kind) {
    return kKindNames[static_cast<std::size_t>(kind)];
}

std::string PlatformError::display() const {
    using namespace platform_error;
    return std::visit(
        [](const auto& e) -> std::string {
            using T = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<T, Cancelled>)
                return "취소했습니다";
            else if constexpr (std::is_same_v<T, StudyAlreadyActive>)
                return "공부 모드가 이미 켜져 있습니다. 먼저 끈 뒤 다시 시작하세요";
            else if constexpr (std::is_same_v<T, InvalidDocument>)
                return "읽을 수 있는 로컬 PDF 파일을 선택하세요";
            else if constexpr (std::is_same_v<T, StartupDisabledByUser>)
                return "Windows에서 로그인 시 실행을 껐습니다. Windows 설정의 앱 > 시작 프로그램에서 "
                       "KESTOVAN을 켜세요";
            else if constexpr (std::is_same_v<T, StartupManagedByPolicy>)
                return "Windows 정책으로 로그인 시 실행을 바꿀 수 없습니다. PC 관리자에게 문의하세요";
            else if constexpr (std::is_same_v<T, DestinationExists>)
                return fmt::format("'{}'이(가) 이미 있어서 덮어쓰지 않았습니다", e.name);
            else if constexpr (std::is_same_v<T, AppNotFound>)
                return fmt::format("'{}' 앱을 이 PC에서 찾지 못했습니다", e.display_name);
            else if constexpr (std::is_same_v<T, PathNotFound>)
                return "그 파일이나 폴더를 이 PC에서 찾지 못했습니다";
            else if constexpr (std::is_same_v<T, WindowNotFound>)
                return fmt::format("'{}' 창을 찾지 못했습니다", e.display_name);
            else if constexpr (std::is_same_v<T, WindowAmbiguous>)
                return fmt::format("'{}'인 창이 여러 개라 어느 것인지 확실하지 않아 옮기지 않았습니다",
                                   e.display_name);
            else if constexpr (std::is_same_v<T, Timeout>)
                return fmt::format("{}에 시간이 너무 걸려 멈췄습니다", e.operation);
            else if constexpr (std::is_same_v<T, PermissionDenied>)
                return fmt::format("Windows가 {}를 허용하지 않았습니다", e.operation);
            else if constexpr (std::is_same_v<T, NotSupported>)
                return fmt::format("이 PC에서는 {}를 할 수 없습니다", e.operation);
            else
                return fmt::format("{}를 끝내지 못했습니다", e.operation);
        },
        value);
}

std::string PlatformError::display_english() const {
    using namespace platform_error;
    return std::visit(
        [](const auto& e) -> std::string {
            using T = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<T, Cancelled>)
                return "Canceled.";
            else if constexpr (std::is_same_v<T, StudyAlreadyActive>)
                return "Study mode is already on. Turn it off before starting again.";
            else if constexpr (std::is_same_v<T, InvalidDocument>)
                return "Choose a readable PDF file on this PC.";
            else if constexpr (std::is_same_v<T, StartupDisabledByUser>)
                return "Startup was disabled in Windows. Turn on KESTOVAN in Windows Settings > Apps > "
                       "Startup.";
            else if constexpr (std::is_same_v<T, StartupManagedByPolicy>)
                return "Windows policy prevents changing startup. Contact your PC administrator.";
            else if constexpr (std::is_same_v<T, DestinationExists>)
                return fmt::format("‘{}’ already exists and was not overwritten.", e.name);
            else if constexpr (std::is_same_v<T, AppNotFound>)
                return fmt::format("The app ‘{}’ could not be found on this PC.", e.display_name);
            else if constexpr (std::is_same_v<T, PathNotFound>)
                return "The file or folder could not be found on this PC.";
            else if constexpr (std::is_same_v<T, WindowNotFound>)
                return fmt::format("The window ‘{}’ could not be found.", e.display_name);
            else if constexpr (std::is_same_v<T, WindowAmbiguous>)
                return fmt::format("Several windows match ‘{}’, so none were moved.", e.display_name);
            else if constexpr (std::is_same_v<T, Timeout>)
                return fmt::format("Stopped because this took too long: {}.",
                                   english_operation_text(e.operation));
            else if constexpr (std::is_same_v<T, PermissionDenied>)
                return fmt::format("Windows did not allow this operation: {}.",
                                   english_operation_text(e.operation));
            else if constexpr (std::is_same_v<T, NotSupported>)
                return fmt::format("This PC does not support this operation: {}.",
                                   english_operation_text(e.operation));
            else
                return fmt::format("Could not finish: {}.", english_operation_text(e.operation));
        },
        value);
}

std::string PlatformError::debug() const {
    using namespace platform_error;
    const std::string_view name = platform_error_kind_name(kind());
    return std::visit(
        [name](const auto& e) -> std::string {
            using T = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<T, DestinationExists>)
                return fmt::format("{} {{ name: {} }}", name, debug_quoted(e.name));
            else if constexpr (std::is_same_v<T, AppNotFound> || std::is_same_v<T, WindowNotFound> ||
                               std::is_same_v<T, WindowAmbiguous>)
                return fmt::format("{} {{ display_name: {} }}", name, debug_quoted(e.display_name));
            else if constexpr (std::is_same_v<T, PathNotFound>)
                return fmt::format("{} {{ path: {} }}", name, debug_quoted(e.path));
            else if constexpr (std::is_same_v<T, Timeout> || std::is_same_v<T, PermissionDenied> ||
                               std::is_same_v<T, NotSupported>)
                return fmt::format("{} {{ operation: {} }}", name, debug_quoted(e.operation));
            else if constexpr (std::is_same_v<T, Unexpected>)
                return fmt::format("{} {{ operation: {}, detail: {} }}", name, debug_quoted(e.operation),
                                   debug_quoted(e.detail));
            else
                return std::string(name);
        },
        value);
}

}  // namespace ostrel::engine

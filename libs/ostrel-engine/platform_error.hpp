#pragma once
// The one error type of the platform layer: every operation of `PlatformOps` fails only with one of
// these. Each kind has the sentence the person reads, the English wording the pages show for it, and
// a debug form for logs.
#include <array>
#include <cstddef>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

namespace ostrel::engine {

enum class PlatformErrorKind {
    Cancelled,
    StudyAlreadyActive,
    InvalidDocument,
    StartupDisabledByUser,
    StartupManagedByPolicy,
    DestinationExists,
    AppNotFound,
    WindowNotFound,
    WindowAmbiguous,
    PathNotFound,
    Timeout,
    PermissionDenied,
    NotSupported,
    Unexpected,
};

namespace platform_error {
struct Cancelled {
    bool operator==(const Cancelled&) const = default;
};
struct StudyAlreadyActive {
    bool operator==(const StudyAlreadyActive&) const = default;
};
struct InvalidDocument {
    bool operator==(const InvalidDocument&) const = default;
};
struct StartupDisabledByUser {
    bool operator==(const StartupDisabledByUser&) const = default;
};
struct StartupManagedByPolicy {
    bool operator==(const StartupManagedByPolicy&) const = default;
};
struct DestinationExists {
    std::string name;
    bool operator==(const DestinationExists&) const = default;
};
struct AppNotFound {
    std::string display_name;
    bool operator==(const AppNotFound&) const = default;
};
struct WindowNotFound {
    std::string display_name;
    bool operator==(const WindowNotFound&) const = default;
};
struct WindowAmbiguous {
    std::string display_name;
    bool operator==(const WindowAmbiguous&) const = default;
};
struct PathNotFound {
    std::string path;  // kept for logs; the person's sentence does not show it
    bool operator==(const PathNotFound&) const = default;
};
// `operation` is one of the operation texts below.
struct Timeout {
    std::string operation;
    bool operator==(const Timeout&) const = default;
};
struct PermissionDenied {
    std::string operation;
    bool operator==(const PermissionDenied&) const = default;
};
struct NotSupported {
    std::string operation;
    bool operator==(const NotSupported&) const = default;
};
struct Unexpected {
    std::string operation;
    std::string detail;  // the system's error or other cause, for logs only
    bool operator==(const Unexpected&) const = default;
};
}  // namespace platform_error

struct PlatformError {
    using Variant = std::variant<
        platform_error::Cancelled, platform_error::StudyAlreadyActive, platform_error::InvalidDocument,
        platform_error::StartupDisabledByUser, platform_error::StartupManagedByPolicy,
        platform_error::DestinationExists, platform_error::AppNotFound, platform_error::WindowNotFound,
        platform_error::WindowAmbiguous, platform_error::PathNotFound, platform_error::Timeout,
        platform_error::PermissionDenied, platform_error::NotSupported, platform_error::Unexpected>;
    Variant value;

    template <class T>
    requires(!std::is_same_v<std::remove_cvref_t<T>, PlatformError> && std::is_constructible_v<Variant, T&&>)
        PlatformError(T&& alternative)
        : value(std::forward<T>(alternative)) {}

    PlatformErrorKind kind() const { return static_cast<PlatformErrorKind>(value.index()); }
    template <class T>
    bool is() const {
        return std::holds_alternative<T>(value);
    }

    std::string display() const;          // the Korean sentence
    std::string display_english() const;  // the pages' English wording
    std::string debug() const;            // `WindowNotFound { display_name: "..." }`

    bool operator==(const PlatformError&) const = default;
};

template <class T>
using PlatformResult = std::expected<T, PlatformError>;

// The variant name of a kind, as the debug form writes it.
std::string_view platform_error_kind_name(PlatformErrorKind kind);

// The fixed texts naming an operation, carried by `Timeout`, `PermissionDenied`, `NotSupported` and
// `Unexpected`. Implementations use these constants so that every text is spelled once.
namespace operation_text {
inline constexpr std::string_view kCheckMonitors = "모니터 확인";
inline constexpr std::string_view kReadOpenWindows = "열린 창 확인";
inline constexpr std::string_view kReadOpenApps = "열린 앱 확인";
inline constexpr std::string_view kPlaceWindows = "창 배치";
inline constexpr std::string_view kArrangeWindow = "창 정리하기";
inline constexpr std::string_view kReadDisplayLayout = "화면 배치 읽기";
inline constexpr std::string_view kBringWindowToFront = "bring window to front";
inline constexpr std::string_view kFetchSiteIcon = "사이트 아이콘 받기";
inline constexpr std::string_view kCloseProgram = "프로그램 닫기";
inline constexpr std::string_view kOpenProgram = "프로그램 열기";
inline constexpr std::string_view kChangeTheme = "테마 변경";
inline constexpr std::string_view kReadTheme = "테마 읽기";
inline constexpr std::string_view kSleep = "절전 모드";
inline constexpr std::string_view kCurrentWindowLayout = "현재 창 배치";
inline constexpr std::string_view kChangeWallpaper = "배경화면 변경";
inline constexpr std::string_view kLockScreen = "화면 잠금";
inline constexpr std::string_view kScheduleShutdown = "종료 예약";
inline constexpr std::string_view kCancelShutdown = "종료 예약 취소";
inline constexpr std::string_view kPickColor = "색 고르기";
inline constexpr std::string_view kDeviceSettings = "기기 설정";
inline constexpr std::string_view kThisDeviceSetting = "이 기기의 설정";
inline constexpr std::string_view kBuiltInBrightness = "내장 화면 밝기 조절";
inline constexpr std::string_view kSwitchAudioDevice = "소리 장치 전환";
inline constexpr std::string_view kSwitchAudioDeviceAndRestore = "소리 장치 전환과 이전 설정 복구";
inline constexpr std::string_view kStudyMode = "공부 모드";
inline constexpr std::string_view kThisStudyDuration = "이 공부 시간 설정";
inline constexpr std::string_view kCopyFile = "파일 복사";
inline constexpr std::string_view kMoveFile = "파일 옮기기";
inline constexpr std::string_view kTypeText = "글자 입력";
inline constexpr std::string_view kReturnToInputWindow = "입력할 창으로 돌아가기";
inline constexpr std::string_view kSendShortcut = "단축키 누르기";
inline constexpr std::string_view kCaptureCurrentWindow = "현재 창 캡처";
inline constexpr std::string_view kCaptureScreen = "화면 캡처";
inline constexpr std::string_view kSaveScreenshot = "화면 저장";
inline constexpr std::string_view kOpenSettings = "설정 열기";
inline constexpr std::string_view kPlayPause = "재생 / 일시정지";
inline constexpr std::string_view kNextTrack = "다음 곡";
inline constexpr std::string_view kPreviousTrack = "이전 곡";
inline constexpr std::string_view kToggleMute = "음소거 / 해제";
inline constexpr std::string_view kVolumeUp = "볼륨 올리기";
inline constexpr std::string_view kVolumeDown = "볼륨 내리기";
inline constexpr std::string_view kReadInstalledApps = "설치된 앱 읽기";
inline constexpr std::string_view kOpenApp = "앱 열기";
inline constexpr std::string_view kOpenFile = "파일 열기";
inline constexpr std::string_view kOpenFolder = "폴더 열기";
inline constexpr std::string_view kOpenWebsite = "웹사이트 열기";
inline constexpr std::string_view kCopyText = "글자 복사하기";
inline constexpr std::string_view kShowNotification = "알림 띄우기";
inline constexpr std::string_view kStartAtSignIn = "로그인할 때 자동으로 시작하기";
}  // namespace operation_text

struct OperationText {
    std::string_view text;
    std::optional<std::string_view> english;  // none: the pages show the text unchanged
};

// Every operation text with its English twin, in the order the pages list them.
extern const std::array<OperationText, 49> kOperationTexts;

// The English name of an operation text; a text without a twin (or not in the table) comes back as is.
std::string_view english_operation_text(std::string_view text);

}  // namespace ostrel::engine

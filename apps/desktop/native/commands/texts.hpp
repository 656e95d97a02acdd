#pragma once
// The sentences the program's own commands answer with, each spelled once. They go to the pages in
// Korean; the table at the end gives each its key and English twin (one is English already: the
// pages show it as it is).
#include <string_view>

#include "codecs/text_row.hpp"

namespace ostrel::desktop::texts {

// ---- The interface language ----
inline constexpr std::string_view kUnsupportedLanguage = "Unsupported language. Choose Korean or English.";

// ---- Settings ----
inline constexpr std::string_view kUnknownTheme = "알 수 없는 화면 모드입니다";
inline constexpr std::string_view kUnknownPage = "알 수 없는 페이지입니다";
inline constexpr std::string_view kNoDataFolder = "저장 위치를 찾지 못했습니다";
inline constexpr std::string_view kProgramNotFound = "KESTOVAN이 어디에 있는지 확인하지 못했습니다";

// ---- Devices, brightness and study mode ----
inline constexpr std::string_view kCheckDeviceValues = "음량·음소거·출력 장치·밝기 값을 다시 확인하세요";
// Known to the pages for a device kind they sent wrong; the device arguments are read as one record now.
inline constexpr std::string_view kCheckDeviceKind = "기기 종류를 다시 확인하세요.";
inline constexpr std::string_view kAdjustmentCancelled = "조절을 취소했습니다";
inline constexpr std::string_view kStudyNotChanged = "공부 모드를 바꾸지 못했습니다";
inline constexpr std::string_view kStudyStatusUnread = "공부 모드 상태를 읽지 못했습니다";
inline constexpr std::string_view kCheckBrightness = "밝기 값을 다시 확인하세요";
inline constexpr std::string_view kNoMonitor = "조절할 수 있는 모니터가 없습니다";
inline constexpr std::string_view kBrightnessUnread = "밝기를 확인하지 못했습니다";
inline constexpr std::string_view kCheckMonitor = "밝기를 조절할 모니터를 확인하세요.";

// ---- The quick-access bar's window ----
inline constexpr std::string_view kNoControlWindow = "조절 화면을 찾지 못했습니다";

// ---- Apps and web addresses ----
inline constexpr std::string_view kUnknownAppKind = "알 수 없는 앱 종류입니다";
inline constexpr std::string_view kAddressEmptyOrLong = "웹 주소가 비어 있거나 너무 깁니다.";
inline constexpr std::string_view kAddressNotWeb = "http:// 또는 https://로 시작하는 주소를 입력하세요.";

// ---- Skill files and the activity log ----
inline constexpr std::string_view kFileNotSaved = "파일을 저장하지 못했습니다";
inline constexpr std::string_view kFileNotOpened = "파일을 열지 못했습니다";

// The save road of the activity log writes its own words, in the interface language.
namespace activity_log {
struct Sentence {
    std::string_view korean;
    std::string_view english;
};
inline constexpr Sentence kDialogTitle{"사용 기록 저장", "Save activity log"};
inline constexpr std::string_view kDefaultFileName = "ostrel-events.json";
inline constexpr Sentence kSaved{"사용 기록을 저장했습니다", "Activity log saved"};
inline constexpr Sentence kCountUnit{"건", " entries"};  // after the count
inline constexpr Sentence kNotSaved{"사용 기록을 저장하지 못했습니다", "Could not save the activity log"};
// The English failure carries advice in place of the Korean error's message.
inline constexpr std::string_view kNotSavedAdvice =
    "Check the destination folder and available space, then try again.";
}  // namespace activity_log

// Both languages of every sentence above that goes to the pages, by key.
inline constexpr TextRow kCommandTextRows[] = {
    {"commands.unknown_theme", kUnknownTheme, "Unknown display mode."},
    {"commands.unknown_page", kUnknownPage, "Unknown page."},
    {"commands.no_data_folder", kNoDataFolder, "Could not find the save location."},
    {"commands.program_not_found", kProgramNotFound, "Could not locate KESTOVAN."},
    {"commands.file_not_saved", kFileNotSaved, "Could not save the file."},
    {"commands.file_not_opened", kFileNotOpened, "Could not open the file."},
    {"commands.check_device_values", kCheckDeviceValues,
     "Check the volume, mute, output device, and brightness settings."},
    {"commands.check_device_kind", kCheckDeviceKind, "Check the device type."},
    {"commands.adjustment_cancelled", kAdjustmentCancelled, "Adjustment canceled."},
    {"commands.study_not_changed", kStudyNotChanged, "Could not change study mode."},
    {"commands.study_status_unread", kStudyStatusUnread, "Could not read the study mode status."},
    {"commands.check_brightness", kCheckBrightness, "Check the brightness value."},
    {"commands.no_monitor", kNoMonitor, "No monitor can be adjusted."},
    {"commands.brightness_unread", kBrightnessUnread, "Could not read the brightness back."},
    {"commands.check_monitor", kCheckMonitor, "Check the monitor to adjust."},
    {"commands.no_control_window", kNoControlWindow, "The controls window could not be found."},
    {"commands.unknown_app_kind", kUnknownAppKind, "Unknown app type."},
    {"commands.address_empty_or_long", kAddressEmptyOrLong, "The web address is empty or too long."},
    {"commands.address_not_web", kAddressNotWeb, "Enter an address starting with http:// or https://."},
};

}  // namespace ostrel::desktop::texts

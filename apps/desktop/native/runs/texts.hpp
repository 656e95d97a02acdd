#pragma once
// The sentences runs, modes, the call-graph check and the built-in packs answer with, each spelled
// once. Native code sends the Korean sentence; the table at the end gives each its key and English
// twin.
#include <string_view>

#include "codecs/text_row.hpp"

namespace ostrel::desktop::runs::texts {

// ---- Run requests ----
inline constexpr std::string_view kInputTwoWays = "자료는 한 가지 방식으로만 전달하세요";
inline constexpr std::string_view kSkillMissing = "이 Skill을 찾을 수 없습니다";
inline constexpr std::string_view kOlderFunction =
    "이전 버전의 기능입니다. 내용을 확인하고 현재 기능으로 다시 저장하세요.";
inline constexpr std::string_view kScheduleRunsFromReservations = "예약 화면에서 실행 시각을 확인하세요.";
inline constexpr std::string_view kInputNotTaken = "이 버튼은 입력 자료를 받지 않습니다";
inline constexpr std::string_view kTargetNotTaken = "이 버튼이 받는 대상이 아닙니다";
inline constexpr std::string_view kPendingAppMismatch =
    "선택한 프로그램이 이 기능과 맞지 않습니다. 다시 선택하세요.";
inline constexpr std::string_view kStoredAppChanged =
    "저장된 프로그램이 바뀌었습니다. 프로그램을 다시 선택하세요.";

// ---- Calls into other skills ----
inline constexpr std::string_view kLibraryUnreadable = "라이브러리를 읽지 못했습니다";
inline constexpr std::string_view kCalledSkillUnreadable = "호출할 Skill을 읽지 못했습니다";
// A called skill that no template and no stored skill has is the flow runner's own sentence.

// ---- Modes ----
inline constexpr std::string_view kActiveModeChanged =
    "켜진 Mode가 바뀌었습니다. 현재 Mode를 확인한 뒤 다시 끄세요";
// Known to the pages from modes as they were first built; nothing here sends them now.
inline constexpr std::string_view kNoActiveMode = "켜진 Mode가 없습니다";
inline constexpr std::string_view kTurnOffActiveModeFirst =
    "켜진 Mode를 먼저 끄세요. 끄기 동작은 유지해야 합니다";
inline constexpr std::string_view kDevicesUnreadBeforeMode =
    "적용 전 기기 값을 읽지 못해 모드를 적용하지 않았습니다. 기기를 연결하거나 모드에서 해당 항목을 "
    "제외하세요.";
inline constexpr std::string_view kLayoutUnreadBeforeMode =
    "현재 창 배치를 읽지 못해 모드를 적용하지 않았습니다. 다시 시도하세요.";

// ---- Button appearances ----
inline constexpr std::string_view kAppearanceUnreadable = "버튼 모양을 읽지 못했습니다";
inline constexpr std::string_view kAppearanceNotSaved = "버튼 모양을 저장하지 못했습니다";
inline constexpr std::string_view kCheckAppearance = "버튼 색상, 모서리 또는 이미지를 확인하세요";

// ---- Known to the pages from earlier versions; nothing here sends them now ----
inline constexpr std::string_view kSkillUnreadable = "이 Skill을 읽을 수 없습니다";
inline constexpr std::string_view kInputScreenMissing =
    "이 Skill의 자료 전달 화면은 아직 준비되지 않았습니다";

// ---- Built-in packs ----
inline constexpr std::string_view kTemplateMissing = "이 기본팩 기능을 찾을 수 없습니다";
inline constexpr std::string_view kBuiltinGuard = "기본팩은 사본을 만들어 수정하세요";
// Follows the template's name, after one space, whatever the interface language.
inline constexpr std::string_view kCopySuffix = "사본";

// Both languages of every sentence above that goes to the pages, by key.
inline constexpr TextRow kTextRows[] = {
    {"runs.input_two_ways", kInputTwoWays, "Provide input in only one way."},
    {"runs.skill_missing", kSkillMissing, "This button could not be found."},
    {"runs.older_function", kOlderFunction,
     "This is an older function. Review it and save it again using a current function."},
    {"runs.schedule_runs_from_reservations", kScheduleRunsFromReservations,
     "Check the run time in the schedule editor."},
    {"runs.input_not_taken", kInputNotTaken, "This button does not accept input."},
    {"runs.target_not_taken", kTargetNotTaken, "This target is not supported by the button."},
    {"runs.pending_app_mismatch", kPendingAppMismatch,
     "The selected program does not match this function. Choose it again."},
    {"runs.stored_app_changed", kStoredAppChanged,
     "The saved program has changed. Choose the program again."},
    {"runs.library_unreadable", kLibraryUnreadable, "Could not read the library."},
    {"runs.called_skill_unreadable", kCalledSkillUnreadable, "Could not read the called button."},
    {"runs.active_mode_changed", kActiveModeChanged,
     "The active mode has changed. Check the current mode before turning it off."},
    {"runs.no_active_mode", kNoActiveMode, "No mode is on."},
    {"runs.turn_off_active_mode_first", kTurnOffActiveModeFirst,
     "Turn off the active mode first. Its turn-off actions must stay."},
    {"runs.devices_unread_before_mode", kDevicesUnreadBeforeMode,
     "The mode was not applied because the device settings could not be read first. Connect the device or "
     "remove that item from the mode."},
    {"runs.layout_unread_before_mode", kLayoutUnreadBeforeMode,
     "The mode was not applied because the current window layout could not be read. Try again."},
    {"runs.appearance_unreadable", kAppearanceUnreadable, "Could not read the button appearance."},
    {"runs.appearance_not_saved", kAppearanceNotSaved, "Could not save the button appearance."},
    {"runs.check_appearance", kCheckAppearance, "Check the button color, corners, or image."},
    {"runs.skill_unreadable", kSkillUnreadable, "This button could not be read."},
    {"runs.input_screen_missing", kInputScreenMissing,
     "The input screen for this button is not available yet."},
    {"runs.template_missing", kTemplateMissing, "This built-in function could not be found."},
    {"runs.builtin_guard", kBuiltinGuard, "Make a copy of a built-in button before editing it."},
};

}  // namespace ostrel::desktop::runs::texts

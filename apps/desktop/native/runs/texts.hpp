#pragma once
// The sentences runs, modes, the call-graph check and the built-in packs answer with, each spelled
// once. Native code sends the Korean sentence; the pages hold the English twins.
#include <string_view>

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

// ---- Built-in packs ----
inline constexpr std::string_view kTemplateMissing = "이 기본팩 기능을 찾을 수 없습니다";
inline constexpr std::string_view kBuiltinGuard = "기본팩은 사본을 만들어 수정하세요";
// Follows the template's name, after one space, whatever the interface language.
inline constexpr std::string_view kCopySuffix = "사본";

}  // namespace ostrel::desktop::runs::texts

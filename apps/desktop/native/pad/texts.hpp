#pragma once
// The pad's sentences, each spelled once. They go to the pages in Korean; the pages hold the English
// twins, given here beside each for the reader. Two pairs differ only by the full stop, and they are
// two sentences.
#include <string_view>

namespace ostrel::desktop::pad::texts {

// ---- The layout ----
inline constexpr std::string_view kLayoutInvalid = "패드 배치를 다시 확인하세요";  // Check the pad layout.
inline constexpr std::string_view kLegacyLayoutInvalid =
    "패드 배치를 다시 확인하세요.";  // Check the pad layout.
inline constexpr std::string_view kLayoutUnreadable =
    "패드 배치를 불러오지 못했습니다.";  // Could not load the pad layout.
inline constexpr std::string_view kLayoutVersion =
    "패드 배치 버전을 확인하세요.";  // Check the pad layout version.
// Could not load the key positions on the pad.
inline constexpr std::string_view kPositionsUnreadable = "패드 위치를 불러오지 못했습니다.";
inline constexpr std::string_view kAppearanceInvalid =
    "버튼 모양을 다시 확인하세요.";  // Check the button appearance.
// This control has already been added.
inline constexpr std::string_view kControlAlreadyAdded = "이미 추가된 조절기입니다.";

// ---- The quick-access bar's selection ----
// Could not load the quick access bar.
inline constexpr std::string_view kQuickbarUnreadable = "빠른 실행바를 불러오지 못했습니다.";
// Check the quick access bar selection.
inline constexpr std::string_view kQuickbarSelectionInvalid = "빠른 실행바 선택을 확인하세요.";
// Check the buttons for the quick access bar.
inline constexpr std::string_view kQuickbarIdsInvalid = "빠른 실행바에 담을 버튼을 확인하세요.";

// ---- The frame and the column count ----
inline constexpr std::string_view kFrameUnreadable =
    "패드 크기를 불러오지 못했습니다.";  // Could not load the pad size.
inline constexpr std::string_view kFrameColumns =
    "패드 열 수를 확인하세요.";  // Check the number of pad columns.
inline constexpr std::string_view kFrameRows = "패드 행 수를 확인하세요.";  // Check the number of pad rows.
// Widen the pad so every button fits.
inline constexpr std::string_view kFrameTooNarrow = "모든 버튼이 들어갈 만큼 패드 폭을 늘리세요.";
// Add pad rows so every button fits.
inline constexpr std::string_view kFrameTooShort = "모든 버튼이 들어갈 만큼 패드 행 수를 늘리세요.";
// Could not load the pad column count.
inline constexpr std::string_view kColumnsUnreadable = "패드 열 수를 불러오지 못했습니다.";
// Choose between 2 and 6 pad columns.
inline constexpr std::string_view kColumnsRange = "패드 열 수는 2~6개로 설정하세요.";

// ---- A mode's change that fell short (Korean only) ----
inline constexpr std::string_view kModeChangeStopped = "를 중단했습니다. 이미 실행한 동작은 유지됩니다.";
inline constexpr std::string_view kModeNotApplied = "일부 항목은 적용하지 못했습니다. ";
inline constexpr std::string_view kModeNotRestored = "일부 항목은 복원하지 못했습니다. ";
inline constexpr std::string_view kModeDefaultReason = "일부 동작을 끝내지 못했습니다";
inline constexpr std::string_view kTurnOn = "켜기";
inline constexpr std::string_view kTurnOff = "끄기";

}  // namespace ostrel::desktop::pad::texts

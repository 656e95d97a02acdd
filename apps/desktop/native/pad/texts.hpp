#pragma once
// The pad's sentences, each spelled once. They go to the pages in Korean; the table at the end gives
// each its English twin and key. Two pairs differ only by the full stop, and they are two sentences.
#include <string_view>

#include "codecs/text_row.hpp"

namespace ostrel::desktop::pad::texts {

// ---- The layout ----
inline constexpr std::string_view kLayoutInvalid = "패드 배치를 다시 확인하세요";
inline constexpr std::string_view kLegacyLayoutInvalid = "패드 배치를 다시 확인하세요.";
inline constexpr std::string_view kLayoutUnreadable = "패드 배치를 불러오지 못했습니다.";
inline constexpr std::string_view kLayoutVersion = "패드 배치 버전을 확인하세요.";
inline constexpr std::string_view kPositionsUnreadable = "패드 위치를 불러오지 못했습니다.";
inline constexpr std::string_view kAppearanceInvalid = "버튼 모양을 다시 확인하세요.";
inline constexpr std::string_view kControlAlreadyAdded = "이미 추가된 조절기입니다.";
// For a layout, its positions or the bar's selection that cannot be written as JSON; ours always can,
// so nothing sends these, but the pages know them.
inline constexpr std::string_view kLayoutNotSaved = "패드 배치를 저장하지 못했습니다";
inline constexpr std::string_view kLegacyLayoutNotSaved = "패드 배치를 저장하지 못했습니다.";
inline constexpr std::string_view kPositionsNotSaved = "패드 위치를 저장하지 못했습니다.";
inline constexpr std::string_view kQuickbarNotSaved = "빠른 실행바를 저장하지 못했습니다.";
inline constexpr std::string_view kFrameNotSaved = "패드 크기를 저장하지 못했습니다.";

// ---- The quick-access bar's selection ----
inline constexpr std::string_view kQuickbarUnreadable = "빠른 실행바를 불러오지 못했습니다.";
inline constexpr std::string_view kQuickbarSelectionInvalid = "빠른 실행바 선택을 확인하세요.";
inline constexpr std::string_view kQuickbarIdsInvalid = "빠른 실행바에 담을 버튼을 확인하세요.";

// ---- The frame and the column count ----
inline constexpr std::string_view kFrameUnreadable = "패드 크기를 불러오지 못했습니다.";
inline constexpr std::string_view kFrameColumns = "패드 열 수를 확인하세요.";
inline constexpr std::string_view kFrameRows = "패드 행 수를 확인하세요.";
inline constexpr std::string_view kFrameTooNarrow = "모든 버튼이 들어갈 만큼 패드 폭을 늘리세요.";
inline constexpr std::string_view kFrameTooShort = "모든 버튼이 들어갈 만큼 패드 행 수를 늘리세요.";
inline constexpr std::string_view kColumnsUnreadable = "패드 열 수를 불러오지 못했습니다.";
inline constexpr std::string_view kColumnsRange = "패드 열 수는 2~6개로 설정하세요.";

// ---- A mode's change that fell short ----
inline constexpr std::string_view kTurnOn = "켜기";
inline constexpr std::string_view kTurnOff = "끄기";
// The verb, then the sentence without a space between.
inline constexpr std::string_view kTurnOnStopped = "켜기를 중단했습니다. 이미 실행한 동작은 유지됩니다.";
inline constexpr std::string_view kTurnOffStopped = "끄기를 중단했습니다. 이미 실행한 동작은 유지됩니다.";
// The first shortfall's reason follows as the cause.
inline constexpr std::string_view kModeNotApplied = "일부 항목은 적용하지 못했습니다. {cause}";
inline constexpr std::string_view kModeNotRestored = "일부 항목은 복원하지 못했습니다. {cause}";
inline constexpr std::string_view kModeDefaultReason = "일부 동작을 끝내지 못했습니다";

// ---- The pad controls' names ----
// Each control kind by its name in a control ref, and the name a control goes by while its stored
// name is empty or still one of these two: the pages show it in the interface language. In the order
// of `PadControlKind`.
struct ControlName {
    std::string_view kind;
    std::string_view korean;
    std::string_view english;
};

inline constexpr ControlName kControlNames[] = {
    {"capture", "캡처", "Capture"},       {"open", "열기", "Open"},
    {"mute", "음소거", "Mute"},           {"volume", "음량", "Volume"},
    {"brightness", "밝기", "Brightness"}, {"output", "출력 장치", "Audio output"},
};

// Both languages of every sentence above that goes to the pages, by key.
inline constexpr TextRow kTextRows[] = {
    {"pad.layout_invalid", kLayoutInvalid, "Check the pad layout."},
    {"pad.legacy_layout_invalid", kLegacyLayoutInvalid, "Check the pad layout."},
    {"pad.layout_unreadable", kLayoutUnreadable, "Could not load the pad layout."},
    {"pad.layout_version", kLayoutVersion, "Check the pad layout version."},
    {"pad.positions_unreadable", kPositionsUnreadable, "Could not load the key positions on the pad."},
    {"pad.appearance_invalid", kAppearanceInvalid, "Check the button appearance."},
    {"pad.control_already_added", kControlAlreadyAdded, "This control has already been added."},
    {"pad.layout_not_saved", kLayoutNotSaved, "Could not save the pad layout."},
    {"pad.legacy_layout_not_saved", kLegacyLayoutNotSaved, "Could not save the pad layout."},
    {"pad.positions_not_saved", kPositionsNotSaved, "Could not save the key positions on the pad."},
    {"pad.quickbar_not_saved", kQuickbarNotSaved, "Could not save the quick access bar."},
    {"pad.frame_not_saved", kFrameNotSaved, "Could not save the pad size."},
    {"pad.quickbar_unreadable", kQuickbarUnreadable, "Could not load the quick access bar."},
    {"pad.quickbar_selection_invalid", kQuickbarSelectionInvalid, "Check the quick access bar selection."},
    {"pad.quickbar_ids_invalid", kQuickbarIdsInvalid, "Check the buttons for the quick access bar."},
    {"pad.frame_unreadable", kFrameUnreadable, "Could not load the pad size."},
    {"pad.frame_columns", kFrameColumns, "Check the number of pad columns."},
    {"pad.frame_rows", kFrameRows, "Check the number of pad rows."},
    {"pad.frame_too_narrow", kFrameTooNarrow, "Widen the pad so every button fits."},
    {"pad.frame_too_short", kFrameTooShort, "Add pad rows so every button fits."},
    {"pad.columns_unreadable", kColumnsUnreadable, "Could not load the pad column count."},
    {"pad.columns_range", kColumnsRange, "Choose between 2 and 6 pad columns."},
    {"pad.turn_on_stopped", kTurnOnStopped, "Turning on was stopped. Actions already completed are kept."},
    {"pad.turn_off_stopped", kTurnOffStopped, "Turning off was stopped. Actions already completed are kept."},
    {"pad.mode_not_applied", kModeNotApplied, "Some items could not be applied. {cause}"},
    {"pad.mode_not_restored", kModeNotRestored, "Some items could not be restored. {cause}"},
    {"pad.mode_default_reason", kModeDefaultReason, "Some actions could not be finished."},
};

}  // namespace ostrel::desktop::pad::texts

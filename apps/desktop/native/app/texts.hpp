#pragma once
// The sentences the application's own parts answer with (the shortcut recorder, the quick-access
// bar's options, the first-run guide, the app keys, the reservation watcher), each spelled once. They
// go to the pages in Korean; the table at the end gives each its key and English twin. Where a
// command answers in the interface language, its English stands beside it here.
#include <string_view>

#include "codecs/text_row.hpp"

namespace ostrel::desktop::app_texts {

// ---- Recording a shortcut ----
inline constexpr std::string_view kNotASettingsWindow = "단축키는 설정 화면에서 지정하세요";
inline constexpr std::string_view kSessionMalformed = "단축키 입력을 다시 시작하세요";
inline constexpr std::string_view kFocusTheEditor = "설정 화면을 선택한 뒤 단축키를 지정하세요";
inline constexpr std::string_view kShortcutKeyRefused =
    "이 키는 단축키로 지정할 수 없습니다. 다른 키를 선택하세요.";
// Known to the pages as a refused key; nothing here sends it any more.
inline constexpr std::string_view kKeyRefused = "이 키는 사용할 수 없습니다. 다른 키를 선택하세요.";

// ---- Keys already held ----
// By a skill's start shortcut, named between the quotes (U+2018, U+2019); the two commands that
// answer in the interface language have their own English.
inline constexpr std::string_view kHeldBySkill = "이미 ‘{name}’에서 사용 중입니다. 다른 키를 누르세요.";
inline constexpr std::string_view kHeldBySkillForAppKeyEnglish =
    "‘{name}’ already uses this shortcut. Press another one.";
inline constexpr std::string_view kHeldBySkillForStartEnglish =
    "‘{name}’ already uses this shortcut. Choose a different one.";
// By one of the two app keys.
inline constexpr std::string_view kHeldByBar = "이미 ‘빠른 실행바’에서 사용 중입니다. 다른 키를 누르세요.";
inline constexpr std::string_view kHeldByBarEnglish =
    "The quick access bar already uses this key. Press another one.";
inline constexpr std::string_view kHeldByPad = "이미 ‘패드 호출 키’에서 사용 중입니다. 다른 키를 누르세요.";
inline constexpr std::string_view kHeldByPadEnglish =
    "The pad shortcut already uses this key. Press another one.";
// By another program, as the shell's refusal says.
inline constexpr std::string_view kHeldElsewhere =
    "다른 프로그램이 이미 이 키를 쓰고 있습니다. 다른 키를 지정하세요.";
inline constexpr std::string_view kHeldElsewhereEnglish =
    "Another program already uses this shortcut. Choose a different one.";

// ---- The quick-access bar's options ----
inline constexpr std::string_view kBarSizeInvalid = "빠른 실행바 크기를 확인하세요.";
inline constexpr std::string_view kBarOptionsUnreadable = "빠른 실행바 설정을 불러오지 못했습니다.";
// For options that cannot be written; ours always can.
inline constexpr std::string_view kBarOptionsNotSaved = "빠른 실행바 설정을 저장하지 못했습니다.";

// ---- The first-run guide ----
inline constexpr std::string_view kStageUnreadable = "처음 안내 상태를 불러오지 못했습니다.";
inline constexpr std::string_view kCheckStage = "처음 안내 단계를 확인하세요.";
inline constexpr std::string_view kNoSuchPart = "안내 항목을 찾지 못했습니다";
inline constexpr std::string_view kNoDrawer = "패드를 찾지 못했습니다";

// ---- Reservations ----
// A close that may not have happened, with the platform's sentence as its cause.
inline constexpr std::string_view kCloseCheck = "닫기 결과를 확인하세요. {cause}";

// Both languages of every Korean sentence above, by key.
inline constexpr TextRow kTextRows[] = {
    {"app.not_a_settings_window", kNotASettingsWindow, "Record the shortcut in the editor."},
    {"app.session_malformed", kSessionMalformed, "Start recording the shortcut again."},
    {"app.focus_the_editor", kFocusTheEditor, "Focus the editor, then record the shortcut."},
    {"app.shortcut_key_refused", kShortcutKeyRefused,
     "This key cannot be used as a shortcut. Choose another key."},
    {"app.key_refused", kKeyRefused, "This key cannot be used. Choose another key."},
    {"app.held_by_skill", kHeldBySkill, "Already used by ‘{name}’. Choose another key."},
    {"app.held_by_bar", kHeldByBar, kHeldByBarEnglish},
    {"app.held_by_pad", kHeldByPad, kHeldByPadEnglish},
    {"app.held_elsewhere", kHeldElsewhere, kHeldElsewhereEnglish},
    {"app.bar_size_invalid", kBarSizeInvalid, "Check the quick access bar size."},
    {"app.bar_options_unreadable", kBarOptionsUnreadable, "Could not load the quick access bar settings."},
    {"app.bar_options_not_saved", kBarOptionsNotSaved, "Could not save the quick access bar settings."},
    {"app.stage_unreadable", kStageUnreadable, "Could not load the introduction status."},
    {"app.check_stage", kCheckStage, "Check the introduction step."},
    {"app.no_such_part", kNoSuchPart, "Could not find that part of the introduction."},
    {"app.no_drawer", kNoDrawer, "Could not find the pad."},
    {"app.close_check", kCloseCheck, "Check whether it closed. {cause}"},
};

}  // namespace ostrel::desktop::app_texts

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
inline constexpr TextRow kHeldByBarRow{"app.held_by_bar", kHeldByBar, kHeldByBarEnglish};
inline constexpr std::string_view kHeldByPad = "이미 ‘패드 호출 키’에서 사용 중입니다. 다른 키를 누르세요.";
inline constexpr std::string_view kHeldByPadEnglish =
    "The pad shortcut already uses this key. Press another one.";
inline constexpr TextRow kHeldByPadRow{"app.held_by_pad", kHeldByPad, kHeldByPadEnglish};
// By another program, as the shell's refusal says.
inline constexpr std::string_view kHeldElsewhere =
    "다른 프로그램이 이미 이 키를 쓰고 있습니다. 다른 키를 지정하세요.";
inline constexpr std::string_view kHeldElsewhereEnglish =
    "Another program already uses this shortcut. Choose a different one.";
inline constexpr TextRow kHeldElsewhereRow{"app.held_elsewhere", kHeldElsewhere, kHeldElsewhereEnglish};
// The app keys' command answers a skill's hold in the interface language, so the pages show it as it
// comes and keep this row out of their table; its Korean is the shortcut recorder's row above.
inline constexpr TextRow kHeldBySkillForAppKey{"app.held_by_skill_for_app_key", kHeldBySkill,
                                               kHeldBySkillForAppKeyEnglish};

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

// ---- The tray's menu, the close-to-tray notice and the app keys' names ----
// The program shows these itself, in the interface language; none goes to the pages as a sentence of
// its own, so the pages' table below leaves them out.
inline constexpr TextRow kTrayOpen{"app.tray_open", "열기", "Open"};
inline constexpr TextRow kTraySettings{"app.tray_settings", "설정", "Settings"};
inline constexpr TextRow kTrayPad{"app.tray_pad", "임시 패드", "Temporary pad"};
inline constexpr TextRow kTrayQuit{"app.tray_quit", "종료", "Quit"};
// The first time the home window closes to the tray, by whether the pad is on the desktop.
inline constexpr TextRow kBackgroundNotice{
    "app.background_notice",
    "KESTOVAN은 백그라운드에서 계속 실행됩니다. 알림 영역에서 다시 열거나 종료할 수 있습니다.",
    "KESTOVAN keeps running in the background. Reopen or quit it from the notification area."};
inline constexpr TextRow kBackgroundNoticeWithPad{
    "app.background_notice_with_pad",
    "KESTOVAN은 백그라운드에서 계속 실행됩니다. 패드는 바탕화면에 있습니다. 알림 영역에서 다시 열거나 "
    "종료할 수 있습니다.",
    "KESTOVAN keeps running in the background. Your pad is on the desktop. Reopen or quit it from the "
    "notification area."};
inline constexpr TextRow kBarKeyLabel{"app.bar_key_label", "빠른 실행바", "Quick access bar shortcut"};
inline constexpr TextRow kPadKeyLabel{"app.pad_key_label", "패드 호출 키", "Pad shortcut"};

// ---- Reservations ----
// A close that may not have happened, with the platform's sentence as its cause.
inline constexpr std::string_view kCloseCheck = "닫기 결과를 확인하세요. {cause}";

// Both languages of every Korean sentence above that goes to the pages, by key.
inline constexpr TextRow kTextRows[] = {
    {"app.not_a_settings_window", kNotASettingsWindow, "Record the shortcut in the editor."},
    {"app.session_malformed", kSessionMalformed, "Start recording the shortcut again."},
    {"app.focus_the_editor", kFocusTheEditor, "Focus the editor, then record the shortcut."},
    {"app.shortcut_key_refused", kShortcutKeyRefused,
     "This key cannot be used as a shortcut. Choose another key."},
    {"app.key_refused", kKeyRefused, "This key cannot be used. Choose another key."},
    {"app.held_by_skill", kHeldBySkill, "Already used by ‘{name}’. Choose another key."},
    kHeldByBarRow,
    kHeldByPadRow,
    kHeldElsewhereRow,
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

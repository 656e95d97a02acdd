#pragma once
// The sentences of start methods and their shortcuts, each spelled once (the app keys' own live in
// app/texts). The conflict texts are built in the interface language; every other sentence is
// Korean, and the table at the end gives its key and English twin.
#include <string_view>

#include "codecs/text_row.hpp"
#include "shortcuts/shortcut_keys.hpp"

namespace ostrel::desktop::runs::start_texts {

inline constexpr std::string_view kStartsUnreadable = "시작 방법을 읽지 못했습니다";
inline constexpr std::string_view kCheckStarts = "시작 방법을 확인하세요";
inline constexpr std::string_view kOnlyShortcutsStart =
    "V1에서는 버튼과 단축키로 시작할 수 있습니다. 자동 시작은 아직 지원하지 않습니다";
inline constexpr std::string_view kSkillUnreadable = "Skill을 읽지 못했습니다";
inline constexpr std::string_view kSaveSkillFirst = "Skill을 먼저 저장하세요";
inline constexpr std::string_view kShortcutNeedsPresetTarget =
    "단축키 실행에는 미리 지정한 대상이 필요합니다. 입력·캡처는 버튼으로 실행하세요";
inline constexpr std::string_view kStartsNotSaved = "시작 방법을 저장하지 못했습니다";
inline constexpr std::string_view kStartsNotRemoved = "시작 방법을 정리하지 못했습니다";

// A chord another skill holds: the name goes between the quotes (U+2018, U+2019). Built in the
// interface language, so the pages show it as it comes and keep this row out of their table; its
// Korean is the shortcut recorder's row.
inline constexpr TextRow kHeldBySkill{"starts.held_by_skill", app_texts::kHeldBySkill,
                                      app_texts::kHeldBySkillForStartEnglish};
inline constexpr TextRow kHeldElsewhere{
    "starts.held_elsewhere",
    "Windows 또는 다른 프로그램이 사용하는 키일 수 있습니다. 다른 단축키를 지정하세요.",
    "Windows or another app may be using this shortcut. Choose a different one."};

// Both languages of every sentence above that goes to the pages, by key.
inline constexpr TextRow kTextRows[] = {
    {"starts.unreadable", kStartsUnreadable, "Could not read the start settings."},
    {"starts.check", kCheckStarts, "Check the start settings."},
    {"starts.only_shortcuts_start", kOnlyShortcutsStart,
     "Use a button or shortcut to start. Automatic triggers are not supported in V1."},
    {"starts.skill_unreadable", kSkillUnreadable, "Could not read the button."},
    {"starts.save_skill_first", kSaveSkillFirst, "Save the button first."},
    {"starts.shortcut_needs_preset_target", kShortcutNeedsPresetTarget,
     "Shortcuts require a preset target. Use the button for input or capture."},
    {"starts.not_saved", kStartsNotSaved, "Could not save the start settings."},
    {"starts.not_removed", kStartsNotRemoved, "Could not remove the start settings."},
    kHeldElsewhere,
};

}  // namespace ostrel::desktop::runs::start_texts

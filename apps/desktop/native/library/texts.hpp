#pragma once
// The sentences the library's commands answer with, each spelled once. Native code sends the Korean
// sentence; the table at the end gives each its key and English twin.
#include <string_view>

#include "codecs/text_row.hpp"

namespace ostrel::desktop::library::texts {

// ---- Renames and deletions (the appearance's own sentences are runs/appearances.hpp's) ----
inline constexpr std::string_view kRenameTargetMissing = "이 버튼을 찾지 못했습니다. 홈을 다시 여세요.";
inline constexpr std::string_view kAppearanceNotRemoved = "버튼 모양을 정리하지 못했습니다";

// ---- Saving a button with its setup ----
inline constexpr std::string_view kScheduleInThePast = "예약할 시각은 지금보다 나중으로 지정하세요.";
inline constexpr std::string_view kScheduleWithShortcut = "예약은 단축키로 시작하지 않습니다.";
// Known to the pages for a schedule that could not be written; ours is written with its button.
inline constexpr std::string_view kScheduleNotSaved = "예약을 저장하지 못했습니다.";

// Both languages of every sentence above that goes to the pages, by key.
inline constexpr TextRow kTextRows[] = {
    {"library.rename_target_missing", kRenameTargetMissing,
     "This button could not be found. Open home again."},
    {"library.appearance_not_removed", kAppearanceNotRemoved, "Could not remove the button appearance."},
    {"library.schedule_in_the_past", kScheduleInThePast, "Choose a schedule time in the future."},
    {"library.schedule_with_shortcut", kScheduleWithShortcut, "Schedules cannot be started with a shortcut."},
    {"library.schedule_not_saved", kScheduleNotSaved, "Could not save the schedule."},
};

}  // namespace ostrel::desktop::library::texts

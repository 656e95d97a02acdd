#pragma once
// The sentences the library's commands answer with, each spelled once. Native code sends the Korean
// sentence; the pages hold the English twins.
#include <string_view>

namespace ostrel::desktop::library::texts {

// ---- Renames and deletions (the appearance's own sentences are runs/appearances.hpp's) ----
inline constexpr std::string_view kRenameTargetMissing = "이 버튼을 찾지 못했습니다. 홈을 다시 여세요.";
inline constexpr std::string_view kAppearanceNotRemoved = "버튼 모양을 정리하지 못했습니다";

// ---- Saving a button with its setup ----
inline constexpr std::string_view kScheduleInThePast = "예약할 시각은 지금보다 나중으로 지정하세요.";
inline constexpr std::string_view kScheduleWithShortcut = "예약은 단축키로 시작하지 않습니다.";

}  // namespace ostrel::desktop::library::texts

#pragma once
// Chord texts as the pages write them ("Ctrl+Alt+K", "Win+Shift+1") read as chords of the shell's
// global shortcuts. Shared by the start shortcuts of skills and the two app keys.
#include <expected>
#include <string>
#include <string_view>

#include "codecs/ui_error.hpp"

namespace ostrel::desktop {

inline constexpr std::string_view kShortcutKeyRefused =
    "이 키는 단축키로 지정할 수 없습니다. 다른 키를 선택하세요.";
// Keys a skill's start shortcut holds: the skill's name goes between the quotes (U+2018, U+2019).
inline constexpr std::string_view kSkillHoldsKeysBefore = "이미 ‘";
inline constexpr std::string_view kSkillHoldsKeysAfter = "’에서 사용 중입니다. 다른 키를 누르세요.";

// A chord in the shell's canonical form ("Ctrl+Super+K"); two texts are one shortcut when their chords
// are equal. The text parses back to the same chord.
struct Chord {
    std::string accelerator;
    friend bool operator==(const Chord&, const Chord&) = default;
};

// Each part spelled exactly "win" in any case becomes "Super" (the shell's name for the Windows key);
// every other part stays as it is, blanks and empty parts included. A text the shell does not take is
// refused with the one sentence above, whatever the reason.
std::expected<Chord, UiError> parse_shortcut_keys(std::string_view keys);

}  // namespace ostrel::desktop

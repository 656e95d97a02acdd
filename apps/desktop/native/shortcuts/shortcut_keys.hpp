#pragma once
// Chord texts as the pages write them ("Ctrl+Alt+K", "Win+Shift+1") read as chords of the shell's
// global shortcuts. Shared by the start shortcuts of skills and the two app keys.
#include <expected>
#include <string>
#include <string_view>

#include "app/texts.hpp"
#include "codecs/ui_error.hpp"

namespace ostrel::desktop {

inline constexpr std::string_view kShortcutKeyRefused = app_texts::kShortcutKeyRefused;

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

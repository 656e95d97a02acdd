#pragma once
// Global shortcut texts as the shell takes them: modifiers and one key joined by "+", each part
// without regard to case or the blanks around it ("alt+shift+space", "Shift + Alt + Space"). Two
// texts name one shortcut when their canonical forms are equal.
//
// Modifiers: "Ctrl" or "Control", "Alt" or "Option", "Shift", "Super" (the Windows key). Keys, the
// last part and only one: the key code names of the UI Events standard ("KeyA", "Digit1", "F1" to
// "F24", "Numpad0", "NumpadAdd", "ArrowUp", "Space", "Enter", "MediaPlayPause", "AudioVolumeUp", …),
// and for letters, digits and punctuation keys the bare character too ("a" is "KeyA", "1" is
// "Digit1", "/" is "Slash"); a key alone is a shortcut. The number pad's digits stay their own keys.
#include <optional>
#include <string>
#include <string_view>

namespace ostrel::desktop::shell {

// "Ctrl+Alt+Shift+Super+KEY" with the modifiers present in that order and the key by its canonical
// name: a letter or digit bare and upper case ("K", "1"), every other key by its code name ("Space",
// "F5", "Numpad1", "Slash"). None when the text holds no key, a key that is not one, a part after the
// key, an empty part or a modifier twice.
std::optional<std::string> canonical_accelerator(std::string_view text);

}  // namespace ostrel::desktop::shell

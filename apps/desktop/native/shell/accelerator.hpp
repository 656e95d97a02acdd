#pragma once
// Global shortcut texts as the shell takes them: modifiers and one key joined by "+", in any order
// and case ("alt+shift+space", "Shift+Alt+Space"). Two texts name one shortcut when their canonical
// forms are equal.
#include <optional>
#include <string>
#include <string_view>

namespace ostrel::desktop::shell {

// "Ctrl+Alt+Shift+Super+KEY" with the modifiers present in that order and the key in upper case
// ("Space", "F5", "A"); none when the text holds no key, two keys, an empty part or a modifier twice.
std::optional<std::string> canonical_accelerator(std::string_view text);

}  // namespace ostrel::desktop::shell

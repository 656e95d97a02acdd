#pragma once
// Windows speaks UTF-16; the rest of the system speaks UTF-8. Both directions replace what is not
// well formed (a stray byte, a lone surrogate) with U+FFFD instead of failing.
#include <optional>
#include <string>
#include <string_view>

namespace ostrel::platform {

std::u16string to_utf16(std::string_view utf8);
std::string from_utf16(std::u16string_view utf16);
// The text, only when it is well formed (no lone surrogate).
std::optional<std::string> from_utf16_exact(std::u16string_view utf16);
// The units before the first NUL: a fixed-size Windows character array as text.
std::u16string_view up_to_nul(std::u16string_view units);

}  // namespace ostrel::platform

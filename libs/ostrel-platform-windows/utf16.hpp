#pragma once
// Windows speaks UTF-16; the rest of the system speaks UTF-8. Both directions replace what is not
// well formed (a stray byte, a lone surrogate) with U+FFFD instead of failing.
#include <string>
#include <string_view>

namespace ostrel::platform {

std::u16string to_utf16(std::string_view utf8);
std::string from_utf16(std::u16string_view utf16);

}  // namespace ostrel::platform

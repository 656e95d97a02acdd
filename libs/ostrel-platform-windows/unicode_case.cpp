/*
 * Lower-cases UTF-8 text: input that is all ASCII is handled here byte by byte, and anything else
 * is converted to UTF-16, lower-cased there as a whole and converted back.
 */
#include "ostrel-platform-windows/unicode_case.hpp"

#include <algorithm>

#include "internal/national_text.hpp"
#include "ostrel-platform-windows/utf16.hpp"

namespace ostrel::platform {

std::string lower_case(std::string_view utf8) {
    // ASCII text, the common case, needs no case tables.
    if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        std::string out(utf8);
        for (char& c : out)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return out;
    }
    return from_utf16(lower_case_utf16(to_utf16(utf8)));
}

}  // namespace ostrel::platform

/*
 * Decides whether a text can name a file through a chain of refusals that ends at the first one
 * that applies. The device name check comes last and sees only the part before the first dot.
 */
#include "ostrel-core/text/file_name.hpp"

#include <array>

#include "ostrel-core/text/ascii.hpp"
#include "ostrel-core/text/unicode.hpp"

namespace ostrel::core {
namespace {
// Counted in code points, so 255 Korean syllables of three bytes each, 765 bytes, still fit.
constexpr std::size_t kMaxFileNameChars = 255;

constexpr bool is_forbidden_name_char(char c) {
    switch (c) {
        case '\\':
        case '/':
        case ':':
        case '*':
        case '?':
        case '"':
        case '<':
        case '>':
        case '|':
            return true;
        default:
            return false;
    }
}

bool is_reserved_device_name(std::string_view stem) {
    static constexpr std::array<std::string_view, 4> kThreeLetter{"CON", "PRN", "AUX", "NUL"};
    if (stem.size() == 3) {
        for (auto reserved : kThreeLetter)
            if (equals_ascii_ci(stem, reserved)) return true;
        return false;
    }
    // COM1-COM9 and LPT1-LPT9; COM0 and LPT0 are ordinary names.
    if (stem.size() == 4 && stem[3] >= '1' && stem[3] <= '9')
        return equals_ascii_ci(stem.substr(0, 3), "COM") || equals_ascii_ci(stem.substr(0, 3), "LPT");
    return false;
}
}  // namespace

bool is_valid_file_name(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    if (name.back() == ' ' || name.back() == '.') return false;
    // Going byte by byte is enough: the bytes of a multi-byte UTF-8 character are all 0x80 or
    // above and cannot equal one of these.
    for (char c : name)
        if (is_forbidden_name_char(c)) return false;
    if (has_control_character(name)) return false;
    if (count_code_points(name) > kMaxFileNameChars) return false;
    // Without a dot, find gives npos and the whole name is the stem.
    return !is_reserved_device_name(name.substr(0, name.find('.')));
}

}  // namespace ostrel::core

#pragma once
// UTF-8 and the few Unicode properties the system's text rules use: code points, the White_Space
// set and control characters. Texts are UTF-8; a "character" is a code point.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace ostrel::core {

struct DecodedCodePoint {
    char32_t code_point;
    std::size_t length;  // bytes taken, 1 to 4
};

// The code point at the start of `text`. None for an empty text and for any sequence that is not
// well-formed UTF-8 (a stray continuation byte, an overlong form, a surrogate, a value past U+10FFFF,
// or a sequence cut off by the end). Never reads past the end of `text`.
std::optional<DecodedCodePoint> decode_utf8(std::string_view text);

// True when the whole text is well-formed UTF-8.
bool is_valid_utf8(std::string_view text);

// The byte offset of the first ill-formed sequence, or none when the text is valid.
std::optional<std::size_t> find_invalid_utf8(std::string_view text);

// Code points in the text. Each byte of an ill-formed sequence counts as one.
std::size_t count_code_points(std::string_view text);

// Appends the UTF-8 form of a code point (a surrogate or a value past U+10FFFF becomes U+FFFD).
void append_utf8(std::string& out, char32_t code_point);

// The Unicode White_Space property.
bool is_white_space(char32_t code_point);

// Below U+0020, or U+007F to U+009F.
bool is_control_character(char32_t code_point);

bool has_control_character(std::string_view text);
bool has_white_space(std::string_view text);

// The text without White_Space code points at either end.
std::string_view trim_white_space(std::string_view text);

// Empty once White_Space is trimmed from both ends.
bool is_blank(std::string_view text);

// The text with each byte of an ill-formed sequence replaced by U+FFFD (a path's bytes as text).
std::string to_valid_utf8(std::string_view text);

// Trims White_Space from both ends, then removes every control character wherever it stands, then
// keeps the first `max_chars` characters. Inner white space that ends up at an end stays.
std::string clean_text(std::string_view text, std::size_t max_chars);

}  // namespace ostrel::core

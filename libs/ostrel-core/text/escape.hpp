#pragma once
// Text written into one line of a log, a debug form or a message: its control characters escaped, so
// a text from outside can neither break the line nor drive a terminal. The escapes are \n, \r, \t, \0
// and \u{1b} (lower-case hex) for any other control character; everything else stays as it is.
#include <cstddef>
#include <string>
#include <string_view>

namespace ostrel::core {

// Whether '"' and '\' are escaped too, as in a text written between quotes.
enum class Quotes { Escape, Leave };

// What becomes of a byte that does not begin well-formed UTF-8: \u{fffd}, or the byte as it is.
enum class StrayBytes { Replace, Keep };

// Appends the escaped form of the character at the front of `text` (which is not empty) and returns
// how many bytes of `text` it stands for: one character, or one stray byte.
std::size_t append_escaped_character(std::string& out, std::string_view text, Quotes quotes,
                                     StrayBytes stray = StrayBytes::Replace);

// The text between double quotes, escaped: `a "b"` and a line feed become "a \"b\"\n".
void append_debug_quoted(std::string& out, std::string_view text, StrayBytes stray = StrayBytes::Replace);
std::string debug_quoted(std::string_view text);

}  // namespace ostrel::core

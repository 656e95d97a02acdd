/*
 * Turns text into a form that stays on one line, one character at a time or as a whole between
 * double quotes. The quoted writer scans for stretches that need no change and hands only the
 * exceptions to the single-character function, whose returned length moves the scan on.
 */
#include "ostrel-core/text/escape.hpp"

#include <charconv>
#include <cstdint>

#include "ostrel-core/text/unicode.hpp"

namespace ostrel::core {
namespace {

void append_hex_escape(std::string& out, char32_t code_point) {
    char digits[8];
    const auto end =
        std::to_chars(digits, digits + sizeof digits, static_cast<std::uint32_t>(code_point), 16);
    out.append("\\u{");
    out.append(digits, end.ptr);
    out.push_back('}');
}

}  // namespace

std::size_t append_escaped_character(std::string& out, std::string_view text, Quotes quotes,
                                     StrayBytes stray) {
    const auto byte = static_cast<unsigned char>(text.front());
    if (byte < 0x80) {
        switch (byte) {
            case '\n':
                out.append("\\n");
                return 1;
            case '\r':
                out.append("\\r");
                return 1;
            case '\t':
                out.append("\\t");
                return 1;
            case '\0':
                out.append("\\0");
                return 1;
            case '"':
            case '\\':
                if (quotes == Quotes::Escape) out.push_back('\\');
                out.push_back(static_cast<char>(byte));
                return 1;
            default:
                if (is_control_character(byte))
                    append_hex_escape(out, byte);
                else
                    out.push_back(static_cast<char>(byte));
                return 1;
        }
    }
    const auto decoded = decode_utf8(text);
    if (!decoded) {
        if (stray == StrayBytes::Replace)
            out.append("\\u{fffd}");
        else
            out.push_back(static_cast<char>(byte));
        // Only one byte is taken, so the next call tries again at the byte after it and a
        // well-formed character that follows a stray byte is not swallowed.
        return 1;
    }
    if (is_control_character(decoded->code_point))
        append_hex_escape(out, decoded->code_point);
    else
        out.append(text.substr(0, decoded->length));
    return decoded->length;
}

void append_debug_quoted(std::string& out, std::string_view text, StrayBytes stray) {
    out.push_back('"');
    // What needs no escape, the common case, is copied in runs.
    std::size_t run = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // 0x7f is left out of the range because DEL is a control character and has to reach the
        // escaping below.
        if (byte >= 0x20 && byte < 0x7f && byte != '"' && byte != '\\') {
            ++i;
            continue;
        }
        if (byte >= 0x80) {
            const auto decoded = decode_utf8(text.substr(i));
            if (decoded && !is_control_character(decoded->code_point)) {
                i += decoded->length;
                continue;
            }
        }
        // The pending run goes out before the escape, or the output would be out of order. For a"b
        // the scan stops at 1, copies a, appends \" and restarts the run at 2.
        out.append(text.substr(run, i - run));
        i += append_escaped_character(out, text.substr(i), Quotes::Escape, stray);
        run = i;
    }
    // Copies what follows the last escape, which is the whole text when nothing needed one.
    out.append(text.substr(run));
    out.push_back('"');
}

std::string debug_quoted(std::string_view text) {
    std::string out;
    append_debug_quoted(out, text);
    return out;
}

}  // namespace ostrel::core

/*
 * Decodes, checks, cleans and writes UTF-8. The reading functions rest on decode_utf8, which looks
 * only at the front of a text: a scan moves on by the length it returns, or by one byte where it
 * finds nothing well-formed. They differ in what such a byte means: it is reported, counted as one
 * character, skipped, replaced or kept.
 */
#include "ostrel-core/text/unicode.hpp"

namespace ostrel::core {
namespace {

// Continuation bytes have the top bits 10, which is 0x80 to 0xBF.
constexpr bool is_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

// Nothing is returned both for empty text and for an ill-formed front, and bytes after the first
// sequence are ignored. For C2 85 the lead leaves 2 and the second byte 5, so the result is (2 <<
// 6) | 5 = 0x85, with length 2.
std::optional<DecodedCodePoint> decode_utf8(std::string_view text) {
    if (text.empty()) return std::nullopt;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const unsigned char lead = bytes[0];
    if (lead < 0x80) return DecodedCodePoint{lead, 1};

    // Well-formed sequences as Unicode's table 3-7 gives them: the ranges of the second byte exclude
    // overlong forms (E0, F0), surrogates (ED) and values past U+10FFFF (F4).
    std::size_t length;
    char32_t code_point;
    unsigned char second_min = 0x80, second_max = 0xBF;
    // C0 and C1 are missing because they could only start overlong forms of ASCII.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code_point = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code_point = lead & 0x0F;
        if (lead == 0xE0) second_min = 0xA0;
        if (lead == 0xED) second_max = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code_point = lead & 0x07;
        if (lead == 0xF0) second_min = 0x90;
        if (lead == 0xF4) second_max = 0x8F;
    } else {
        return std::nullopt;
    }
    // Has to come before any read past the lead: a sequence cut off by the end of the text is
    // ill-formed, not read beyond the view.
    if (text.size() < length) return std::nullopt;
    if (bytes[1] < second_min || bytes[1] > second_max) return std::nullopt;
    code_point = (code_point << 6) | (bytes[1] & 0x3F);
    // Starts at 2 because the second byte has already met its own, sometimes narrower, range.
    for (std::size_t i = 2; i < length; ++i) {
        if (!is_continuation(bytes[i])) return std::nullopt;
        code_point = (code_point << 6) | (bytes[i] & 0x3F);
    }
    return DecodedCodePoint{code_point, length};
}

// Gives the byte offset where the first ill-formed sequence starts, so "a" followed by a cut-off
// E2 82 gives 1. No value means the text is well-formed, as empty text is.
std::optional<std::size_t> find_invalid_utf8(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size()) {
        // ASCII runs are the common case; skip them a byte at a time without decoding.
        if (static_cast<unsigned char>(text[at]) < 0x80) {
            ++at;
            continue;
        }
        auto decoded = decode_utf8(text.substr(at));
        if (!decoded) return at;
        at += decoded->length;
    }
    return std::nullopt;
}

bool is_valid_utf8(std::string_view text) { return !find_invalid_utf8(text).has_value(); }

std::size_t count_code_points(std::string_view text) {
    std::size_t count = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        auto decoded = decode_utf8(text.substr(at));
        // An ill-formed byte counts as one character, so the scan advances on any input and a
        // cut-off E2 82 adds 2.
        at += decoded ? decoded->length : 1;
        ++count;
    }
    return count;
}

void append_utf8(std::string& out, char32_t cp) {
    // Surrogates and values past U+10FFFF have no UTF-8 form, so U+FFFD is written instead, as EF
    // BF BD.
    if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = 0xFFFD;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// The members of Unicode's White_Space property. The zero width space U+200B is not among them, so
// trimming leaves it in place.
bool is_white_space(char32_t cp) {
    switch (cp) {
        case 0x0009:
        case 0x000A:
        case 0x000B:
        case 0x000C:
        case 0x000D:
        case 0x0020:
        case 0x0085:
        case 0x00A0:
        case 0x1680:
        case 0x2028:
        case 0x2029:
        case 0x202F:
        case 0x205F:
        case 0x3000:
            return true;
        default:
            return cp >= 0x2000 && cp <= 0x200A;
    }
}

// Covers DEL and the range up to U+009F too. Tab, line feed and U+0085 count both as control
// characters and as white space.
bool is_control_character(char32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F); }

namespace {

// Calls `test` on each code point until it answers true. Ill-formed bytes are skipped one at a time:
// none of them is a control character or white space.
template <class Test>
bool any_code_point(std::string_view text, Test test) {
    std::size_t at = 0;
    while (at < text.size()) {
        auto decoded = decode_utf8(text.substr(at));
        if (!decoded) {
            ++at;
            continue;
        }
        if (test(decoded->code_point)) return true;
        at += decoded->length;
    }
    return false;
}

}  // namespace

bool has_control_character(std::string_view text) { return any_code_point(text, is_control_character); }

bool has_white_space(std::string_view text) { return any_code_point(text, is_white_space); }

// The result is a view into the caller's bytes, so it is valid only as long as they are.
std::string_view trim_white_space(std::string_view text) {
    // From the front: decode forward.
    while (!text.empty()) {
        auto decoded = decode_utf8(text);
        if (!decoded || !is_white_space(decoded->code_point)) break;
        text.remove_prefix(decoded->length);
    }
    // From the back: find the start of the last code point (at most 4 bytes back).
    while (!text.empty()) {
        std::size_t start = text.size() - 1;
        // Steps back over continuation bytes to a possible lead: for a final E3 80 80 it moves two
        // bytes and finds the ideographic space.
        while (start > 0 && text.size() - start < 4 &&
               is_continuation(static_cast<unsigned char>(text[start])))
            --start;
        auto decoded = decode_utf8(text.substr(start));
        // The character has to end exactly at the end of the text. In "a", space, 0x80 the search
        // stops at the space, whose one byte ends short of the stray one; without the check the
        // stray byte would be cut off as if it were the space.
        if (!decoded || start + decoded->length != text.size() || !is_white_space(decoded->code_point)) break;
        text.remove_suffix(decoded->length);
    }
    return text;
}

bool is_blank(std::string_view text) { return trim_white_space(text).empty(); }

std::string to_valid_utf8(std::string_view text) {
    std::string out;
    // A starting size only: each replaced byte grows from one byte to three.
    out.reserve(text.size());
    while (!text.empty()) {
        if (auto decoded = decode_utf8(text)) {
            out.append(text.substr(0, decoded->length));
            text.remove_prefix(decoded->length);
        } else {
            append_utf8(out, U'\uFFFD');
            text.remove_prefix(1);
        }
    }
    return out;
}

// Trims, drops control characters and keeps at most max_chars of the rest. Trimming comes first
// and is not repeated after the cut, so "ab cd" with a limit of 3 gives "ab" and a space.
std::string clean_text(std::string_view text, std::size_t max_chars) {
    std::string_view rest = trim_white_space(text);
    std::string out;
    out.reserve(rest.size());
    std::size_t kept = 0;
    while (!rest.empty() && kept < max_chars) {
        auto decoded = decode_utf8(rest);
        // Texts read from JSON are well-formed; a stray byte of any other text is kept as one character
        // rather than dropped silently.
        const std::size_t length = decoded ? decoded->length : 1;
        // Dropped control characters do not use up the limit, because only what is appended is
        // counted.
        if (!decoded || !is_control_character(decoded->code_point)) {
            out.append(rest.substr(0, length));
            ++kept;
        }
        rest.remove_prefix(length);
    }
    return out;
}

}  // namespace ostrel::core

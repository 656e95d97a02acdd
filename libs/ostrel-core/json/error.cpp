/*
 * Turns what a JSON reader refused into the text of an error. A reader describes the value it met
 * as an Unexpected, and append_found_text renders it into the invalid type and invalid value
 * messages; refused keys and variant names are quoted directly. Text that may come from the input
 * passes through quoted_part, so its length in a message is limited. The errors built here carry
 * no place; attach_position adds one later, and display joins the two.
 */
#include "ostrel-core/json/error.hpp"

#include <cmath>

#include <fmt/format.h>

#include "ostrel-core/json/float_digits.hpp"
#include "ostrel-core/text/escape.hpp"
#include "ostrel-core/text/unicode.hpp"

namespace ostrel::core::json {

void JsonReadError::attach_position(Position at) {
    if (has_position()) return;
    line = at.line;
    column = at.column;
}

std::string JsonReadError::display() const {
    if (!has_position()) return message;
    return fmt::format("{} at line {} column {}", message, line, column);
}

namespace {

// The most characters of a value found in the input that a message quotes. A page or a file can send
// a text of any length; the message that refuses it names its beginning, not all of it.
constexpr std::size_t kMaxQuotedChars = 100;
// Appended on top of the limit, so a cut quotation shows 100 characters and then this mark.
constexpr std::string_view kCutMark = "\u2026";  // HORIZONTAL ELLIPSIS

// The part of `text` a message quotes: all of it up to kMaxQuotedChars characters, else the first
// kMaxQuotedChars, never splitting one; a byte that begins no character counts as one.
std::string_view quoted_part(std::string_view text) {
    // A byte offset, while count below counts characters: after 100 characters of three bytes each
    // it stands at 300.
    std::size_t at = 0;
    for (std::size_t count = 0; at < text.size(); ++count) {
        // Tested only while bytes remain, so a text of exactly 100 characters leaves through the
        // loop condition and is returned whole; it takes a 101st to cause a cut.
        if (count == kMaxQuotedChars) return text.substr(0, at);
        const auto decoded = decode_utf8(text.substr(at));
        // Advancing by one byte where decoding fails keeps the loop moving over malformed input.
        at += decoded ? decoded->length : 1;
    }
    return text;
}

// The value as a message quotes it, with the cut mark where it was cut.
std::string bounded(std::string_view text) {
    const std::string_view part = quoted_part(text);
    std::string out(part);
    // The part is a prefix of the text, so a smaller size is enough to tell that something was
    // cut.
    if (part.size() < text.size()) out.append(kCutMark);
    return out;
}

}  // namespace

// Line and column keep their default 0, so the reader that receives this error can still attach
// its place.
std::unexpected<JsonReadError> read_error(std::string message) {
    return std::unexpected(JsonReadError{std::move(message)});
}

// Like the other factories with a value, sets the kind and the one member that append_found_text
// reads for that kind; the rest keep their defaults.
Unexpected Unexpected::of_bool(bool value) {
    Unexpected u;
    u.kind = Kind::Bool;
    u.boolean = value;
    return u;
}
Unexpected Unexpected::of_unsigned(std::uint64_t value) {
    Unexpected u;
    u.kind = Kind::Unsigned;
    u.unsigned_value = value;
    return u;
}
Unexpected Unexpected::of_signed(std::int64_t value) {
    Unexpected u;
    u.kind = Kind::Signed;
    u.signed_value = value;
    return u;
}
Unexpected Unexpected::of_float(double value) {
    Unexpected u;
    u.kind = Kind::Float;
    u.float_value = value;
    return u;
}
// Keeps a view, not a copy. A temporary string may be passed only if the text is rendered within
// the same full expression.
Unexpected Unexpected::of_string(std::string_view value) {
    Unexpected u;
    u.kind = Kind::String;
    u.text = value;
    return u;
}
Unexpected Unexpected::sequence() { return of_kind(Kind::Sequence); }
Unexpected Unexpected::map() { return of_kind(Kind::Map); }
Unexpected Unexpected::of_char(char32_t value) {
    Unexpected u;
    u.kind = Kind::Char;
    u.character = value;
    return u;
}
// Stores no value, so a kind that has one would be rendered from the defaults: Kind::Bool would
// read as "boolean `false`".
Unexpected Unexpected::of_kind(Kind kind) {
    Unexpected u;
    u.kind = kind;
    return u;
}

void append_plain_float(std::string& out, double value) {
    // Comes before the sign test so that a NaN with its sign bit set is still written without a
    // minus.
    if (std::isnan(value)) {
        out.append("NaN");
        return;
    }
    // signbit also sees the minus of -0.0, which a comparison with zero would miss. From here on
    // only the magnitude is written: -0.0025 gives "-" and then "0.0025".
    if (std::signbit(value)) out.push_back('-');
    double magnitude = std::fabs(value);
    if (std::isinf(magnitude)) {
        out.append("inf");
        return;
    }
    if (magnitude == 0) {
        out.append("0.0");
        return;
    }
    // Only a finite magnitude above zero gets here; the returns above have dealt with NaN,
    // infinity and zero.
    detail::append_plain(out, detail::shortest_digits(magnitude));
}

void append_found_text(std::string& out, const Unexpected& found) {
    using Kind = Unexpected::Kind;
    // There is no default branch: a new kind needs its own case, or it would add nothing and leave
    // a gap in the message.
    switch (found.kind) {
        case Kind::Null:
            out.append("null");
            return;
        case Kind::Bool:
            out.append(found.boolean ? "boolean `true`" : "boolean `false`");
            return;
        case Kind::Unsigned:
            fmt::format_to(std::back_inserter(out), "integer `{}`", found.unsigned_value);
            return;
        case Kind::Signed:
            fmt::format_to(std::back_inserter(out), "integer `{}`", found.signed_value);
            return;
        case Kind::Float:
            out.append("floating point `");
            append_plain_float(out, found.float_value);
            out.push_back('`');
            return;
        case Kind::String: {
            out.append("string ");
            // A text a program built may hold any bytes; they are shown as they are. A long one is cut
            // before it is escaped, so no escape is split; the mark goes inside the quotes.
            const std::string_view part = quoted_part(found.text);
            append_debug_quoted(out, part, StrayBytes::Keep);
            // The quoted text ends with its closing quote, so size() - 1 is the place just before
            // it: "aaa" becomes "aaa…". Inserting after the escaping keeps the mark itself out of
            // it.
            if (part.size() < found.text.size()) out.insert(out.size() - 1, kCutMark);
            return;
        }
        case Kind::Sequence:
            out.append("sequence");
            return;
        case Kind::Map:
            out.append("map");
            return;
        case Kind::Char:
            out.append("character `");
            append_utf8(out, found.character);
            out.push_back('`');
            return;
        case Kind::Bytes:
            out.append("byte array");
            return;
        case Kind::Unit:
            out.append("unit value");
            return;
        case Kind::Option:
            out.append("Option value");
            return;
        case Kind::Newtype:
            out.append("newtype struct");
            return;
    }
}

std::string found_text(const Unexpected& found) {
    std::string out;
    append_found_text(out, found);
    return out;
}

namespace {

// Adds nothing for an empty span, so a caller whose sentence ends in "expected " has to handle
// that case first.
void append_name_list(std::string& out, std::span<const std::string_view> names) {
    auto quoted = [&](std::string_view name) {
        out.push_back('`');
        out.append(name);
        out.push_back('`');
    };
    switch (names.size()) {
        case 0:
            return;
        case 1:
            quoted(names[0]);
            return;
        case 2:
            quoted(names[0]);
            out.append(" or ");
            quoted(names[1]);
            return;
        default:
            out.append("one of ");
            for (std::size_t i = 0; i < names.size(); ++i) {
                // The comma goes before each name but the first, which leaves none at the end.
                if (i > 0) out.append(", ");
                quoted(names[i]);
            }
    }
}

}  // namespace

std::string name_list(std::span<const std::string_view> names) {
    std::string out;
    append_name_list(out, names);
    return out;
}

// The field name is put in whole, unlike the names in the templates below that go through bounded.
JsonReadError missing_field(std::string_view field) { return {fmt::format("missing field `{}`", field)}; }

JsonReadError duplicate_field(std::string_view field) {
    return {fmt::format("duplicate field `{}`", bounded(field))};
}

JsonReadError unknown_field(std::string_view key, std::span<const std::string_view> expected) {
    // With nothing to list, the sentence would stop after "expected ", so another wording takes
    // over.
    if (expected.empty()) return unknown_field_no_fields(key);
    std::string message = fmt::format("unknown field `{}`, expected ", bounded(key));
    append_name_list(message, expected);
    return {std::move(message)};
}

JsonReadError unknown_field_no_fields(std::string_view key) {
    return {fmt::format("unknown field `{}`, there are no fields", bounded(key))};
}

JsonReadError unknown_variant(std::string_view name, std::span<const std::string_view> expected) {
    // The same guard as for unknown fields, with the wording for variants.
    if (expected.empty()) return {fmt::format("unknown variant `{}`, there are no variants", bounded(name))};
    std::string message = fmt::format("unknown variant `{}`, expected ", bounded(name));
    append_name_list(message, expected);
    return {std::move(message)};
}

// For a value of the wrong kind, such as null where a struct is expected. The expected text is
// appended as given, without a limit.
JsonReadError invalid_type(const Unexpected& found, std::string_view expected) {
    std::string message = "invalid type: ";
    append_found_text(message, found);
    message.append(", expected ");
    message.append(expected);
    return {std::move(message)};
}

// For a value of a fitting kind that is out of range, such as 256 for a u8.
JsonReadError invalid_value(const Unexpected& found, std::string_view expected) {
    std::string message = "invalid value: ";
    append_found_text(message, found);
    message.append(", expected ");
    message.append(expected);
    return {std::move(message)};
}

JsonReadError invalid_length(std::size_t length, std::string_view expected) {
    return {fmt::format("invalid length {}, expected {}", length, expected)};
}

// Only a count of 1 takes the singular, so 0 gives "0 elements in sequence". The result is meant
// as the expected text of invalid_length.
std::string elements_in_sequence(std::size_t count) {
    return count == 1 ? std::string("1 element in sequence") : fmt::format("{} elements in sequence", count);
}

std::string with_elements(std::string_view expected, std::size_t count) {
    return count == 1 ? fmt::format("{} with 1 element", expected)
                      : fmt::format("{} with {} elements", expected, count);
}

}  // namespace ostrel::core::json

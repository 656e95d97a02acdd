#pragma once
// A pull reader over one JSON text: the next value's kind, scalars, strings (borrowed from the text
// when they hold no escape), objects key by key and arrays element by element, with the syntax
// messages and positions every reader of the system shows, and the document's nesting budget.
//
// Errors the reader makes itself carry their position. Errors a caller makes (a wrong field, a
// missing one) are unpositioned; the caller gives them the reader's place with attach_position()
// as they leave the innermost value being read, so the innermost position wins.
//
// Typical record reading, object form:
//     if (auto r = reader.begin_object("struct R"); !r) return r;     // spends one level
//     std::string scratch;
//     while (true) {
//         auto key = reader.next_key(scratch);                       // handles ',' and '}'
//         if (!key) return error;
//         if (!*key) break;                                          // at '}' (not consumed)
//         ... match **key; unknown or duplicate -> unpositioned error, see below ...
//         if (auto c = reader.read_colon(); !c) return c;
//         ... read the field's value ...
//     }
//     reader.end_object();                                           // consumes '}', gives the level back
// On an error of the caller's own (unknown/duplicate/missing field, invalid length) run the closing
// check anyway (end_object()/end_array(), ignoring its result) and then attach_position(error).
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "ostrel-core/json/error.hpp"
#include "ostrel-core/json/number.hpp"

namespace ostrel::core::json {

namespace detail {
// Where, in text order, the first byte of a loaded word with any bit set lies (the word not zero).
inline int first_set_byte(std::uint64_t word) {
    return (std::endian::native == std::endian::little ? std::countr_zero(word) : std::countl_zero(word)) / 8;
}
}  // namespace detail

// Arrays and objects may nest 127 deep; opening the 128th is "recursion limit exceeded".
inline constexpr int kDepthBudget = 128;

// What the next value begins with.
enum class Peek : std::uint8_t { Null, True, False, Number, String, Array, Object, End, Other };

class TextReader {
public:
    explicit TextReader(std::string_view text, int depth_budget = kDepthBudget);

    std::string_view text() const { return text_; }
    std::size_t offset() const { return static_cast<std::size_t>(cursor_ - begin_); }
    // True when `view` points into the source text (a borrowed string).
    bool borrows(std::string_view view) const;

    // --- White space and single bytes (space, tab, LF and CR only) ---
    void skip_white_space();
    // Skips white space; the next byte, not consumed; none at the end of the text.
    std::optional<char> peek_byte();
    // Consumes one byte (after a peek_byte() that gave one).
    void skip_byte() { ++cursor_; }
    // Skips white space; what the next value begins with, nothing consumed.
    Peek peek();

    // --- Scalars. Each skips white space first. A value of another kind is consumed if it is a
    // scalar (an opening '[' or '{' is not) and refused as "invalid type: F, expected {expected}",
    // positioned at the last byte consumed; the end of the text is "EOF while parsing a value". ---
    [[nodiscard]] JsonResult<void> read_null(std::string_view expected = "unit");
    // At a null (consumed): true. At anything else: false, nothing consumed (a misspelt null fails).
    [[nodiscard]] JsonResult<bool> take_null();
    [[nodiscard]] JsonResult<bool> read_bool(std::string_view expected = "a boolean");
    [[nodiscard]] JsonResult<Number> read_number(std::string_view expected);
    // A string with its escapes decoded: a view into the text when it held no escape, else into
    // `scratch` (cleared first). Valid until the next read that uses `scratch`.
    [[nodiscard]] JsonResult<std::string_view> read_string(std::string& scratch,
                                                           std::string_view expected = "a string");
    // The same, always as an owned text (read_string_from_text).
    [[nodiscard]] JsonResult<std::string> read_owned_string(std::string_view expected = "a string");

    // The refusal for the next value: consumes it if it is a scalar (not an opening bracket) and
    // gives "invalid type: F, expected {expected}" positioned at the last consumed byte; a byte
    // that starts no value gives "expected value" and the end "EOF while parsing a value".
    JsonReadError invalid_type_here(std::string_view expected);
    // The next scalar's found text (consumed); sequence or map, unconsumed, at a bracket.
    [[nodiscard]] JsonResult<Unexpected> read_unexpected(std::string& scratch);

    // --- Objects ---
    // At '{': spends one level of the budget and consumes it. Another value: invalid_type_here.
    [[nodiscard]] JsonResult<void> begin_object(std::string_view expected = "a map");
    // After begin_object or a member's value: skips white space and a separating comma and reads
    // the next key (escapes decoded, see read_string), leaving the colon. None at the closing '}',
    // which stays for end_object(). Errors: "expected `,` or `}`", "trailing comma",
    // "key must be a string", "EOF while parsing an object", "EOF while parsing a value".
    [[nodiscard]] JsonResult<std::optional<std::string_view>> next_key(std::string& scratch);
    // Skips white space and consumes the ':' after a key ("expected `:`",
    // "EOF while parsing an object").
    [[nodiscard]] JsonResult<void> read_colon();
    // The closing check: skips white space, consumes '}' and gives the level back. Errors:
    // "trailing comma" at ',', "trailing characters" at anything else, "EOF while parsing an object".
    [[nodiscard]] JsonResult<void> end_object();

    // --- Arrays ---
    // At '[': spends one level and consumes it. Another value: invalid_type_here.
    [[nodiscard]] JsonResult<void> begin_array(std::string_view expected = "a sequence");
    // True when another element follows (a separating comma is consumed); false at ']', which stays
    // for end_array(). Errors: "expected `,` or `]`", "trailing comma", "EOF while parsing a list",
    // "EOF while parsing a value".
    [[nodiscard]] JsonResult<bool> next_element();
    // The closing check: skips white space, consumes ']' and gives the level back. Errors: an element
    // left over is "trailing characters" at it (",]" is "trailing comma"), the end
    // "EOF while parsing a list".
    [[nodiscard]] JsonResult<void> end_array();

    // --- Whole values and the document ---
    // Reads and drops one whole value, checking its syntax and the budget.
    [[nodiscard]] JsonResult<void> skip_value();
    // The same with the caller's scratch for texts with escapes (its content is left undefined).
    [[nodiscard]] JsonResult<void> skip_value(std::string& scratch);
    // After the document's value: only white space may remain, else "trailing characters" at the
    // first other byte.
    [[nodiscard]] JsonResult<void> end_document();

    // --- The nesting budget, for readers that open and close a level by hand ---
    // Spends one level for the bracket at the next byte ("recursion limit exceeded" there).
    [[nodiscard]] JsonResult<void> enter_nesting();
    void leave_nesting() { ++depth_left_; }

    // --- Positions (computed only when asked for, by scanning the text up to the place) ---
    // The last byte consumed; the empty prefix is line 1 column 0.
    Position consumed_position() const;
    // The next byte (the offending one), or the end of the text.
    Position next_position() const;
    [[gnu::cold]] JsonReadError error_at_consumed(std::string_view message) const;
    [[gnu::cold]] JsonReadError error_at_next(std::string_view message) const;
    // Gives the error the consumed position unless it has one already.
    void attach_position(JsonReadError& error) const { error.attach_position(consumed_position()); }
    template <class T>
    [[nodiscard]] JsonResult<T> positioned(JsonResult<T> result) const {
        if (!result) attach_position(result.error());
        return result;
    }

private:
    friend struct TextReaderAccess;
    Position position_through(const char* end) const;
    [[nodiscard]] JsonResult<std::string_view> scan_string(std::string& scratch);  // after the opening quote
    [[nodiscard, gnu::noinline]] JsonResult<std::string_view> scan_string_rest(const char* start,
                                                                               bool non_ascii,
                                                                               std::string& scratch);
    [[nodiscard, gnu::noinline]] JsonResult<void> colon_missing() const;
    [[nodiscard]] JsonResult<Number> scan_number();                    // at '-' or a digit
    [[nodiscard]] JsonResult<void> scan_ident(std::string_view rest);  // after the first letter
    [[nodiscard]] JsonResult<char32_t> scan_unicode_escape();          // after "\\u"
    [[nodiscard]] JsonResult<std::uint32_t> scan_hex4();

    std::string_view text_;
    const char* begin_;
    const char* cursor_;
    const char* end_;
    int depth_left_;
    // True right after an opening bracket: the first member or element needs no comma.
    bool first_ = true;
};

// The steps taken between every two tokens, here where callers in other files can have them inline.

inline void TextReader::skip_white_space() {
    // Indented text has a run of spaces after each line break: a whole run goes in one step.
    constexpr std::uint64_t kSpaces = 0x2020202020202020ull;
    const auto is_white = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (cursor_ != end_ && is_white(*cursor_)) {
        ++cursor_;
        while (end_ - cursor_ >= 8) {
            std::uint64_t word;
            std::memcpy(&word, cursor_, sizeof word);
            const std::uint64_t others = word ^ kSpaces;  // nonzero in each byte that is no space
            if (others == 0) {
                cursor_ += 8;
                continue;
            }
            cursor_ += detail::first_set_byte(others);
            break;
        }
    }
}

inline Peek TextReader::peek() {
    skip_white_space();
    if (cursor_ == end_) return Peek::End;
    switch (*cursor_) {
        case 'n':
            return Peek::Null;
        case 't':
            return Peek::True;
        case 'f':
            return Peek::False;
        case '"':
            return Peek::String;
        case '[':
            return Peek::Array;
        case '{':
            return Peek::Object;
        case '-':
            return Peek::Number;
        default:
            return *cursor_ >= '0' && *cursor_ <= '9' ? Peek::Number : Peek::Other;
    }
}

inline JsonResult<void> TextReader::read_colon() {
    skip_white_space();
    if (cursor_ == end_ || *cursor_ != ':') return colon_missing();
    ++cursor_;
    return {};
}

}  // namespace ostrel::core::json

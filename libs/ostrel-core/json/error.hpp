#pragma once
// The one error of every JSON reader, its fixed message templates and the texts that name a value
// found where another was expected.
#include <cstddef>
#include <cstdint>
#include <expected>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace ostrel::core::json {

// A place in a JSON text: lines count from 1 and end at line feeds; columns count bytes.
struct Position {
    std::size_t line = 0;
    std::size_t column = 0;
    friend bool operator==(const Position&, const Position&) = default;
};

struct JsonReadError {
    std::string message;
    std::size_t line = 0;  // 0 until the error is given a position
    std::size_t column = 0;

    bool has_position() const { return line != 0; }
    // Gives the error `at` unless it already has a position: the innermost reader's place wins.
    void attach_position(Position at);
    // The message alone while unpositioned, else followed by " at line L column C".
    std::string display() const;

    friend bool operator==(const JsonReadError&, const JsonReadError&) = default;
};

template <class T>
using JsonResult = std::expected<T, JsonReadError>;

// An unpositioned error with a message of its own.
std::unexpected<JsonReadError> read_error(std::string message);

// A refusal as the answer of any reader.
inline std::unexpected<JsonReadError> fail(JsonReadError error) { return std::unexpected(std::move(error)); }

// A value found where another was expected, as the reading messages name it. Texts are borrowed:
// an Unexpected lives no longer than the value it describes.
struct Unexpected {
    enum class Kind : std::uint8_t {
        Null,
        Bool,
        Unsigned,
        Signed,
        Float,
        String,
        Sequence,
        Map,
        // Kinds JSON never produces; kept so values from other sources are named too.
        Char,
        Bytes,
        Unit,
        Option,
        Newtype,
    };
    Kind kind = Kind::Null;
    bool boolean = false;
    std::uint64_t unsigned_value = 0;
    std::int64_t signed_value = 0;
    double float_value = 0;
    char32_t character = 0;
    std::string_view text;

    static Unexpected null() { return {}; }
    static Unexpected of_bool(bool value);
    static Unexpected of_unsigned(std::uint64_t value);
    static Unexpected of_signed(std::int64_t value);
    static Unexpected of_float(double value);
    static Unexpected of_string(std::string_view value);
    static Unexpected sequence();
    static Unexpected map();
    static Unexpected of_char(char32_t value);
    static Unexpected of_kind(Kind kind);  // for the kinds without a value (bytes, unit, option, newtype)
};

// "null", "boolean `true`", "integer `-1`", "floating point `1.0`", "string \"a\"", "sequence", "map",
// "character `c`", "byte array", "unit value", "Option value", "newtype struct".
std::string found_text(const Unexpected& found);
void append_found_text(std::string& out, const Unexpected& found);

// The digits of "floating point `x`": shortest round-trip digits in plain decimal, never an
// exponent, with ".0" when there is no fraction (1.0, -0.0, 0.0000001, 12345678901234568000000.0).
void append_plain_float(std::string& out, double value);

// Names in backquotes: `a`; `a` or `b`; one of `a`, `b`, `c` (empty: nothing).
std::string name_list(std::span<const std::string_view> names);
inline std::string name_list(std::initializer_list<std::string_view> names) {
    return name_list(std::span<const std::string_view>(names.begin(), names.size()));
}

// The fixed templates, unpositioned.
JsonReadError missing_field(std::string_view field);
JsonReadError duplicate_field(std::string_view field);
JsonReadError unknown_field(std::string_view key, std::span<const std::string_view> expected);
inline JsonReadError unknown_field(std::string_view key, std::initializer_list<std::string_view> expected) {
    return unknown_field(key, std::span<const std::string_view>(expected.begin(), expected.size()));
}
JsonReadError unknown_field_no_fields(std::string_view key);
JsonReadError unknown_variant(std::string_view name, std::span<const std::string_view> expected);
inline JsonReadError unknown_variant(std::string_view name,
                                     std::initializer_list<std::string_view> expected) {
    return unknown_variant(name, std::span<const std::string_view>(expected.begin(), expected.size()));
}
JsonReadError invalid_type(const Unexpected& found, std::string_view expected);
JsonReadError invalid_value(const Unexpected& found, std::string_view expected);
JsonReadError invalid_length(std::size_t length, std::string_view expected);

// "1 element in sequence" / "K elements in sequence", and the record length text
// "struct R with 1 element" / "struct R with K elements" built from an expected text.
std::string elements_in_sequence(std::size_t count);
std::string with_elements(std::string_view expected, std::size_t count);

}  // namespace ostrel::core::json

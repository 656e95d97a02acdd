/*
 * Pins the exact wording of the JSON reading errors, character for character, so a change to any
 * template shows up here. Most tests are tables: each row pairs a text produced by the code with
 * the text it should be, and one loop compares them. The rows go from the rendering of single
 * found values, through the message templates, to the cutting of long input. The last test runs
 * number conversions, whose refusals use the same templates.
 */
#include "ostrel-core/json/error.hpp"

#include <limits>

#include <gtest/gtest.h>

#include "ostrel-core/json/number.hpp"

namespace ostrel::core::json {
namespace {

// Follows one error through its states: unpositioned, positioned, then offered a second place.
TEST(JsonReadError, DisplayAndInnermostPosition) {
    // Only the message is given, so line and column stay 0 and display returns the message alone.
    JsonReadError error{"missing field `b`"};
    EXPECT_EQ(error.display(), "missing field `b`");
    error.attach_position({1, 17});
    EXPECT_EQ(error.display(), "missing field `b` at line 1 column 17");
    error.attach_position({3, 4});  // an outer reader's place does not replace it
    EXPECT_EQ(error.display(), "missing field `b` at line 1 column 17");
}

// Covers each kind of Unexpected, with the edge cases of numbers and strings.
TEST(JsonReadError, FoundTexts) {
    struct Case {
        Unexpected found;
        std::string text;
    };
    // The rows keep Unexpected values until the loop below, which is fine because their texts are
    // views of string literals. The text with a NUL needs its explicit length 2, since a view made
    // from the bare literal would end before the NUL. The floats cover both ends of plain decimal:
    // 1e-7 is written out as 0.0000001 and 1e16 with all its zeros, and -0.0 keeps its sign. Among
    // the strings, é is shown as it is, while the control character U+0085, also two bytes long,
    // is escaped.
    const Case cases[] = {
        {Unexpected::null(), "null"},
        {Unexpected::of_bool(true), "boolean `true`"},
        {Unexpected::of_bool(false), "boolean `false`"},
        {Unexpected::of_unsigned(18446744073709551615u), "integer `18446744073709551615`"},
        {Unexpected::of_signed(-1), "integer `-1`"},
        {Unexpected::of_signed(std::numeric_limits<std::int64_t>::min()), "integer `-9223372036854775808`"},
        {Unexpected::of_float(1.0), "floating point `1.0`"},
        {Unexpected::of_float(5.0), "floating point `5.0`"},
        {Unexpected::of_float(1.5), "floating point `1.5`"},
        {Unexpected::of_float(50.5), "floating point `50.5`"},
        {Unexpected::of_float(-0.0), "floating point `-0.0`"},
        {Unexpected::of_float(0.0), "floating point `0.0`"},
        {Unexpected::of_float(1e-7), "floating point `0.0000001`"},
        {Unexpected::of_float(1.2345678901234568e22), "floating point `12345678901234568000000.0`"},
        {Unexpected::of_float(1e16), "floating point `10000000000000000.0`"},
        {Unexpected::of_float(-2.5e-3), "floating point `-0.0025`"},
        {Unexpected::of_float(0.1), "floating point `0.1`"},
        {Unexpected::of_string("5"), "string \"5\""},
        {Unexpected::of_string(""), "string \"\""},
        {Unexpected::of_string("a\"b\\c"), R"(string "a\"b\\c")"},
        {Unexpected::of_string("t\tn\nr\r"), R"(string "t\tn\nr\r")"},
        {Unexpected::of_string(std::string_view("z\0", 2)), R"(string "z\0")"},
        {Unexpected::of_string("\x01\x1b\x7f"), R"(string "\u{1}\u{1b}\u{7f}")"},
        {Unexpected::of_string("\xC2\x85"), R"(string "\u{85}")"},
        {Unexpected::of_string("é 한 / '"), "string \"é 한 / '\""},
        {Unexpected::sequence(), "sequence"},
        {Unexpected::map(), "map"},
        {Unexpected::of_char(U'é'), "character `é`"},
        {Unexpected::of_kind(Unexpected::Kind::Bytes), "byte array"},
        {Unexpected::of_kind(Unexpected::Kind::Unit), "unit value"},
        {Unexpected::of_kind(Unexpected::Kind::Option), "Option value"},
        {Unexpected::of_kind(Unexpected::Kind::Newtype), "newtype struct"},
    };
    // The expected text is streamed as well, so a failure names its row.
    for (const auto& c : cases) EXPECT_EQ(found_text(c.found), c.text) << c.text;
}

// Checks the list forms for no, one, two and three names, and each template around them.
TEST(JsonReadError, NameListsAndTemplates) {
    // One array for each form of the list: a single name, a pair joined by "or", and "one of" with
    // commas from three names on.
    constexpr std::string_view one[] = {"url"};
    constexpr std::string_view two[] = {"binding_id", "display_name"};
    constexpr std::string_view three[] = {"target", "preset", "monitor"};
    struct Case {
        JsonReadError error;
        std::string message;
    };
    // The length rows nest two helpers: with_elements or elements_in_sequence builds the expected
    // text, and invalid_length puts the actual length before it. Counts of 0, 1 and 2 show that
    // only 1 takes the singular.
    const Case cases[] = {
        {unknown_field("x", one), "unknown field `x`, expected `url`"},
        {unknown_field("extra", two), "unknown field `extra`, expected `binding_id` or `display_name`"},
        {unknown_field("q", three), "unknown field `q`, expected one of `target`, `preset`, `monitor`"},
        {unknown_field("x", {}), "unknown field `x`, there are no fields"},
        {unknown_field_no_fields("x"), "unknown field `x`, there are no fields"},
        {unknown_variant("pause", {"start", "stop"}), "unknown variant `pause`, expected `start` or `stop`"},
        {unknown_variant("apps", {"app", "files", "device"}),
         "unknown variant `apps`, expected one of `app`, `files`, `device`"},
        {missing_field("actions"), "missing field `actions`"},
        {duplicate_field("name"), "duplicate field `name`"},
        {invalid_type(Unexpected::null(), "struct Skill"), "invalid type: null, expected struct Skill"},
        {invalid_value(Unexpected::of_unsigned(256), "u8"), "invalid value: integer `256`, expected u8"},
        {invalid_length(1, with_elements("struct IconRef", 2)),
         "invalid length 1, expected struct IconRef with 2 elements"},
        {invalid_length(0, with_elements("struct OpenAppParams", 1)),
         "invalid length 0, expected struct OpenAppParams with 1 element"},
        {invalid_length(3, elements_in_sequence(2)), "invalid length 3, expected 2 elements in sequence"},
        {invalid_length(2, elements_in_sequence(1)), "invalid length 2, expected 1 element in sequence"},
        {invalid_length(1, elements_in_sequence(0)), "invalid length 1, expected 0 elements in sequence"},
    };
    for (const auto& c : cases) {
        // With no position set, display returns the bare message, so this comparison covers the
        // template text alone.
        EXPECT_EQ(c.error.display(), c.message);
        EXPECT_FALSE(c.error.has_position());
    }
    // An empty list gives an empty string, not a stray "one of".
    EXPECT_EQ(name_list({}), "");
}

// A value from the input is quoted whole up to 100 characters; a longer one is cut after its 100th
// character (never inside one, never inside an escape) and marked with an ellipsis.
TEST(JsonReadError, LongFoundValuesAreCutAtACharacter) {
    // Repeats a whole unit, which may be several bytes long, as the three-byte 한 is; the fill
    // constructor of std::string repeats only a single byte.
    const auto times = [](std::string_view unit, std::size_t n) {
        std::string out;
        for (std::size_t i = 0; i < n; ++i) out.append(unit);
        return out;
    };
    // Exactly at the limit: 100 characters, here also 100 bytes. One more character has to cause a
    // cut.
    const std::string a100 = times("a", 100);
    // Also 100 characters but 300 bytes, so a limit that counted bytes would cut it too early.
    const std::string ko100 = times("한", 100);
    // Holds the rendered text rather than the Unexpected. Arguments such as a100 + "b" are
    // temporaries that are gone once the table is built, and a kept view of them would dangle.
    struct Case {
        std::string name;
        std::string got;
        std::string expected;
    };
    // In the escape rows, 99 letters are followed by two characters that need escaping. The first
    // of them is the 100th character: it is kept and escaped in full, and the mark follows it. The
    // second is the 101st and is dropped. This shows that the limit counts characters of the
    // input, not of the escaped output. The stray byte row does the same for bytes that are not
    // valid UTF-8: 101 of them are cut to 100, and those are shown unchanged.
    const std::vector<Case> cases = {
        {"100 letters", found_text(Unexpected::of_string(a100)), "string \"" + a100 + "\""},
        {"101 letters", found_text(Unexpected::of_string(a100 + "b")), "string \"" + a100 + "\u2026\""},
        {"a megabyte", found_text(Unexpected::of_string(std::string(1 << 20, 'x'))),
         "string \"" + times("x", 100) + "\u2026\""},
        {"three-byte characters", found_text(Unexpected::of_string(ko100 + "한")),
         "string \"" + ko100 + "\u2026\""},
        {"an escape at the cut", found_text(Unexpected::of_string(times("a", 99) + "\"\"")),
         "string \"" + times("a", 99) + "\\\"\u2026\""},
        {"a control character at the cut", found_text(Unexpected::of_string(times("a", 99) + "\x01\x01")),
         "string \"" + times("a", 99) + "\\u{1}\u2026\""},
        {"a stray byte counts as one", found_text(Unexpected::of_string(times("\xff", 101))),
         "string \"" + times("\xff", 100) + "\u2026\""},
        {"unknown variant", unknown_variant(times("v", 150), {"start", "stop"}).message,
         "unknown variant `" + times("v", 100) + "\u2026`, expected `start` or `stop`"},
        {"unknown field", unknown_field(times("f", 101), {"url"}).message,
         "unknown field `" + times("f", 100) + "\u2026`, expected `url`"},
        {"unknown field of none", unknown_field_no_fields(times("f", 101)).message,
         "unknown field `" + times("f", 100) + "\u2026`, there are no fields"},
        {"unknown variant of none", unknown_variant(a100, {}).message,
         "unknown variant `" + a100 + "`, there are no variants"},
        {"invalid type", invalid_type(Unexpected::of_string(a100 + a100), "u8").message,
         "invalid type: string \"" + a100 + "\u2026\", expected u8"},
    };
    // The row's short name is streamed because the compared texts are long and much alike.
    for (const auto& c : cases) EXPECT_EQ(c.got, c.expected) << c.name;
}

// Checks which numbers number_to_integer accepts for each width, and which of the two refusals it
// gives for the others.
TEST(JsonNumber, IntegerConversions) {
    struct Case {
        std::string got;
        std::string expected;
    };
    // Brings results of different integer types to one string: the number on success, the error
    // text on failure. It is generic because each width has its own result type, and the cast to
    // long long holds every value accepted in this table, up to the limits of i64.
    auto show = [](auto result) {
        return result ? std::to_string(static_cast<long long>(*result)) : result.error().display();
    };
    // The rows stand on both sides of a limit: 255 fits a u8 and 256 does not; -2147483648 fits an
    // i32 and -2147483649 does not. An integer out of range is an invalid value, while a float is
    // an invalid type even when it is whole, as 5.0 is. The value 9223372036854775808 is one above
    // the largest i64, so it can be given only as unsigned.
    const Case cases[] = {
        {show(number_to_integer<std::uint8_t>(Number::of_unsigned(255), "u8")), "255"},
        {show(number_to_integer<std::uint8_t>(Number::of_unsigned(256), "u8")),
         "invalid value: integer `256`, expected u8"},
        {show(number_to_integer<std::uint8_t>(Number::of_signed(-1), "u8")),
         "invalid value: integer `-1`, expected u8"},
        {show(number_to_integer<std::uint8_t>(Number::of_float(5.0), "u8")),
         "invalid type: floating point `5.0`, expected u8"},
        {show(number_to_integer<std::uint16_t>(Number::of_unsigned(65535), "u16")), "65535"},
        {show(number_to_integer<std::uint16_t>(Number::of_unsigned(65536), "u16")),
         "invalid value: integer `65536`, expected u16"},
        {show(number_to_integer<std::uint32_t>(Number::of_unsigned(4294967295u), "u32")), "4294967295"},
        {show(number_to_integer<std::uint32_t>(Number::of_unsigned(4294967296u), "u32")),
         "invalid value: integer `4294967296`, expected u32"},
        {show(number_to_integer<std::int32_t>(Number::of_unsigned(2147483648u), "i32")),
         "invalid value: integer `2147483648`, expected i32"},
        {show(number_to_integer<std::int32_t>(Number::of_signed(-2147483648), "i32")), "-2147483648"},
        {show(number_to_integer<std::int32_t>(Number::of_signed(-2147483649), "i32")),
         "invalid value: integer `-2147483649`, expected i32"},
        {show(number_to_integer<std::int64_t>(Number::of_unsigned(9223372036854775808u), "i64")),
         "invalid value: integer `9223372036854775808`, expected i64"},
        {show(number_to_integer<std::int64_t>(Number::of_signed(std::numeric_limits<std::int64_t>::min()),
                                              "i64")),
         "-9223372036854775808"},
        {show(number_to_integer<std::int64_t>(Number::of_float(-0.0), "i64")),
         "invalid type: floating point `-0.0`, expected i64"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.expected);
    // A small integer converts to a double exactly, so comparing with == is enough.
    EXPECT_EQ(Number::of_unsigned(3).to_f64(), 3.0);
}

}  // namespace
}  // namespace ostrel::core::json

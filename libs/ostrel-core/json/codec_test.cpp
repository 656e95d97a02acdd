/*
 * Checks the scalar, list, optional, map and untagged codecs by reading the same JSON on three
 * roads: straight from text, from a buffered value and from a parsed value. Most checks go through
 * a table of cases that compares outcomes as strings, "ok" or the exact error message, so message
 * wording and columns are part of what is tested. Since "ok" says nothing about the value read,
 * separate checks compare values where decoding, conversion or the chosen form matters. The last
 * part builds small record and union tables of its own to drive the untagged codec.
 */
#include "ostrel-core/json/codec.hpp"

#include <map>
#include <string>

#include <gtest/gtest.h>

#include "ostrel-core/json/reader_testing.hpp"

namespace ostrel::core::json {
namespace {

// One input and its expected outcomes. The two expectations usually differ just by the " at line L
// column C" ending, because the codecs' buffered and value readers make unpositioned errors.
struct Case {
    std::string text;
    std::string on_text;    // with the position the text road gives
    std::string elsewhere;  // the buffered and value roads
};

// Runs each case on all three roads with codec C. The checks are non-fatal, so one wrong outcome
// does not hide the later ones, and the printed input tells which case failed.
template <class C>
void expect_cases(std::initializer_list<Case> cases) {
    for (const auto& c : cases) {
        EXPECT_EQ(outcome_by<C>(Road::Text, c.text), c.on_text) << "text: " << c.text;
        EXPECT_EQ(outcome_by<C>(Road::Buffered, c.text), c.elsewhere) << "buffered: " << c.text;
        EXPECT_EQ(outcome_by<C>(Road::Value, c.text), c.elsewhere) << "value: " << c.text;
    }
}

// The narrow integers take any integer within their range and refuse floats, even integral ones.
TEST(JsonScalar, IntegersByWidth) {
    // The form of the literal is judged before its range: 1e2 equals 100 and would fit, but its
    // exponent makes it a float, and -0 is read as the float -0.0. 18446744073709551616 is 2^64,
    // too big for a 64-bit integer, so it too arrives as a float and gives a type error instead of
    // a range error. A refused scalar is placed at its last character, a refused array at column 0
    // because its bracket has not been consumed.
    expect_cases<IntegerCodec<std::uint8_t>>({
        {"255", "ok", "ok"},
        {"0", "ok", "ok"},
        {"256", "invalid value: integer `256`, expected u8 at line 1 column 3",
         "invalid value: integer `256`, expected u8"},
        {"300", "invalid value: integer `300`, expected u8 at line 1 column 3",
         "invalid value: integer `300`, expected u8"},
        {"-1", "invalid value: integer `-1`, expected u8 at line 1 column 2",
         "invalid value: integer `-1`, expected u8"},
        {"1.0", "invalid type: floating point `1.0`, expected u8 at line 1 column 3",
         "invalid type: floating point `1.0`, expected u8"},
        {"5.0", "invalid type: floating point `5.0`, expected u8 at line 1 column 3",
         "invalid type: floating point `5.0`, expected u8"},
        {"1e2", "invalid type: floating point `100.0`, expected u8 at line 1 column 3",
         "invalid type: floating point `100.0`, expected u8"},
        {"-0", "invalid type: floating point `-0.0`, expected u8 at line 1 column 2",
         "invalid type: floating point `-0.0`, expected u8"},
        {R"("5")", "invalid type: string \"5\", expected u8 at line 1 column 3",
         "invalid type: string \"5\", expected u8"},
        {"null", "invalid type: null, expected u8 at line 1 column 4", "invalid type: null, expected u8"},
        {"[5]", "invalid type: sequence, expected u8 at line 1 column 0",
         "invalid type: sequence, expected u8"},
        {"18446744073709551616",
         "invalid type: floating point `18446744073709552000.0`, expected u8 at line 1 column 20",
         "invalid type: floating point `18446744073709552000.0`, expected u8"},
    });
    // 65535 is the largest value of 16 bits; one more is still an integer literal, hence an
    // invalid value and not an invalid type.
    expect_cases<IntegerCodec<std::uint16_t>>({
        {"65535", "ok", "ok"},
        {"65536", "invalid value: integer `65536`, expected u16 at line 1 column 5",
         "invalid value: integer `65536`, expected u16"},
    });
    expect_cases<IntegerCodec<std::uint32_t>>({
        {"4294967295", "ok", "ok"},
        {"4294967296", "invalid value: integer `4294967296`, expected u32 at line 1 column 10",
         "invalid value: integer `4294967296`, expected u32"},
        {"-1", "invalid value: integer `-1`, expected u32 at line 1 column 2",
         "invalid value: integer `-1`, expected u32"},
    });
    // Both ends of the signed range are accepted, and 2147483648, one past the upper end, is
    // refused.
    expect_cases<IntegerCodec<std::int32_t>>({
        {"-2147483648", "ok", "ok"},
        {"2147483647", "ok", "ok"},
        {"2147483648", "invalid value: integer `2147483648`, expected i32 at line 1 column 10",
         "invalid value: integer `2147483648`, expected i32"},
        {"800.0", "invalid type: floating point `800.0`, expected i32 at line 1 column 5",
         "invalid type: floating point `800.0`, expected i32"},
    });
    // 9223372036854775808 is 2^63: too big for i64, but it still fits an unsigned 64-bit integer,
    // so it stays an integer and fails on range. Compare 2^64 in the u8 cases, which fails as a
    // float.
    expect_cases<IntegerCodec<std::int64_t>>({
        {"-9223372036854775808", "ok", "ok"},
        {"9223372036854775807", "ok", "ok"},
        {"9223372036854775808",
         "invalid value: integer `9223372036854775808`, expected i64 at line 1 column 19",
         "invalid value: integer `9223372036854775808`, expected i64"},
        {R"("soon")", "invalid type: string \"soon\", expected i64 at line 1 column 6",
         "invalid type: string \"soon\", expected i64"},
    });
    // Index elements: any non-negative 64-bit integer, named "usize".
    expect_cases<ListCodec<IndexCodec>>({
        {"[0,5,199,18446744073709551615]", "ok", "ok"},
        {"[0,-1]", "invalid value: integer `-1`, expected usize at line 1 column 5",
         "invalid value: integer `-1`, expected usize"},
        {"[1.5]", "invalid type: floating point `1.5`, expected usize at line 1 column 4",
         "invalid type: floating point `1.5`, expected usize"},
    });
    // The named conversions are called on nodes built by hand, so no parser has a part in the
    // result.
    EXPECT_EQ(content_to_u8(BufferedValue::of_signed(-1)).error().message,
              "invalid value: integer `-1`, expected u8");
    EXPECT_EQ(content_to_u8(BufferedValue::of_unsigned(255)).value(), 255);
    EXPECT_EQ(content_to_i32(BufferedValue::of_signed(-2147483648)).value(), -2147483648);
    // An unsigned node is not refused for being unsigned; only its value, one above the i64
    // maximum, is out of range.
    EXPECT_EQ(content_to_i64(BufferedValue::of_unsigned(9223372036854775808u)).error().message,
              "invalid value: integer `9223372036854775808`, expected i64");
    // Digits inside a string are never converted to a number.
    EXPECT_EQ(content_to_u16(BufferedValue::borrowed_string("5")).error().message,
              "invalid type: string \"5\", expected u16");
    EXPECT_EQ(content_to_u32(BufferedValue::of_float(5.0)).error().message,
              "invalid type: floating point `5.0`, expected u32");
}

TEST(JsonScalar, BooleansTextsFloatsAndUnits) {
    // Booleans are not coerced: neither the number 1 nor the string "true" counts as true.
    expect_cases<BoolCodec>({
        {"true", "ok", "ok"},
        {"1", "invalid type: integer `1`, expected a boolean at line 1 column 1",
         "invalid type: integer `1`, expected a boolean"},
        {R"("true")", "invalid type: string \"true\", expected a boolean at line 1 column 6",
         "invalid type: string \"true\", expected a boolean"},
    });
    // An empty string is a valid string, and surrounding blanks inside the quotes are accepted.
    expect_cases<StringCodec>({
        {R"("")", "ok", "ok"},
        {R"(" a\tb ")", "ok", "ok"},
        {"5", "invalid type: integer `5`, expected a string at line 1 column 1",
         "invalid type: integer `5`, expected a string"},
        {"{}", "invalid type: map, expected a string at line 1 column 0",
         "invalid type: map, expected a string"},
    });
    // Unlike the integer codecs, the float codec takes whole numbers as well as fractions and
    // exponents.
    expect_cases<FloatCodec<double>>({
        {"3", "ok", "ok"},
        {"-2.5e3", "ok", "ok"},
        {R"("3")", "invalid type: string \"3\", expected f64 at line 1 column 3",
         "invalid type: string \"3\", expected f64"},
    });
    expect_cases<UnitCodec>({
        {"null", "ok", "ok"},
        {"{}", "invalid type: map, expected unit at line 1 column 0", "invalid type: map, expected unit"},
    });
    EXPECT_EQ(read_by<FloatCodec<double>>(Road::Value, "3").value(), 3.0);
    // The number goes through a double and is then narrowed, which has to give the same float as
    // the literal 0.1f.
    EXPECT_EQ(read_by<FloatCodec<float>>(Road::Text, "0.1").value(), 0.1f);
    EXPECT_EQ(read_by<StringCodec>(Road::Text, R"("a\u00e9\n")").value(), "a\xc3\xa9\n");
    EXPECT_EQ(content_to_bool(BufferedValue::null()).error().message,
              "invalid type: null, expected a boolean");
}

TEST(JsonScalar, UuidTextForms) {
    const std::string canonical = "67e55044-10b1-426f-9247-bb680e5fe0c8";
    // The same id hyphenated, as 32 bare digits, in braces and as a URN. Upper and lower case
    // digits are mixed in to show that case does not matter on reading.
    for (std::string_view text :
         {R"("67e55044-10b1-426f-9247-bb680e5fe0c8")", R"("67E5504410B1426F9247BB680E5FE0C8")",
          R"("{67e55044-10b1-426f-9247-bb680e5fe0c8}")",
          R"("urn:uuid:67e55044-10b1-426f-9247-BB680E5FE0C8")"}) {
        for (Road road : {Road::Text, Road::Buffered, Road::Value}) {
            auto read = read_by<UuidCodec>(road, text);
            // A fatal check, because the next line dereferences the result and an error holds no
            // UUID.
            ASSERT_TRUE(read) << road_name(road) << ": " << text << ": " << read.error().display();
            // Writing gives the lower-case hyphenated form whichever form was read.
            EXPECT_EQ(to_string(*read), canonical) << road_name(road) << ": " << text;
        }
    }
    // A string of the wrong shape fails in the UUID parser and carries its reason, while a number
    // fails earlier on its kind. Column 5 counts the quotes around abc.
    expect_cases<UuidCodec>({
        {R"("abc")", "UUID parsing failed: invalid length: found 3 at line 1 column 5",
         "UUID parsing failed: invalid length: found 3"},
        {"5", "invalid type: integer `5`, expected a formatted UUID string at line 1 column 1",
         "invalid type: integer `5`, expected a formatted UUID string"},
    });
    // The caller's own expected text replaces the default "a formatted UUID string".
    EXPECT_EQ(read_uuid_from_content(BufferedValue::null(), "a UUID").error().message,
              "invalid type: null, expected a UUID");
}

// The list syntax: commas between elements, none before the closing bracket, the end of the text.
TEST(JsonList, SyntaxAndElementErrors) {
    using Texts = ListCodec<StringCodec>;
    // An element's error is passed on as the element codec made it, with no mention of the list:
    // in ["a",1] the 1 is the sixth character, so the text road says column 6. Null is not taken
    // for an empty list.
    expect_cases<Texts>({
        {"[]", "ok", "ok"},
        {R"([ "a" , "b" ])", "ok", "ok"},
        {R"("a")", "invalid type: string \"a\", expected a sequence at line 1 column 3",
         "invalid type: string \"a\", expected a sequence"},
        {"null", "invalid type: null, expected a sequence at line 1 column 4",
         "invalid type: null, expected a sequence"},
        {"{}", "invalid type: map, expected a sequence at line 1 column 0",
         "invalid type: map, expected a sequence"},
        {R"(["a",1])", "invalid type: integer `1`, expected a string at line 1 column 6",
         "invalid type: integer `1`, expected a string"},
    });
    // Run on the text road alone, since the list codec's other readers get a node whose commas and
    // brackets are already gone. The end of input is reported differently after a comma, where a
    // value must follow, than after an element, where the list could still close. In the last case
    // the list itself is complete and the leftover bracket is refused.
    const std::pair<std::string, std::string> syntax[] = {
        {R"(["a",])", "trailing comma at line 1 column 6"},
        {R"(["a" "b"])", "expected `,` or `]` at line 1 column 6"},
        {R"(["a",)", "EOF while parsing a value at line 1 column 5"},
        {R"(["a")", "EOF while parsing a list at line 1 column 4"},
        {R"(["a"]])", "trailing characters at line 1 column 6"},
    };
    for (const auto& [text, message] : syntax)
        EXPECT_EQ(outcome_by<Texts>(Road::Text, text), message) << text;

    // An element may be a bare name or a one-member object holding an empty map, and both may
    // stand in the same list.
    auto modifiers =
        read_by<ListCodec<JsonCodec<WindowPreset>>>(Road::Buffered, R"(["full",{"top_left":{}}])");
    ASSERT_TRUE(modifiers);
    EXPECT_EQ(*modifiers, (std::vector<WindowPreset>{WindowPreset::Full, WindowPreset::TopLeft}));
}

TEST(JsonOptionalAndMap, NullAndRepeatedKeys) {
    using Maybe = OptionalCodec<IntegerCodec<std::uint8_t>>;
    // The space before 7 must not disturb the look for null, and an error of the inner codec comes
    // through unchanged.
    expect_cases<Maybe>({
        {"null", "ok", "ok"},
        {" 7", "ok", "ok"},
        {"256", "invalid value: integer `256`, expected u8 at line 1 column 3",
         "invalid value: integer `256`, expected u8"},
    });
    // A leading n commits the reader to null, so the wrong fourth letter is a syntax error and is
    // not handed to the integer codec.
    EXPECT_EQ(outcome_by<Maybe>(Road::Text, "nulx"), "expected ident at line 1 column 4");
    // Tells an empty optional from one holding a value, which "ok" cannot.
    EXPECT_EQ(read_by<Maybe>(Road::Text, "null").value(), std::nullopt);

    using Map = JsonCodec<std::map<std::string, std::uint8_t>>;
    for (Road road : {Road::Text, Road::Buffered, Road::Value}) {
        // The key b is given twice and the later 3 must replace the 1, leaving two entries.
        auto map = read_by<Map>(road, R"({"b":1,"a":2,"b":3})");
        ASSERT_TRUE(map) << road_name(road);
        EXPECT_EQ(*map, (std::map<std::string, std::uint8_t>{{"a", 2}, {"b", 3}})) << road_name(road);
    }
    // The bad member's error is placed at the last digit of 300, column 14, and not at the end of
    // the object.
    expect_cases<Map>({
        {"[]", "invalid type: sequence, expected a map at line 1 column 0",
         "invalid type: sequence, expected a map"},
        {R"({"a":1,"b":300})", "invalid value: integer `300`, expected u8 at line 1 column 14",
         "invalid value: integer `300`, expected u8"},
    });
}

// `type_text`'s params: the form with `text` first, then the form with `source`.
struct LegacyText {
    std::string text;
};
inline constexpr auto kLegacyTextJson =
    record<LegacyText>("struct LegacyText", field<&LegacyText::text>("text"));
// Gives the first form the same value type as the second, which UntaggedCodec demands of its
// forms. It returns a plain value and not a JsonResult, so this step cannot refuse.
TypeTextParams from_legacy(LegacyText&& legacy) { return {text_source::Fixed{std::move(legacy.text)}}; }

inline constexpr auto kTextSourceFixedJson =
    record<text_source::Fixed>("struct variant Wire::Fixed", field<&text_source::Fixed::text>("text"));
inline constexpr auto kTextSourceInputJson = record<text_source::Input>("struct variant Wire::Input");
// The member "mode" picks the body: "fixed" carries a text, "input" has no fields of its own.
inline constexpr auto kTextSourceJson = internally_tagged<TextSource>(
    "mode", "internally tagged enum Wire", variant_body<RecordCodec<kTextSourceFixedJson>>("fixed"),
    variant_body<RecordCodec<kTextSourceInputJson>>("input"));
// The field names its codec explicitly, so the union is read through the table above and not
// through JsonCodec.
inline constexpr auto kSourcedTextJson = record<TypeTextParams>(
    "struct SourcedText", field<&TypeTextParams::source, InternallyTaggedCodec<kTextSourceJson>>("source"));

// UntaggedCodec takes its message by reference as a template argument, so this must be an object
// with static storage and not a temporary.
inline constexpr std::string_view kNoWireVariant = "data did not match any variant of untagged enum Wire";
using TypeTextCodec = UntaggedCodec<kNoWireVariant, ConvertedCodec<RecordCodec<kLegacyTextJson>, from_legacy>,
                                    RecordCodec<kSourcedTextJson>>;

TEST(JsonUntagged, FormsTriedInOrder) {
    const TypeTextParams fixed{text_source::Fixed{"hi"}};
    const TypeTextParams input{text_source::Input{}};
    for (Road road : {Road::Text, Road::Buffered, Road::Value}) {
        // The first form reads this one, and from_legacy turns it into a fixed source.
        EXPECT_EQ(read_by<TypeTextCodec>(road, R"({"text":"hi"})").value(), fixed) << road_name(road);
        // A record may also be given as an array with its fields by position, so "hi" lands in
        // text.
        EXPECT_EQ(read_by<TypeTextCodec>(road, R"(["hi"])").value(), fixed) << road_name(road);
        // There is no text member, so the first form refuses, its error is dropped and the second
        // form is tried.
        EXPECT_EQ(read_by<TypeTextCodec>(road, R"({"source":{"mode":"input"}})").value(), input)
            << road_name(road);
        // The params are tried on a buffered value whatever the road, so the tag may be an index.
        EXPECT_EQ(read_by<TypeTextCodec>(road, R"({"source":{"mode":0,"text":"hi"}})").value(), fixed)
            << road_name(road);
    }
    // The first input mixes both forms, and each form refuses the member it does not know; the
    // second lacks what either needs; the third gives the input variant a member it does not have.
    // The text road shows no position here because the untagged codec returns its buffered
    // reader's error as it is, and no enclosing record places it.
    expect_cases<TypeTextCodec>({
        {R"({"text":"hi","source":{"mode":"input"}})", kNoWireVariant.data(), kNoWireVariant.data()},
        {"{}", kNoWireVariant.data(), kNoWireVariant.data()},
        {R"({"source":{"mode":"input","text":"x"}})", kNoWireVariant.data(), kNoWireVariant.data()},
    });
    // Inside a record the refusal takes the record's place.
    struct Holder {
        TypeTextParams params;
    };
    static constexpr auto kHolderJson =
        record<Holder>("struct Holder", field<&Holder::params, TypeTextCodec>("params"));
    // The inner object ends at column 12, but the error is placed at column 13, the closing brace
    // of the record around it.
    EXPECT_EQ(outcome_by<RecordCodec<kHolderJson>>(Road::Text, R"({"params":{}})"),
              std::string(kNoWireVariant) + " at line 1 column 13");
}

}  // namespace
}  // namespace ostrel::core::json

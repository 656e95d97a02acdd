// The JSON forms of the pad's records: what reads, what is refused, and what is written back.
#include "codecs/pad_records.hpp"

#include <gtest/gtest.h>

#include "ostrel-core/json/reader_testing.hpp"

namespace ostrel::desktop {
namespace {

namespace json = core::json;
using json::Road;

// A text accepted on one road must be accepted on the others with the same result, so the
// round-trip helper walks this whole list. A road added here is covered by each round-trip case at
// once.
constexpr Road kRoads[] = {Road::Text, Road::Buffered, Road::Value};

// Every road reads the text and the record writes back `written`.
template <class T>
void expect_round_trip(std::string_view text, std::string_view written) {
    // ASSERT_TRUE leaves only this helper, and it must come before `*read`, which needs a value.
    // After a refusal the remaining roads are skipped for this text, but the calling test goes on
    // to its next case.
    for (Road road : kRoads) {
        auto read = json::read_by<json::JsonCodec<T>>(road, text);
        ASSERT_TRUE(read) << json::road_name(road) << ": " << text << ": " << read.error().display();
        EXPECT_EQ(json::write_json_document_as(*read), written) << json::road_name(road) << ": " << text;
    }
}

template <class T>
std::string outcome(Road road, std::string_view text) {
    // Gives "ok" for a text that reads and the error's display text otherwise, so accepted and
    // refused inputs can share one table of expected strings.
    return json::outcome_by<json::JsonCodec<T>>(road, text);
}

TEST(PadLayoutJson, ReadsBothFormsAndWritesWhatIsSetInFieldOrder) {
    struct Case {
        std::string_view text;
        std::string_view written;
    };
    // The array form takes the fields by position: version, controls, order, sizes, then columns,
    // look and positions. The second case stops after four elements, which is enough because the
    // last three may be missing.
    const Case cases[] = {
        {R"({"version":3,"controls":[],"order":[],"sizes":{}})",
         R"({"version":3,"controls":[],"order":[],"sizes":{}})"},
        {R"([3,["volume"],["control:volume"],{"control:volume":"4x1"}])",
         R"({"version":3,"controls":["volume"],"order":["control:volume"],"sizes":{"control:volume":"4x1"}})"},
        // null columns and look are none; an empty positions map is left out.
        {R"({"version":3,"controls":[],"order":[],"sizes":{},"columns":null,"look":null,"positions":{}})",
         R"({"version":3,"controls":[],"order":[],"sizes":{}})"},
        // Keys in byte order, whatever the text's order; the later of two equal keys wins; the object
        // form of a size.
        {R"({"sizes":{"skill:b":"2x1","skill:a":{"2x2":null},"control:volume":"4x1","skill:a":"1x1"},)"
         R"("order":[],"controls":[],"version":2,"columns":4})",
         R"({"version":2,"controls":[],"order":[],"sizes":{"control:volume":"4x1","skill:a":"1x1","skill:b":"2x1"},"columns":4})"},
        // A look without decorations, and positions.
        {R"({"version":3,"controls":[],"order":[],"sizes":{},"look":{},"positions":{"skill:b":[2,3],"skill:a":{"row":70000,"column":0}}})",
         R"({"version":3,"controls":[],"order":[],"sizes":{},"look":{"frame":{"background":null,"radius":null,"icon":null,"icon_color":null},"controls":{}},"positions":{"skill:a":{"column":0,"row":70000},"skill:b":{"column":2,"row":3}}})"},
        {R"({"version":3,"controls":["mute"],"order":[],"sizes":{},"look":{"frame":{"radius":4},"controls":{"mute":{"name":"M","device_id":"d"}}}})",
         R"({"version":3,"controls":["mute"],"order":[],"sizes":{},"look":{"frame":{"background":null,"radius":4,"icon":null,"icon_color":null},"controls":{"mute":{"name":"M","background":null,"radius":null,"icon":null,"icon_color":null,"device_id":"d"}}}})"},
    };
    for (const auto& c : cases) expect_round_trip<PadLayout>(c.text, c.written);
    // Pins the default layout to version 3 with the optional members left out, the same text the
    // first case reads and writes.
    EXPECT_EQ(write_pad_layout_json(default_pad_layout()),
              R"({"version":3,"controls":[],"order":[],"sizes":{}})");
}

TEST(PadLayoutJson, RefusesWhatIsNotItsShape) {
    struct Case {
        // The text road appends where it stopped, while a parsed value no longer knows its place
        // in the text. The two expected errors therefore differ by the " at line … column …"
        // ending.
        std::string_view text;
        std::string_view text_error;
        std::string_view value_error;  // the parsed-value road, where it differs from the buffered road
    };
    // Columns count from 1 and point at the last character consumed. In `{"version":256` the final
    // digit is character 14; an unknown key is reported at its closing quote, and a missing field
    // at the closing brace, character 38 in the case without `sizes`.
    const Case cases[] = {
        {R"({"version":3,"controls":[],"order":[],"sizes":{},"positions":null})",
         "invalid type: null, expected a map at line 1 column 65", "invalid type: null, expected a map"},
        {R"({"version":3,"controls":[],"order":[],"sizes":{},"wide":[]})",
         "unknown field `wide`, expected one of `version`, `controls`, `order`, `sizes`, `columns`, `look`, "
         "`positions` at line 1 column 55",
         "unknown field `wide`, expected one of `version`, `controls`, `order`, `sizes`, `columns`, `look`, "
         "`positions`"},
        {R"({"version":3,"controls":[],"order":[],"sizes":{"a":"2X2"}})",
         "unknown variant `2X2`, expected one of `1x1`, `2x1`, `3x1`, `2x2`, `4x1` at line 1 column 56",
         "unknown variant `2X2`, expected one of `1x1`, `2x1`, `3x1`, `2x2`, `4x1`"},
        {R"({"version":3,"controls":[],"order":[],"sizes":{"a":{"2x2":1}}})",
         "invalid type: integer `1`, expected unit at line 1 column 59",
         "invalid type: integer `1`, expected unit"},
        {R"({"version":256,"controls":[],"order":[],"sizes":{}})",
         "invalid value: integer `256`, expected u8 at line 1 column 14",
         "invalid value: integer `256`, expected u8"},
        {R"({"version":3,"controls":[],"order":[]})", "missing field `sizes` at line 1 column 38",
         "missing field `sizes`"},
        {R"([3,[],[]])", "invalid length 3, expected struct PadLayout with 7 elements at line 1 column 9",
         "invalid length 3, expected struct PadLayout with 7 elements"},
        {"7", "invalid type: integer `7`, expected struct PadLayout at line 1 column 1",
         "invalid type: integer `7`, expected struct PadLayout"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(outcome<PadLayout>(Road::Text, c.text), c.text_error) << c.text;
        EXPECT_EQ(outcome<PadLayout>(Road::Value, c.text), c.value_error) << c.text;
    }
    // Anything after the value.
    EXPECT_EQ(
        parse_pad_layout_json(R"({"version":3,"controls":[],"order":[],"sizes":{}} x)").error().display(),
        "trailing characters at line 1 column 51");
    // Whitespace on either side of the value is accepted. The case above also skips the space
    // after its 49-character object and reports the `x` at column 51.
    EXPECT_TRUE(parse_pad_layout_json(" {\"version\":3,\"controls\":[],\"order\":[],\"sizes\":{}}\n"));
}

TEST(PadDecorationJson, EveryFieldMayBeAbsentOrNull) {
    // Two rules for unset fields meet here: background, radius, icon and icon_color are written as
    // null, while name and device_id are left out.
    expect_round_trip<PadDecoration>("{}",
                                     R"({"background":null,"radius":null,"icon":null,"icon_color":null})");
    // No field is required, so an empty array is a complete decoration too.
    expect_round_trip<PadDecoration>("[]",
                                     R"({"background":null,"radius":null,"icon":null,"icon_color":null})");
    expect_round_trip<PadDecoration>(
        R"({"name":"음량","background":null,"device_id":null})",
        R"({"name":"음량","background":null,"radius":null,"icon":null,"icon_color":null})");
    // The array order is name, background, radius, icon, icon_color, device_id. An empty
    // icon_color is a set value and comes back as "", not as null.
    expect_round_trip<PadDecoration>(
        R"(["n","#AABBCC",50,"volume-up","","dev"])",
        R"({"name":"n","background":"#AABBCC","radius":50,"icon":"volume-up","icon_color":"","device_id":"dev"})");
    // 256 is one past the largest 8-bit value, and 48.0 is refused for its decimal point although
    // it is a whole number. Only the refusal is checked, because the wording depends on the road.
    for (std::string_view radius : {"256", "-1", "48.0"})
        for (Road road : kRoads)
            EXPECT_NE(outcome<PadDecoration>(road, R"({"radius":)" + std::string(radius) + "}"), "ok")
                << radius;
    // Seven nulls against six fields: each null would be accepted in its place, so the length
    // alone causes the refusal.
    EXPECT_EQ(outcome<PadDecoration>(Road::Value, R"([null,null,null,null,null,null,null])"),
              "invalid length 7, expected fewer elements in array");
    EXPECT_EQ(outcome<PadDecoration>(Road::Value, R"("x")"),
              R"(invalid type: string "x", expected struct PadDecoration)");
}

TEST(PadPositionJson, ColumnIsU8AndRowIsU32) {
    struct Case {
        std::string_view text;
        std::string_view outcome;
    };
    // Both limits are tested from each side where it matters: row 4294967295 is the largest 32-bit
    // value and reads, one more does not. An integer out of range is an invalid value, while 1.5
    // is an invalid type.
    const Case cases[] = {
        {R"({"column":0,"row":70000})", "ok"},
        {R"({"column":0,"row":4294967295})", "ok"},
        {"[2,3]", "ok"},
        {R"({"column":256,"row":0})", "invalid value: integer `256`, expected u8 at line 1 column 13"},
        {R"({"column":-1,"row":0})", "invalid value: integer `-1`, expected u8 at line 1 column 12"},
        {R"({"column":1.5,"row":0})", "invalid type: floating point `1.5`, expected u8 at line 1 column 13"},
        {R"({"column":0,"row":4294967296})",
         "invalid value: integer `4294967296`, expected u32 at line 1 column 28"},
        {"[2]", "invalid length 1, expected struct PadPosition with 2 elements at line 1 column 3"},
        {R"({"column":0,"row":0,"span":1})",
         "unknown field `span`, expected `column` or `row` at line 1 column 26"},
    };
    for (const auto& c : cases) EXPECT_EQ(outcome<PadPosition>(Road::Text, c.text), c.outcome) << c.text;
}

TEST(PadPlacementJson, AsTheArgumentsOfASaveGiveIt) {
    // Five elements leave out the sixth field, positions, and the null in fifth place means no
    // columns.
    EXPECT_EQ(outcome<PadPlacement>(Road::Value, R"([3,[],[],{},null])"), "ok");
    auto read = json::read_by<json::JsonCodec<PadPlacement>>(Road::Value, R"([3,[],[],{},null])");
    // Ties the default-constructed placement to version 3, empty lists and sizes, and no columns.
    EXPECT_EQ(*read, PadPlacement{});
    // The sixth element, `{}`, is a valid positions map; the seventh is the one too many.
    EXPECT_EQ(outcome<PadPlacement>(Road::Value, R"([3,[],[],{},null,{},1])"),
              "invalid length 7, expected fewer elements in array");
    // Positions may be absent but not null, whereas columns, in the next check, may be null.
    EXPECT_EQ(outcome<PadPlacement>(Road::Value,
                                    R"({"version":3,"controls":[],"order":[],"sizes":{},"positions":null})"),
              "invalid type: null, expected a map");
    EXPECT_EQ(outcome<PadPlacement>(Road::Value,
                                    R"({"version":3,"controls":[],"order":[],"sizes":{},"columns":null})"),
              "ok");
    // PadLayout accepts `look`, but a placement has no such field and refuses the whole object
    // instead of ignoring the key.
    EXPECT_EQ(
        outcome<PadPlacement>(Road::Value, R"({"version":3,"controls":[],"order":[],"sizes":{},"look":{}})"),
        "unknown field `look`, expected one of `version`, `controls`, `order`, `sizes`, `columns`, "
        "`positions`");
    // The length reported is the number of elements found, 2. The 6 counts all fields, including
    // columns and positions, which may be left out.
    EXPECT_EQ(outcome<PadPlacement>(Road::Value, "[3,[]]"),
              "invalid length 2, expected struct PadPlacement with 6 elements");
}

TEST(LegacyPadLayoutJson, HasWideInsteadOfSizes) {
    auto read = parse_legacy_pad_layout_json(
        R"({"version":1,"controls":["volume"],"order":["a"],"wide":["a"],"look":null})");
    ASSERT_TRUE(read);
    // The outer parentheses are needed: the preprocessor does not group by braces and would split
    // the initializer's commas into extra macro arguments.
    EXPECT_EQ(*read, (LegacyPadLayout{1, {"volume"}, {"a"}, {"a"}, std::nullopt}));
    // The reverse of PadLayout, where `wide` is the unknown key and `sizes` is required. Neither
    // reader accepts the other's form.
    EXPECT_EQ(
        parse_legacy_pad_layout_json(R"({"version":1,"controls":[],"order":[],"wide":[],"sizes":{}})")
            .error()
            .display(),
        "unknown field `sizes`, expected one of `version`, `controls`, `order`, `wide`, `look` at line 1 "
        "column 55");
    EXPECT_EQ(parse_legacy_pad_layout_json("[1,[],[]]").error().display(),
              "invalid length 3, expected struct LegacyPadLayout with 5 elements at line 1 column 9");
}

TEST(PadPositionsJson, BothFieldsAreRequiredAndPositionsAlwaysWritten) {
    EXPECT_EQ(parse_pad_positions_json(R"({"fingerprint":"f"})").error().display(),
              "missing field `positions` at line 1 column 19");
    // The fingerprint is plain text, so JSON inside it is escaped, not nested. The empty positions
    // map is still written here, while PadLayout drops it.
    EXPECT_EQ(write_pad_positions_json(PadPositions{R"({"version":3})", {}}),
              R"({"fingerprint":"{\"version\":3}","positions":{}})");
    // The entries are given with `skill:b` first and come out in byte order. Each pair is column,
    // then row.
    EXPECT_EQ(
        write_pad_positions_json(PadPositions{"f", {{"skill:b", {1, 2}}, {"control:mute", {0, 0}}}}),
        R"({"fingerprint":"f","positions":{"control:mute":{"column":0,"row":0},"skill:b":{"column":1,"row":2}}})");
}

TEST(PadFrameJson, ReservedOnlyWhenSet) {
    expect_round_trip<PadFrame>(R"({"columns":4,"rows":2})", R"({"columns":4,"rows":2})");
    expect_round_trip<PadFrame>(R"({"reserved":true,"rows":2,"columns":4})",
                                R"({"columns":4,"rows":2,"reserved":true})");
    // An explicit false reads but is not written back, so false and absent give the same text.
    expect_round_trip<PadFrame>(R"({"columns":4,"rows":2,"reserved":false})", R"({"columns":4,"rows":2})");
    expect_round_trip<PadFrame>("[4,2]", R"({"columns":4,"rows":2})");
    struct Case {
        std::string_view text;
        std::string_view outcome;
    };
    // Reserved may be missing but not null. With both required fields missing, the error names
    // columns, the first in field order.
    const Case cases[] = {
        {R"({"columns":4,"rows":2,"reserved":null})",
         "invalid type: null, expected a boolean at line 1 column 37"},
        {R"({"columns":4})", "missing field `rows` at line 1 column 13"},
        {"{}", "missing field `columns` at line 1 column 2"},
        {"[4]", "invalid length 1, expected struct PadFrame with 3 elements at line 1 column 3"},
        {R"({"columns":4,"rows":-1})", "invalid value: integer `-1`, expected u32 at line 1 column 22"},
    };
    for (const auto& c : cases) EXPECT_EQ(outcome<PadFrame>(Road::Text, c.text), c.outcome) << c.text;
}

TEST(QuickbarLayoutJson, NullIsNoSelectionAndAnEmptyListIsABar) {
    EXPECT_EQ(write_quickbar_layout_json(std::nullopt), "null");
    EXPECT_EQ(write_quickbar_layout_json(QuickbarLayout{}), R"({"ids":[]})");
    // `.value()` unwraps the parse result, leaving the optional layout. The comparison therefore
    // says that the text was read and held no selection, not that the read failed.
    EXPECT_EQ(parse_quickbar_layout_json(" null \n").value(), std::nullopt);
    EXPECT_EQ(parse_quickbar_layout_json(R"({"ids":[]})").value(),
              std::optional<QuickbarLayout>(QuickbarLayout{}));
    EXPECT_EQ(parse_quickbar_layout_json("null x").error().display(),
              "trailing characters at line 1 column 6");
    // A cut-off literal counts as the end of input, reported at the last character present, here
    // column 3.
    EXPECT_EQ(parse_quickbar_layout_json("nul").error().display(),
              "EOF while parsing a value at line 1 column 3");
    EXPECT_EQ(parse_quickbar_layout_json(R"({"ids":[],"x":1})").error().display(),
              "unknown field `x`, expected `ids` at line 1 column 13");
    EXPECT_EQ(parse_quickbar_layout_json("{}").error().display(), "missing field `ids` at line 1 column 2");
}

TEST(PadColumnsJson, OneNumberFrom0To255) {
    EXPECT_EQ(parse_pad_columns_json(" 4 ").value(), 4);
    EXPECT_EQ(parse_pad_columns_json("0").value(), 0);
    // Covers a value past the range, a decimal point, a quoted number, a second number, empty text
    // and a word. No default stands in for any of them.
    for (std::string_view text : {"256", "4.0", "\"4\"", "4 4", "", "four"})
        EXPECT_FALSE(parse_pad_columns_json(text)) << text;
}

}  // namespace
}  // namespace ostrel::desktop

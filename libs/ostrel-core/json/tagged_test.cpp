/*
 * Pins how tagged unions are read from and written to JSON, both with the tag beside the body's
 * fields and with the tag beside one content value. Inputs travel by three roads: straight from
 * text, through a buffered value and through a parsed value tree. The tests compare the decoded
 * value or the exact error string, place included. The roads differ over duplicate keys, numeric
 * tags and error places, so a codec change may alter just one column of a table. Later tests call
 * the split functions directly, count the recursion budget and read written text back.
 */
#include "ostrel-core/json/tagged.hpp"

#include <string>

#include <gtest/gtest.h>

#include "ostrel-core/json/reader_testing.hpp"
#include "ostrel-core/json/value_builder.hpp"
#include "ostrel-core/json/writer.hpp"
#include "ostrel-core/model_json/action.hpp"
#include "ostrel-core/model_json/flow.hpp"

namespace ostrel::core::json {
namespace {

// A union made up for the tests: a body with a u8, and a body without fields.
namespace level {
// The u8 field gives the tests a body that can fail on range: 300 parses as a number but does not
// fit. The defaulted equality is needed because comparing two std::variant values compares their
// alternatives.
struct Set {
    std::uint8_t percent = 0;
    bool operator==(const Set&) const = default;
};
// Without any state, two of these are equal whenever they meet, so a comparison of unions holding
// it checks only which alternative was chosen.
struct Off {
    bool operator==(const Off&) const = default;
};
}  // namespace level
using Level = std::variant<level::Set, level::Off>;
// The descriptions are constexpr because they are passed on as template arguments. The first
// string is wording for error messages, as in `expected struct variant DocumentSource::Fixed with
// 1 element` below, while `percent` is the key looked up in the JSON.
inline constexpr auto kLevelSetJson =
    record<level::Set>("struct variant Level::Set", field<&level::Set::percent>("percent"));
inline constexpr auto kLevelOffJson = record<level::Off>("struct variant Level::Off");
// The order of the bodies matters: it matches the alternatives of Level and gives the numeric
// tags, so `set` is 0 and `off` is 1. The split test below relies on both numbers.
inline constexpr auto kLevelJson = internally_tagged<Level>("kind", "internally tagged enum Level",
                                                            variant_body<RecordCodec<kLevelSetJson>>("set"),
                                                            variant_body<RecordCodec<kLevelOffJson>>("off"));
using LevelCodec = InternallyTaggedCodec<kLevelJson>;

// One input and its outcome on each road, either `ok` or the full error text. A semantic error
// usually has a place only in `on_text`, since values that are already parsed carry no positions.
// A syntax error has the same place in all three, because the text has to be parsed before any
// road can go on.
struct Case {
    std::string text;
    std::string on_text;
    std::string on_buffered;
    std::string on_value;
};

// Runs a table for one codec. The checks are EXPECT rather than ASSERT, so one wrong outcome does
// not hide the rest, and the streamed input tells which row and road failed. An outcome of `ok`
// says only that reading succeeded; tests that care about the decoded value compare it separately.
template <class C>
void expect_cases(std::initializer_list<Case> cases) {
    for (const auto& c : cases) {
        EXPECT_EQ(outcome_by<C>(Road::Text, c.text), c.on_text) << "text: " << c.text;
        EXPECT_EQ(outcome_by<C>(Road::Buffered, c.text), c.on_buffered) << "buffered: " << c.text;
        EXPECT_EQ(outcome_by<C>(Road::Value, c.text), c.on_value) << "value: " << c.text;
    }
}

using SourceCodec = JsonCodec<DocumentSource>;

TEST(JsonInternallyTagged, TheTagAnywhereAndTheArrayForm) {
    const DocumentSource fixed = document_source::Fixed{"C:\\a.pdf"};
    const DocumentSource input = document_source::Input{};
    const std::pair<std::string, DocumentSource> cases[] = {
        {R"({"mode":"fixed","path":"C:\\a.pdf"})", fixed},
        {R"({"path":"C:\\a.pdf","mode":"fixed"})", fixed},
        {R"(["fixed","C:\\a.pdf"])", fixed},
        {R"({"mod\u0065":"fixed","path":"C:\\a.pdf"})", fixed},
        {R"({"mode":"input"})", input},
        {R"({"path":"x","mode":"input","other":[1]})",
         input},  // a unit variant drops the keys beside the tag
        {R"(["input"])", input},
    };
    for (Road road : {Road::Text, Road::Buffered, Road::Value}) {
        for (const auto& [text, expected] : cases) {
            auto read = read_by<SourceCodec>(road, text);
            // ASSERT leaves the test on a failed read, so the dereference below is reached only
            // with a value present. The error text is streamed only on failure, when there is an
            // error to show.
            ASSERT_TRUE(read) << road_name(road) << ": " << text << ": " << read.error().display();
            EXPECT_EQ(*read, expected) << road_name(road) << ": " << text;
        }
    }
}

// Columns count bytes from 1 and include the last byte consumed. In the duplicate case the second
// `"mode"` ends at byte 22, so the error falls right after the key and before its value is read.
// The value road accepts that same text because its tree holds one entry per key. The later entry
// wins there, which is why `Fixed` followed by `fixed` gets as far as the missing `path`.
TEST(JsonInternallyTagged, SplitAndBodyErrorsByRoad) {
    const std::string fixed_names = "expected `input` or `fixed`";
    expect_cases<SourceCodec>({
        // The split's own errors carry the place where it failed.
        {"{}", "missing field `mode` at line 1 column 2", "missing field `mode`", "missing field `mode`"},
        {"[]", "missing field `mode` at line 1 column 2", "missing field `mode`", "missing field `mode`"},
        {R"({"Mode":"input"})", "missing field `mode` at line 1 column 16", "missing field `mode`",
         "missing field `mode`"},
        {R"({"mode":"input","mode":"input"})", "duplicate field `mode` at line 1 column 22",
         "duplicate field `mode`", "ok"},
        // A bad tag is reported at once, not as the duplicate that follows.
        {R"({"mode":"Fixed","mode":"fixed"})",
         "unknown variant `Fixed`, " + fixed_names + " at line 1 column 15",
         "unknown variant `Fixed`, " + fixed_names, "missing field `path`"},
        {"null", "invalid type: null, expected internally tagged enum DocumentSource at line 1 column 4",
         "invalid type: null, expected internally tagged enum DocumentSource",
         "invalid type: null, expected internally tagged enum DocumentSource"},
        {R"("input")",
         "invalid type: string \"input\", expected internally tagged enum DocumentSource at line 1 column 7",
         "invalid type: string \"input\", expected internally tagged enum DocumentSource",
         "invalid type: string \"input\", expected internally tagged enum DocumentSource"},
        {R"({"mode":"fixed","path":"p" "x":1})", "expected `,` or `}` at line 1 column 28",
         "expected `,` or `}` at line 1 column 28", "expected `,` or `}` at line 1 column 28"},
        // The body's errors are the buffered road's, even in text, and when the union is the whole text
        // no text reader is left to give them a place.
        {R"({"mode":"fixed"})", "missing field `path`", "missing field `path`", "missing field `path`"},
        {R"({"mode":"fixed","name":"x","path":"p"})", "unknown field `name`, expected `path`",
         "unknown field `name`, expected `path`", "unknown field `name`, expected `path`"},
        {R"(["fixed"])", "invalid length 0, expected struct variant DocumentSource::Fixed with 1 element",
         "invalid length 0, expected struct variant DocumentSource::Fixed with 1 element",
         "invalid length 0, expected struct variant DocumentSource::Fixed with 1 element"},
        {R"(["fixed","a","b"])", "invalid length 2, expected 1 element in sequence",
         "invalid length 2, expected 1 element in sequence",
         "invalid length 2, expected 1 element in sequence"},
        {R"(["input","x"])", "invalid length 1, expected 0 elements in sequence",
         "invalid length 1, expected 0 elements in sequence",
         "invalid length 1, expected 0 elements in sequence"},
    });
}

// The tag as a number: refused from text and from a parsed value, an index from a buffered value.
TEST(JsonInternallyTagged, IntegerTagsOnlyFromBufferedValues) {
    // The union has two variants, so a buffered 0 or 1 is an index and 2 is the first value out of
    // range. The number must also be a non-negative integer: -1 and 1.0 are refused by type even
    // on the buffered road, before any range check.
    expect_cases<SourceCodec>({
        {R"({"mode":1,"path":"p"})",
         "invalid type: integer `1`, expected variant identifier at line 1 column 9", "ok",
         "invalid type: integer `1`, expected variant identifier"},
        {R"([0])", "invalid type: integer `0`, expected variant identifier at line 1 column 2", "ok",
         "invalid type: integer `0`, expected variant identifier"},
        {R"({"mode":2})", "invalid type: integer `2`, expected variant identifier at line 1 column 9",
         "invalid value: integer `2`, expected variant index 0 <= i < 2",
         "invalid type: integer `2`, expected variant identifier"},
        {R"({"mode":-1})", "invalid type: integer `-1`, expected variant identifier at line 1 column 10",
         "invalid type: integer `-1`, expected variant identifier",
         "invalid type: integer `-1`, expected variant identifier"},
        {R"({"mode":1.0})",
         "invalid type: floating point `1.0`, expected variant identifier at line 1 column 11",
         "invalid type: floating point `1.0`, expected variant identifier",
         "invalid type: floating point `1.0`, expected variant identifier"},
        {R"({"mode":{"fixed":null}})", "invalid type: map, expected variant identifier at line 1 column 8",
         "invalid type: map, expected variant identifier", "invalid type: map, expected variant identifier"},
    });
    // The table above shows only that a buffered 1 is accepted. This read shows which variant it
    // picks: `fixed`, the second one, with its `path` taken from the remaining keys.
    auto index = read_by<SourceCodec>(Road::Buffered, R"({"mode":1,"path":"p"})");
    ASSERT_TRUE(index);
    EXPECT_EQ(*index, DocumentSource(document_source::Fixed{"p"}));
}

// Contrast with `input` in DocumentSource, which ignores keys beside its tag: here `stop` has a
// record body with no fields, so an extra `x` is an error. Changing one kind of variant into the
// other would therefore change which documents are accepted.
TEST(JsonInternallyTagged, RecordsWithoutFieldsRefuseEveryKey) {
    using StudyCodec = JsonCodec<StudyCommand>;
    // The start row puts the tag between two fields and still reads on all roads. In the array
    // form the fields follow the tag by position, and 70000 fails because a u16 ends at 65535.
    expect_cases<StudyCodec>({
        {R"({"operation":"stop"})", "ok", "ok", "ok"},
        {R"(["stop"])", "ok", "ok", "ok"},
        {R"({"operation":"stop","x":1})", "unknown field `x`, there are no fields",
         "unknown field `x`, there are no fields", "unknown field `x`, there are no fields"},
        {R"(["stop",1])", "invalid length 1, expected 0 elements in sequence",
         "invalid length 1, expected 0 elements in sequence",
         "invalid length 1, expected 0 elements in sequence"},
        {R"({"operation":"pause"})",
         "unknown variant `pause`, expected `start` or `stop` at line 1 column 20",
         "unknown variant `pause`, expected `start` or `stop`",
         "unknown variant `pause`, expected `start` or `stop`"},
        {R"({"keep_screen_on":true,"operation":"start","minutes":90})", "ok", "ok", "ok"},
        {R"(["start",70000,true])", "invalid value: integer `70000`, expected u16",
         "invalid value: integer `70000`, expected u16", "invalid value: integer `70000`, expected u16"},
    });
}

// A body's error has no place of its own: the innermost enclosing text reader gives it one, after its
// closing check; with none (the union is the whole document) it stays without one.
TEST(JsonInternallyTagged, BodyErrorsTakeTheEnclosingReadersPlace) {
    using LevelList = ListCodec<LevelCodec>;
    // The same bad percent is tried alone and then inside a list. Alone, the message has no line
    // or column, because the object's text has been fully consumed before the body is decoded.
    EXPECT_EQ(outcome_by<LevelCodec>(Road::Text, R"({"kind":"set","percent":300})"),
              "invalid value: integer `300`, expected u8");
    // The object ends at byte 29 and the list's closing bracket is byte 30. The place is therefore
    // where the list stands after its end check, not where the 300 was written.
    EXPECT_EQ(outcome_by<LevelList>(Road::Text, R"([{"kind":"set","percent":300}])"),
              "invalid value: integer `300`, expected u8 at line 1 column 30");
    // Here the list is not at its end. Its closing check skips the space at byte 30 and consumes
    // the comma at byte 31 before it fails, so the column becomes 31, while the message is still
    // the body's own.
    EXPECT_EQ(outcome_by<LevelList>(Road::Text, R"([{"kind":"set","percent":300} ,{"kind":"off"}])"),
              "invalid value: integer `300`, expected u8 at line 1 column 31");
    EXPECT_EQ(outcome_by<LevelList>(Road::Text, R"([{"kind":"off"},{"kind":"off","x":0}])"),
              "unknown field `x`, there are no fields at line 1 column 37");
    // A record places the error in the same way as a list: the inner object ends at byte 26, a
    // space follows, and the outer closing brace is byte 28.
    EXPECT_EQ(outcome_by<JsonCodec<OpenDocumentParams>>(Road::Text, R"({"source":{"mode":"fixed"} })"),
              "missing field `path` at line 1 column 28");
    EXPECT_EQ(outcome_by<JsonCodec<OpenDocumentParams>>(Road::Text, "[{\"mode\":\"fixed\"}\n]"),
              "missing field `path` at line 2 column 1");
    // The split's own error keeps its place inside the record.
    EXPECT_EQ(outcome_by<JsonCodec<OpenDocumentParams>>(Road::Text, R"({"source":{"mode":3}})"),
              "invalid type: integer `3`, expected variant identifier at line 1 column 19");
    // The buffered road takes 3 for an index and so fails on its range, where the text road above
    // fails on its type.
    EXPECT_EQ(outcome_by<JsonCodec<OpenDocumentParams>>(Road::Buffered, R"({"source":{"mode":3}})"),
              "invalid value: integer `3`, expected variant index 0 <= i < 2");

    // The union spends one level while its object is open (the buffered rest spends its own).
    TextReader shallow(R"({"source":{"mode":"input"}})", 2);
    auto refused = JsonCodec<OpenDocumentParams>::from_text(shallow);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().display(), "recursion limit exceeded at line 1 column 11");
    TextReader enough(R"({"source":{"mode":"input"}})", 3);
    EXPECT_TRUE(JsonCodec<OpenDocumentParams>::from_text(enough));
}

TEST(JsonInternallyTagged, SplitsKeepTheRestInOrder) {
    // The tag description borrows the names from the Level codec, so the numbers returned by the
    // splits are positions in that codec's list.
    const UnionTag tag{"kind", "internally tagged enum Level", kLevelJson.tag().names};
    TextReader reader(R"({"b":1,"kind":"off","a":"x","b":2})");
    // The split takes out the tag and leaves the other entries in the order read. The second `b`
    // is kept, not merged with the first, so judging duplicates is left to whoever reads the rest.
    auto split = split_tagged_json(reader, tag);
    ASSERT_TRUE(split) << split.error().display();
    EXPECT_EQ(split->tag, 1u);
    ASSERT_TRUE(split->rest.is_map());
    const auto& rest = split->rest.as_map();
    ASSERT_EQ(rest.size(), 3u);
    EXPECT_EQ(rest[0].key.as_string(), "b");
    EXPECT_EQ(rest[1].key.as_string(), "a");
    EXPECT_EQ(rest[2].key.as_string(), "b");
    EXPECT_EQ(rest[2].value, BufferedValue::of_unsigned(2));

    // The borrowed split leaves its input whole for another try.
    TextReader again(R"({"kind":0,"percent":7})");
    auto content = buffer_any_json_value(again);
    ASSERT_TRUE(content);
    // This copy is the yardstick for the two calls below. Both work on the same content in turn,
    // so if either took parts out of it, the next call or the comparison would fail.
    const BufferedValue before = *content;
    auto borrowed = split_borrowed_tagged_content(*content, tag);
    ASSERT_TRUE(borrowed);
    EXPECT_EQ(borrowed->tag, 0u);
    EXPECT_EQ(*content, before);
    // The numeric tag 0 selects `set` because the content is buffered, and the 7 is then read from
    // the same untouched map.
    auto read = LevelCodec::from_borrowed(*content);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, Level(level::Set{7}));
    EXPECT_EQ(*content, before);
}

// In this form the content sits under its own key, so it may arrive before the tag says what type
// it has. The rows with `value` first cover that path, where the content has to be held until the
// tag is known.
TEST(JsonAdjacentlyTagged, TagAndContentInEitherOrder) {
    using DeviceValueCodec = JsonCodec<DeviceValue>;
    for (Road road : {Road::Text, Road::Buffered, Road::Value}) {
        // A name may also be written as an object with a null inside, as in `{"toggle":null}`, and
        // the object form accepts that on all roads. The array form refuses it, as a row in the
        // table below shows.
        const std::pair<std::string, DeviceValue> cases[] = {
            {R"({"kind":"percent","value":40})", device_value::Percent{40}},
            {R"({"value":40,"kind":"percent"})", device_value::Percent{40}},
            {R"(["percent",40])", device_value::Percent{40}},
            {R"({"value":true,"kind":"toggle"})", device_value::Toggle{true}},
            {R"({"kind":{"toggle":null},"value":false})", device_value::Toggle{false}},
            {R"(["output_roles",[]])", device_value::OutputRoles{}},
        };
        for (const auto& [text, expected] : cases) {
            auto read = read_by<DeviceValueCodec>(road, text);
            ASSERT_TRUE(read) << road_name(road) << ": " << text << ": " << read.error().display();
            EXPECT_EQ(*read, expected) << road_name(road) << ": " << text;
        }
    }
    // The order of keys shows in the places. With the tag first, 256 fails as it is read, at byte
    // 29, the end of the number. With the content first it fails only once the object is finished,
    // at byte 30, the closing brace. The three-element array gives three different messages
    // because each road checks the surplus in its own way; in text the comma is consumed and the
    // place is the extra element.
    expect_cases<DeviceValueCodec>({
        {R"({"kind":"percent","value":256})", "invalid value: integer `256`, expected u8 at line 1 column 29",
         "invalid value: integer `256`, expected u8", "invalid value: integer `256`, expected u8"},
        // A content met first is read by the buffered rules once the tag is known, then placed.
        {R"({"value":256,"kind":"percent"})", "invalid value: integer `256`, expected u8 at line 1 column 30",
         "invalid value: integer `256`, expected u8", "invalid value: integer `256`, expected u8"},
        {R"({"kind":"toggle","value":1})",
         "invalid type: integer `1`, expected a boolean at line 1 column 26",
         "invalid type: integer `1`, expected a boolean", "invalid type: integer `1`, expected a boolean"},
        {R"({"kind":"percent"})", "missing field `value` at line 1 column 18", "missing field `value`",
         "missing field `value`"},
        {R"({"value":3})", "missing field `kind` at line 1 column 11", "missing field `kind`",
         "missing field `kind`"},
        {"{}", "missing field `kind` at line 1 column 2", "missing field `kind`", "missing field `kind`"},
        {R"({"kind":"toggle","kind":"toggle"})", "duplicate field `kind` at line 1 column 23",
         "duplicate field `kind`", "missing field `value`"},
        {R"({"kind":"percent","value":3,"unit":1})",
         "invalid value: string \"unit\", expected \"kind\" or \"value\" at line 1 column 34",
         "invalid value: string \"unit\", expected \"kind\" or \"value\"",
         "invalid value: string \"unit\", expected \"kind\" or \"value\""},
        {"[]", "invalid length 0, expected adjacently tagged enum DeviceValue at line 1 column 2",
         "invalid length 0, expected adjacently tagged enum DeviceValue",
         "invalid length 0, expected adjacently tagged enum DeviceValue"},
        {R"(["percent"])",
         "invalid length 1, expected adjacently tagged enum DeviceValue at line 1 column 11",
         "invalid length 1, expected adjacently tagged enum DeviceValue",
         "invalid length 1, expected adjacently tagged enum DeviceValue"},
        {R"(["percent",40,1])", "trailing characters at line 1 column 15",
         "invalid length 3, expected 2 elements in sequence",
         "invalid length 3, expected fewer elements in array"},
        // The array form's tag is an identifier: a string, or an index from a buffered value only.
        {"[0,40]", "invalid type: integer `0`, expected variant identifier at line 1 column 2", "ok",
         "invalid type: integer `0`, expected variant identifier"},
        {R"([{"toggle":null},true])", "invalid type: map, expected variant identifier at line 1 column 1",
         "invalid type: map, expected variant identifier", "invalid type: map, expected variant identifier"},
        // The object form's tag is a plain name: {"toggle": {}} only from a buffered value.
        {R"({"kind":{"toggle":{}},"value":true})", "invalid type: map, expected unit at line 1 column 18",
         "ok", "invalid type: map, expected unit"},
        {R"("percent")",
         "invalid type: string \"percent\", expected adjacently tagged enum DeviceValue at line 1 column 9",
         "invalid type: string \"percent\", expected adjacently tagged enum DeviceValue",
         "invalid type: string \"percent\", expected adjacently tagged enum DeviceValue"},
    });
}

// The array form reads its tag before it counts its elements, on every road: a wrong tag is refused as
// a wrong tag, never as a short array.
TEST(JsonAdjacentlyTagged, TheArrayFormReadsItsTagFirst) {
    // There are three variants, so a buffered 7 is a bad index, whereas a buffered 1 is a good one
    // and the complaint moves on to the missing second element. If the length were checked first,
    // all these rows would report the length.
    expect_cases<JsonCodec<DeviceValue>>({
        {R"(["volume"])",
         "unknown variant `volume`, expected one of `percent`, `toggle`, `output_roles` at line 1 column 9",
         "unknown variant `volume`, expected one of `percent`, `toggle`, `output_roles`",
         "unknown variant `volume`, expected one of `percent`, `toggle`, `output_roles`"},
        {"[7]", "invalid type: integer `7`, expected variant identifier at line 1 column 2",
         "invalid value: integer `7`, expected variant index 0 <= i < 3",
         "invalid type: integer `7`, expected variant identifier"},
        {"[1]", "invalid type: integer `1`, expected variant identifier at line 1 column 2",
         "invalid length 1, expected adjacently tagged enum DeviceValue",
         "invalid type: integer `1`, expected variant identifier"},
    });
    // An action of a parallel step is read from the step's buffered rest.
    EXPECT_EQ(
        outcome_by<JsonCodec<FlowStep>>(Road::Text, R"({"kind":"parallel","actions":[["Notify"]]})"),
        outcome_by<JsonCodec<FlowStep>>(Road::Text, R"({"kind":"parallel","actions":[["Notify",{}]]})"));
    // The number 23 is one past the last valid index, 22, so this row also fixes how many action
    // variants there are. Adding a variant to the union changes the expected text.
    EXPECT_EQ(outcome_by<JsonCodec<FlowStep>>(Road::Buffered, R"({"kind":"parallel","actions":[[23]]})"),
              "invalid value: integer `23`, expected variant index 0 <= i < 23");
}

// A union made up for the tests: two variants without content beside one with.
namespace signal {
// Ping and Stop are both empty, so only the variant's index tells them apart. That makes a mix-up
// between the first and the last alternative visible in the comparisons.
struct Ping {
    bool operator==(const Ping&) const = default;
};
struct Echo {
    std::string text;
    bool operator==(const Echo&) const = default;
};
struct Stop {
    bool operator==(const Stop&) const = default;
};
}  // namespace signal
using Signal = std::variant<signal::Ping, signal::Echo, signal::Stop>;
inline constexpr auto kEchoJson = record<signal::Echo>("struct Echo", field<&signal::Echo::text>("text"));
// A variant without content is described by its name alone, with no type, so its place in the list
// is what ties it to an alternative of Signal. Reordering the list without reordering the variant
// would decode `ping` as something else.
inline constexpr auto kSignalJson =
    adjacently_tagged<Signal>("kind", "data", "adjacently tagged enum Signal", unit_content_variant("ping"),
                              content_variant<RecordCodec<kEchoJson>>("echo"), unit_content_variant("stop"));
using SignalCodec = AdjacentlyTaggedCodec<kSignalJson>;

// Leaving out the content is allowed only in the object form and only for a variant that has none.
// An explicit null is accepted as well, before or after the tag.
TEST(JsonAdjacentlyTagged, AVariantWithoutContentMayLeaveItOut) {
    for (Road road : {Road::Text, Road::Buffered, Road::Value}) {
        const std::pair<std::string, Signal> cases[] = {
            {R"({"kind":"ping"})", signal::Ping{}},
            {R"({"kind":"stop","data":null})", signal::Stop{}},
            {R"({"data":null,"kind":"ping"})", signal::Ping{}},
            {R"(["stop",null])", signal::Stop{}},
            {R"({"kind":"echo","data":{"text":"hi"}})", signal::Echo{"hi"}},
        };
        for (const auto& [text, expected] : cases) {
            auto read = read_by<SignalCodec>(road, text);
            ASSERT_TRUE(read) << road_name(road) << ": " << text << ": " << read.error().display();
            EXPECT_EQ(*read, expected) << road_name(road) << ": " << text;
        }
    }
    // `echo` still needs its `data`, and `ping` refuses an empty object because only null stands
    // for no content. The array form has a fixed length of two, so `["ping"]` is too short even
    // though `{"kind":"ping"}` is complete.
    expect_cases<SignalCodec>({
        {R"({"kind":"echo"})", "missing field `data` at line 1 column 15", "missing field `data`",
         "missing field `data`"},
        {R"({"kind":"ping","data":{}})", "invalid type: map, expected unit at line 1 column 22",
         "invalid type: map, expected unit", "invalid type: map, expected unit"},
        {R"(["ping"])", "invalid length 1, expected adjacently tagged enum Signal at line 1 column 8",
         "invalid length 1, expected adjacently tagged enum Signal",
         "invalid length 1, expected adjacently tagged enum Signal"},
        {R"({"data":null})", "missing field `kind` at line 1 column 13", "missing field `kind`",
         "missing field `kind`"},
    });
}

// Written: the tag first, then the content; a variant without content writes its tag alone. The
// text reads back as the same value on every road.
TEST(JsonTaggedWriting, TagFirstAndEveryFormReadsBack) {
    // Exact strings are compared, so key order, spacing and escaping are all fixed here. The two
    // forms differ in where the fields go: `percent` is written beside its tag, while `text` is
    // nested under `data`.
    EXPECT_EQ(write_json_document<SignalCodec>(Signal(signal::Ping{})), R"({"kind":"ping"})");
    EXPECT_EQ(write_json_document<SignalCodec>(Signal(signal::Echo{"a\"b"})),
              R"({"kind":"echo","data":{"text":"a\"b"}})");
    EXPECT_EQ(write_json_document<LevelCodec>(Level(level::Set{7})), R"({"kind":"set","percent":7})");
    EXPECT_EQ(write_json_document<LevelCodec>(Level(level::Off{})), R"({"kind":"off"})");
    EXPECT_EQ(write_json_document<SourceCodec>(DocumentSource(document_source::Input{})),
              R"({"mode":"input"})");
    EXPECT_EQ(
        write_json_document<JsonCodec<DeviceValue>>(DeviceValue(device_value::OutputRoles{{"a", "b", "c"}})),
        R"({"kind":"output_roles","value":["a","b","c"]})");

    // The written text goes straight back into the reader, and a failed read compares unequal to
    // the value, so no separate success check is needed.
    for (const Signal& value : {Signal(signal::Ping{}), Signal(signal::Echo{"x"}), Signal(signal::Stop{})})
        for (Road road : {Road::Text, Road::Buffered, Road::Value})
            EXPECT_EQ(read_by<SignalCodec>(road, write_json_document<SignalCodec>(value)), value)
                << road_name(road);

    // The value tree of the same writer keeps its keys in byte order.
    ValueBuilder tree;
    // The same write function drives both outputs. It sends `kind` first, yet the tree prints
    // `data` first, so code that needs the tag in front must write text directly and not go
    // through the tree.
    SignalCodec::write(tree, Signal(signal::Echo{"x"}));
    EXPECT_EQ(to_compact_json(std::move(tree).take()), R"({"data":{"text":"x"},"kind":"echo"})");
}

}  // namespace
}  // namespace ostrel::core::json

#include "ostrel-core/json/record.hpp"

#include <string>

#include <gtest/gtest.h>

#include "ostrel-core/json/reader_testing.hpp"
#include "ostrel-core/json/value_builder.hpp"
#include "ostrel-core/json/writer.hpp"

namespace ostrel::core::json {
namespace {

constexpr Road kText = Road::Text;
constexpr Road kBuffered = Road::Buffered;
constexpr Road kValue = Road::Value;

struct Case {
    Road road;
    std::string text;
    std::string outcome;  // "ok" or the displayed error
};

template <class T>
void expect_outcomes(std::initializer_list<Case> cases) {
    for (const auto& c : cases)
        EXPECT_EQ(outcome_by<JsonCodec<T>>(c.road, c.text), c.outcome) << road_name(c.road) << ": " << c.text;
}

// The same outcome on all three roads (the text road's with its position, given separately).
template <class T>
void expect_on_every_road(std::string_view text, std::string_view message, std::string_view text_position) {
    const std::string base(message);
    EXPECT_EQ(outcome_by<JsonCodec<T>>(kText, text), base + std::string(text_position)) << "text: " << text;
    EXPECT_EQ(outcome_by<JsonCodec<T>>(kBuffered, text), base) << "buffered: " << text;
    EXPECT_EQ(outcome_by<JsonCodec<T>>(kValue, text), base) << "value: " << text;
}

// The examples that settle where a record's own errors stand and when a wrong value is consumed.
TEST(JsonRecord, PositionsOfWrongValuesAndFieldErrors) {
    expect_outcomes<Probe>({
        // A scalar is consumed before its wrong type is reported; an opening bracket is not.
        {kText, R"({"n":1,"s":["a"]})", "invalid type: sequence, expected a string at line 1 column 11"},
        {kText, R"({"n":1,"s":{}})", "invalid type: map, expected a string at line 1 column 11"},
        {kText, R"({"n":1,"s": ["a"]})", "invalid type: sequence, expected a string at line 1 column 12"},
        {kText, R"({"n":"5"})", "invalid type: string \"5\", expected u8 at line 1 column 8"},
        {kText, R"({"n":1,"s":null})", "invalid type: null, expected a string at line 1 column 15"},
        {kText, R"({"n":256})", "invalid value: integer `256`, expected u8 at line 1 column 8"},
        {kText, R"({"n":-1})", "invalid value: integer `-1`, expected u8 at line 1 column 7"},
        {kText, R"({"n":1.0})", "invalid type: floating point `1.0`, expected u8 at line 1 column 8"},
        // The closing check runs (skipping blanks) before the record's error takes its position.
        {kText, R"({"n":1 ,"s":"x" , "q" :1})",
         "unknown field `q`, expected one of `n`, `s`, `b` at line 1 column 22"},
        {kText, R"({"n":1,"s":"x"  })", "missing field `b` at line 1 column 17"},
        {kText, R"({"n":1,"s":"x","n":2})", "duplicate field `n` at line 1 column 18"},
        // Even when both values are equal; before the repeated value is read (it is malformed here).
        {kText, R"({"b":true,"b":true})", "duplicate field `b` at line 1 column 13"},
        {kText, R"({"b":true,"b":tru)", "duplicate field `b` at line 1 column 13"},
        // An unknown key fails even when every field is present and good, before its value is read.
        {kText, R"({"n":1,"s":"x","b":true,"q":})",
         "unknown field `q`, expected one of `n`, `s`, `b` at line 1 column 27"},
        {kText, "{\"n\":1,\n \"s\":\"x\"\n}", "missing field `b` at line 3 column 1"},
        {kText, R"({"b":false,"s":"","n":0})", "ok"},
        {kText, R"([255,"x",true])", "ok"},
        {kBuffered, R"({"n":1,"s":"x","n":2})", "duplicate field `n`"},
        {kBuffered, R"({"n":"5"})", "invalid type: string \"5\", expected u8"},
        {kValue, R"({"n":1,"s":"x","n":2})", "missing field `b`"},  // the tree kept the last `n`
        {kValue, R"({"n":1,"s":"x","b":true,"n":2})", "ok"},
    });
}

TEST(JsonRecord, ObjectAndArrayFormsReadAlike) {
    const AppRef expected{"b", "Player"};
    for (Road road : {kText, kBuffered, kValue}) {
        for (std::string_view text : {R"({"binding_id":"b","display_name":"Player"})",
                                      R"({"display_name":"Player","binding_id":"b"})", R"(["b","Player"])",
                                      " [ \"b\" ,\n\"Player\" ] "}) {
            auto read = read_by<JsonCodec<AppRef>>(road, text);
            ASSERT_TRUE(read) << road_name(road) << ": " << text << ": " << read.error().display();
            EXPECT_EQ(*read, expected) << road_name(road) << ": " << text;
        }
    }
}

TEST(JsonRecord, UnknownMissingAndWrongKinds) {
    expect_on_every_road<AppRef>(R"({"binding_id":"b","display_name":"P","extra":1})",
                                 "unknown field `extra`, expected `binding_id` or `display_name`",
                                 " at line 1 column 44");
    expect_on_every_road<AppRef>(R"({"Binding_id":"b","display_name":"P"})",
                                 "unknown field `Binding_id`, expected `binding_id` or `display_name`",
                                 " at line 1 column 13");
    expect_on_every_road<AppRef>("{}", "missing field `binding_id`", " at line 1 column 2");
    expect_on_every_road<AppRef>(R"({"display_name":"P"})", "missing field `binding_id`",
                                 " at line 1 column 20");
    expect_on_every_road<AppRef>(R"({"binding_id":"b"})", "missing field `display_name`",
                                 " at line 1 column 18");
    expect_on_every_road<AppRef>(R"("b")", "invalid type: string \"b\", expected struct AppRef",
                                 " at line 1 column 3");
    expect_on_every_road<AppRef>("null", "invalid type: null, expected struct AppRef", " at line 1 column 4");
    expect_on_every_road<AppRef>("5", "invalid type: integer `5`, expected struct AppRef",
                                 " at line 1 column 1");
    expect_on_every_road<AppRef>(R"({"binding_id":null,"display_name":"P"})",
                                 "invalid type: null, expected a string", " at line 1 column 18");
    expect_on_every_road<ArrangeWindowParams>(
        R"({"target":["b","P"],"preset":"full","x":1})",
        "unknown field `x`, expected one of `target`, `preset`, `monitor`", " at line 1 column 39");
    expect_outcomes<AppRef>({
        // Keys are met in text order, but a parsed value visits them in ascending byte order.
        {kText, R"({"display_name":1,"binding_id":2})",
         "invalid type: integer `1`, expected a string at line 1 column 17"},
        {kBuffered, R"({"display_name":1,"binding_id":2})", "invalid type: integer `1`, expected a string"},
        {kValue, R"({"display_name":1,"binding_id":2})", "invalid type: integer `2`, expected a string"},
        // A parsed value sees only the later of two equal keys.
        {kText, R"({"binding_id":"a","binding_id":"b","display_name":"P"})",
         "duplicate field `binding_id` at line 1 column 30"},
        {kBuffered, R"({"binding_id":"a","binding_id":"b","display_name":"P"})",
         "duplicate field `binding_id`"},
        {kValue, R"({"binding_id":"a","binding_id":"b","display_name":"P"})", "ok"},
        // Where the byte order puts an unknown key first, the value road reports it before a wrong field.
        {kValue, R"({"display_name":1,"a":2})", "unknown field `a`, expected `binding_id` or `display_name`"},
        {kText, R"({"display_name":1,"a":2})",
         "invalid type: integer `1`, expected a string at line 1 column 17"},
    });
}

// The three overflow behaviours of a too-long array, and the short arrays that are the same everywhere.
TEST(JsonRecord, ShortAndLongArraysByRoad) {
    expect_on_every_road<AppRef>(R"(["b"])", "invalid length 1, expected struct AppRef with 2 elements",
                                 " at line 1 column 5");
    expect_on_every_road<AppRef>("[]", "invalid length 0, expected struct AppRef with 2 elements",
                                 " at line 1 column 2");
    expect_outcomes<AppRef>({
        {kText, R"(["b","P","x"])", "trailing characters at line 1 column 10"},
        {kText, R"(["b","P" , 7])", "trailing characters at line 1 column 12"},
        {kText, R"(["b","P",])", "trailing comma at line 1 column 10"},
        {kBuffered, R"(["b","P","x"])", "invalid length 3, expected 2 elements in sequence"},
        {kValue, R"(["b","P","x"])", "invalid length 3, expected fewer elements in array"},
        // The surplus is reported only after the fields were read.
        {kBuffered, R"(["b",5,"x"])", "invalid type: integer `5`, expected a string"},
    });
    expect_outcomes<ProgramSchedule>({
        {kBuffered, R"([["b","P"],null,null,null])", "invalid length 4, expected 3 elements in sequence"},
    });
}

TEST(JsonRecord, OptionalAndDefaultedFields) {
    // Optional fields: absent or null is none, but the array form needs them (as null).
    expect_on_every_road<ProgramSchedule>(R"([["b","P"]])",
                                          "invalid length 1, expected struct ProgramSchedule with 3 elements",
                                          " at line 1 column 11");
    expect_on_every_road<ProgramSchedule>(R"([["b","P"],5])",
                                          "invalid length 2, expected struct ProgramSchedule with 3 elements",
                                          " at line 1 column 13");
    expect_on_every_road<ProgramSchedule>(R"({"app":["b","P"],"start_at":1.5})",
                                          "invalid type: floating point `1.5`, expected i64",
                                          " at line 1 column 31");
    expect_on_every_road<ProgramSchedule>(R"({"app":["b","P"],"start_at":9223372036854775808})",
                                          "invalid value: integer `9223372036854775808`, expected i64",
                                          " at line 1 column 47");
    // Repeated even when the first value was null; a parsed value holds the key once.
    expect_outcomes<ProgramSchedule>({
        {kText, R"({"start_at":null,"start_at":null})", "duplicate field `start_at` at line 1 column 27"},
        {kBuffered, R"({"start_at":null,"start_at":null})", "duplicate field `start_at`"},
        {kValue, R"({"start_at":null,"start_at":null})", "missing field `app`"},
    });
    // A defaulted list first and a required one second: an empty or one-element array lacks field 1.
    expect_on_every_road<Steps>("[]", "invalid length 1, expected struct Steps with 2 elements",
                                " at line 1 column 2");
    expect_on_every_road<Steps>("[[]]", "invalid length 1, expected struct Steps with 2 elements",
                                " at line 1 column 4");
    expect_on_every_road<Steps>("{}", "missing field `steps`", " at line 1 column 2");
    expect_on_every_road<Steps>(R"({"targets":null,"steps":[]})", "invalid type: null, expected a sequence",
                                " at line 1 column 15");
    expect_on_every_road<ArrangeWindowParams>(R"({"target":["b","P"],"preset":"full","monitor":256})",
                                              "invalid value: integer `256`, expected u8",
                                              " at line 1 column 49");

    for (Road road : {kText, kBuffered, kValue}) {
        const auto name = road_name(road);
        auto schedule = read_by<JsonCodec<ProgramSchedule>>(road, R"({"app":["b","P"],"close_at":-5})");
        ASSERT_TRUE(schedule) << name;
        EXPECT_EQ(*schedule, (ProgramSchedule{{"b", "P"}, std::nullopt, -5})) << name;
        schedule = read_by<JsonCodec<ProgramSchedule>>(road, R"([["b","P"],null,7])");
        ASSERT_TRUE(schedule) << name;
        EXPECT_EQ(*schedule, (ProgramSchedule{{"b", "P"}, std::nullopt, 7})) << name;

        for (std::string_view text :
             {R"([["b","P"],"left_half"])", R"({"target":["b","P"],"preset":"left_half"})",
              R"({"target":["b","P"],"preset":"left_half","monitor":null})"}) {
            auto arrange = read_by<JsonCodec<ArrangeWindowParams>>(road, text);
            ASSERT_TRUE(arrange) << name << ": " << text;
            EXPECT_EQ(*arrange, (ArrangeWindowParams{{"b", "P"}, WindowPreset::LeftHalf, std::nullopt}))
                << name;
        }
        auto arrange = read_by<JsonCodec<ArrangeWindowParams>>(road, R"([["b","P"],"full",2])");
        ASSERT_TRUE(arrange) << name;
        EXPECT_EQ(arrange->monitor, std::optional<std::uint8_t>(2)) << name;

        auto steps = read_by<JsonCodec<Steps>>(road, R"({"steps":["a"]})");
        ASSERT_TRUE(steps) << name;
        EXPECT_EQ(*steps, (Steps{{}, {"a"}})) << name;
        steps = read_by<JsonCodec<Steps>>(road, R"([[["b","P"]],[]])");
        ASSERT_TRUE(steps) << name;
        EXPECT_EQ(*steps, (Steps{{{"b", "P"}}, {}})) << name;

        // A named default, and a record whose table skips keys it does not know.
        auto lenient = read_by<JsonCodec<Lenient>>(road, R"({"id":"x","note":[1,{"a":null}]})");
        ASSERT_TRUE(lenient) << name;
        EXPECT_EQ(*lenient, (Lenient{"x", Policy::Continue})) << name;
        lenient = read_by<JsonCodec<Lenient>>(road, R"(["x"])");
        ASSERT_TRUE(lenient) << name;
        EXPECT_EQ(lenient->on_error, Policy::Continue) << name;
        lenient = read_by<JsonCodec<Lenient>>(road, R"({"on_error":"stop","id":"x"})");
        ASSERT_TRUE(lenient) << name;
        EXPECT_EQ(lenient->on_error, Policy::Stop) << name;
    }
    // A skipped value must still be well-formed JSON in text.
    expect_outcomes<Lenient>({{kText, R"({"id":"x","note":[1,]})", "trailing comma at line 1 column 21"}});
}

TEST(JsonRecord, NestedRecordsAndTheNestingBudget) {
    expect_outcomes<IconRef>({
        {kText, R"({"kind":"builtin","value":"play-pause"})", "ok"},
        {kText, R"({"kind":{"embedded":null},"value":"x"})", "ok"},
        {kText, R"(["embedded","x"])", "ok"},
        // A plain name given as a number is refused before it is read on the text road.
        {kText, R"({"kind":1,"value":"x"})", "expected value at line 1 column 9"},
        {kBuffered, R"({"kind":1,"value":"x"})", "invalid type: integer `1`, expected string or map"},
        {kText, R"({"kind":"Builtin","value":"x"})",
         "unknown variant `Builtin`, expected `builtin` or `embedded` at line 1 column 17"},
    });
    // An error inside a nested record keeps its own, innermost position.
    expect_outcomes<ArrangeWindowParams>({
        {kText, "[[\"b\"\n], \"full\"]",
         "invalid length 1, expected struct AppRef with 2 elements at line 2 column 1"},
    });
    // Every record spends one level of the budget while it is open.
    TextReader shallow(R"({"target":["b","P"],"preset":"full"})", 2);
    auto refused = JsonCodec<ArrangeWindowParams>::from_text(shallow);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().display(), "recursion limit exceeded at line 1 column 11");
    TextReader enough(R"({"target":["b","P"],"preset":"full"})", 3);
    EXPECT_TRUE(JsonCodec<ArrangeWindowParams>::from_text(enough));
}

// A record made up for the writer: one row of each writing kind.
struct Label {
    std::string name;
    std::optional<std::uint8_t> limit;  // left out when none
    std::vector<std::string> tags;      // left out when empty
    std::optional<std::string> note;    // written as null when none
    Policy policy = Policy::Stop;
    bool pinned = false;  // left out when false
    bool operator==(const Label&) const = default;
};
inline constexpr auto kLabelJson = record<Label>(
    "struct Label",  //
    field<&Label::name>("name"), defaulted_optional_field<&Label::limit>("limit").omit_if_none(),
    defaulted_field<&Label::tags>("tags").omit_if_empty(), optional_field<&Label::note>("note"),
    field<&Label::policy>("policy"), defaulted_field<&Label::pinned>("pinned").omit_if_false());
using LabelCodec = RecordCodec<kLabelJson>;

template <class Codec>
std::string written(const typename Codec::value_type& value,
                    JsonWriter::Layout layout = JsonWriter::Layout::Compact) {
    return write_json_document<Codec>(value, layout);
}

// The rows in table order, what may be left out left out, and every text read back as the record.
TEST(JsonRecordWriting, RowsInOrderAndWhatIsLeftOut) {
    struct Row {
        Label label;
        std::string text;
    };
    const Row rows[] = {
        {{"a", std::nullopt, {}, std::nullopt, Policy::Stop}, R"({"name":"a","note":null,"policy":"stop"})"},
        {{"a", 0, {""}, "", Policy::Continue, true},
         R"({"name":"a","limit":0,"tags":[""],"note":"","policy":"continue","pinned":true})"},
        {{"é\n", 255, {"x", "y"}, "n", Policy::Stop},
         R"({"name":"é\n","limit":255,"tags":["x","y"],"note":"n","policy":"stop"})"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(written<LabelCodec>(row.label), row.text);
        for (Road road : {Road::Text, Road::Buffered, Road::Value})
            EXPECT_EQ(read_by<LabelCodec>(road, row.text), row.label) << road_name(road) << ": " << row.text;
    }
    EXPECT_EQ(written<LabelCodec>(rows[1].label, JsonWriter::Layout::Pretty),
              "{\n  \"name\": \"a\",\n  \"limit\": 0,\n  \"tags\": [\n    \"\"\n  ],\n  \"note\": \"\",\n"
              "  \"policy\": \"continue\",\n  \"pinned\": true\n}");
    // The value tree of the same rows keeps its keys in byte order.
    ValueBuilder tree;
    LabelCodec::write(tree, rows[2].label);
    EXPECT_EQ(to_compact_json(std::move(tree).take()),
              R"({"limit":255,"name":"é\n","note":"n","policy":"stop","tags":["x","y"]})");
    // Records inside records and lists of them.
    EXPECT_EQ(written<JsonCodec<Steps>>(Steps{{{"b", "B"}}, {"s"}}),
              R"({"targets":[{"binding_id":"b","display_name":"B"}],"steps":["s"]})");
    EXPECT_EQ(written<ListCodec<JsonCodec<Probe>>>({Probe{1, "s", true}, Probe{}}),
              R"([{"n":1,"s":"s","b":true},{"n":0,"s":"","b":false}])");
}

}  // namespace
}  // namespace ostrel::core::json

/*
 * Pins down what the name readers accept and the exact wording of their errors on the text,
 * buffered and value roads. Plain names run through the codec of WindowPreset, where outcome_by
 * reduces a read to "ok" or its displayed error, so those rows prove acceptance but not which
 * preset came out. Variant tags call the three readers directly and compare the index as decimal
 * text. Only text-road errors end in a line and column, because the other two roads work on data
 * that has already been parsed.
 */
#include "ostrel-core/json/names.hpp"

#include <string>

#include <gtest/gtest.h>

#include "ostrel-core/json/reader_testing.hpp"

namespace ostrel::core::json {
namespace {

// One JSON text and the outcome expected on each road: "ok", or the whole displayed error,
// compared character for character.
struct Case {
    std::string text;
    // Carries the position. A wrong scalar is reported just after it and a wrong container before
    // its bracket: after the 13 bytes of {"left_half": the value 1 gives column 14, but {} and []
    // give column 13.
    std::string on_text;
    std::string on_buffered;
    std::string on_value;
};

// Uses EXPECT, not ASSERT, so a failure on one road still lets the other two run; the streamed
// suffix tells which road and text failed.
void expect_preset(const Case& c) {
    using C = JsonCodec<WindowPreset>;
    EXPECT_EQ(outcome_by<C>(Road::Text, c.text), c.on_text) << "text: " << c.text;
    EXPECT_EQ(outcome_by<C>(Road::Buffered, c.text), c.on_buffered) << "buffered: " << c.text;
    EXPECT_EQ(outcome_by<C>(Road::Value, c.text), c.on_value) << "value: " << c.text;
}

// Used bare for the value road and with a position appended for the text road; the buffered road
// accepts the empty map.
const std::string kUnit = "invalid type: map, expected unit";
// Expected for no key as well as for two. The text road doesn't count keys: it stops at the
// closing brace of {} (column 2) or at the comma after the first null (column 13).
const std::string kSingleKey = "invalid value: map, expected map with a single key";

// Where the three roads part: the text road refuses anything but the two forms as "expected value";
// the buffered road also takes {"name": {}}; the value road names what it found.
TEST(JsonPlainName, FormsAndRefusalsByRoad) {
    const Case cases[] = {
        {R"("left_half")", "ok", "ok", "ok"},
        {R"({"left_half":null})", "ok", "ok", "ok"},
        {" {\n \"left_half\" : null } ", "ok", "ok", "ok"},
        {R"({"left_half":{}})", kUnit + " at line 1 column 13", "ok", kUnit},
        {R"({"left_half":[]})", "invalid type: sequence, expected unit at line 1 column 13",
         "invalid type: sequence, expected unit", "invalid type: sequence, expected unit"},
        {R"({"left_half":1})", "invalid type: integer `1`, expected unit at line 1 column 14",
         "invalid type: integer `1`, expected unit", "invalid type: integer `1`, expected unit"},
        {"{}", "expected value at line 1 column 2", kSingleKey, kSingleKey},
        {R"({"full":null,"top_left":null})", "expected value at line 1 column 13", kSingleKey, kSingleKey},
        {"0", "expected value at line 1 column 1", "invalid type: integer `0`, expected string or map",
         "invalid type: integer `0`, expected string or map"},
        {"null", "expected value at line 1 column 1", "invalid type: null, expected string or map",
         "invalid type: null, expected string or map"},
        {"true", "expected value at line 1 column 1", "invalid type: boolean `true`, expected string or map",
         "invalid type: boolean `true`, expected string or map"},
        {R"(["full"])", "expected value at line 1 column 1", "invalid type: sequence, expected string or map",
         "invalid type: sequence, expected string or map"},
        // Names are exact: case and blanks count.
        {R"("Full")",
         "unknown variant `Full`, expected one of `full`, `left_half`, `right_half`, `top_left`, "
         "`top_right`, "
         "`bottom_left`, `bottom_right` at line 1 column 6",
         "unknown variant `Full`, expected one of `full`, `left_half`, `right_half`, `top_left`, "
         "`top_right`, "
         "`bottom_left`, `bottom_right`",
         "unknown variant `Full`, expected one of `full`, `left_half`, `right_half`, `top_left`, "
         "`top_right`, "
         "`bottom_left`, `bottom_right`"},
        {R"(" full")",
         "unknown variant ` full`, expected one of `full`, `left_half`, `right_half`, `top_left`, "
         "`top_right`, "
         "`bottom_left`, `bottom_right` at line 1 column 7",
         "unknown variant ` full`, expected one of `full`, `left_half`, `right_half`, `top_left`, "
         "`top_right`, "
         "`bottom_left`, `bottom_right`",
         "unknown variant ` full`, expected one of `full`, `left_half`, `right_half`, `top_left`, "
         "`top_right`, "
         "`bottom_left`, `bottom_right`"},
        // An unknown key fails before its value is looked at.
        {R"({"nope":5})",
         "unknown variant `nope`, expected one of `full`, `left_half`, `right_half`, `top_left`, "
         "`top_right`, "
         "`bottom_left`, `bottom_right` at line 1 column 7",
         "unknown variant `nope`, expected one of `full`, `left_half`, `right_half`, `top_left`, "
         "`top_right`, "
         "`bottom_left`, `bottom_right`",
         "unknown variant `nope`, expected one of `full`, `left_half`, `right_half`, `top_left`, "
         "`top_right`, "
         "`bottom_left`, `bottom_right`"},
        {R"("f\u0075ll")", "ok", "ok", "ok"},
    };
    for (const auto& c : cases) expect_preset(c);
}

// Runs the text road alone, because the other two parse the value before the codec sees it and
// would report broken syntax from that earlier step.
TEST(JsonPlainName, SyntaxOfTheObjectFormInText) {
    using C = JsonCodec<WindowPreset>;
    // A wrong byte is reported at its own column, so the n that stands where a colon belongs in
    // {"full" null} gives 9. Input that ends too early is reported at the last byte there is, so
    // the column equals the text's length: 7 for {"full" and 0 for the empty text.
    const std::pair<std::string, std::string> cases[] = {
        {"{1:null}", "key must be a string at line 1 column 2"},
        {"{", "EOF while parsing an object at line 1 column 1"},
        {R"({"full")", "EOF while parsing an object at line 1 column 7"},
        {R"({"full" null})", "expected `:` at line 1 column 9"},
        {R"({"full":)", "EOF while parsing a value at line 1 column 8"},
        {R"({"full":nul})", "expected ident at line 1 column 12"},
        {R"({"full":null)", "EOF while parsing an object at line 1 column 12"},
        {R"({"full":null]})", "expected value at line 1 column 13"},
        {"", "EOF while parsing a value at line 1 column 0"},
        {R"("full" x)", "trailing characters at line 1 column 8"},
    };
    for (const auto& [text, message] : cases) EXPECT_EQ(outcome_by<C>(Road::Text, text), message) << text;

    // The object form is one level of nesting while it is open.
    TextReader deepest(R"({"full":null})", 2);
    // The second constructor argument limits the nesting: 2 leaves room for the one object, while
    // 1 is refused as soon as its brace is met.
    EXPECT_TRUE(C::from_text(deepest));
    TextReader too_deep(R"({"full":null})", 1);
    auto refused = C::from_text(too_deep);
    // Must stop the test here on an unexpected success, since error() may be called only on a
    // failed result.
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().display(), "recursion limit exceeded at line 1 column 1");
}

// The wording depends on the list's length: two names are joined with "or", three are introduced
// by "one of". The message member is compared directly, so no position is involved.
TEST(JsonPlainName, ListsOfNames) {
    constexpr auto kTwo = std::to_array<std::string_view>({"start", "stop"});
    constexpr auto kThree = std::to_array<std::string_view>({"percent", "toggle", "output_roles"});
    EXPECT_EQ(match_variant_name("pause", kTwo).error().message,
              "unknown variant `pause`, expected `start` or `stop`");
    EXPECT_EQ(match_variant_name("x", kThree).error().message,
              "unknown variant `x`, expected one of `percent`, `toggle`, `output_roles`");
    EXPECT_EQ(match_variant_name("toggle", kThree).value(), 1u);
}

// A union's tag: a name on every road, and an index only from a buffered value.
TEST(JsonVariantTag, NamesAndIndexes) {
    // The expected numbers below rest on this order and count: "if" is 3, "call" 7, "wait" 8, and
    // the last of the eleven, "restore", is 10.
    constexpr auto kSteps = std::to_array<std::string_view>({"each_tab", "action", "parallel", "if",
                                                             "target_app", "target_device", "each_file",
                                                             "call", "wait", "remember", "restore"});
    // Gives the index or the error as one string, so a single EXPECT_EQ covers success and
    // failure. It calls the reader without a document around it, so nothing checks what follows
    // the tag.
    auto from_text = [&](std::string_view text) {
        TextReader reader(text);
        auto tag = read_variant_name_from_text(reader, kSteps);
        return tag ? std::to_string(*tag) : tag.error().display();
    };
    // Takes the node by value because the reader consumes its argument.
    auto from_content = [&](BufferedValue content) {
        auto tag = read_buffered_variant_tag(std::move(content), kSteps);
        return tag ? std::to_string(*tag) : tag.error().display();
    };
    auto from_value = [&](Value value) {
        auto tag = read_variant_name_from_value(std::move(value), kSteps);
        return tag ? std::to_string(*tag) : tag.error().display();
    };
    EXPECT_EQ(from_text(R"("if")"), "3");
    EXPECT_EQ(from_text("3"), "invalid type: integer `3`, expected variant identifier at line 1 column 1");
    // The one-key object that serves as a plain name is refused as a tag. Its brace is not
    // consumed, hence column 0, whereas the digit above is counted, hence column 1.
    EXPECT_EQ(from_text(R"({"if":null})"),
              "invalid type: map, expected variant identifier at line 1 column 0");
    EXPECT_EQ(from_text(R"("If")"),
              "unknown variant `If`, expected one of `each_tab`, `action`, `parallel`, `if`, `target_app`, "
              "`target_device`, `each_file`, `call`, `wait`, `remember`, `restore` at line 1 column 4");
    EXPECT_EQ(from_content(BufferedValue::of_unsigned(3)), "3");
    EXPECT_EQ(from_content(BufferedValue::borrowed_string("wait")), "8");
    // One past the last index, 10: the kind is right and the range wrong, so this is "invalid
    // value" and not "invalid type".
    EXPECT_EQ(from_content(BufferedValue::of_unsigned(11)),
              "invalid value: integer `11`, expected variant index 0 <= i < 11");
    // A negative number is held as the signed kind, so it fails by type and never reaches the
    // range check; the float 1.0 below fails the same way although its value is whole.
    EXPECT_EQ(from_content(BufferedValue::of_signed(-1)),
              "invalid type: integer `-1`, expected variant identifier");
    EXPECT_EQ(from_content(BufferedValue::of_float(1.0)),
              "invalid type: floating point `1.0`, expected variant identifier");
    EXPECT_EQ(from_content(BufferedValue::of_bool(true)),
              "invalid type: boolean `true`, expected variant identifier");
    EXPECT_EQ(from_content(BufferedValue::null()), "invalid type: null, expected variant identifier");
    // The same integer that selects "if" from a buffered node is refused in a value tree.
    EXPECT_EQ(from_value(Value::of_unsigned(3)), "invalid type: integer `3`, expected variant identifier");
    EXPECT_EQ(from_value(Value::of_string("call")), "7");
}

}  // namespace
}  // namespace ostrel::core::json

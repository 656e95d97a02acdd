/*
 * Checks how one named argument is read out of a parsed object, and how a settings text is read
 * straight from its bytes. The argument helpers parse a text into a Value, run one read through a
 * codec and fold the outcome into a short marker or the full refusal text, so the tests pin the
 * exact wording. The settings tests go without the tree in between, and so their messages carry a
 * line and column that the argument messages lack.
 */
#include "ostrel-core/json/args.hpp"

#include <string>

#include <gtest/gtest.h>

#include "ostrel-core/json/reader_testing.hpp"

namespace ostrel::core::json {
namespace {

// A text that does not parse fails the test but does not stop it: the empty object gives the
// caller something to read on with.
Value arguments(std::string_view text) {
    auto value = parse_json_value(text);
    EXPECT_TRUE(value) << text;
    return value ? std::move(*value) : Value::empty_object();
}

// Gives "ok" or the refusal text. The value read is dropped, so "ok" shows that the codec accepted
// the input, not what it made of it.
template <class C>
std::string required(std::string_view text, std::string_view command, std::string_view key) {
    Value args = arguments(text);
    auto read = read_argument<C>(args, command, key);
    return read ? std::string("ok") : read.error().display();
}

// Folds three outcomes into one string: the refusal text, "some" or "none". The outer result is
// checked first because the inner optional exists only when the read succeeded.
template <class C>
std::string optional(std::string_view text, std::string_view command, std::string_view key) {
    Value args = arguments(text);
    auto read = read_optional_argument<C>(args, command, key);
    if (!read) return read.error().display();
    return *read ? "some" : "none";
}

TEST(JsonArguments, TheKindIsTheRefusedCase) {
    Value absent = arguments(R"({"other":1})");
    auto missing = read_argument<JsonCodec<AppRef>>(absent, "open_app", "app");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().kind(), ArgumentErrorKind::Missing);
    EXPECT_EQ(missing.error(), ArgumentError(argument_error::Missing{"open_app", "app"}));
    // A null under the right key counts as present, so a required argument refuses it as
    // Unreadable and not as Missing.
    Value wrong = arguments(R"({"app":null})");
    auto unreadable = read_argument<JsonCodec<AppRef>>(wrong, "open_app", "app");
    ASSERT_FALSE(unreadable);
    EXPECT_TRUE(unreadable.error().is<argument_error::Unreadable>());
    // The number of the kind equals the index of the case held, so the enumerators and the cases
    // must keep the same order.
    EXPECT_EQ(static_cast<std::size_t>(unreadable.error().kind()), unreadable.error().value.index());
}

TEST(JsonArguments, RefusalTexts) {
    using App = JsonCodec<AppRef>;
    EXPECT_EQ(required<App>(R"({"app":{"binding_id":"b","display_name":"P"}})", "open_app", "app"), "ok");
    // An array stands in for the object here, its elements taken by position.
    EXPECT_EQ(required<App>(R"({"app":["b","P"]})", "open_app", "app"), "ok");
    EXPECT_EQ(required<App>(R"({"other":1})", "open_app", "app"),
              "invalid args `app` for command `open_app`: command open_app missing required key app");
    EXPECT_EQ(required<App>(R"({"app":null})", "open_app", "app"),
              "invalid args `app` for command `open_app`: invalid type: null, expected struct AppRef");
    EXPECT_EQ(
        required<App>(R"({"app":["b","P","x"]})", "open_app", "app"),
        "invalid args `app` for command `open_app`: invalid length 3, expected fewer elements in array");
    // A repeated key cannot be seen in a parsed argument: the later value is the one read.
    EXPECT_EQ(
        required<App>(R"({"app":{"binding_id":"a","binding_id":"b","display_name":"P"}})", "open_app", "app"),
        "ok");
    // A union in an argument takes its tag as a string only.
    EXPECT_EQ(required<JsonCodec<DocumentSource>>(R"({"source":{"mode":1}})", "open_document", "source"),
              "invalid args `source` for command `open_document`: invalid type: integer `1`, expected "
              "variant identifier");
    // With a bare string there is no object to look for a tag in, so the refusal names the whole
    // union and not a variant.
    EXPECT_EQ(required<JsonCodec<DocumentSource>>(R"({"source":"files"})", "open_document", "source"),
              "invalid args `source` for command `open_document`: invalid type: string \"files\", expected "
              "internally "
              "tagged enum DocumentSource");
    EXPECT_EQ(
        required<JsonCodec<StudyCommand>>(R"({"command":{"operation":"Stop"}})", "study", "command"),
        "invalid args `command` for command `study`: unknown variant `Stop`, expected `start` or `stop`");
    // 300 is an integer but above 255, the largest u8, so the value is refused and not the type.
    EXPECT_EQ(required<IntegerCodec<std::uint8_t>>(R"({"columns":300})", "set_columns", "columns"),
              "invalid args `columns` for command `set_columns`: invalid value: integer `300`, expected u8");
    // 1.0 is refused by its type although it is a whole number: a float is not turned into an
    // integer.
    EXPECT_EQ(
        required<IntegerCodec<std::uint8_t>>(R"({"columns":1.0})", "set_columns", "columns"),
        "invalid args `columns` for command `set_columns`: invalid type: floating point `1.0`, expected u8");
    // An adjacently tagged value's content key sorts after its tag key here, so it is read directly.
    EXPECT_EQ(required<JsonCodec<DeviceValue>>(R"({"value":{"value":1,"kind":"toggle"}})", "set", "value"),
              "invalid args `value` for command `set`: invalid type: integer `1`, expected a boolean");
    // Both wanted keys are present and good; the extra key alone causes the refusal.
    EXPECT_EQ(
        required<JsonCodec<DeviceValue>>(R"({"value":{"kind":"toggle","value":true,"x":0}})", "set", "value"),
        "invalid args `value` for command `set`: invalid value: string \"x\", expected \"kind\" or "
        "\"value\"");
}

TEST(JsonArguments, OptionalArguments) {
    using App = JsonCodec<AppRef>;
    EXPECT_EQ(optional<App>("{}", "pin", "app"), "none");
    EXPECT_EQ(optional<App>(R"({"app":null})", "pin", "app"), "none");
    EXPECT_EQ(optional<App>(R"({"app":["b","P"]})", "pin", "app"), "some");
    // An empty array is not the same as no argument: it is read as a record and refused for its
    // missing elements.
    EXPECT_EQ(
        optional<App>(R"({"app":[]})", "pin", "app"),
        "invalid args `app` for command `pin`: invalid length 0, expected struct AppRef with 2 elements");
}

TEST(JsonArguments, ArgumentsAreReadInTheOrderTheCommandDeclares) {
    // The keys stand in the text as "b", "a". Each read finds its argument by key, and reading the
    // first leaves the second in place.
    Value args = arguments(R"({"b":"x","a":1})");
    auto first = read_argument<StringCodec>(args, "cmd", "b");
    auto second = read_argument<IntegerCodec<std::uint8_t>>(args, "cmd", "a");
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    EXPECT_EQ(*first, "x");
    EXPECT_EQ(*second, 1);
}

TEST(JsonSettingsValue, WholeTextWithPositions) {
    using Arrange = JsonCodec<ArrangeWindowParams>;
    // White space on both sides, here a space, CR, LF and a tab, is part of a valid text.
    EXPECT_TRUE(read_settings_value<Arrange>(" {\"target\":[\"b\",\"P\"],\"preset\":\"full\"}\r\n\t"));
    auto trailing = read_settings_value<Arrange>("{\"target\":[\"b\",\"P\"],\"preset\":\"full\"}\nx");
    ASSERT_FALSE(trailing);
    EXPECT_EQ(trailing.error().display(), "trailing characters at line 2 column 1");
    auto empty = read_settings_value<Arrange>("");
    ASSERT_FALSE(empty);
    EXPECT_EQ(empty.error().display(), "EOF while parsing a value at line 1 column 0");
    // The first object takes 36 bytes, so the second '{' is at column 37.
    auto both = read_settings_value<Arrange>("{\"target\":[\"b\",\"P\"],\"preset\":\"full\"}{}");
    ASSERT_FALSE(both);
    EXPECT_EQ(both.error().display(), "trailing characters at line 1 column 37");
    // Read straight from the text, a repeated key is seen, unlike in a parsed argument. Column 8
    // is the closing quote of the second "preset", so the refusal comes before its value is read
    // and before the absent target is noticed.
    auto repeated = read_settings_value<Arrange>("{\"preset\":\"full\",\n\"preset\":\"full\"}");
    ASSERT_FALSE(repeated);
    EXPECT_EQ(repeated.error().display(), "duplicate field `preset` at line 2 column 8");
}

}  // namespace
}  // namespace ostrel::core::json

/*
 * Checks what buffering keeps of a JSON text: order, repeated keys, number classes and whether a
 * text is borrowed or held. Most values come from a helper that reads a whole text through a
 * TextReader; others are made by hand or from a parsed tree. Further tests cover copying and
 * moving, including a move out of the target's own content, and the nesting budget shared with the
 * enclosing reader.
 */
#include "ostrel-core/json/buffered.hpp"

#include <gtest/gtest.h>

#include "ostrel-core/json/text_reader.hpp"
#include "ostrel-core/json/value.hpp"

namespace ostrel::core::json {
namespace {

// The result may point into `text`, so the caller's string must outlive it; the tests keep it in a
// named variable. A failed read is reported and gives null.
BufferedValue buffer(std::string_view text) {
    TextReader reader(text);
    auto value = buffer_any_json_value(reader);
    EXPECT_TRUE(value) << text << ": " << (value ? "" : value.error().display());
    EXPECT_TRUE(reader.end_document()) << text;
    return value ? std::move(*value) : BufferedValue();
}

TEST(JsonBufferedValue, KeepsDocumentOrderAndRepeatedKeys) {
    const std::string text = R"({"b":1,"a":[true,null,-2,2.5,"x"],"b":{"k\u0065y":"v\n"}})";
    BufferedValue value = buffer(text);
    ASSERT_EQ(value.kind(), BufferedValue::Kind::Map);
    const auto& map = value.as_map();
    ASSERT_EQ(map.size(), 3u);
    EXPECT_EQ(map[0].key.as_string(), "b");
    EXPECT_TRUE(map[0].key.is_borrowed_string());
    EXPECT_EQ(map[0].value, BufferedValue::of_unsigned(1));
    EXPECT_EQ(map[1].key.as_string(), "a");
    EXPECT_EQ(map[1].value,
              BufferedValue::of_sequence({BufferedValue::of_bool(true), BufferedValue::null(),
                                          BufferedValue::of_signed(-2), BufferedValue::of_float(2.5),
                                          BufferedValue::borrowed_string("x")}));
    EXPECT_EQ(map[2].key.as_string(), "b");
    const auto& inner = map[2].value.as_map();
    ASSERT_EQ(inner.size(), 1u);
    EXPECT_EQ(inner[0].key.as_string(), "key");
    EXPECT_FALSE(inner[0].key.is_borrowed_string());
    EXPECT_EQ(inner[0].value.as_string(), "v\n");
    EXPECT_FALSE(inner[0].value.is_borrowed_string());
    // Borrowed texts point into the source.
    EXPECT_EQ(map[1].value.as_sequence()[4].as_string().data(), text.data() + text.find("\"x\"") + 1);
}

// Copies and moves of every kind, and a part moved up into the place of the value that holds it.
TEST(JsonBufferedValue, CopiesAndMovesOfEveryKind) {
    // One member for each way a value is stored, with borrowed and held texts as separate members.
    // The tests below rely on the positions: "h" is entry 6 and "m" is entry 8.
    const std::string text =
        R"({"n":null,"t":true,"u":7,"s":-7,"f":0.5,"b":"borrowed","h":"held \u0041 and long enough","q":[1,"x"],"m":{"k":[{}]}})";
    const BufferedValue original = buffer(text);
    ASSERT_EQ(original.as_map().size(), 9u);
    for (const BufferedEntry& entry : original.as_map()) {
        BufferedValue copy = entry.value;
        EXPECT_EQ(copy, entry.value) << entry.key.as_string();
        BufferedValue moved = std::move(copy);
        EXPECT_EQ(moved, entry.value) << entry.key.as_string();
        // Starts as a number so that the assignments also change the kind: first to that of the
        // entry, then to a held text, which must drop whatever was there before.
        BufferedValue assigned = BufferedValue::of_unsigned(1);
        assigned = moved;
        EXPECT_EQ(assigned, entry.value) << entry.key.as_string();
        assigned = BufferedValue::held_string("replaced by a text on the heap, not a short one");
        EXPECT_EQ(assigned.as_string(), "replaced by a text on the heap, not a short one");
    }
    BufferedValue whole = original;
    // The source is part of the target. The assignment has to move it out before it destroys the
    // old map, or the source would be gone with it.
    whole = std::move(whole.as_map()[8].value);  // {"k":[{}]} takes the place of the map holding it
    ASSERT_TRUE(whole.is_map());
    EXPECT_EQ(whole.as_map()[0].key.as_string(), "k");
    EXPECT_EQ(whole.as_map()[0].value.as_sequence().size(), 1u);
    BufferedValue text_only = original.as_map()[6].value;
    // A copy of a held text is again held, with the escape already decoded to A.
    EXPECT_FALSE(text_only.is_borrowed_string());
    EXPECT_EQ(text_only.take_string(), "held A and long enough");
}

TEST(JsonBufferedValue, NumberClassesAndFoundTexts) {
    struct Case {
        std::string text;
        BufferedValue::Kind kind;
        std::string found;
    };
    // The edges between the number classes: -0 becomes a float because an integer cannot keep the
    // sign of zero, and 18446744073709551616 is one above the largest 64-bit unsigned integer, so
    // it falls to a float and loses its last digits.
    const Case cases[] = {
        {"null", BufferedValue::Kind::Null, "null"},
        {"false", BufferedValue::Kind::Bool, "boolean `false`"},
        {"300", BufferedValue::Kind::Unsigned, "integer `300`"},
        {"-1", BufferedValue::Kind::Signed, "integer `-1`"},
        {"-0", BufferedValue::Kind::Float, "floating point `-0.0`"},
        {"1e2", BufferedValue::Kind::Float, "floating point `100.0`"},
        {"18446744073709551616", BufferedValue::Kind::Float, "floating point `18446744073709552000.0`"},
        {R"("a\"b")", BufferedValue::Kind::String, R"(string "a\"b")"},
        {"[]", BufferedValue::Kind::Sequence, "sequence"},
        {"{}", BufferedValue::Kind::Map, "map"},
    };
    for (const auto& c : cases) {
        BufferedValue value = buffer(c.text);
        EXPECT_EQ(value.kind(), c.kind) << c.text;
        EXPECT_EQ(found_text(value.unexpected()), c.found) << c.text;
    }
}

TEST(JsonBufferedValue, TakeStringMovesOrCopies) {
    BufferedValue held = BufferedValue::held_string("held text that is long enough to live on the heap");
    const char* data = held.as_string().data();
    std::string taken = held.take_string();
    // The same address proves a move and not a copy. This needs a long text, since a short one may
    // be stored inside the string object and would change address even when moved.
    EXPECT_EQ(taken.data(), data);
    BufferedValue borrowed = BufferedValue::borrowed_string("b");
    // Taking a borrowed text leaves the value as it was, so it can still be read on the next line.
    EXPECT_EQ(borrowed.take_string(), "b");
    EXPECT_EQ(borrowed.as_string(), "b");
    EXPECT_EQ(BufferedValue::held_string("same"), BufferedValue::borrowed_string("same"));
}

TEST(JsonBufferedValue, BufferingSpendsTheBudgetOnTheEnclosingReader) {
    // 127 nested arrays still fit within the budget of a fresh reader.
    std::string text(127, '[');
    text += std::string(127, ']');
    TextReader ok(text);
    EXPECT_TRUE(buffer_any_json_value(ok));
    // One level already spent by an enclosing record: the same value no longer fits.
    std::string wrapped = "[" + text + "]";
    TextReader reader(wrapped);
    ASSERT_TRUE(reader.begin_array());
    // Steps to the first element before it is buffered. An error and an array without elements
    // both give false and stop the test.
    ASSERT_TRUE(reader.next_element().value_or(false));
    auto value = buffer_any_json_value(reader);
    ASSERT_FALSE(value);
    // The outer '[' is column 1 and the 127 inner ones follow, so the bracket that goes over the
    // limit is the 128th.
    EXPECT_EQ(value.error().display(), "recursion limit exceeded at line 1 column 128");
}

TEST(JsonBufferedValue, FromAParsedTree) {
    auto tree = parse_json_value(R"({"z":[1,-1,0.5],"a":"t","a":"u"})");
    ASSERT_TRUE(tree);
    // The texts are borrowed from the tree, which therefore has to stay alive while `value` is
    // read.
    BufferedValue value = buffer_parsed_json_value(*tree);
    ASSERT_TRUE(value.is_map());
    const auto& map = value.as_map();
    // Three members were written but the tree kept only the last "a", and it gives "a" before "z"
    // whatever the order in the text.
    ASSERT_EQ(map.size(), 2u);
    EXPECT_EQ(map[0].key.as_string(), "a");
    EXPECT_EQ(map[0].value.as_string(), "u");
    EXPECT_EQ(map[1].value,
              BufferedValue::of_sequence({BufferedValue::of_unsigned(1), BufferedValue::of_signed(-1),
                                          BufferedValue::of_float(0.5)}));
}

}  // namespace
}  // namespace ostrel::core::json

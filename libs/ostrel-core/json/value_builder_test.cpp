/*
 * Runs one sequence of calls through JsonWriter and ValueBuilder and compares the results: the
 * text in call order, the tree with sorted keys, and the tree against a parse of that text.
 * Further cases cover a lone scalar, a builder given nothing and a repeated key.
 */
#include "ostrel-core/json/value_builder.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "ostrel-core/json/writer.hpp"
#include "ostrel-core/support/uuid.hpp"

namespace ostrel::core::json {
namespace {

// The same calls on both sinks: the writer keeps the order given, the tree sorts every object's keys.
template <class Sink>
void write_sample(Sink& out) {
    // Only the last byte is set, so the text ends in ab; the zeros expected before it rely on Uuid
    // starting out zeroed.
    Uuid id;
    id.bytes[15] = 0xab;
    out.begin_object();
    out.key("type").string("notify");
    out.key("params").begin_object();
    out.key("title").string("Break");
    out.key("message").string("Stand \"up\"");
    out.key("monitor").optional_integer(std::optional<std::uint8_t>{});
    out.end_object();
    out.key("list").begin_array();
    // The middle number is 2^64 - 1, which no signed 64-bit integer can hold, so it would come out
    // wrong if integer() sent unsigned types through the signed path.
    out.integer(std::int64_t{-1}).integer(std::uint64_t{18446744073709551615u}).integer(std::int32_t{7});
    out.boolean(true).null().begin_object().end_object().begin_array().end_array();
    out.end_array();
    out.key("id").uuid(id);
    out.end_object();
}

TEST(ValueBuilder, GivesTheTreeOfTheWritersCallsWithKeysSorted) {
    JsonWriter text;
    write_sample(text);
    EXPECT_EQ(
        text.text(),
        R"({"type":"notify","params":{"title":"Break","message":"Stand \"up\"","monitor":null},)"
        R"("list":[-1,18446744073709551615,7,true,null,{},[]],"id":"00000000-0000-0000-0000-0000000000ab"})");

    ValueBuilder tree;
    write_sample(tree);
    Value value = std::move(tree).take();
    EXPECT_EQ(
        to_compact_json(value),
        R"({"id":"00000000-0000-0000-0000-0000000000ab","list":[-1,18446744073709551615,7,true,null,{},[]],)"
        R"("params":{"message":"Stand \"up\"","monitor":null,"title":"Break"},"type":"notify"})");
    // Integers fall into the classes a parse gives them: the tree equals the parsed text.
    EXPECT_EQ(value, parse_json_value(text.text()).value());
}

TEST(ValueBuilder, ScalarsAtTheTopAndRepeatedKeys) {
    ValueBuilder scalar;
    scalar.string("alone");
    EXPECT_EQ(std::move(scalar).take(), Value::of_string("alone"));

    EXPECT_EQ(ValueBuilder().take(), Value::null());

    ValueBuilder repeated;
    // Key a is given 1 and then 3: the later value wins and one member is left.
    repeated.begin_object().key("a").integer(1).key("b").integer(2).key("a").integer(3).end_object();
    EXPECT_EQ(to_compact_json(std::move(repeated).take()), R"({"a":3,"b":2})");
}

}  // namespace
}  // namespace ostrel::core::json

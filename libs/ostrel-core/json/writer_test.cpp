/*
 * Compares the writer's output with exact expected text, from single strings and numbers up to
 * whole documents in both layouts. The last test takes one sample file through two routes: a
 * parsed value tree, whose output has sorted keys, and a buffered value replayed through the
 * writer's own calls, whose output keeps document order. Both are held against golden files read
 * as raw bytes, so one differing byte is enough to fail.
 */
#include "ostrel-core/json/writer.hpp"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>

#include <gtest/gtest.h>

#include "ostrel-core/json/buffered.hpp"
#include "ostrel-core/json/text_reader.hpp"
#include "ostrel-core/json/value.hpp"
#include "ostrel-core/support/uuid.hpp"
#include "test_paths.hpp"

namespace ostrel::core::json {
namespace {

std::string escaped(std::string_view text) {
    std::string out;
    append_json_string(out, text);
    return out;
}

TEST(JsonWriter, EscapeTable) {
    struct Case {
        std::string text;
        std::string json;
    };
    // The control-byte case passes its length, 4, because a string built from the bare literal
    // would stop at the leading NUL and test an empty text.
    const Case cases[] = {
        {"", R"("")"},
        {"plain", R"("plain")"},
        {"a\"b\\c", R"("a\"b\\c")"},
        {"\b\t\n\f\r", R"("\b\t\n\f\r")"},
        {std::string("\0\x01\x0b\x1f", 4), R"("\u0000\u0001\u000b\u001f")"},
        {"/ \x7f", "\"/ \x7f\""},
        {"한글 é", "\"한글 é\""},
        {"q\"\\\t\x01/한", R"("q\"\\\t\u0001/한")"},
        {"\x80\xff", "\"\x80\xff\""},  // bytes are copied as they are
    };
    for (const auto& c : cases) EXPECT_EQ(escaped(c.text), c.json) << c.json;
    for (int b = 0; b < 0x20; ++b) {
        std::string out = escaped(std::string(1, static_cast<char>(b)));
        EXPECT_TRUE(out.size() == 4 || out.size() == 8) << b;
        EXPECT_EQ(out.find_first_of("ABCDEF"), std::string::npos) << out;
    }
}

TEST(JsonWriter, IntegersAtTheirLimits) {
    struct Case {
        std::string json;
        std::string expected;
    };
    // The auto return type copies the text into a string before the temporary writer ends; passing
    // on the reference from text() would leave it dangling.
    auto w = [](auto v) { return JsonWriter().integer(v).text(); };
    // Signedness picks one of two 64-bit overloads, so std::uint8_t{255} is written as a number
    // and not as a character. The unsigned 64-bit maximum would not fit the signed overload.
    const Case cases[] = {
        {w(std::uint8_t{0}), "0"},
        {w(std::uint8_t{255}), "255"},
        {w(std::uint16_t{65535}), "65535"},
        {w(std::uint32_t{4294967295u}), "4294967295"},
        {w(std::numeric_limits<std::uint64_t>::max()), "18446744073709551615"},
        {w(std::numeric_limits<std::int32_t>::min()), "-2147483648"},
        {w(std::numeric_limits<std::int32_t>::max()), "2147483647"},
        {w(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808"},
        {w(std::numeric_limits<std::int64_t>::max()), "9223372036854775807"},
        {w(std::int32_t{-1920}), "-1920"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.json, c.expected);
}

TEST(JsonWriter, FloatLayout) {
    struct Case {
        double value;
        std::string f64;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The cases sit on both sides of each switch to exponent form: 9999999999999998.0 is the last
    // double below 1e16 and has decimal exponent 15, so it stays plain, while 1e16 does not; 1e-5
    // is plain and 1e-6 is not.
    const Case cases[] = {
        {1.0, "1.0"},
        {0.1, "0.1"},
        {2.0, "2.0"},
        {0.0, "0.0"},
        {-0.0, "-0.0"},
        {1e15, "1000000000000000.0"},
        {9999999999999998.0, "9999999999999998.0"},
        {1e16, "1e+16"},
        {1e-5, "0.00001"},
        {1e-6, "1e-6"},
        {1.5e-7, "1.5e-7"},
        {0.001234, "0.001234"},
        {12.34, "12.34"},
        {1200.0, "1200.0"},
        {123456.5, "123456.5"},
        {-2.5, "-2.5"},
        {1.2345678901234568e17, "1.2345678901234568e+17"},
        {1e100, "1e+100"},
        {-1e-300, "-1e-300"},
        {5e-324, "5e-324"},
        {1.7976931348623157e308, "1.7976931348623157e+308"},
        {nan, "null"},
        {inf, "null"},
        {-inf, "null"},
    };
    // Comparing text keeps cases apart that values would not: -0.0 equals 0.0 as a double, and NaN
    // equals nothing, itself included.
    for (const auto& c : cases) EXPECT_EQ(JsonWriter().f64(c.value).text(), c.f64) << c.f64;
}

TEST(JsonWriter, Float32LayoutUsesItsOwnPrecisionAndRange) {
    struct Case {
        float value;
        std::string f32;
    };
    // Digits are chosen at float precision: 0.1f widened to double first would need
    // 0.10000000149011612. The plain range differs too, since 1e-6f is written out here but 1e-6
    // as a double takes the exponent form.
    const Case cases[] = {
        {1e-6f, "0.000001"},
        {1e-7f, "1e-7"},
        {1e12f, "1000000000000.0"},
        {1e13f, "1e+13"},
        {0.1f, "0.1"},
        {1.0f / 3.0f, "0.33333334"},
        {-0.0f, "-0.0"},
        {16777216.0f, "16777216.0"},
        {std::numeric_limits<float>::infinity(), "null"},
    };
    for (const auto& c : cases) EXPECT_EQ(JsonWriter().f32(c.value).text(), c.f32) << c.f32;
}

TEST(JsonWriter, CompactRecordsInDeclarationOrder) {
    JsonWriter w;
    std::optional<std::uint8_t> monitor;
    w.begin_object();
    w.key("type").string("notify");
    w.key("params").begin_object();
    // The condition guards key and value together, so no key is left without its value. With
    // monitor unset, "title" becomes the first member and must get no comma before it.
    if (monitor) w.key("monitor").integer(*monitor);
    w.key("title").string("Break");
    w.key("message").string("Stand up");
    w.end_object();
    w.key("tags").begin_array().end_array();
    w.key("none").begin_object().end_object();
    w.key("fixed").optional_string(std::nullopt);
    w.key("n").optional_integer(std::optional<std::int64_t>(-5));
    w.end_object();
    EXPECT_EQ(
        w.text(),
        R"({"type":"notify","params":{"title":"Break","message":"Stand up"},"tags":[],"none":{},"fixed":null,"n":-5})");
}

TEST(JsonWriter, PrettyLayout) {
    struct Case {
        std::string name;
        std::function<void(JsonWriter&)> write;
        std::string expected;
    };
    const Case cases[] = {
        {"empty object", [](JsonWriter& w) { w.begin_object().end_object(); }, "{}"},
        {"empty array", [](JsonWriter& w) { w.begin_array().end_array(); }, "[]"},
        {"scalar", [](JsonWriter& w) { w.string("x"); }, R"("x")"},
        {"members",
         [](JsonWriter& w) {
             w.begin_object();
             w.key("a").integer(1);
             // Elements sit one level below their member, so they are indented by four spaces and
             // the closing bracket returns to the two of "b".
             w.key("b").begin_array().integer(1).boolean(true).null().end_array();
             w.key("c").begin_object().end_object();
             w.key("d").begin_array().end_array();
             w.key("e").begin_object().key("f").string("g").end_object();
             w.end_object();
         },
         "{\n  \"a\": 1,\n  \"b\": [\n    1,\n    true,\n    null\n  ],\n  \"c\": {},\n  \"d\": [],\n  "
         "\"e\": {\n    \"f\": \"g\"\n  }\n}"},
        {"array of objects",
         [](JsonWriter& w) {
             w.begin_array();
             w.begin_object().key("k").f64(1.5).end_object();
             w.begin_array().end_array();
             w.end_array();
         },
         "[\n  {\n    \"k\": 1.5\n  },\n  []\n]"},
    };
    for (const auto& c : cases) {
        JsonWriter w(JsonWriter::Layout::Pretty);
        c.write(w);
        EXPECT_EQ(w.text(), c.expected) << c.name;
    }
}

TEST(JsonWriter, UuidIsLowerCaseText) {
    Uuid id;
    for (std::size_t i = 0; i < 16; ++i) id.bytes[i] = static_cast<std::uint8_t>(0xA0 + i);
    EXPECT_EQ(JsonWriter().uuid(id).text(), R"("a0a1a2a3-a4a5-a6a7-a8a9-aaabacadaeaf")");
}

TEST(JsonWriter, AppendsToAnExistingText) {
    std::string text = "prefix:";
    // The writer holds a reference to text, so the result is still there after the temporary is
    // gone. The prefix does not count as an element: the array opens right after it without a
    // comma.
    JsonWriter(text).begin_array().integer(1).string("a").end_array();
    EXPECT_EQ(text, R"(prefix:[1,"a"])");
}

TEST(JsonWriter, ValueTreeKeysComeOutSorted) {
    Value::Object members;
    members.emplace_back("b", Value::of_unsigned(1));
    members.emplace_back("a", Value::of_array({Value::of_bool(false), Value::of_float(-0.0), Value()}));
    members.emplace_back("B", Value::of_string("x"));
    members.emplace_back("b", Value::of_signed(-2));  // a repeated key: the last one wins
    Value tree = Value::of_object(std::move(members));
    // Keys sort by byte value, which puts "B" (0x42) before "a" (0x61).
    EXPECT_EQ(to_compact_json(tree), R"({"B":"x","a":[false,-0.0,null],"b":-2})");
    EXPECT_EQ(to_pretty_json(tree),
              "{\n  \"B\": \"x\",\n  \"a\": [\n    false,\n    -0.0,\n    null\n  ],\n  \"b\": -2\n}");
    std::string buffer;
    write_json_value_compact(Value::empty_object(), buffer);
    EXPECT_EQ(buffer, "{}");
}

std::string golden(const std::string& name) {
    // Binary mode keeps line ends as stored, which an exact comparison needs on Windows.
    std::ifstream in(std::filesystem::path(OSTREL_TESTDATA_DIR) / "json" / name, std::ios::binary);
    // Non-fatal, since gtest's fatal checks cannot be used in a function that returns a value. A
    // file that fails to open gives an empty string.
    EXPECT_TRUE(in) << name;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Writes a buffered value member by member in its document order, as a record writer does.
void write_in_order(JsonWriter& w, const BufferedValue& v) {
    switch (v.kind()) {
        case BufferedValue::Kind::Null:
            w.null();
            return;
        case BufferedValue::Kind::Bool:
            w.boolean(v.as_bool());
            return;
        // Each number kind goes to its own call, so an unsigned 1 comes out as 1 and a float 1.0
        // as 1.0.
        case BufferedValue::Kind::Unsigned:
            w.integer(v.as_number().as_unsigned());
            return;
        case BufferedValue::Kind::Signed:
            w.integer(v.as_number().as_signed());
            return;
        case BufferedValue::Kind::Float:
            w.f64(v.as_number().as_float());
            return;
        case BufferedValue::Kind::String:
            w.string(v.as_string());
            return;
        case BufferedValue::Kind::Sequence:
            w.begin_array();
            for (const auto& element : v.as_sequence()) write_in_order(w, element);
            w.end_array();
            return;
        case BufferedValue::Kind::Map:
            w.begin_object();
            // Entries go out as stored, without the sorting of the tree route; each value must
            // directly follow its key.
            for (const auto& entry : v.as_map()) {
                w.key(entry.key.as_string());
                write_in_order(w, entry.value);
            }
            w.end_object();
            return;
    }
}

// Goldens written by Python's json module (scripts/make-json-goldens) from the same sample.
TEST(JsonWriter, MatchesGoldenTexts) {
    const std::string sample = golden("writer_sample.json");
    auto tree = parse_json_value(sample);
    // Fatal, because the lines below dereference the result, which is undefined when it holds an
    // error.
    ASSERT_TRUE(tree) << tree.error().display();
    // The writer ends a document without a line break, so the golden files must not end with one
    // either.
    EXPECT_EQ(to_compact_json(*tree), golden("writer_sample.sorted.compact.json"));
    EXPECT_EQ(to_pretty_json(*tree), golden("writer_sample.sorted.pretty.json"));

    TextReader reader(sample);
    auto buffered = buffer_any_json_value(reader);
    ASSERT_TRUE(buffered) << buffered.error().display();
    for (auto layout : {JsonWriter::Layout::Compact, JsonWriter::Layout::Pretty}) {
        JsonWriter w(layout);
        write_in_order(w, *buffered);
        EXPECT_EQ(w.text(),
                  golden(layout == JsonWriter::Layout::Compact ? "writer_sample.ordered.compact.json"
                                                               : "writer_sample.ordered.pretty.json"));
    }
}

}  // namespace
}  // namespace ostrel::core::json

#include "ostrel-core/json/value.hpp"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include <gtest/gtest.h>

#include "ostrel-core/json/buffered.hpp"
#include "ostrel-core/json/text_reader.hpp"
#include "ostrel-core/json/writer.hpp"
#include "test_paths.hpp"

namespace ostrel::core::json {
namespace {

TEST(JsonValueTree, KeysSortedByBytesAndTheLastDuplicateWins) {
    auto value = parse_json_value(R"({"b":1,"a":2,"B":3,"é":4,"b":5,"":6})");
    ASSERT_TRUE(value);
    const auto& members = value->as_object();
    std::vector<std::string> keys;
    for (const auto& m : members) keys.push_back(m.first);
    EXPECT_EQ(keys, (std::vector<std::string>{"", "B", "a", "b", "é"}));
    ASSERT_NE(value->find("b"), nullptr);
    EXPECT_EQ(*value->find("b"), Value::of_unsigned(5));
    EXPECT_EQ(value->find("c"), nullptr);
    EXPECT_EQ(to_compact_json(*value), R"({"":6,"B":3,"a":2,"b":5,"é":4})");
}

// Keys with escapes, in objects nested inside each other, keep their own texts.
TEST(JsonValueTree, EscapedKeysOfNestedObjects) {
    auto value = parse_json_value(
        R"({"z\u0041":{"y\n":1,"b":{"\u00e9":[{"q\"":2}],"a":3},"a\t":4},"plain":5,"\u0061":6})");
    ASSERT_TRUE(value);
    EXPECT_EQ(to_compact_json(*value),
              R"({"a":6,"plain":5,"zA":{"a\t":4,"b":{"a":3,"é":[{"q\"":2}]},"y\n":1}})");
}

// Keys that agree in their first bytes, differ only past the eighth, end in or hold a zero byte, or
// have bytes above 0x7F: each object in the order of its keys' bytes, of a repeated key the last.
TEST(JsonValueTree, KeysAlikeInTheirFirstBytes) {
    const std::vector<std::vector<std::string>> objects = {
        {"abcdefgh2", "abcdefgh1", "abcdefgh", "abcdefgh1", "abcdefg"},
        {"a\\u0000", "a", "a\\u0000b", "", "\\u0000", "a\\u0000"},
        {"\\u00e9", "z", "\\u00ff", "e", "\\u00e9t\\u00e9"},
        {"ab", "abc", "abcd", "abcde", "abcdef", "abcdefg", "abcdefgh", "abcdefghi", "a"},
        {"abcdefghi", "abcdefgh", "abcdefg", "abcdef", "abcde", "abcd", "abc", "ab", "a"},
        {"b", "a"},
        {"k", "k"},
        {"abcdefgh2", "abcdefgh1"},
        {"abcdefgh1", "abcdefgh1"},
        {"a\\u0000", "a"},
    };
    for (const auto& keys : objects) {
        std::string text = "{";
        std::map<std::string, int> expected;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            text += "\"" + keys[i] + "\":" + std::to_string(i) + ",";
            auto key = parse_json_value("\"" + keys[i] + "\"");
            ASSERT_TRUE(key);
            expected[key->as_string()] = static_cast<int>(i);
        }
        text.back() = '}';
        auto value = parse_json_value(text);
        ASSERT_TRUE(value) << text;
        std::vector<std::pair<std::string, int>> read;
        for (const auto& [key, member] : value->as_object())
            read.emplace_back(key, static_cast<int>(member.as_number().as_unsigned()));
        EXPECT_EQ(read, (std::vector<std::pair<std::string, int>>(expected.begin(), expected.end()))) << text;
    }
}

// Objects larger than a few members take another sort: the same order, the same last duplicate.
TEST(JsonValueTree, LargeObjectsInAnyOrderWithRepeatedKeys) {
    std::string text = "{";
    std::map<std::string, int> expected;
    for (int i = 0; i < 60; ++i) {
        const std::string key = "k" + std::to_string((i * 37) % 23);  // repeats, in no order
        text += "\"" + key + "\":" + std::to_string(i) + ",";
        expected[key] = i;
    }
    text.back() = '}';
    auto value = parse_json_value(text);
    ASSERT_TRUE(value);
    std::string wanted = "{";
    for (const auto& [key, n] : expected) wanted += "\"" + key + "\":" + std::to_string(n) + ",";
    wanted.back() = '}';
    EXPECT_EQ(to_compact_json(*value), wanted);
    auto in_key_order = buffer_json_text_in_key_order(text);
    ASSERT_TRUE(in_key_order);
    EXPECT_EQ(in_key_order->as_map().size(), expected.size());
}

// Copies and moves of every kind, and a part moved up into the place of the value that holds it.
TEST(JsonValueTree, CopiesAndMovesOfEveryKind) {
    auto parsed = parse_json_value(
        R"({"a":[1,{"x":"a text longer than a short one"}],"b":false,"f":-0.5,"n":null,"o":{"k":[{}]},"s":"short"})");
    ASSERT_TRUE(parsed);
    const Value& original = *parsed;
    for (const auto& [key, member] : original.as_object()) {
        Value copy = member;
        EXPECT_EQ(copy, member) << key;
        Value moved = std::move(copy);
        EXPECT_EQ(moved, member) << key;
        Value assigned = Value::of_unsigned(1);
        assigned = moved;
        EXPECT_EQ(assigned, member) << key;
        assigned = Value::of_string("replaced by a text on the heap, not a short one");
        EXPECT_EQ(assigned.as_string(), "replaced by a text on the heap, not a short one");
    }
    EXPECT_NE(*original.find("a"), *original.find("o"));
    Value whole = original;
    whole = std::move(*whole.find("o"));  // {"k":[{}]} takes the place of the object holding it
    EXPECT_EQ(to_compact_json(whole), R"({"k":[{}]})");
    whole = std::move(whole.as_object()[0].second.as_array()[0]);
    EXPECT_EQ(to_compact_json(whole), "{}");
}

// A value moved from, of any kind, is left null, in the tree and in the buffered value; its copy is
// untouched.
TEST(JsonValueTree, AValueMovedFromIsNull) {
    const std::string text = R"([null,true,-2,2.5,"short","a text longer than a short one",[1],{"k":{}}])";
    auto tree = parse_json_value(text);
    ASSERT_TRUE(tree);
    TextReader reader(text);
    auto buffered = buffer_any_json_value(reader);
    ASSERT_TRUE(buffered);
    for (std::size_t i = 0; i < tree->as_array().size(); ++i) {
        Value& element = tree->as_array()[i];
        const Value copy = element;
        const Value moved = std::move(element);
        EXPECT_TRUE(element.is_null()) << i;  // NOLINT(bugprone-use-after-move)
        EXPECT_EQ(moved, copy) << i;
        BufferedValue& item = buffered->as_sequence()[i];
        const BufferedValue item_copy = item;
        BufferedValue assigned;
        assigned = std::move(item);
        EXPECT_TRUE(item.is_null()) << i;  // NOLINT(bugprone-use-after-move)
        EXPECT_EQ(assigned, item_copy) << i;
    }
}

TEST(JsonValueTree, InsertKeepsOrder) {
    Value object = Value::empty_object();
    object.insert("repairable", Value::of_bool(false));
    object.insert("message", Value::of_string("m"));
    object.insert("code", Value::of_string("c"));
    object.insert("message", Value::of_string("n"));
    EXPECT_EQ(to_compact_json(object), R"({"code":"c","message":"n","repairable":false})");
}

// A parsed object's keys outlive the text they were read from; a copy owns its keys and outlives the
// tree it was copied from; an inserted key is the object's own.
TEST(JsonValueTree, KeysOutliveTheirTextAndCopiesOwnTheirs) {
    Value copy;
    {
        auto text = std::make_unique<std::string>(
            R"({"tw\u00e9lve bytes":{"short":1,"a key longer than sixteen":2}})");
        auto tree = parse_json_value(*text);
        ASSERT_TRUE(tree);
        text.reset();
        Value& inner = tree->as_object()[0].second;
        inner.insert("added", Value::null());
        copy = *tree;
        EXPECT_EQ(to_compact_json(*tree),
                  R"({"twélve bytes":{"a key longer than sixteen":2,"added":null,"short":1}})");
    }
    EXPECT_EQ(to_compact_json(copy),
              R"({"twélve bytes":{"a key longer than sixteen":2,"added":null,"short":1}})");
    ASSERT_NE(copy.find("twélve bytes"), nullptr);
    EXPECT_EQ(*copy.find("twélve bytes")->find("short"), Value::of_unsigned(1));

    // Keys of every length compare and order by their bytes, as texts do.
    const Key keys[] = {"", "a", "ab", "abc", "abcd", "abcdefg", "abcdefgh", "abcdefghijklmnop", "b"};
    for (std::size_t i = 0; i < std::size(keys); ++i) {
        Key moved = Key(keys[i]);
        EXPECT_EQ(moved, keys[i].view());
        EXPECT_EQ(std::string(moved), std::string(keys[i].view()));
        if (i > 0) {
            EXPECT_LT(keys[i - 1], keys[i].view());
        }
    }
}
TEST(JsonValueTree, NumberClassesAndFoundTexts) {
    struct Case {
        std::string text;
        std::string found;
    };
    const Case cases[] = {
        {"1", "integer `1`"},
        {"-1", "integer `-1`"},
        {"1.0", "floating point `1.0`"},
        {"1e2", "floating point `100.0`"},
        {"-0", "floating point `-0.0`"},
        {"\"x\"", "string \"x\""},
        {"[1]", "sequence"},
        {"{}", "map"},
        {"null", "null"},
        {"true", "boolean `true`"},
    };
    for (const auto& c : cases) {
        auto value = parse_json_value(c.text);
        ASSERT_TRUE(value) << c.text;
        EXPECT_EQ(found_text(value->unexpected()), c.found) << c.text;
    }
    EXPECT_EQ(Value::of_signed(5), Value::of_unsigned(5));  // non-negative integers are unsigned
}

std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The suite's folder: OSTREL_JSON_TEST_SUITE when set, else the copy in the shared folder beside the
// checkout, which a clone on its own does not have.
std::filesystem::path conformance_suite_folder() {
    if (const char* named = std::getenv("OSTREL_JSON_TEST_SUITE"); named != nullptr && *named != '\0')
        return named;
    return OSTREL_SHARED_DIR "/peers/jsontestsuite";
}

// The public conformance suite: y_ files must read, n_ files must be refused, i_ files either way,
// by the text reader, the buffered path and the value tree alike, and never crash.
TEST(JsonConformanceSuite, AcceptsAndRefusesAsJsonDoes) {
    const std::filesystem::path dir = conformance_suite_folder();
    if (!std::filesystem::is_directory(dir))
        GTEST_SKIP() << "the JSON conformance suite is not at " << dir
                     << " (set OSTREL_JSON_TEST_SUITE to its folder to run it)";
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".json") continue;
        const char kind = name[0];
        const std::string text = read_file(entry.path());
        ++files;

        TextReader reader(text);
        bool read = reader.skip_value() && reader.end_document();
        auto tree = parse_json_value(text);
        TextReader buffering(text);
        auto buffered = buffer_any_json_value(buffering);
        bool buffered_ok = buffered && buffering.end_document();

        EXPECT_EQ(read, tree.has_value()) << name;
        EXPECT_EQ(read, buffered_ok) << name;
        if (kind == 'y') {
            EXPECT_TRUE(read) << name << ": " << (tree ? "" : tree.error().display());
        } else if (kind == 'n') {
            EXPECT_FALSE(read) << name;
        }
        if (tree) {
            // What was read writes back as text that reads to the same tree.
            auto again = parse_json_value(to_compact_json(*tree));
            ASSERT_TRUE(again) << name;
            EXPECT_EQ(to_compact_json(*again), to_compact_json(*tree)) << name;
        } else {
            EXPECT_TRUE(tree.error().has_position()) << name;
        }
    }
    EXPECT_GT(files, 300);
}

}  // namespace
}  // namespace ostrel::core::json

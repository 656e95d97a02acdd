#include "ostrel-core/json/arena.hpp"

#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "ostrel-core/json/buffered.hpp"
#include "ostrel-core/json/text_reader.hpp"
#include "ostrel-core/json/value.hpp"
#include "ostrel-core/json/writer.hpp"

namespace ostrel::core::json {
namespace {

using Ints = std::vector<int, detail::ArenaAllocator<int>>;

TEST(JsonArena, ContainersOutliveTheReadAndGrowOnTheHeapAfterIt) {
    Ints kept;
    {
        detail::ReadArena read(64);
        detail::Arena* arena = read.get();
        Ints small({1, 2, 3}, Ints::allocator_type(arena));
        EXPECT_TRUE(arena->owns(small.data()));
        // Larger than the first block: a new block of the same arena.
        Ints large(std::size_t{1000}, 7, Ints::allocator_type(arena));
        EXPECT_TRUE(arena->owns(large.data()));
        kept = std::move(small);
        EXPECT_TRUE(arena->owns(kept.data()));
        // What a move leaves behind takes the heap when it is filled again.
        EXPECT_EQ(small.get_allocator().arena(), nullptr);
        small.push_back(4);
        EXPECT_FALSE(arena->owns(small.data()));
    }
    // The read is over: the blocks live on for `kept`, and growing it takes the heap.
    EXPECT_EQ(kept, (Ints{1, 2, 3}));
    detail::Arena* arena = kept.get_allocator().arena();
    ASSERT_NE(arena, nullptr);
    EXPECT_TRUE(arena->sealed());
    kept.resize(100, 9);
    EXPECT_FALSE(arena->owns(kept.data()));
    EXPECT_EQ(kept[2], 3);
    EXPECT_EQ(kept[99], 9);
    // A copy never shares the blocks.
    const Ints copy = kept;
    EXPECT_EQ(copy.get_allocator().arena(), nullptr);
    EXPECT_EQ(copy, kept);
}

TEST(JsonArena, SubtreesMovedOutOfATreeOutliveIt) {
    const std::string text = R"({"a":[1,{"b":"a text longer than any short string"}],"c":{"d":[true]}})";
    Value inner;
    BufferedValue buffered_inner;
    {
        auto tree = parse_json_value(text);
        ASSERT_TRUE(tree);
        inner = std::move(*tree->find("a"));
        TextReader reader(text);
        auto buffered = buffer_any_json_value(reader);
        ASSERT_TRUE(buffered);
        buffered_inner = std::move(buffered->as_map()[1].value);
    }
    EXPECT_EQ(to_compact_json(inner), R"([1,{"b":"a text longer than any short string"}])");
    inner.as_array().push_back(Value::of_unsigned(2));
    inner.as_array()[1].insert("e", Value::of_bool(false));
    EXPECT_EQ(to_compact_json(inner), R"([1,{"b":"a text longer than any short string","e":false},2])");
    ASSERT_TRUE(buffered_inner.is_map());
    EXPECT_EQ(buffered_inner.as_map()[0].key.as_string(), "d");
    EXPECT_EQ(buffered_inner.as_map()[0].value.as_sequence().size(), 1u);
}

// A finished read's blocks serve the next read of about their size on the same thread, never a much
// smaller one, and go for good when the thread's spares are dropped.
TEST(JsonArena, BlocksOfAFinishedReadServeTheNextReadOfTheirSize) {
    detail::Arena::drop_spare_blocks();
    std::string text = "[";
    for (int i = 0; i < 2000; ++i) text += "[1,2],";
    text.back() = ']';
    const auto first_arena = [](const Value& v) { return v.as_array().get_allocator().arena(); };
    const void* earlier = nullptr;
    {
        auto tree = parse_json_value(text);
        ASSERT_TRUE(tree);
        earlier = first_arena(*tree);
    }
    {
        auto small = parse_json_value("[[1],[2]]");
        ASSERT_TRUE(small);
        EXPECT_NE(static_cast<const void*>(first_arena(*small)), earlier);
        auto again = parse_json_value(text);
        ASSERT_TRUE(again);
        EXPECT_EQ(static_cast<const void*>(first_arena(*again)), earlier);
    }
    detail::Arena::drop_spare_blocks();
    auto after = parse_json_value(text);
    ASSERT_TRUE(after);
    EXPECT_EQ(to_compact_json(after->as_array()[1999]), "[1,2]");
}

TEST(JsonArena, TheValuesOfOneReadMayBeDroppedOnSeveralThreads) {
    std::string text = "[";
    for (int i = 0; i < 16; ++i) text += R"({"list":[1,2,3],"text":"long enough to live on the heap"},)";
    text.back() = ']';
    std::vector<std::thread> threads;
    {
        auto tree = parse_json_value(text);
        ASSERT_TRUE(tree);
        for (Value& element : tree->as_array())
            threads.emplace_back([moved = std::move(element)]() mutable {
                Value::Array& list = moved.as_object()[0].second.as_array();
                list.push_back(Value::of_unsigned(4));
                EXPECT_EQ(list.size(), 4u);
            });
    }  // the tree goes while the threads may still hold its parts: the last of them frees the blocks
    for (std::thread& t : threads) t.join();
}

}  // namespace
}  // namespace ostrel::core::json

/*
 * Takes OutOfLine holders of string vectors through empty, held, copied, moved and reset states,
 * comparing them with nullopt, bare values and other holders along the way.
 */
#include "ostrel-core/support/out_of_line.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace ostrel::core {
namespace {

TEST(OutOfLine, ReadsCopiesAndComparesLikeAnOptional) {
    OutOfLine<std::vector<std::string>> none;
    EXPECT_FALSE(none.has_value());
    EXPECT_EQ(none, std::nullopt);
    EXPECT_EQ(none, OutOfLine<std::vector<std::string>>(std::nullopt));

    OutOfLine<std::vector<std::string>> held(std::vector<std::string>{"a", "b"});
    ASSERT_TRUE(held);
    EXPECT_EQ(held->size(), 2u);
    EXPECT_EQ(held, (std::vector<std::string>{"a", "b"}));
    EXPECT_NE(held, none);

    // A copy is its own value: changing it leaves the original as it was.
    OutOfLine<std::vector<std::string>> copy = held;
    copy->push_back("c");
    EXPECT_EQ(held->size(), 2u);
    EXPECT_NE(copy, held);
    // Assigns over a holder that already has a value: its three strings give way to a new copy of
    // the two in held.
    copy = held;
    EXPECT_EQ(copy, held);

    OutOfLine<std::vector<std::string>> from_optional(std::optional<std::vector<std::string>>{{"x"}});
    EXPECT_EQ(from_optional, (std::vector<std::string>{"x"}));
    // An empty optional makes an empty holder, not a holder of an empty vector.
    EXPECT_EQ(OutOfLine<std::vector<std::string>>(std::optional<std::vector<std::string>>{}), none);

    // The move hands over the pointer and leaves copy empty; copy is not read again.
    OutOfLine<std::vector<std::string>> moved = std::move(copy);
    EXPECT_EQ(moved, held);
    moved = std::nullopt;
    EXPECT_FALSE(moved);
    moved = std::vector<std::string>{"y"};
    EXPECT_EQ(moved, (std::vector<std::string>{"y"}));
    moved.reset();
    EXPECT_EQ(moved, none);

    // The holder is one pointer, whatever it holds.
    EXPECT_EQ(sizeof(OutOfLine<std::vector<std::string>>), sizeof(void*));
}

}  // namespace
}  // namespace ostrel::core

/*
 * Feeds a table of restore requests to check_stash_selection, then a command of another kind, and
 * checks the two error texts. Each row becomes a RestoreStash command; a passing row must give
 * back an equal command, a failing one its exact error. Some rows break two rules at once and so
 * fix which error wins.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "ostrel-core/model/browser_capture.hpp"

namespace ostrel::core {
namespace {

constexpr std::string_view kId = "67e55044-10b1-426f-9247-bb680e5fe0c8";

TEST(StashSelection, RulesInOrder) {
    std::vector<std::uint64_t> all200(200);
    std::iota(all200.begin(), all200.end(), 0u);
    // Counts 0 to 200, so this list has one entry too many and also ends in index 200, which is
    // refused even on its own.
    std::vector<std::uint64_t> over(201);
    std::iota(over.begin(), over.end(), 0u);
    using E = StashSelectionError;
    struct Case {
        const char* label;
        std::string id;
        std::vector<std::uint64_t> indices;
        std::optional<E> error;
    };
    // Invalid wins over Duplicate where a row breaks both: {3, 3, 200} repeats 3 before the bad
    // index and still expects Invalid, so the first repeat found cannot be reported at once.
    const Case cases[] = {
        {"one index", std::string(kId), {0}, std::nullopt},
        {"200 distinct", std::string(kId), all200, std::nullopt},
        {"201", std::string(kId), over, E::Invalid},
        {"none", std::string(kId), {}, E::Invalid},
        {"index 200", std::string(kId), {200}, E::Invalid},
        {"index 199", std::string(kId), {199}, std::nullopt},
        {"huge index", std::string(kId), {18446744073709551615u}, E::Invalid},
        {"3, 1, 3", std::string(kId), {3, 1, 3}, E::Duplicate},
        {"a bad index before a duplicate", std::string(kId), {3, 3, 200}, E::Invalid},
        {"5, 1", std::string(kId), {5, 1}, std::nullopt},
        {"empty id", "", {1}, E::Invalid},
        {"not a uuid, duplicates", "stash", {1, 1}, E::Invalid},
        {"braces", "{67e55044-10b1-426f-9247-bb680e5fe0c8}", {1}, std::nullopt},
        {"urn", "urn:uuid:67e55044-10b1-426f-9247-bb680e5fe0c8", {1}, std::nullopt},
        {"simple upper case", "67E5504410B1426F9247BB680E5FE0C8", {1}, std::nullopt},
        {"space around", " 67e55044-10b1-426f-9247-bb680e5fe0c8", {1}, E::Invalid},
    };
    for (const auto& c : cases) {
        const BrowserCommand command = browser_command::RestoreStash{c.id, c.indices};
        const auto checked = check_stash_selection(command);
        if (c.error) {
            // A failed ASSERT ends the whole test, so error() is not read from a result that holds
            // a value.
            ASSERT_FALSE(checked) << c.label;
            EXPECT_EQ(checked.error(), *c.error) << c.label;
        } else {
            ASSERT_TRUE(checked) << c.label;
            EXPECT_EQ(*checked, command) << c.label;  // id kept as written, indices in their order
        }
    }
}

TEST(StashSelection, OtherCommandsPassAndMessages) {
    const BrowserCommand command =
        browser_command::CopyLinks{CopyLinkScope::CurrentWindow, CopyLinkFormat::Markdown};
    EXPECT_EQ(check_stash_selection(command), command);
    EXPECT_EQ(stash_selection_message(StashSelectionError::Invalid), "invalid stash selection");
    EXPECT_EQ(stash_selection_message(StashSelectionError::Duplicate), "duplicate stash selection");
}

}  // namespace
}  // namespace ostrel::core

/*
 * Pins down the text rules for paths with tables of inputs and expected results. The first test
 * runs each path through the name, parent and extension lookups together, because they share the
 * same stripping of trailing separators. The others cover joining and comparison. No file system
 * is touched, so the paths need not exist.
 */
#include "ostrel-platform-windows/path_text.hpp"

#include <gtest/gtest.h>

namespace ostrel::platform {
namespace {

using Maybe = std::optional<std::string_view>;

// An empty optional means there is no such part, while an empty string means the part is there but
// empty; the row for "b." depends on that difference.
TEST(PathText, NamesFoldersAndExtensions) {
    struct Case {
        std::string_view path;
        Maybe name;
        Maybe parent;
        Maybe extension;
    };
    // The rows cover both separators, trailing and doubled ones, bare drives, the root, dot names
    // and the empty path. "C:\Docs\.." has a parent but no name, so the two lookups can disagree
    // about one path.
    const Case cases[] = {
        {"C:\\Docs\\a.txt", "a.txt", "C:\\Docs", "txt"},
        {"C:/Docs/a.tar.gz", "a.tar.gz", "C:/Docs", "gz"},
        {"C:\\a.txt", "a.txt", "C:\\", "txt"},
        {"C:\\Docs\\", "Docs", "C:\\", std::nullopt},
        {"C:\\Docs\\\\a", "a", "C:\\Docs", std::nullopt},
        {"C:\\", std::nullopt, std::nullopt, std::nullopt},
        {"C:", std::nullopt, std::nullopt, std::nullopt},
        {"C:\\Docs\\..", std::nullopt, "C:\\Docs", std::nullopt},
        {"C:\\Docs\\.profile", ".profile", "C:\\Docs", std::nullopt},
        {"C:\\Docs\\b.", "b.", "C:\\Docs", ""},
        {"/tmp/x/a.png", "a.png", "/tmp/x", "png"},
        {"/a", "a", "/", std::nullopt},
        {"a.txt", "a.txt", std::nullopt, "txt"},
        {"", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        // The path is streamed into the message because a failure in a loop would not otherwise
        // show which row it came from.
        EXPECT_EQ(file_name_of(c.path), c.name) << c.path;
        EXPECT_EQ(parent_of(c.path), c.parent) << c.path;
        EXPECT_EQ(extension_of(c.path), c.extension) << c.path;
    }
}

// A folder that already ends in a separator gets no second one, and an empty folder adds none, so
// a relative name stays relative.
TEST(PathText, JoinsWithTheFoldersOwnSeparator) {
    EXPECT_EQ(join_path("C:\\Docs", "a.txt"), "C:\\Docs\\a.txt");
    EXPECT_EQ(join_path("C:\\Docs\\", "a.txt"), "C:\\Docs\\a.txt");
    EXPECT_EQ(join_path("C:\\", "a.txt"), "C:\\a.txt");
    EXPECT_EQ(join_path("/tmp/x", "a.txt"), "/tmp/x/a.txt");
    EXPECT_EQ(join_path("C:/Docs", "a.txt"), "C:/Docs/a.txt");
    EXPECT_EQ(join_path("", "a.txt"), "a.txt");
}

TEST(PathText, SamePathComparesPartByPart) {
    struct Case {
        std::string_view a, b;
        bool same;
    };
    // The false rows mark the limits of the comparison: case outside the drive letter, a differing
    // number of parts, and a rooted path against a relative one.
    const Case cases[] = {
        {"C:\\Docs\\a.txt", "C:/Docs/a.txt", true},
        {"C:\\Docs\\.\\a.txt", "C:\\Docs\\a.txt", true},
        {"C:\\Docs\\\\a.txt", "C:\\Docs\\a.txt", true},
        {"c:\\Docs\\a.txt", "C:\\Docs\\a.txt", true},
        {"C:\\Docs\\A.txt", "C:\\Docs\\a.txt", false},
        {"C:\\Docs\\a.txt", "C:\\Docs", false},
        {"\\Docs\\a", "Docs\\a", false},
        {"/tmp/a", "/tmp//a/", true},
    };
    for (const Case& c : cases) EXPECT_EQ(same_path(c.a, c.b), c.same) << c.a << " | " << c.b;
}

}  // namespace
}  // namespace ostrel::platform

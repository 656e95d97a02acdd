/*
 * Pins the text side of UUIDs from both ends: which spellings parse_uuid takes, and the exact
 * words it refuses the others with. Accepted texts are parsed and written back through to_string,
 * so different spellings have to meet in one canonical text. Refused texts are compared by their
 * whole message, which fixes the order in which the checks win as well as the wording.
 */
#include "ostrel-core/support/uuid.hpp"

#include <gtest/gtest.h>

namespace ostrel::core {
namespace {

constexpr std::string_view kCanonical = "67e55044-10b1-426f-9247-bb680e5fe0c8";

TEST(UuidText, FourFormsEitherCase) {
    // All of these spell the same sixteen bytes, so one expected text serves the table. The urn
    // entry mixes both letter cases within a single text.
    const std::string forms[] = {
        "67e5504410b1426f9247bb680e5fe0c8",
        "67e55044-10b1-426f-9247-bb680e5fe0c8",
        "67E55044-10B1-426F-9247-BB680E5FE0C8",
        "{67e55044-10b1-426f-9247-bb680e5fe0c8}",
        "urn:uuid:67e55044-10b1-426f-9247-BB680E5FE0C8",
        "67E5504410B1426F9247BB680E5FE0C8",
    };
    for (const auto& text : forms) {
        auto uuid = parse_uuid(text);
        // The streamed error() is evaluated only when the assertion fails, which is when there is
        // an error to read. ASSERT rather than EXPECT, because the next line dereferences the
        // result.
        ASSERT_TRUE(uuid) << text << ": " << uuid.error();
        EXPECT_EQ(to_string(*uuid), kCanonical) << text;
    }
    auto uuid = parse_uuid(kCanonical);
    ASSERT_TRUE(uuid);
    // A round trip alone would also pass if reading and writing shared the same wrong byte order;
    // these two pin 67 to index 0 and c8 to index 15.
    EXPECT_EQ(uuid->bytes[0], 0x67);
    EXPECT_EQ(uuid->bytes[15], 0xc8);
}

// The reasons: the first bad character wins (1-based byte offset over the whole text, shown whole
// even when it takes several bytes), then the length of a text without hyphens, then the count of
// hyphen-separated groups, then the first group of a wrong length (groups counted from 0).
TEST(UuidText, RefusalReasons) {
    struct Case {
        std::string text;
        std::string reason;
    };
    // Offsets count what surrounds the digits: the same Z is at 36 bare, at 37 after a brace and
    // at 45 after the nine bytes of "urn:uuid:". An unclosed brace or an upper-case URN is no
    // wrapper, so its first character is the bad one. Nothing between braces still counts as one
    // group, and 32 hyphens make 33. The last text is split because "\xff247" would be read as one
    // longer hex escape.
    const Case cases[] = {
        {"", "invalid length: found 0"},
        {"abc", "invalid length: found 3"},
        {"67e5504410b1426f9247bb680e5fe0c", "invalid length: found 31"},
        {"67e5504410b1426f9247bb680e5fe0c8a", "invalid length: found 33"},
        {"67e5504410b1426f9247bb680e5fe0c8abcd", "invalid length: found 36"},
        {"g7e5504410b1426f9247bb680e5fe0c8", "invalid character: found `g` at 1"},
        {"67e55044-10b1-426f-9247-bb680e5fe0cZ", "invalid character: found `Z` at 36"},
        {"{67e55044-10b1-426f-9247-bb680e5fe0cZ}", "invalid character: found `Z` at 37"},
        {"urn:uuid:67e55044-10b1-426f-9247-bb680e5fe0cZ", "invalid character: found `Z` at 45"},
        {"67e55044-10b1-426f-9247-bb680e5fé0c8", "invalid character: found `é` at 33"},
        {" 67e55044-10b1-426f-9247-bb680e5fe0c8", "invalid character: found ` ` at 1"},
        {"67e55044-10b1-426f-9247-bb680e5fe0c8 ", "invalid character: found ` ` at 37"},
        {"URN:UUID:67e55044-10b1-426f-9247-bb680e5fe0c8", "invalid character: found `U` at 1"},
        {"{67e55044-10b1-426f-9247-bb680e5fe0c8", "invalid character: found `{` at 1"},
        {"{}", "invalid group count: expected 5, found 1"},
        {"urn:uuid:", "invalid group count: expected 5, found 1"},
        {"67e55044-10b1426f9247bb680e5fe0c8", "invalid group count: expected 5, found 2"},
        {"67e55044-10b1-426f-9247bb680e5fe0c8", "invalid group count: expected 5, found 4"},
        {"67e55044-10b1-426f-9247-bb68-0e5fe0c8", "invalid group count: expected 5, found 6"},
        {"67e550-4410b1-426f-9247-bb680e5fe0c8", "invalid group length in group 0: expected 8, found 6"},
        {"67e55044-10b14-26f-9247-bb680e5fe0c8", "invalid group length in group 1: expected 4, found 5"},
        {"67e55044-10b1-426f-924-7bb680e5fe0c8", "invalid group length in group 3: expected 4, found 3"},
        {"67e55044-10b1-426f-9247-bb680e5fe0c", "invalid group length in group 4: expected 12, found 11"},
        {"{67e55044-10b1-426f-9247-bb680e5fe0c8a}", "invalid group length in group 4: expected 12, found 13"},
        {"--------------------------------", "invalid group count: expected 5, found 33"},
        {std::string("67e5504410b1426f\xff"
                     "247bb680e5fe0c8"),
         "invalid character: found `\xEF\xBF\xBD` at 17"},
    };
    for (const auto& c : cases) {
        auto uuid = parse_uuid(c.text);
        ASSERT_FALSE(uuid) << c.text;
        EXPECT_EQ(uuid.error(), c.reason) << c.text;
    }
}

}  // namespace
}  // namespace ostrel::core

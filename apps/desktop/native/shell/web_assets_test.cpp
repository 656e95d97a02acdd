/*
 * Checks the choice of Brotli from header texts, then the decoding and caching of files. The
 * caching test uses both the default asset table and a small table with a broken stream.
 */
#include "shell/web_assets.hpp"

#include <gtest/gtest.h>

namespace ostrel::desktop::shell {
namespace {

TEST(ServedAssets, BrotliIsTakenWhenTheHeaderAcceptsIt) {
    struct Case {
        std::string_view header;
        bool brotli;
    };
    // "brotli" is refused because only the exact coding name counts, and the "*" with "br;q=0"
    // pair is tried in both orders.
    const Case cases[] = {
        {"gzip, deflate, br, zstd", true},
        {"br", true},
        {"BR", true},
        {"gzip,br;q=0.5", true},
        {" br ; q=1 ", true},
        {"", false},
        {"gzip, deflate", false},
        {"brotli", false},
        {"br;q=0", false},
        {"br; Q=0.000", false},
        {"gzip, br;q=0.", false},
        {"br;q=0.001", true},
        {"*", true},
        {"*;q=0", false},
        {"*, br;q=0", false},
        {"br;q=0, *", false},
        {"identity, *;q=0.1", true},
    };
    for (const auto& c : cases) EXPECT_EQ(accepts_brotli(c.header), c.brotli) << c.header;
}

TEST(ServedAssets, AFileIsDecodedOnceAndKept) {
    const config::EmbeddedAssets table;
    const ServedAssets served(table);
    const config::StoredAsset* page = served.find("/index.html");
    ASSERT_NE(page, nullptr);
    const std::string* first = served.decoded(*page);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(*first, table.get("/index.html"));
    // Compares pointers, not texts: the second call must return the very same string.
    EXPECT_EQ(served.decoded(*page), first);
    // Keys include the leading slash.
    EXPECT_EQ(served.find("index.html"), nullptr);

    // A stream that does not decode to its declared size counts as missing, every time.
    static constexpr unsigned char kNotBrotli[] = {0xff, 0xff, 0xff};
    // Declares 10 bytes for a three-byte stream.
    const config::StoredAsset broken_table[] = {{"/broken.js", kNotBrotli, 10}};
    const config::EmbeddedAssets broken(broken_table);
    const ServedAssets served_broken(broken);
    EXPECT_EQ(served_broken.decoded(broken_table[0]), nullptr);
    // Repeated to show that the failure is remembered as a failure.
    EXPECT_EQ(served_broken.decoded(broken_table[0]), nullptr);
}

}  // namespace
}  // namespace ostrel::desktop::shell

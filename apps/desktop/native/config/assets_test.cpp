/*
 * Checks the embedded table against the folder it was built from, then the lookup rules, damaged
 * streams and content types. The first two tests use the table of this build, so the folder, the
 * start page and the version file must match what was embedded. The stream test brings its own
 * small table, which lets it hold entries that must fail.
 */
#include "config/assets.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include "test_paths.hpp"

namespace ostrel::desktop::config {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps line endings as they are on disk; a translated read on Windows would differ
// from the embedded bytes.
std::string read_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Whatever folder this build embedded (the fixture, or the real page build), the table holds each of
// its files under "/" + its path, and each decodes to the file's bytes.
TEST(EmbeddedAssets, TableDecodesToTheBytesOfTheEmbeddedFolder) {
    const fs::path dist = OSTREL_PAGES_DIST;
    ASSERT_TRUE(fs::is_directory(dist)) << dist;
    EmbeddedAssets assets;
    std::size_t files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(dist)) {
        if (!entry.is_regular_file()) continue;
        ++files;
        // generic_string writes forward slashes on every platform, which is the form the table's
        // keys have.
        const std::string key = "/" + fs::relative(entry.path(), dist).generic_string();
        auto bytes = assets.get(key);
        ASSERT_TRUE(bytes) << key;
        EXPECT_EQ(*bytes, read_bytes(entry.path())) << key;
    }
    // The loop shows that each file has an entry; the equal count shows that the table holds no
    // further ones.
    EXPECT_EQ(assets.entries().size(), files);
    // Every file is stored compressed, the incompressible ones too.
    for (const auto& stored : assets.entries()) {
        auto decoded = brotli_decode(stored.bytes, stored.size);
        ASSERT_TRUE(decoded) << stored.key;
        EXPECT_EQ(decoded->size(), stored.size);
    }
}

TEST(EmbeddedAssets, PageAndVersionAndKeysAsWritten) {
    EmbeddedAssets assets;
    auto index = assets.get("/index.html");
    ASSERT_TRUE(index);
    EXPECT_TRUE(index->starts_with("<!DOCTYPE html>"));
    EXPECT_EQ(assets.get("/version.json"), "{\"version\":\"1.3.2\"}\n");
    // Keys are compared whole: a missing leading slash, another letter case or an added slash at
    // the end finds nothing.
    EXPECT_FALSE(assets.get("index.html"));
    EXPECT_FALSE(assets.get("/INDEX.html"));
    EXPECT_FALSE(assets.get("/index.html/"));
    EXPECT_FALSE(assets.get(""));
    EXPECT_TRUE(assets.csp_hashes("/index.html").empty());
    EXPECT_TRUE(assets.csp_hashes("/version.json").empty());
}

TEST(EmbeddedAssets, FixtureTableLookupAndBrokenStreams) {
    // "abc" as a Brotli stream (one uncompressed meta-block), and a stream cut short.
    static const unsigned char kAbc[] = {0x0b, 0x01, 0x80, 0x61, 0x62, 0x63, 0x03};
    static const unsigned char kCut[] = {0x0b, 0x01, 0x80, 0x61};
    const StoredAsset table[] = {
        {"/a.txt", kAbc, 3},
        {"/b.txt", kCut, 3},
        {"/c.txt", kAbc, 2},  // declares fewer bytes than the stream holds
    };
    // The object only views `table`, whose rows stand in ascending key order as the binary search
    // needs.
    EmbeddedAssets assets{table};
    EXPECT_EQ(assets.get("/a.txt"), "abc");
    EXPECT_FALSE(assets.get("/b.txt"));
    // The stream is the one that decodes to three bytes for "/a.txt"; here it has room for two and
    // is refused rather than cut to "ab".
    EXPECT_FALSE(assets.get("/c.txt"));
    EXPECT_FALSE(assets.get("/d.txt"));
    // Comparing addresses shows that find points into the given table and makes no copy of the
    // entry.
    EXPECT_EQ(assets.find("/a.txt"), &table[0]);
}

TEST(EmbeddedAssets, ContentTypesByExtension) {
    struct Case {
        std::string_view key, type;
    };
    const Case cases[] = {
        {"/index.html", "text/html; charset=utf-8"},
        {"/assets/index-rUekfLmf.js", "text/javascript"},
        {"/assets/index-CgulL4zb.css", "text/css; charset=utf-8"},
        {"/assets/SUIT-Variable-gqD86R3M.woff2", "font/woff2"},
        {"/fonts/OFL.txt", "text/plain; charset=utf-8"},
        {"/assets/index-rUekfLmf.js.map", "application/json"},
        {"/version.json", "application/json"},
        {"/assets.d/noextension", "application/octet-stream"},
        {"/x.JS", "application/octet-stream"},
    };
    // The last two cases hold a dot in a folder name and an upper-case extension; both must get
    // the general type.
    for (const auto& c : cases) EXPECT_EQ(content_type_for(c.key), c.type) << c.key;
}

}  // namespace
}  // namespace ostrel::desktop::config

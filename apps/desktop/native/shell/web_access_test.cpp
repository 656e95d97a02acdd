/*
 * Pins down the request parsing helpers with plain texts, without a server or socket. A table
 * covers path decoding, and single expectations cover queries, cookies and the comparison of
 * secrets.
 */
#include "shell/web_access.hpp"

#include <gtest/gtest.h>

namespace ostrel::desktop::shell {
namespace {

TEST(WebAccess, PathsAreDecodedOnceAndClimbingPathsRefused) {
    struct Case {
        std::string_view target;
        std::optional<std::string> path;
    };
    // Accepted paths come first, then the refused ones. "/a%5c..%5cb" decodes to one segment
    // holding backslashes, so the backslash check refuses it, not the ".." check.
    const Case cases[] = {
        {"/", "/"},
        {"/index.html?label=main&token=x", "/index.html"},
        {"/assets/index-rUekfLmf.js", "/assets/index-rUekfLmf.js"},
        {"/fonts/OFL%2Etxt", "/fonts/OFL.txt"},
        {"/a..b/c", "/a..b/c"},
        {"/%252e%252e/x", "/%2e%2e/x"},  // decoded once: the second layer stays text
        {"/..", std::nullopt},
        {"/../etc/passwd", std::nullopt},
        {"/assets/../../x", std::nullopt},
        {"/assets/..", std::nullopt},
        {"/%2e%2e/x", std::nullopt},
        {"/%2E%2E/x", std::nullopt},
        {"/.%2e/x", std::nullopt},
        {"/a%5c..%5cb", std::nullopt},
        {"/a\\b", std::nullopt},
        {"/a%00b", std::nullopt},
        {"/a%zz", std::nullopt},
        {"/a%2", std::nullopt},
        {"index.html", std::nullopt},
        {"", std::nullopt},
        {"http://127.0.0.1/index.html", std::nullopt},
    };
    // The target is printed on failure, since the cases share this one line.
    for (const auto& c : cases) EXPECT_EQ(decode_request_path(c.target), c.path) << c.target;
}

TEST(WebAccess, QueryParametersAndCookies) {
    EXPECT_EQ(request_query("/index.html?label=main&token=abc"), "label=main&token=abc");
    EXPECT_EQ(request_query("/index.html"), "");
    EXPECT_EQ(query_parameter("label=main&token=abc", "token"), "abc");
    EXPECT_EQ(query_parameter("label=main&token=abc", "label"), "main");
    // 0x69 is "i", so values are decoded.
    EXPECT_EQ(query_parameter("label=ma%69n", "label"), "main");
    // The whole name must match, not just its beginning.
    EXPECT_EQ(query_parameter("tokens=abc", "token"), std::nullopt);
    // A bare name is present with an empty value, which differs from absent.
    EXPECT_EQ(query_parameter("token", "token"), "");
    EXPECT_EQ(query_parameter("token=a%g", "token"), std::nullopt);
    // The first of two equal names wins.
    EXPECT_EQ(query_parameter("token=1&token=2", "token"), "1");
    EXPECT_EQ(cookie_value("a=1; ostrel_token=xyz; b=2", "ostrel_token"), "xyz");
    EXPECT_EQ(cookie_value("ostrel_token=xyz", "ostrel_token"), "xyz");
    // The cookie's name must match from its first character.
    EXPECT_EQ(cookie_value("xostrel_token=xyz", "ostrel_token"), std::nullopt);
    EXPECT_EQ(cookie_value("", "ostrel_token"), std::nullopt);
}

TEST(WebAccess, ConstantTimeComparison) {
    EXPECT_TRUE(constant_time_equal("abc", "abc"));
    EXPECT_TRUE(constant_time_equal("", ""));
    EXPECT_FALSE(constant_time_equal("abc", "abd"));
    EXPECT_FALSE(constant_time_equal("abc", "ab"));
    // The mismatch is in the first byte and the later bytes agree, so this fails if only the last
    // difference counts.
    EXPECT_FALSE(constant_time_equal("abc", "Abc"));
}

}  // namespace
}  // namespace ostrel::desktop::shell

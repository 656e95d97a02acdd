#include <gtest/gtest.h>

#include "ostrel-platform-windows/url.hpp"

namespace ostrel::platform {
namespace {

// "!" as the expected text marks a failure.
struct Case {
    std::string_view input;
    std::string_view base;
    std::string_view href;
};

void check(const Case& c) {
    std::optional<Url> base;
    if (!c.base.empty()) {
        auto parsed = parse_url(c.base);
        ASSERT_TRUE(parsed) << c.base;
        base = *parsed;
    }
    auto url = parse_url(c.input, base ? &*base : nullptr);
    if (c.href == "!") {
        EXPECT_FALSE(url) << c.input << " against " << c.base << " gave " << (url ? url->href() : "");
        return;
    }
    ASSERT_TRUE(url) << c.input << " against " << c.base << ": " << url.error().reason();
    EXPECT_EQ(url->href(), c.href) << c.input << " against " << c.base;
}

TEST(Url, AbsoluteAddressesAreNormalisedAsBrowsersDo) {
    const Case cases[] = {
        {"http://example.com", "", "http://example.com/"},
        {"  HTTPS://EXAMPLE.com:443/a/./b/../c?x#y \n", "", "https://example.com/a/c?x#y"},
        {"http://ex\tam\nple.com:8080/", "", "http://example.com:8080/"},
        {"http://example.com:80/", "", "http://example.com/"},
        {"http:\\\\example.com\\a\\b", "", "http://example.com/a/b"},
        {"http://user:pa:ss@example.com/", "", "http://user:pa%3Ass@example.com/"},
        {"http://a b.com/", "", "!"},
        {"http://@example.com/", "", "http://example.com/"},
        {"http://user@/x", "", "!"},
        {"http://example.com:65536/", "", "!"},
        {"http://example.com:00080/", "", "http://example.com/"},
        {"http://example.com:x/", "", "!"},
        {"http:///", "", "!"},
        {"http://0x7f.1/", "", "http://127.0.0.1/"},
        {"http://2130706433/", "", "http://127.0.0.1/"},
        {"http://1.2.3.256/", "", "!"},
        {"http://foo.09/", "", "!"},
        {"http://[::1]:8080/", "", "http://[::1]:8080/"},
        {"http://[0:0:0:0:0:0:0:1]/", "", "http://[::1]/"},
        {"http://[1:0:0:2:0:0:0:3]/", "", "http://[1:0:0:2::3]/"},
        {"http://[::ffff:192.168.0.1]/", "", "http://[::ffff:c0a8:1]/"},
        {"http://[1::2::3]/", "", "!"},
        {"http://bücher.de/", "", "http://xn--bcher-kva.de/"},
        {"http://EXAMPLE.%63om/", "", "http://example.com/"},
        {"http://ex%25ample.com/", "", "!"},
        {"http://example.com/a b/é?q=a b&c='#f g", "", "http://example.com/a%20b/%C3%A9?q=a%20b&c=%27#f%20g"},
        {"http://example.com/%2e%2E/x", "", "http://example.com/x"},
        {"mailto:someone@example.com", "", "mailto:someone@example.com"},
        {"data:image/png;base64,AAAA", "", "data:image/png;base64,AAAA"},
        {"ftp://example.com:21/", "", "ftp://example.com/"},
        {"file:///C:/icons/a.ico", "", "file:///C:/icons/a.ico"},
        {"no scheme here", "", "!"},
        {"", "", "!"},
    };
    for (const auto& c : cases) check(c);
}

TEST(Url, ReferencesAreJoinedToTheirBase) {
    constexpr std::string_view base = "http://example.com/a/b/c?q#f";
    const Case cases[] = {
        {"/apple-touch-icon.png", base, "http://example.com/apple-touch-icon.png"},
        {"icon.png", base, "http://example.com/a/b/icon.png"},
        {"../icon.png", base, "http://example.com/a/icon.png"},
        {"../../../../icon.png", base, "http://example.com/icon.png"},
        {"./", base, "http://example.com/a/b/"},
        {"?x=1&y=2", base, "http://example.com/a/b/c?x=1&y=2"},
        {"#top", base, "http://example.com/a/b/c?q#top"},
        {"", base, "http://example.com/a/b/c?q"},
        {"//cdn.example.net/i.png", base, "http://cdn.example.net/i.png"},
        {"\\\\cdn.example.net\\i.png", base, "http://cdn.example.net/i.png"},
        {"http:icon.png", base, "http://example.com/a/b/icon.png"},
        {"https:icon.png", base, "https://icon.png/"},
        {"https://other.example/x.ico", base, "https://other.example/x.ico"},
        {"data:image/svg+xml,<svg/>", base, "data:image/svg+xml,<svg/>"},
        {"javascript:alert(1)", base, "javascript:alert(1)"},
        {"x", "mailto:a@b", "!"},
        {"#f", "mailto:a@b", "mailto:a@b#f"},
        {"//", base, "!"},
    };
    for (const auto& c : cases) check(c);
}

TEST(Url, PartsAndDefaultPorts) {
    auto url = parse_url("https://[::1]:8443/a/b.svg?x=1#frag");
    ASSERT_TRUE(url);
    EXPECT_EQ(url->scheme, "https");
    EXPECT_EQ(url->host, "[::1]");
    EXPECT_EQ(url->port, 8443);
    EXPECT_EQ(url->path_text(), "/a/b.svg");
    EXPECT_EQ(url->query, "x=1");
    EXPECT_EQ(url->fragment, "frag");
    EXPECT_EQ(default_port("http"), 80);
    EXPECT_EQ(default_port("https"), 443);
    EXPECT_EQ(default_port("gopher"), std::nullopt);
    EXPECT_FALSE(parse_url("mailto:x")->host);
}

}  // namespace
}  // namespace ostrel::platform

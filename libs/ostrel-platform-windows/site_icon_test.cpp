// The page side of site icons without a network: the link-tag scan, the `sizes` tokens and the order
// of the addresses to download.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ostrel-platform-windows/site_icon.hpp"

namespace ostrel::platform {
namespace {

using ::testing::ElementsAre;

// The default page sits in /dir/, which lets the cases tell a relative href, resolved under /dir/,
// from a rooted one, resolved against the host. The parse result is dereferenced unchecked, so a
// text passed here must be a valid address.
Url base_url(std::string_view text = "https://example.com/dir/page.html") { return *parse_url(text); }

// Both sides of the x must be complete numbers that fit 32 bits, and one bad side refuses the
// whole token. 4294967295 is the last value taken; 4294967296 gives no size instead of wrapping to
// 0. Each number may carry a single leading plus, so +64x+8 gives 64 while ++1x1 gives none.
TEST(ParseIconSize, TakesTheLargerOfTwoUnsignedNumbers) {
    struct Case {
        std::string_view token;
        std::optional<std::uint32_t> size;
    };
    const Case cases[] = {
        {"32x32", 32},
        {"16X48", 48},
        {"+64x+8", 64},
        {"4294967295x1", 4294967295u},
        {"4294967296x1", std::nullopt},
        {"any", std::nullopt},
        {"16x16x16", std::nullopt},
        {"x32", std::nullopt},
        {"32x", std::nullopt},
        {"-1x5", std::nullopt},
        {"3 2x32", std::nullopt},
        {"++1x1", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(parse_icon_size(c.token), c.size) << c.token;
}

// The cut falls just before the closing tag, so the second link, which stands after it, is lost.
// Text without a complete closing tag comes back whole, even when it breaks off partway through
// one.
TEST(HeadOf, EndsAtTheFirstClosingHeadInAnyCase) {
    EXPECT_EQ(head_of("<head><link></HeAd><link>"), "<head><link>");
    EXPECT_EQ(head_of("<link rel=icon>"), "<link rel=icon>");
    EXPECT_EQ(head_of("</hea"), "</hea");
}

// An expected entry holds the size, whether the link is an apple-touch one, and the resolved
// address, in document order. An empty list means that every tag in the row was passed over.
TEST(CollectIconCandidates, ReadsTheLinkTagsAsTheScannerRules) {
    struct Case {
        std::string_view name;
        std::string_view head;
        std::vector<IconCandidate> found;
    };
    const std::string dir = "https://example.com/dir/";
    // Three rows need tracing. The query ends in b=2&amp; because replaced text is not decoded a
    // second time. With the > inside the title, the first tag stops at that character, so its
    // href=late.png lies outside the tag and the scan goes on to next.png. An unquoted value runs
    // up to white space or the closing >, so the slash in x.png/ stays part of the address.
    const Case cases[] = {
        {"an apple-touch icon: 180 by default",
         R"(<link rel="apple-touch-icon" href="t.png">)",
         {{180, true, dir + "t.png"}}},
        {"precomposed counts as apple-touch; shortcut icon as plain, 16 by default",
         R"(<LINK REL="Apple-Touch-Icon-Precomposed" HREF="/a.png"><link rel='shortcut icon' href=/b.ico>)",
         {{180, true, "https://example.com/a.png"}, {16, false, "https://example.com/b.ico"}}},
        {"mask-icon, icons, a missing rel and a missing href count for nothing",
         R"(<link rel=mask-icon href=m.png><link rel=icons href=i.png><link href=x.png><link rel=icon>)",
         {}},
        {"the largest size of the sizes tokens; any gives the default",
         R"(<link rel=icon sizes="16x16 48X48" href=a.png><link rel=icon sizes=any href=b.png>)",
         {{48, false, dir + "a.png"}, {16, false, dir + "b.png"}}},
        {"svg by type or by path, in any case, is skipped",
         R"(<link rel=icon type="IMAGE/SVG+XML" href=a.png><link rel=icon href="/B.SVG"><link rel=icon href="/c.svg?x">)",
         {}},
        {"the first attribute of a name counts; a later rel is ignored",
         R"(<link rel=stylesheet rel=icon href=a.png><link rel=icon href=first.png href=second.png>)",
         {{16, false, dir + "first.png"}}},
        {"the href is trimmed and &amp; becomes &",
         "<link rel=icon href=\"\t /q?a=1&amp;b=2&amp;amp; \n\">",
         {{16, false, "https://example.com/q?a=1&b=2&amp;"}}},
        {"only http and https addresses; a bad join skips the tag",
         R"(<link rel=icon href="data:image/png;base64,AA"><link rel=icon href="ftp://h/x.ico"><link rel=icon href="http://a b/">)",
         {}},
        {"a > inside a quoted value ends the tag there",
         R"(<link rel=icon title="a>b" href=late.png><link rel=icon href=next.png>)",
         {{16, false, dir + "next.png"}}},
        {"a tag without its > runs to the end; an unterminated quote too",
         R"(<link rel=icon href="open.png)",
         {{16, false, dir + "open.png"}}},
        {"white space and slashes around attributes; names without values",
         "<link/rel = icon\fdefer/href\r=\nx.png/>",
         {{16, false, dir + "x.png/"}}},
        {"the character after <link is not examined",
         R"(<linked rel=icon href=a.png>)",
         {{16, false, dir + "a.png"}}},
    };
    const Url base = base_url();
    for (const auto& c : cases) EXPECT_EQ(collect_icon_candidates(c.head, base), c.found) << c.name;
}

// The apple-touch flag decides only between equal sizes, and ties after that keep document order.
// The guessed /apple-touch-icon.png appears only when the page declares nothing, while the favicon
// closes the list unless the page already named it.
TEST(IconAddresses, LargestFirstAppleAheadAtEqualSizesEachOnceThenTheFavicon) {
    const Url base = base_url("http://example.com/");
    const auto at = [](std::string path) { return "http://example.com" + path; };
    struct Case {
        std::string_view name;
        std::vector<IconCandidate> candidates;
        std::vector<std::string> addresses;
    };
    // In the row with the repeated address, sorting gives t.png at 64, favicon.ico at 32 and t.png
    // at 16, and the last is dropped as a repeat. In the row of five, the cap applies after
    // sorting: sizes 5 to 2 stay, and size 1 goes although it is listed first and is an
    // apple-touch icon.
    const Case cases[] = {
        {"nothing declared: the two fallbacks", {}, {at("/apple-touch-icon.png"), at("/favicon.ico")}},
        {"at equal sizes the apple-touch icon first, then document order",
         {{180, false, at("/p1.png")}, {180, true, at("/a.png")}, {180, false, at("/p2.png")}},
         {at("/a.png"), at("/p1.png"), at("/p2.png"), at("/favicon.ico")}},
        {"an address declared twice is kept once; the favicon is not added again",
         {{32, false, at("/favicon.ico")}, {64, true, at("/t.png")}, {16, false, at("/t.png")}},
         {at("/t.png"), at("/favicon.ico")}},
        {"four from the page at most, the fifth and later dropped",
         {{1, true, at("/1")},
          {2, false, at("/2")},
          {3, false, at("/3")},
          {4, false, at("/4")},
          {5, false, at("/5")}},
         {at("/5"), at("/4"), at("/3"), at("/2"), at("/favicon.ico")}},
    };
    for (const auto& c : cases) EXPECT_EQ(icon_addresses(c.candidates, base), c.addresses) << c.name;
}

}  // namespace
}  // namespace ostrel::platform

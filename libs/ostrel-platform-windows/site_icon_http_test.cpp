// Site icons over real HTTP: libcurl (WinHTTP on Windows) against a server on 127.0.0.1 that the test
// runs, real image decoding, and the PNG that comes back read through the PNG seam. Nothing here
// leaves this machine.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ostrel-platform-windows/site_icon.hpp"
#include "ostrel-platform-windows/testing/images.hpp"
#include "ostrel-platform-windows/testing/loopback_http_server.hpp"
#include "ostrel-platform-windows/testing/sim_platform.hpp"
#include "ostrel-platform-windows/testing/wine.hpp"

namespace ostrel::platform {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using namespace ostrel::platform::testing;

const Rgba kRed{255, 0, 0, 255};
const Rgba kGreen{0, 255, 0, 255};
const Rgba kBlue{0, 0, 255, 255};

// Wraps the links in a complete document, so the scan has to stop at a real "</head".
std::string page(std::string_view head) {
    return "<!doctype html><html><head><title>t</title>" + std::string(head) +
           "</head><body>hi</body></html>";
}

// Each test gets its own simulated platform and its own server, so the list of requests starts
// empty. A path for which no answer was set gives no icon, which the tests use to make the fetch
// walk on to the next address.
struct SiteIcons : ::testing::Test {
    SimPlatform s;
    LoopbackHttpServer server;

    void serve(const std::string& target, const Bytes& body) { server.answer(target, {200, text_of(body)}); }
    void serve_page(std::string_view head, const std::string& target = "/") {
        server.answer(target, {200, page(head)});
    }

    // Runs the whole fetch through the platform and reads the PNG back. A site without an icon
    // gives nothing; a failed operation does too, but is also recorded as a test failure.
    std::optional<Picture> icon(std::uint32_t edge = 256, const std::string& target = "/") {
        auto answer = s.platform.fetch_site_icon(server.url(target), edge);
        EXPECT_TRUE(answer) << answer.error().debug();
        if (!answer || !*answer) return std::nullopt;
        auto picture = read_png(**answer);
        EXPECT_TRUE(picture) << "the answer is a PNG";
        return picture;
    }
};

TEST_F(SiteIcons, TheAppleTouchIconComesFirst) {
    serve_page(
        R"(<link rel="icon" sizes="32x32" href="/i32.png"><link rel="apple-touch-icon" href="/touch.png">)");
    // Both icons are available, so only the order can decide: the touch icon has no `sizes`,
    // counts as 180 and goes ahead of 32. The request list shows that the smaller one was never
    // fetched.
    serve("/i32.png", png_of(32, 32, kRed));
    serve("/touch.png", png_of(180, 180, kGreen));
    const auto picture = icon();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 180u);
    EXPECT_EQ(picture->at(0, 0), kGreen);
    EXPECT_THAT(server.requested(), ElementsAre("/", "/touch.png"));
    EXPECT_THAT(server.user_agents(), ::testing::Each(std::string(kSiteIconUserAgent)));
}

TEST_F(SiteIcons, TheFallbackOrder) {
    struct Case {
        std::string name;
        std::string head;
        std::vector<std::string> tried;
    };
    // No icon is served in these cases, so every address is tried and the request list shows the
    // complete order. In the third case the fallback, counted as 180, takes one of the four places
    // and the 24-pixel "/d.png" drops out.
    const Case cases[] = {
        {"an apple-touch icon without sizes, then the 32-pixel icon, then the favicon",
         R"(<link rel="icon" sizes="32x32" href="/i32.png"><link rel="apple-touch-icon" href="/touch.png">)",
         {"/", "/touch.png", "/i32.png", "/favicon.ico"}},
        {"only a 16-pixel icon: the apple-touch fallback goes before it",
         R"(<link rel="shortcut icon" href="/i16.png">)",
         {"/", "/apple-touch-icon.png", "/i16.png", "/favicon.ico"}},
        {"at most four from the page, then the favicon",
         R"(<link rel=icon sizes=64x64 href=/a.png><link rel=icon sizes=48x48 href=/b.png>
            <link rel=icon sizes=32x32 href=/c.png><link rel=icon sizes=24x24 href=/d.png>)",
         {"/", "/apple-touch-icon.png", "/a.png", "/b.png", "/c.png", "/favicon.ico"}},
        {"a page without a head scans all of its text",
         R"(<link rel=icon href="/x.ico">)",
         {"/", "/apple-touch-icon.png", "/x.ico", "/favicon.ico"}},
    };
    for (const auto& c : cases) {
        // A new server for each case keeps the requests of earlier cases out of the comparison.
        LoopbackHttpServer fresh;
        // The last case is sent without the wrapper, so there is no "</head" to stop at.
        fresh.answer("/", {200, c.name.starts_with("a page without") ? c.head : page(c.head)});
        auto answer = s.platform.fetch_site_icon(fresh.url("/"), 256);
        ASSERT_TRUE(answer) << c.name;
        EXPECT_FALSE(*answer) << c.name << ": no icon answers nothing";
        EXPECT_EQ(fresh.requested(), c.tried) << c.name;
    }
}

TEST_F(SiteIcons, AnEncodedAmpersandInTheQueryIsSentAsOne) {
    // Also covers the spaces around the address, which must be trimmed before it is joined to the
    // page's.
    serve_page(R"(<link rel="apple-touch-icon" href=" /icon.png?x=1&amp;y=2 ">)");
    serve("/icon.png?x=1&y=2", png_of(57, 57, kBlue));
    const auto picture = icon();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 57u);
    EXPECT_THAT(server.requested(), ElementsAre("/", "/icon.png?x=1&y=2"));
}

TEST_F(SiteIcons, SvgIconsAreNeverRequested) {
    // Each link is refused for a different reason: its type, its path's ending in spite of the
    // query and capitals, and two `rel` words that only resemble "icon".
    serve_page(R"(<link rel="icon" type="image/svg+xml" sizes="any" href="/a.svg">
                  <link rel="icon" sizes="512x512" href="/B.SVG?v=2">
                  <link rel="mask-icon" href="/mask.png"><link rel="icons" href="/icons.png">)");
    // The favicon gives the fetch something to find, which shows that refused links do not end the
    // search.
    serve("/favicon.ico", ico_of({png_of(16, 16, kRed)}));
    const auto picture = icon();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 16u);
    EXPECT_THAT(server.requested(), ElementsAre("/", "/apple-touch-icon.png", "/favicon.ico"));
}

TEST_F(SiteIcons, APageThatAnswers404StillTriesTheFallbacks) {
    // The body of the 404 declares an icon on purpose: it must not be read, so "/ignored.png" may
    // not appear among the requests.
    server.answer("/", {404, page(R"(<link rel="apple-touch-icon" href="/ignored.png">)")});
    serve("/favicon.ico", ico_of({png_of(32, 32, kRed)}));
    const auto picture = icon();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 32u);
    EXPECT_THAT(server.requested(), ElementsAre("/", "/apple-touch-icon.png", "/favicon.ico"));
}

TEST_F(SiteIcons, AnUnreachableHostFailsTheOperation) {
    // A port nobody listens on: taken from the system, then let go.
    boost::asio::io_context io;
    // Port 0 lets the system pick a free port; closing the acceptor afterwards leaves an address
    // that refuses connections.
    boost::asio::ip::tcp::acceptor probe(io, {boost::asio::ip::make_address("127.0.0.1"), 0});
    const auto port = probe.local_endpoint().port();
    probe.close();
    auto answer = s.platform.fetch_site_icon("http://127.0.0.1:" + std::to_string(port) + "/", 256);
    ASSERT_FALSE(answer);
    EXPECT_EQ(
        answer.error().debug(),
        R"(Unexpected { operation: "사이트 아이콘 받기", detail: "A connection with the server could not be established" })");
}

TEST_F(SiteIcons, A600KibPageIsReadUpTo512KibAndScanned) {
    std::string text = "<html><head><link rel=icon href=/early.png>";
    // Pads to 8 bytes short of the limit, exactly the length of "<link re". What is left of that
    // tag has no `rel`, so it yields no candidate.
    text.resize(kPageReadLimit - 8, ' ');
    text += "<link rel=icon href=/cut.png>";  // crosses the limit: only "<link re" is read
    text.resize(600 * 1024, ' ');
    text += "<link rel=icon href=/late.png></head>";
    server.answer("/", {200, text});
    EXPECT_FALSE(icon());
    // The early icon has no `sizes` and counts as 16, which puts it behind the 180-pixel fallback.
    // The cut and late links are absent.
    EXPECT_THAT(server.requested(), ElementsAre("/", "/apple-touch-icon.png", "/early.png", "/favicon.ico"));
}

TEST_F(SiteIcons, A2MibIconIsSkipped) {
    serve_page(R"(<link rel="apple-touch-icon" href="/big.png">)");
    Bytes big = png_of(180, 180, kRed);
    // The image itself would decode, so only the size of the download can be the reason it is
    // skipped.
    big.resize(2 * 1024 * 1024, 0);  // a PNG with two megabytes of trailing bytes
    serve("/big.png", big);
    Bytes just_fits = png_of(48, 48, kGreen);
    // The read loop refuses a body only when it is larger than the limit, so this one must come
    // through whole.
    just_fits.resize(kIconReadLimit, 0);  // exactly the limit is still read
    serve("/favicon.ico", just_fits);
    const auto picture = icon();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 48u);
    EXPECT_EQ(picture->at(0, 0), kGreen);
    EXPECT_THAT(server.requested(), ElementsAre("/", "/big.png", "/favicon.ico"));
}

TEST_F(SiteIcons, IconsAreOnlyMadeSmaller) {
    struct Case {
        std::uint32_t width, height, edge, out_width, out_height;
    };
    // In the last case the factor is 256 / 1000 = 0.256, and 3 * 0.256 = 0.768 rounds to 1.
    const Case cases[] = {
        {512, 256, 256, 256, 128},   // scaled to fit
        {64, 64, 256, 64, 64},       // never enlarged
        {64, 64, 8, 16, 16},         // an edge below 16 counts as 16
        {300, 300, 1000, 256, 256},  // above 256 as 256
        {3, 1000, 256, 1, 256},      // a side never goes below one pixel
    };
    for (const auto& c : cases) {
        LoopbackHttpServer fresh;
        fresh.answer("/", {200, page("<link rel=apple-touch-icon href=/i.png>")});
        fresh.answer("/i.png", {200, text_of(png_of(c.width, c.height, kBlue))});
        auto answer = s.platform.fetch_site_icon(fresh.url("/"), c.edge);
        ASSERT_TRUE(answer && *answer) << c.width << "x" << c.height;
        const auto picture = read_png(**answer);
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->width, c.out_width) << c.width << "x" << c.height << " at " << c.edge;
        EXPECT_EQ(picture->height, c.out_height) << c.width << "x" << c.height << " at " << c.edge;
        EXPECT_EQ(picture->at(0, 0), kBlue);
    }
}

TEST_F(SiteIcons, TheLargestIconFrameIsChosen) {
    server.answer("/", {404, ""});
    // The largest frame comes last and is stored differently from the PNG before it, so taking the
    // first frame or only the PNG frames would fail here.
    serve("/favicon.ico", ico_of({icon_dib(16, kRed), png_of(32, 32, kGreen), icon_dib(48, kBlue)}));
    const auto picture = icon();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 48u);
    EXPECT_EQ(picture->height, 48u);
    // The far corner shows that the picture is filled to its last pixel.
    EXPECT_EQ(picture->at(47, 47), kBlue);
}

TEST_F(SiteIcons, NoAddressIsDownloadedTwice) {
    const std::string absolute = server.url("/same.png");
    // The same icon is given once relative and once absolute, and the favicon in two spellings
    // besides the one added at the end. They match only because addresses are compared after
    // joining.
    serve_page(R"(<link rel="apple-touch-icon" href="/same.png"><link rel="apple-touch-icon" href=")" +
               absolute + R"("><link rel="icon" href="/favicon.ico"><link rel="icon" href="./favicon.ico">)");
    // Nothing is served, so the whole list is walked and a duplicate would show up as a second
    // request.
    EXPECT_FALSE(icon());
    EXPECT_THAT(server.requested(), ElementsAre("/", "/same.png", "/favicon.ico"));
}

TEST_F(SiteIcons, ARedirectLoopEnds) {
    // An icon that redirects to itself is given up after WinHTTP's ten redirects; the next is tried.
    serve_page(R"(<link rel="apple-touch-icon" href="/loop">)");
    server.answer("/loop", {302, "", "/loop"});
    serve("/favicon.ico", ico_of({png_of(16, 16, kRed)}));
    const auto picture = icon();
    ASSERT_TRUE(picture);
    // The first request and the ten redirects followed make eleven.
    EXPECT_EQ(server.times_requested("/loop"), 11u);

    // The page itself in a loop fails the operation.
    server.answer("/page-loop", {301, "", server.url("/page-loop")});
    auto answer = s.platform.fetch_site_icon(server.url("/page-loop"), 256);
    ASSERT_FALSE(answer);
    EXPECT_THAT(answer.error().debug(), HasSubstr("redirection failed"));
}

TEST_F(SiteIcons, LinksAreJoinedToThePageAddressAfterRedirects) {
    if (running_under_wine())
        GTEST_SKIP() << "Wine's WinHTTP answers the address before its redirects for WINHTTP_OPTION_URL";
    server.answer("/old", {301, "", "/new/"});
    // The link has no leading slash, so the base matters: joined to "/old" it would be
    // "/touch.png", joined to "/new/" it is "/new/touch.png".
    serve_page(R"(<link rel="apple-touch-icon" href="touch.png">)", "/new/");
    serve("/new/touch.png", png_of(120, 120, kGreen));
    const auto picture = icon(256, "/old");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 120u);
    EXPECT_THAT(server.requested(), ElementsAre("/old", "/new/", "/new/touch.png"));
}

TEST_F(SiteIcons, AddressesThatAreNotHttpAnswerNothingAndBadOnesFail) {
    // These addresses parse but are not http or https, so the operation succeeds with no icon.
    // Text that does not parse at all is an error instead.
    for (std::string_view address : {"ftp://127.0.0.1/", "mailto:someone@example.com", "file:///C:/a.ico"}) {
        auto answer = s.platform.fetch_site_icon(address, 256);
        ASSERT_TRUE(answer) << address;
        EXPECT_FALSE(*answer) << address;
    }
    EXPECT_EQ(s.platform.fetch_site_icon("not an address", 256).error().debug(),
              R"(Unexpected { operation: "사이트 아이콘 받기", detail: "relative address without a base" })");
    // Both kinds of address are turned away before any request is sent.
    EXPECT_TRUE(server.requested().empty());
}

}  // namespace
}  // namespace ostrel::platform

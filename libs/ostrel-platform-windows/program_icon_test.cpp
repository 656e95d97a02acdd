/*
 * Checks the icon sizes, handle cache and pixel conversion, and the WebView2 install prompt,
 * against a simulated desktop instead of real Windows. Most tests build their own SimPlatform, act
 * through s.platform, then read the outcome back from the simulated UI, GDI and shell or from the
 * number of calls counted. Failures are scripted with s.desktop.fail and strike the next matching
 * call, so the order of statements within a test matters.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ostrel-platform-windows/program_icon.hpp"
#include "ostrel-platform-windows/startup_prompt.hpp"
#include "ostrel-platform-windows/testing/sim_platform.hpp"

namespace ostrel::platform {
namespace {

using testing::describe;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace call = sim::call;

TEST(ProgramIcon, WindowIconsFollowTheScaleAndAScaleBelowOneOrNotFiniteCountsAsOne) {
    // Each size is rounded from its own product: at 2.2 the small icon is 35.2, so 35, and the big
    // one 70.4, so 70. A product too large for 32 bits stops at 4294967295 instead of wrapping.
    const std::pair<double, WindowIconSizes> cases[] = {
        {1.0, {16, 32}},
        {1.5, {24, 48}},
        {1.25, {20, 40}},
        {2.2, {35, 70}},
        {0.5, {16, 32}},
        {-3.0, {16, 32}},
        {std::nan(""), {16, 32}},
        {std::numeric_limits<double>::infinity(), {16, 32}},
        {1e12, {4294967295u, 4294967295u}},
    };
    for (const auto& [scale, sizes] : cases) EXPECT_EQ(window_icon_sizes(scale), sizes) << scale;
    EXPECT_EQ(tray_icon_size(1.5), 24);
    EXPECT_EQ(tray_icon_size(0.75), 16);
}

TEST(ProgramIcon, WindowsGetTheSmallAndBigIconsOfTheirScaleEachLoadedOnce) {
    testing::SimPlatform s;
    const win::Hwnd a = s.desktop.create_window({.title = u"KESTOVAN"});
    const win::Hwnd b = s.desktop.create_window({.title = u"KESTOVAN"});
    s.platform.set_window_icons(a, 1.5);
    s.platform.set_window_icons(b, 1.5);
    const auto small = s.sims.ui.window_icon(a, win::kIconSmall);
    const auto big = s.sims.ui.window_icon(a, win::kIconBig);
    ASSERT_TRUE(small && big);
    EXPECT_EQ(s.sims.ui.icon_size(*small), 24);
    EXPECT_EQ(s.sims.ui.icon_size(*big), 48);
    EXPECT_EQ(s.sims.ui.window_icon(b, win::kIconSmall), small);  // the same handle, shared
    // Two windows with two slots each cost two loads, one for 24 and one for 48 pixels, because
    // the cache is keyed by pixel size.
    EXPECT_EQ(s.desktop.call_count(call::kLoadImage), 2u);
    EXPECT_EQ(s.platform.load_program_icon(24), small);
    EXPECT_EQ(s.desktop.call_count(call::kLoadImage), 2u);

    // A size that cannot be loaded leaves its slot alone and is tried again next time.
    s.desktop.fail(call::kLoadImage, {.times = 1});
    // Scale 2.0 asks for 32 and 64 pixels. The single fault hits the small icon, which is loaded
    // first, so the old 24 pixel handle stays while the big slot moves on to 64.
    s.platform.set_window_icons(a, 2.0);
    EXPECT_EQ(s.sims.ui.window_icon(a, win::kIconSmall), small);
    EXPECT_EQ(s.sims.ui.icon_size(*s.sims.ui.window_icon(a, win::kIconBig)), 64);
    EXPECT_TRUE(s.platform.load_program_icon(32));
    // Two earlier loads, the failed 32, the 64 and the repeated 32 make five; a remembered failure
    // would have left it at four.
    EXPECT_EQ(s.desktop.call_count(call::kLoadImage), 5u);
}

TEST(ProgramIcon, TheTrayGetsTopDownRgbaAndAnIconWithoutTransparencyComesOutOpaque) {
    for (const bool alpha : {true, false}) {
        testing::SimPlatform s;
        s.sims.ui.set_icons_have_alpha(alpha);
        const auto image = s.platform.load_program_icon_rgba(16);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->width, 16u);
        EXPECT_EQ(image->height, 16u);
        ASSERT_EQ(image->pixels.size(), 16u * 16 * 4);
        const auto pixel = [&](std::size_t x, std::size_t y) {
            const std::size_t at = (y * 16 + x) * 4;
            return std::vector<std::uint8_t>(image->pixels.begin() + at, image->pixels.begin() + at + 4);
        };
        // Red and blue differ here, so bytes left in the BGRA order of a Windows bitmap would show
        // up as D0 80 20.
        EXPECT_THAT(pixel(8, 8), ElementsAre(0x20, 0x80, 0xD0, 0xFF)) << alpha;
        EXPECT_THAT(pixel(0, 0), ElementsAre(0, 0, 0, alpha ? 0 : 0xFF)) << alpha;
        EXPECT_EQ(s.sims.gdi.live_objects(), 0u);  // the icon's bitmaps were deleted
    }
    testing::SimPlatform s;
    s.desktop.fail(call::kGetIconInfo, {.times = 1});
    EXPECT_FALSE(s.platform.load_program_icon_rgba(16));
    // This failure comes after the icon's bitmaps have been handed out, so the zero count below
    // proves that the error path deletes them too.
    s.desktop.fail(call::kGetDiBits, {.times = 1});
    EXPECT_FALSE(s.platform.load_program_icon_rgba(16));
    EXPECT_EQ(s.sims.gdi.live_objects(), 0u);
    EXPECT_TRUE(s.platform.load_program_icon_rgba(16));
}

TEST(WebViewPrompt, EnglishUnlessWindowsIsKoreanWithNoPreselectedAndYesOpensTheDownloadPage) {
    testing::SimPlatform s;
    ASSERT_EQ(describe(s.platform.prompt_webview2_install()), "ok");
    // With the second button as default, pressing Enter at once answers No.
    const std::uint32_t flags = win::kMbYesNo | win::kMbIconWarning | win::kMbDefButton2;
    EXPECT_THAT(s.sims.ui.message_boxes(),
                ElementsAre(sim::MessageBoxShown{std::u16string(kWebViewPromptEn), u"KESTOVAN", flags}));
    EXPECT_THAT(s.sims.shell.launches(), IsEmpty());  // No opens nothing

    s.sims.ui.set_ui_language(0x0412);  // Korean (Korea)
    s.sims.ui.set_message_box_answer(win::kIdYes);
    ASSERT_EQ(describe(s.platform.prompt_webview2_install()), "ok");
    EXPECT_EQ(s.sims.ui.message_boxes().back().text, kWebViewPromptKo);
    ASSERT_EQ(s.sims.shell.launches().size(), 1u);
    EXPECT_EQ(s.sims.shell.launches()[0].file, to_utf16(kWebViewDownloadPage));

    // The answer is still Yes and the language still Korean, so the prompt gets as far as the
    // launch. Code 5 is access denied, and the error names the operation in Korean.
    s.desktop.fail(call::kShellExecute, {.code = 5});
    EXPECT_EQ(describe(s.platform.prompt_webview2_install()),
              R"(PermissionDenied { operation: "웹사이트 열기" })");
}

}  // namespace
}  // namespace ostrel::platform

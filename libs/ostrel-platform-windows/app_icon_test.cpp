/*
 * Renders app icons through a simulated Windows shell and checks the PNG that comes back. The
 * fixture installs two apps, one with a transparent icon and one without; each test asks for an
 * icon by target and edge, then decodes the bytes to compare size, channels and pixels. Both tests
 * finish by counting live GDI objects, so a bitmap left behind on a successful or a failed path is
 * caught.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ostrel-platform-windows/capture.hpp"
#include "ostrel-platform-windows/testing/images.hpp"
#include "ostrel-platform-windows/testing/sim_platform.hpp"

namespace ostrel::platform {
namespace {

namespace call = sim::call;
namespace at = engine::app_target;

using testing::Picture;
using testing::Rgba;

std::optional<Picture> decode(const engine::PngBytes& png) { return testing::read_png(png); }

class AppIcon : public ::testing::Test {
protected:
    AppIcon() {
        s.sims.shell.install_app({.apps_folder_id = u"Mail!App", .display_name = u"Mail"});
        s.sims.shell.install_app(
            {.display_name = u"Old", .exe_path = u"C:\\Old\\old.exe", .icon_transparent = false});
    }
    testing::SimPlatform s;
};

TEST_F(AppIcon, TheEdgeIsHeldBetween16And256AndTheIconComesAsRgbaPng) {
    // Each pair is the edge asked for and the size expected: 0 and 8 rise to 16, 1024 drops to
    // 256, and 48 passes unchanged.
    const std::pair<std::uint32_t, std::uint32_t> cases[] = {
        {8, 16}, {16, 16}, {48, 48}, {1024, 256}, {0, 16}};
    for (const auto& [edge, size] : cases) {
        const auto png = s.platform.render_app_icon(at::AppsFolder{"Mail!App"}, edge);
        ASSERT_TRUE(png) << edge;
        const auto icon = decode(*png);
        ASSERT_TRUE(icon) << edge;
        const auto header = testing::png_header(*png);
        EXPECT_EQ(header->bit_depth, 8) << edge;
        EXPECT_EQ(header->colour_type, 6) << edge;  // RGBA
        EXPECT_EQ(icon->width, size) << edge;
        EXPECT_EQ(icon->height, size) << edge;
        EXPECT_EQ(icon->at(0, 0).a, 0) << edge;  // the corner is clear
        // Red 0x20 and blue 0xD0 differ, so swapped channels would fail here.
        EXPECT_EQ(icon->at(size / 2, size / 2), (Rgba{0x20, 0x80, 0xD0, 0xFF})) << edge;
    }
    EXPECT_EQ(s.sims.gdi.live_objects(), 0u);
}

TEST_F(AppIcon, AnIconWithoutTransparencyIsOpaqueAndEveryFailureIsNoIcon) {
    const auto png = s.platform.render_app_icon(at::Path{"C:\\Old\\old.exe"}, 32);
    ASSERT_TRUE(png);
    const auto icon = decode(*png);
    ASSERT_TRUE(icon);
    for (std::size_t i = 0; i < icon->pixels.size(); ++i) ASSERT_EQ(icon->pixels[i].a, 0xFF) << i;

    EXPECT_FALSE(s.platform.render_app_icon(at::Path{"C:\\Nowhere\\x.exe"}, 32));
    // Armed for one call only, so this fault is used up before the next one is tested.
    s.desktop.fail(call::kItemImage, {.times = 1});
    EXPECT_FALSE(s.platform.render_app_icon(at::AppsFolder{"Mail!App"}, 32));
    s.desktop.fail(call::kGetDiBits, {.times = 1});
    EXPECT_FALSE(s.platform.render_app_icon(at::AppsFolder{"Mail!App"}, 32));
    EXPECT_EQ(s.sims.gdi.live_objects(), 0u);
}

}  // namespace
}  // namespace ostrel::platform

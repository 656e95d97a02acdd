#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <png.h>

#include "ostrel-platform-windows/capture.hpp"
#include "ostrel-platform-windows/testing/sim_platform.hpp"

namespace ostrel::platform {
namespace {

namespace call = sim::call;
namespace at = engine::app_target;

struct DecodedIcon {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> rgba;
};

std::optional<DecodedIcon> decode(const engine::PngBytes& png) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return std::nullopt;
    image.format = PNG_FORMAT_RGBA;
    DecodedIcon out{image.width, image.height, std::vector<std::uint8_t>(PNG_IMAGE_SIZE(image))};
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) return std::nullopt;
    return out;
}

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
    const std::pair<std::uint32_t, std::uint32_t> cases[] = {
        {8, 16}, {16, 16}, {48, 48}, {1024, 256}, {0, 16}};
    for (const auto& [edge, size] : cases) {
        const auto png = s.platform.render_app_icon(at::AppsFolder{"Mail!App"}, edge);
        ASSERT_TRUE(png) << edge;
        const auto icon = decode(*png);
        ASSERT_TRUE(icon) << edge;
        EXPECT_EQ(icon->width, size) << edge;
        EXPECT_EQ(icon->height, size) << edge;
        EXPECT_EQ(icon->rgba[3], 0) << edge;  // the corner is clear
        const std::size_t centre = (std::size_t{size / 2} * size + size / 2) * 4;
        EXPECT_THAT(std::vector<std::uint8_t>(icon->rgba.begin() + centre, icon->rgba.begin() + centre + 4),
                    ::testing::ElementsAre(0x20, 0x80, 0xD0, 0xFF));
    }
    EXPECT_EQ(s.sims.gdi.live_objects(), 0u);
}

TEST_F(AppIcon, AnIconWithoutTransparencyIsOpaqueAndEveryFailureIsNoIcon) {
    const auto png = s.platform.render_app_icon(at::Path{"C:\\Old\\old.exe"}, 32);
    ASSERT_TRUE(png);
    const auto icon = decode(*png);
    ASSERT_TRUE(icon);
    for (std::size_t i = 3; i < icon->rgba.size(); i += 4) ASSERT_EQ(icon->rgba[i], 0xFF) << i;

    EXPECT_FALSE(s.platform.render_app_icon(at::Path{"C:\\Nowhere\\x.exe"}, 32));
    s.desktop.fail(call::kItemImage, {.times = 1});
    EXPECT_FALSE(s.platform.render_app_icon(at::AppsFolder{"Mail!App"}, 32));
    s.desktop.fail(call::kGetDiBits, {.times = 1});
    EXPECT_FALSE(s.platform.render_app_icon(at::AppsFolder{"Mail!App"}, 32));
    EXPECT_EQ(s.sims.gdi.live_objects(), 0u);
}

}  // namespace
}  // namespace ostrel::platform

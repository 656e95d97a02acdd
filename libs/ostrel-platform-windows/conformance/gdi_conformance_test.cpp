/*
 * Checks screen metrics, copies from the screen, the reading of bitmap rows and the settings of a
 * device context. The drawing cases follow one path: take the screen's context, make a memory
 * context and a bitmap compatible with it, select the bitmap, draw, and select the previous one
 * back. Cleanup depends on that last step, since a bitmap should be out of its context before it
 * is read or deleted. The screen's context is released, whereas a memory context is deleted.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <vector>

#include "ostrel-platform-windows/conformance/backend.hpp"
#include "ostrel-platform-windows/conformance/gdi_world.hpp"

namespace ostrel::platform::conformance {
namespace {

// Side of the square test bitmaps; at four bytes a pixel a row takes 64 bytes and the whole bitmap
// 1024.
constexpr std::int32_t kSide = 16;

// A positive height asks for rows bottom-up, a negative one for rows top-down. The other fields
// keep their defaults.
win::BitmapInfoHeader rows_header(std::int32_t width, std::int32_t height) {
    return win::BitmapInfoHeader{.width = width, .height = height};
}

class GdiSystemConformance : public ConformanceTest {
protected:
    const win::GdiSystem& gdi() const { return systems().gdi; }
    GdiWorld world{backend};
};

TEST_F(GdiSystemConformance, TheVirtualScreenSpansEveryMonitor) {
    const auto& windows = systems().windows;
    win::Rect spanned{};
    bool first = true;
    const std::vector<win::Hmonitor> monitors = windows.enum_display_monitors().value();
    for (win::Hmonitor monitor : monitors) {
        const win::Rect r = windows.monitor_info(monitor).value().monitor;
        // The first monitor replaces the zero rectangle, which would otherwise pull the origin
        // into the union. Monitors {0, 0, 1920, 1080} and {-1280, 0, 0, 1024} give {-1280, 0,
        // 1920, 1080}, so the metrics must be -1280, 0, 3200 and 1080.
        spanned = first ? r
                        : win::Rect{std::min(spanned.left, r.left), std::min(spanned.top, r.top),
                                    std::max(spanned.right, r.right), std::max(spanned.bottom, r.bottom)};
        first = false;
    }
    EXPECT_EQ(gdi().get_system_metrics(win::SystemMetric::XVirtualScreen), spanned.left);
    EXPECT_EQ(gdi().get_system_metrics(win::SystemMetric::YVirtualScreen), spanned.top);
    EXPECT_EQ(gdi().get_system_metrics(win::SystemMetric::CxVirtualScreen), spanned.right - spanned.left);
    EXPECT_EQ(gdi().get_system_metrics(win::SystemMetric::CyVirtualScreen), spanned.bottom - spanned.top);
}

TEST_F(GdiSystemConformance, AScreenCopySeesWhatAWindowShows) {
    const win::ColorRef colour = win::rgb(0x20, 0x80, 0xD0);
    // The rectangle is left, top, right, bottom, so the window is 100 by 100. The copy below takes
    // x 340 to 356 and y 240 to 256, well inside it and clear of the edges.
    world.make_painted_window({300, 200, 400, 300}, colour);

    const auto screen = gdi().get_screen_dc();
    ASSERT_TRUE(screen);
    const auto memory = gdi().create_compatible_dc(*screen);
    ASSERT_TRUE(memory);
    // Made compatible with the screen, not with the memory context: a new memory context holds a
    // monochrome bitmap, and one made to match it would lose the colours.
    const auto bitmap = gdi().create_compatible_bitmap(*screen, kSide, kSide);
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(gdi().get_bitmap_object(*bitmap).value().width, kSide);
    EXPECT_EQ(gdi().get_bitmap_object(*bitmap).value().height, kSide);

    // Keeps the bitmap the context came with, which has to be put back before ours can be read or
    // deleted.
    const auto before = gdi().select_object(*memory, *bitmap);
    ASSERT_TRUE(before);
    ASSERT_TRUE(
        gdi().bit_blt(*memory, 0, 0, kSide, kSide, *screen, 340, 240, win::kSrcCopy | win::kCaptureBlt));
    // Back out of the context before its bits are read, as GetDIBits asks.
    EXPECT_EQ(gdi().select_object(*memory, *before), bitmap);

    std::vector<std::uint8_t> bits(kSide * kSide * 4);
    // Reads the same bitmap bottom-up and then top-down; with one colour throughout, both must
    // give the same bytes.
    for (std::int32_t height : {kSide, -kSide}) {
        // Refilled on each pass, so that the second cannot succeed on bytes left by the first.
        std::fill(bits.begin(), bits.end(), std::uint8_t{0xEE});
        EXPECT_EQ(gdi().get_di_bits(*screen, *bitmap, 0, kSide, bits, rows_header(kSide, height),
                                    win::kDibRgbColors),
                  kSide);
        // The fourth byte of each pixel is left unchecked.
        for (std::size_t at = 0; at < bits.size(); at += 4) {
            ASSERT_EQ(bits[at], 0xD0) << height << " at " << at;  // blue, green, red
            ASSERT_EQ(bits[at + 1], 0x80) << height << " at " << at;
            ASSERT_EQ(bits[at + 2], 0x20) << height << " at " << at;
        }
    }

    EXPECT_TRUE(gdi().delete_object(*bitmap));
    EXPECT_TRUE(gdi().delete_dc(*memory));
    EXPECT_TRUE(gdi().release_screen_dc(*screen));
}

TEST_F(GdiSystemConformance, RowsAreReadOnlyIntoABufferThatHoldsThem) {
    const auto screen = gdi().get_screen_dc();
    ASSERT_TRUE(screen);
    const auto bitmap = gdi().create_compatible_bitmap(*screen, kSide, kSide);
    ASSERT_TRUE(bitmap);
    // One byte short: 16 rows need 1024 bytes and there are 1023, so no row is read. The 15 rows
    // asked for afterwards need 960 and fit, although the header still describes 16.
    std::vector<std::uint8_t> short_bits(kSide * kSide * 4 - 1);
    EXPECT_EQ(gdi().get_di_bits(*screen, *bitmap, 0, kSide, short_bits, rows_header(kSide, kSide),
                                win::kDibRgbColors),
              0);
    // Fewer rows fit.
    EXPECT_EQ(gdi().get_di_bits(*screen, *bitmap, 0, kSide - 1, short_bits, rows_header(kSide, kSide),
                                win::kDibRgbColors),
              kSide - 1);
    EXPECT_TRUE(gdi().delete_object(*bitmap));
    EXPECT_TRUE(gdi().release_screen_dc(*screen));
}

TEST_F(GdiSystemConformance, TextSettingsAnswerTheOnesBefore) {
    const auto screen = gdi().get_screen_dc();
    ASSERT_TRUE(screen);
    const auto memory = gdi().create_compatible_dc(*screen);
    ASSERT_TRUE(memory);
    // A new context writes black text on an opaque ground.
    EXPECT_EQ(gdi().set_text_color(*memory, win::rgb(0xFF, 0xFF, 0xFF)), win::rgb(0, 0, 0));
    // Each setter returns the value it replaces, so the white set just before is the answer here.
    EXPECT_EQ(gdi().set_text_color(*memory, win::rgb(1, 2, 3)), win::rgb(0xFF, 0xFF, 0xFF));
    constexpr std::int32_t kOpaque = 2;
    // The same for the background mode: opaque is the default of a new context, and the next call
    // gets back the transparent set here.
    EXPECT_EQ(gdi().set_bk_mode(*memory, win::kTransparent), kOpaque);
    EXPECT_EQ(gdi().set_bk_mode(*memory, kOpaque), win::kTransparent);

    const auto bitmap = gdi().create_compatible_bitmap(*screen, kSide, kSide);
    ASSERT_TRUE(bitmap);
    // Drawing needs a real surface, because the bitmap a new memory context starts with is a
    // single pixel.
    const auto before = gdi().select_object(*memory, *bitmap);
    ASSERT_TRUE(before);
    const auto brush = gdi().create_solid_brush(win::rgb(0x11, 0x22, 0x33));
    ASSERT_TRUE(brush);
    EXPECT_TRUE(gdi().fill_rect(*memory, {0, 0, kSide, kSide}, *brush));
    EXPECT_TRUE(gdi().text_out(*memory, 1, 1, u"가"));
    std::vector<std::uint8_t> pixels(kSide * kSide * 4, 0x7F);
    // The answer is the number of rows set, here all 16.
    EXPECT_EQ(gdi().set_di_bits_to_device(*memory, 0, 0, kSide, kSide, 0, 0, 0, kSide, pixels,
                                          rows_header(kSide, kSide), win::kDibRgbColors),
              kSide);
    // Selecting the old bitmap returns ours, which shows it stayed selected through the drawing
    // and can now be deleted.
    EXPECT_EQ(gdi().select_object(*memory, *before), bitmap);
    EXPECT_TRUE(gdi().delete_object(*brush));
    EXPECT_TRUE(gdi().delete_object(*bitmap));
    EXPECT_TRUE(gdi().delete_dc(*memory));
    EXPECT_TRUE(gdi().release_screen_dc(*screen));
}

}  // namespace
}  // namespace ostrel::platform::conformance

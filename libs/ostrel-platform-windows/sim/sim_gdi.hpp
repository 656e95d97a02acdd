#pragma once
// GDI over the simulated desktop: screen copies see the wallpapers and the shown windows in their
// colours; drawing into the program's own windows is recorded.
#include <string_view>
#include <vector>

#include "ostrel-platform-windows/sim/sim_desktop.hpp"
#include "ostrel-platform-windows/win/gdi_system.hpp"

namespace ostrel::platform::sim {

namespace call {
inline constexpr std::string_view kGetDc = "GetDC";
inline constexpr std::string_view kCreateCompatibleDc = "CreateCompatibleDC";
inline constexpr std::string_view kCreateCompatibleBitmap = "CreateCompatibleBitmap";
inline constexpr std::string_view kSelectObject = "SelectObject";
inline constexpr std::string_view kBitBlt = "BitBlt";
inline constexpr std::string_view kGetDiBits = "GetDIBits";
inline constexpr std::string_view kGetObject = "GetObjectW";
inline constexpr std::string_view kSetDiBitsToDevice = "SetDIBitsToDevice";
inline constexpr std::string_view kCreateSolidBrush = "CreateSolidBrush";
inline constexpr std::string_view kFillRect = "FillRect";
inline constexpr std::string_view kTextOut = "TextOutW";
}  // namespace call

class SimGdi final : public win::GdiSystem {
public:
    explicit SimGdi(const SimDesktop& desktop) : desktop_(desktop) {}

    // --- scripting and the record ---
    void set_window_colour(Hwnd window, Pixel colour);
    // What the screen shows at a point of the virtual screen now.
    Pixel screen_pixel(win::Point point) const;
    std::vector<PaintRecord> paint_records() const;
    // Device contexts, bitmaps and brushes made and not yet deleted or released.
    std::size_t live_objects() const;
    std::optional<std::u16string> wallpaper() const;

    // --- GDI ---
    std::int32_t get_system_metrics(win::SystemMetric metric) const override;
    std::optional<win::Hdc> get_screen_dc() const override;
    bool release_screen_dc(win::Hdc dc) const override;
    std::optional<win::Hdc> create_compatible_dc(win::Hdc dc) const override;
    bool delete_dc(win::Hdc dc) const override;
    std::optional<win::Hbitmap> create_compatible_bitmap(win::Hdc dc, std::int32_t width,
                                                         std::int32_t height) const override;
    std::optional<win::Hgdiobj> select_object(win::Hdc dc, win::Hgdiobj object) const override;
    bool delete_object(win::Hgdiobj object) const override;
    std::optional<win::BitmapObject> get_bitmap_object(win::Hbitmap bitmap) const override;
    bool bit_blt(win::Hdc destination, std::int32_t x, std::int32_t y, std::int32_t width,
                 std::int32_t height, win::Hdc source, std::int32_t source_x, std::int32_t source_y,
                 std::uint32_t raster_operation) const override;
    std::int32_t get_di_bits(win::Hdc dc, win::Hbitmap bitmap, std::uint32_t start, std::uint32_t lines,
                             std::span<std::uint8_t> bits, const win::BitmapInfoHeader& header,
                             std::uint32_t usage) const override;
    std::int32_t set_di_bits_to_device(win::Hdc dc, std::int32_t x, std::int32_t y, std::uint32_t width,
                                       std::uint32_t height, std::int32_t source_x, std::int32_t source_y,
                                       std::uint32_t start, std::uint32_t lines,
                                       std::span<const std::uint8_t> bits,
                                       const win::BitmapInfoHeader& header,
                                       std::uint32_t usage) const override;
    std::optional<win::Hbrush> create_solid_brush(win::ColorRef colour) const override;
    bool fill_rect(win::Hdc dc, const Rect& rect, win::Hbrush brush) const override;
    win::ColorRef set_text_color(win::Hdc dc, win::ColorRef colour) const override;
    std::int32_t set_bk_mode(win::Hdc dc, std::int32_t mode) const override;
    bool text_out(win::Hdc dc, std::int32_t x, std::int32_t y, std::u16string_view text) const override;

private:
    const SimDesktop& desktop_;
};

// An icon's picture, top-down BGRA: a disc on a clear ground, or on a black one without transparency.
SimBitmap draw_icon_picture(std::int32_t size, bool alpha);

// The virtual screen: the smallest rectangle around every monitor.
Rect virtual_screen(const DesktopState& desktop);

}  // namespace ostrel::platform::sim

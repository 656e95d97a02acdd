#pragma once
// The part of GDI the capture, the colour picker and the icons use: the virtual screen's metrics,
// device contexts, bitmaps and their bits, and the few drawing calls of the picker's label. Each call
// answers as the Windows function it stands for, including how it fails.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "ostrel-platform-windows/win/types.hpp"

namespace ostrel::platform::win {

using Hdc = std::uint64_t;      // HDC
using Hgdiobj = std::uint64_t;  // HGDIOBJ: a bitmap or a brush
using Hbitmap = Hgdiobj;
using Hbrush = Hgdiobj;
// COLORREF: 0x00BBGGRR.
using ColorRef = std::uint32_t;

constexpr ColorRef rgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return ColorRef{red} | (ColorRef{green} << 8) | (ColorRef{blue} << 16);
}

// GetSystemMetrics indexes.
enum class SystemMetric : std::int32_t {
    XVirtualScreen = 76,
    YVirtualScreen = 77,
    CxVirtualScreen = 78,
    CyVirtualScreen = 79,
};

// BitBlt raster operations.
inline constexpr std::uint32_t kSrcCopy = 0x00CC0020;
inline constexpr std::uint32_t kCaptureBlt = 0x40000000;
// BITMAPINFOHEADER compression and the colour-table choice of the DIB calls.
inline constexpr std::uint32_t kBiRgb = 0;
inline constexpr std::uint32_t kDibRgbColors = 0;
// SetBkMode.
inline constexpr std::int32_t kTransparent = 1;

// BITMAPINFOHEADER: a positive height is a bottom-up image, a negative one top-down.
struct BitmapInfoHeader {
    std::uint32_t size = 40;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint16_t planes = 1;
    std::uint16_t bit_count = 32;
    std::uint32_t compression = kBiRgb;
    std::uint32_t size_image = 0;
    std::int32_t x_pels_per_meter = 0;
    std::int32_t y_pels_per_meter = 0;
    std::uint32_t clr_used = 0;
    std::uint32_t clr_important = 0;
    bool operator==(const BitmapInfoHeader&) const = default;
};
inline constexpr std::size_t kBitmapInfoHeaderSize = 40;

// What GetObjectW tells of a bitmap (BITMAP).
struct BitmapObject {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint16_t bits_pixel = 0;
    bool operator==(const BitmapObject&) const = default;
};

class GdiSystem {
public:
    virtual ~GdiSystem() = default;

    virtual std::int32_t get_system_metrics(SystemMetric metric) const = 0;

    // GetDC(NULL): the whole screen's device context; none when it fails.
    virtual std::optional<Hdc> get_screen_dc() const = 0;
    // ReleaseDC(NULL, dc).
    virtual bool release_screen_dc(Hdc dc) const = 0;
    virtual std::optional<Hdc> create_compatible_dc(Hdc dc) const = 0;
    virtual bool delete_dc(Hdc dc) const = 0;
    virtual std::optional<Hbitmap> create_compatible_bitmap(Hdc dc, std::int32_t width,
                                                            std::int32_t height) const = 0;
    // SelectObject: the object it replaces; none when it fails.
    virtual std::optional<Hgdiobj> select_object(Hdc dc, Hgdiobj object) const = 0;
    virtual bool delete_object(Hgdiobj object) const = 0;
    // GetObjectW on a bitmap.
    virtual std::optional<BitmapObject> get_bitmap_object(Hbitmap bitmap) const = 0;

    virtual bool bit_blt(Hdc destination, std::int32_t x, std::int32_t y, std::int32_t width,
                         std::int32_t height, Hdc source, std::int32_t source_x, std::int32_t source_y,
                         std::uint32_t raster_operation) const = 0;
    // GetDIBits: copies `lines` rows from `start` into `bits` in the header's layout; the rows copied,
    // 0 when it fails.
    virtual std::int32_t get_di_bits(Hdc dc, Hbitmap bitmap, std::uint32_t start, std::uint32_t lines,
                                     std::span<std::uint8_t> bits, const BitmapInfoHeader& header,
                                     std::uint32_t usage) const = 0;

    // SetDIBitsToDevice: draws rows of `bits` (in the header's layout) at (x, y); the rows drawn.
    virtual std::int32_t set_di_bits_to_device(Hdc dc, std::int32_t x, std::int32_t y, std::uint32_t width,
                                               std::uint32_t height, std::int32_t source_x,
                                               std::int32_t source_y, std::uint32_t start,
                                               std::uint32_t lines, std::span<const std::uint8_t> bits,
                                               const BitmapInfoHeader& header, std::uint32_t usage) const = 0;
    virtual std::optional<Hbrush> create_solid_brush(ColorRef colour) const = 0;
    // FillRect: `rect` is right- and bottom-exclusive.
    virtual bool fill_rect(Hdc dc, const Rect& rect, Hbrush brush) const = 0;
    // SetTextColor: the colour before.
    virtual ColorRef set_text_color(Hdc dc, ColorRef colour) const = 0;
    // SetBkMode: the mode before, 0 when it fails.
    virtual std::int32_t set_bk_mode(Hdc dc, std::int32_t mode) const = 0;
    // TextOutW in the context's current font.
    virtual bool text_out(Hdc dc, std::int32_t x, std::int32_t y, std::u16string_view text) const = 0;
};

}  // namespace ostrel::platform::win

/*
 * Declares a stateless adapter to GDI whose callers own what they obtain. A typical copy of the
 * screen gets the screen context, creates a compatible context and bitmap, selects the bitmap,
 * blits, selects the former object back, and only then reads the bits and frees everything.
 */
#pragma once
// GDI itself behind the GDI interface.
#include "ostrel-platform-windows/win/gdi_system.hpp"

namespace ostrel::platform::win32 {

// The calls that take a buffer of bits fail, as a 0, when the buffer is smaller than the rows asked
// for: GDI itself would read or write past it.
class Win32Gdi final : public win::GdiSystem {
public:
    std::int32_t get_system_metrics(win::SystemMetric metric) const override;
    // Must go back through release_screen_dc; delete_dc is for contexts from create_compatible_dc.
    std::optional<win::Hdc> get_screen_dc() const override;
    bool release_screen_dc(win::Hdc dc) const override;
    std::optional<win::Hdc> create_compatible_dc(win::Hdc dc) const override;
    bool delete_dc(win::Hdc dc) const override;
    // Pass the screen context for a colour bitmap: a fresh memory context holds a 1-bit monochrome
    // bitmap, and one compatible with it would be monochrome too.
    std::optional<win::Hbitmap> create_compatible_bitmap(win::Hdc dc, std::int32_t width,
                                                         std::int32_t height) const override;
    // Returns the object that was selected before. Keep it and select it back before deleting the
    // new one, since GDI does not delete a bitmap that is still selected.
    std::optional<win::Hgdiobj> select_object(win::Hdc dc, win::Hgdiobj object) const override;
    bool delete_object(win::Hgdiobj object) const override;
    std::optional<win::BitmapObject> get_bitmap_object(win::Hbitmap bitmap) const override;
    bool bit_blt(win::Hdc destination, std::int32_t x, std::int32_t y, std::int32_t width,
                 std::int32_t height, win::Hdc source, std::int32_t source_x, std::int32_t source_y,
                 std::uint32_t raster_operation) const override;
    // Returns the number of rows copied. The bitmap must not be selected into a context during the
    // call.
    std::int32_t get_di_bits(win::Hdc dc, win::Hbitmap bitmap, std::uint32_t start, std::uint32_t lines,
                             std::span<std::uint8_t> bits, const win::BitmapInfoHeader& header,
                             std::uint32_t usage) const override;
    std::int32_t set_di_bits_to_device(win::Hdc dc, std::int32_t x, std::int32_t y, std::uint32_t width,
                                       std::uint32_t height, std::int32_t source_x, std::int32_t source_y,
                                       std::uint32_t start, std::uint32_t lines,
                                       std::span<const std::uint8_t> bits,
                                       const win::BitmapInfoHeader& header,
                                       std::uint32_t usage) const override;
    // The caller frees the brush with delete_object.
    std::optional<win::Hbrush> create_solid_brush(win::ColorRef colour) const override;
    bool fill_rect(win::Hdc dc, const win::Rect& rect, win::Hbrush brush) const override;
    // Returns the previous colour, which lets the caller restore it; set_bk_mode does the same for
    // the mode.
    win::ColorRef set_text_color(win::Hdc dc, win::ColorRef colour) const override;
    std::int32_t set_bk_mode(win::Hdc dc, std::int32_t mode) const override;
    bool text_out(win::Hdc dc, std::int32_t x, std::int32_t y, std::u16string_view text) const override;
};

}  // namespace ostrel::platform::win32

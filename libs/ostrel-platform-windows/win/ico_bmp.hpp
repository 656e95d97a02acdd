#pragma once
// A bounded reader of the two image containers of Windows icons: ICO (and CUR) directories, whose
// frames are PNG images or device-independent bitmaps, and BMP files. It never trusts a size the
// bytes declare: every offset, count and row length is checked against the bytes at hand, in 64-bit
// arithmetic, before anything is read or allocated. Pixels come out as 8-bit RGBA, top row first.
#include <cstdint>
#include <expected>
#include <span>

#include "ostrel-platform-windows/win/imaging_system.hpp"

namespace ostrel::platform::win::ico_bmp {

enum class FrameFormat { Png, Dib };

// Where a frame's bytes lie inside its container.
struct FrameBytes {
    std::span<const std::uint8_t> bytes;
    FrameFormat format = FrameFormat::Dib;
};

// A bitmap ready to decode: its size and the checked spans it is decoded from.
struct Dib {
    ImageSize size;
    bool top_down = false;
    bool icon = false;  // a frame of an icon: 32-bit alpha, or the mask after the colours
    std::uint16_t bit_count = 0;
    std::uint32_t masks[4] = {};             // red, green, blue, alpha for 16- and 32-bit pixels
    std::span<const std::uint8_t> palette;   // 4 bytes an entry (blue, green, red, unused)
    std::span<const std::uint8_t> pixels;    // every row present
    std::span<const std::uint8_t> and_mask;  // icons only; empty when absent
};

bool is_png(std::span<const std::uint8_t> bytes);
bool is_icon_directory(std::span<const std::uint8_t> bytes);
bool is_bmp_file(std::span<const std::uint8_t> bytes);

std::expected<std::uint32_t, Hresult> icon_frame_count(std::span<const std::uint8_t> bytes);
std::expected<FrameBytes, Hresult> icon_frame(std::span<const std::uint8_t> bytes, std::uint32_t index);

// A bitmap of an icon frame: the header, the palette and the pixels in that order, then the mask.
std::expected<Dib, Hresult> read_icon_dib(std::span<const std::uint8_t> frame);
// A BMP file: its file header, then the bitmap header, its pixels where the file header says.
std::expected<Dib, Hresult> read_bmp_file(std::span<const std::uint8_t> bytes);

// Writes the bitmap as RGBA rows of `stride` bytes into `out` (at least stride × height bytes).
std::expected<void, Hresult> decode_dib(const Dib& dib, std::uint32_t stride, std::span<std::uint8_t> out);

}  // namespace ostrel::platform::win::ico_bmp

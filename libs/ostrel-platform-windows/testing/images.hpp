#pragma once
// Images for tests of icon decoding, made in code: PNG files through the program's own PNG seam (libpng
// off Windows, the system's imaging component on it), bitmaps and icon files byte by byte, and a PNG
// read back to its size and pixels. Header-only; for tests.
#include "ostrel-platform-windows/png.hpp"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace ostrel::platform::testing {

using Bytes = std::vector<std::uint8_t>;

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Rgba&) const = default;
};

struct Picture {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<Rgba> pixels;  // rows top-down
    Rgba at(std::uint32_t x, std::uint32_t y) const { return pixels[std::size_t{y} * width + x]; }
};

inline Bytes png_of(std::uint32_t width, std::uint32_t height, Rgba colour) {
    std::vector<Rgba> pixels(std::size_t{width} * height, colour);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(pixels.data());
    return encode_png_rgba(width, height, std::span(bytes, pixels.size() * 4)).value_or(Bytes{});
}

// The header chunk of a PNG file as it stands: its size, bit depth and colour type (2 is RGB, 6 RGBA).
struct PngHeader {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int bit_depth = 0;
    int colour_type = -1;
};

inline std::optional<PngHeader> png_header(const Bytes& bytes) {
    static constexpr std::uint8_t kStart[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n',
                                              0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    if (bytes.size() < 26 || !std::equal(std::begin(kStart), std::end(kStart), bytes.begin()))
        return std::nullopt;
    const auto big_endian = [&](std::size_t at) {
        return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
               (std::uint32_t{bytes[at + 2]} << 8) | std::uint32_t{bytes[at + 3]};
    };
    return PngHeader{big_endian(16), big_endian(20), bytes[24], bytes[25]};
}

// The pixels of a PNG file as RGBA; none when it is not a PNG the seam decodes (or is absurdly large
// for a test).
inline std::optional<Picture> read_png(const Bytes& bytes) {
    constexpr std::uint64_t kMostPixels = std::uint64_t{1} << 26;
    const auto header = png_header(bytes);
    if (!header || std::uint64_t{header->width} * header->height > kMostPixels) return std::nullopt;
    Picture picture{header->width, header->height, {}};
    picture.pixels.resize(std::size_t{picture.width} * picture.height);
    auto* out = reinterpret_cast<std::uint8_t*>(picture.pixels.data());
    if (!decode_png_rgba(bytes, picture.width, picture.height, picture.width * 4,
                         std::span(out, picture.pixels.size() * 4)))
        return std::nullopt;
    return picture;
}

inline void put_u16(Bytes& b, std::uint32_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
inline void put_u32(Bytes& b, std::uint32_t v) {
    put_u16(b, v & 0xFFFF);
    put_u16(b, v >> 16);
}

// A BITMAPINFOHEADER.
inline Bytes info_header(std::int32_t width, std::int32_t height, std::uint16_t bits,
                         std::uint32_t compression = 0, std::uint32_t colours_used = 0) {
    Bytes h;
    put_u32(h, 40);
    put_u32(h, static_cast<std::uint32_t>(width));
    put_u32(h, static_cast<std::uint32_t>(height));
    put_u16(h, 1);
    put_u16(h, bits);
    put_u32(h, compression);
    for (int i = 0; i < 3; ++i) put_u32(h, 0);  // image size, resolution
    put_u32(h, colours_used);
    put_u32(h, 0);
    return h;
}

// The bitmap of an icon frame: 32-bit colours of one colour (bottom-up) and an all-clear mask.
inline Bytes icon_dib(std::uint32_t side, Rgba colour) {
    Bytes b = info_header(static_cast<std::int32_t>(side), static_cast<std::int32_t>(side * 2), 32);
    for (std::uint32_t i = 0; i < side * side; ++i) {
        b.push_back(colour.b);
        b.push_back(colour.g);
        b.push_back(colour.r);
        b.push_back(colour.a);
    }
    const std::uint32_t mask_row = (side + 31) / 32 * 4;
    b.insert(b.end(), std::size_t{mask_row} * side, 0);
    return b;
}

// An icon file holding the frames in order; each frame is a PNG or a bitmap as given.
inline Bytes ico_of(const std::vector<Bytes>& frames) {
    Bytes out;
    put_u16(out, 0);
    put_u16(out, 1);
    put_u16(out, static_cast<std::uint32_t>(frames.size()));
    std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * frames.size());
    for (const auto& frame : frames) {
        out.insert(out.end(), {0, 0, 0, 0});  // sizes and colours, which readers take from the image
        put_u16(out, 1);
        put_u16(out, 32);
        put_u32(out, static_cast<std::uint32_t>(frame.size()));
        put_u32(out, offset);
        offset += static_cast<std::uint32_t>(frame.size());
    }
    for (const auto& frame : frames) out.insert(out.end(), frame.begin(), frame.end());
    return out;
}

// A BMP file around a bitmap header (and palette) and its pixel rows.
inline Bytes bmp_of(const Bytes& header_and_palette, const Bytes& pixels) {
    Bytes out = {'B', 'M'};
    put_u32(out, static_cast<std::uint32_t>(14 + header_and_palette.size() + pixels.size()));
    put_u32(out, 0);
    put_u32(out, static_cast<std::uint32_t>(14 + header_and_palette.size()));
    out.insert(out.end(), header_and_palette.begin(), header_and_palette.end());
    out.insert(out.end(), pixels.begin(), pixels.end());
    return out;
}

inline std::string text_of(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

}  // namespace ostrel::platform::testing

/*
 * Draws the program's mark at a wanted size, and packs images into the bytes of an icon file. Each
 * drawing comes from draw_icon, whose measures are fractions of the size; a size outside the group
 * is scaled from the nearest one in it. The file writer makes two passes, first the directory with
 * every image's length and offset, then the images themselves, so both passes must agree on the
 * length of an image.
 */
#include "config/icons.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace ostrel::desktop::config {
namespace {

// The mark: a rounded square in the product's blue with a light key cap in its middle, drawn at each
// size so every image of the group is sharp.
RgbaImage draw_icon(std::uint32_t size) {
    // The buffer starts zeroed, so a pixel the loop skips stays fully clear.
    RgbaImage image{size, size, std::vector<std::uint8_t>(std::size_t{size} * size * 4)};
    const double s = size;
    const double radius = s * 0.22;
    // Moves the point to the nearest spot of the rectangle shrunk by r and accepts it within
    // distance r, which rounds the corners alone. At size 16 the radius is 3.52: the centre of
    // pixel (0, 0) is 3.02 away on both axes, 18.2 squared against 12.4, and stays clear; pixel
    // (1, 1) gives 8.2 and is filled.
    auto inside_rounded = [&](double x, double y, double left, double top, double right, double bottom,
                              double r) {
        const double cx = std::clamp(x, left + r, right - r);
        const double cy = std::clamp(y, top + r, bottom - r);
        return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
    };
    for (std::uint32_t y = 0; y < size; ++y) {
        for (std::uint32_t x = 0; x < size; ++x) {
            // Pixels are sampled at their centres, which keeps the shape symmetric.
            const double px = x + 0.5;
            const double py = y + 0.5;
            std::uint8_t* p = &image.rgba[(std::size_t{y} * size + x) * 4];
            if (!inside_rounded(px, py, 0, 0, s, s, radius)) continue;  // transparent corner
            const bool cap = inside_rounded(px, py, s * 0.28, s * 0.28, s * 0.72, s * 0.72, s * 0.08);
            p[0] = cap ? 0xF4 : 0x2B;
            p[1] = cap ? 0xF6 : 0x5C;
            p[2] = cap ? 0xFB : 0xE6;
            p[3] = 0xFF;
        }
    }
    return image;
}

}  // namespace

std::optional<RgbaImage> program_icon(std::uint32_t size) {
    if (std::ranges::find(kProgramIconSizes, size) == kProgramIconSizes.end()) return std::nullopt;
    return draw_icon(size);
}

std::optional<RgbaImage> program_icon_at(std::uint32_t size) {
    if (size == 0) return std::nullopt;
    std::uint32_t best = kProgramIconSizes.front();
    for (auto candidate : kProgramIconSizes) {
        // The larger value comes first in either branch, since an unsigned difference below zero
        // would wrap.
        const auto d = [&](std::uint32_t c) { return c > size ? c - size : size - c; };
        // The sizes ascend, so `<=` lets the larger one win a tie: for 18, both 16 and 20 are 2
        // away and 20 is kept.
        if (d(candidate) <= d(best)) best = candidate;
    }
    if (best == size) return draw_icon(size);
    // Nearest-neighbour scaling of the chosen image.
    const RgbaImage source = draw_icon(best);
    RgbaImage image{size, size, std::vector<std::uint8_t>(std::size_t{size} * size * 4)};
    for (std::uint32_t y = 0; y < size; ++y)
        for (std::uint32_t x = 0; x < size; ++x) {
            // The result stays below `best` because x is below `size`: scaling 20 to 18, column 17
            // reads 340 / 18 = 18.
            const std::size_t sx = std::size_t{x} * best / size;
            const std::size_t sy = std::size_t{y} * best / size;
            std::copy_n(&source.rgba[(sy * best + sx) * 4], 4, &image.rgba[(std::size_t{y} * size + x) * 4]);
        }
    return image;
}

// Only the width of an image is read and used for its height as well, so the images must be square
// and their buffers full.
std::vector<std::uint8_t> icon_file(std::span<const RgbaImage> images) {
    std::vector<std::uint8_t> out;
    const auto u16 = [&](std::uint32_t v) {
        // Low byte first, the order the icon format uses for all its numbers.
        out.push_back(static_cast<std::uint8_t>(v));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    const auto u32 = [&](std::uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    constexpr std::uint32_t kDirectory = 6;
    constexpr std::uint32_t kEntry = 16;
    constexpr std::uint32_t kInfoHeader = 40;
    // Mask rows hold one bit a pixel, padded to four bytes: 20 pixels take 4 bytes, 48 take 8.
    const auto mask_row_bytes = [](std::uint32_t size) { return (size + 31) / 32 * 4; };
    // Must equal what the second pass writes for an image, or later offsets point to the wrong
    // place. Size 16 gives 40 + 1024 + 64 = 1128.
    const auto image_bytes = [&](std::uint32_t size) {
        return kInfoHeader + size * size * 4 + mask_row_bytes(size) * size;
    };

    u16(0);  // reserved
    u16(1);  // an icon
    u16(static_cast<std::uint32_t>(images.size()));
    // The first image follows the whole directory: with fourteen images, at 6 + 16 * 14 = 230.
    std::uint32_t offset = kDirectory + kEntry * static_cast<std::uint32_t>(images.size());
    for (const RgbaImage& image : images) {
        const std::uint32_t size = image.width;
        out.push_back(static_cast<std::uint8_t>(size == 256 ? 0 : size));  // 0 stands for 256
        out.push_back(static_cast<std::uint8_t>(size == 256 ? 0 : size));
        out.push_back(0);  // no palette
        out.push_back(0);
        u16(1);   // planes
        u16(32);  // bits a pixel
        u32(image_bytes(size));
        u32(offset);
        offset += image_bytes(size);
    }
    for (const RgbaImage& image : images) {
        const std::uint32_t size = image.width;
        // BITMAPINFOHEADER; an icon's height counts the colours and the mask together.
        u32(kInfoHeader);
        u32(size);
        u32(size * 2);
        u16(1);
        u16(32);
        u32(0);  // BI_RGB
        u32(size * size * 4 + mask_row_bytes(size) * size);
        for (int i = 0; i < 4; ++i) u32(0);  // resolution and palette
        // Rows from the bottom, blue, green, red, alpha.
        for (std::uint32_t y = size; y-- > 0;)
            for (std::uint32_t x = 0; x < size; ++x) {
                const std::uint8_t* p = &image.rgba[(std::size_t{y} * size + x) * 4];
                out.insert(out.end(), {p[2], p[1], p[0], p[3]});
            }
        // The mask: a set bit for each clear pixel, rows from the bottom.
        for (std::uint32_t y = size; y-- > 0;) {
            // Starting from zero leaves the padding bits and the opaque pixels unset. The leftmost
            // pixel is the highest bit, so x = 9 sets 0x40 in byte 1.
            std::vector<std::uint8_t> row(mask_row_bytes(size), 0);
            for (std::uint32_t x = 0; x < size; ++x)
                if (image.rgba[(std::size_t{y} * size + x) * 4 + 3] == 0)
                    row[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
            out.insert(out.end(), row.begin(), row.end());
        }
    }
    return out;
}

std::vector<std::uint8_t> program_icon_file() {
    std::vector<RgbaImage> images;
    for (const std::uint32_t size : kProgramIconSizes) images.push_back(draw_icon(size));
    return icon_file(images);
}

const RgbaImage& default_window_icon() {
    // Drawn on the first call and kept until the program ends, so pointers to it, such as the one
    // in the application context, stay valid.
    static const RgbaImage icon = draw_icon(16);
    return icon;
}

}  // namespace ostrel::desktop::config

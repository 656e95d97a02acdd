#pragma once
// The program's icon: one image group of fourteen square sizes, and the 16 × 16 default window icon
// the configuration declares (pixel for pixel the group's 16-pixel image). Pixels are 8-bit red,
// green, blue and alpha, not premultiplied, rows from the top.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace ostrel::desktop::config {

struct RgbaImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> rgba;
    friend bool operator==(const RgbaImage&, const RgbaImage&) = default;
};

inline constexpr std::array<std::uint32_t, 14> kProgramIconSizes{16, 20, 24, 30, 32, 36, 40,
                                                                 48, 60, 64, 72, 80, 96, 256};

// The group's image at exactly this size; none for a size the group does not hold.
std::optional<RgbaImage> program_icon(std::uint32_t size);
// The group's image at the size nearest to `size` (the larger on a tie), scaled to `size`, the way a
// system icon loader answers an odd size; none for 0.
std::optional<RgbaImage> program_icon_at(std::uint32_t size);
// 16 × 16, 1,024 bytes.
const RgbaImage& default_window_icon();
// The group as an icon file, the Windows executable's icon resource: every size as a 32-bit bitmap
// with its alpha and a mask of the clear pixels, smallest first. The same bytes on every machine.
std::vector<std::uint8_t> program_icon_file();
// Square images, each 256 pixels or smaller, as an icon file in that layout, in the order given.
std::vector<std::uint8_t> icon_file(std::span<const RgbaImage> images);

}  // namespace ostrel::desktop::config

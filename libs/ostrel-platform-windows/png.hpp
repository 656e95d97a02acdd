#pragma once
// PNG files of the icons this layer makes and reads: 8-bit RGBA in memory. libpng off Windows, the
// system's imaging component (WIC) on it.
#include <cstdint>
#include <optional>
#include <span>

#include "ostrel-engine/platform_ops.hpp"

namespace ostrel::platform {

// `rgba`: width × height pixels, 4 bytes each, rows top-down. Nothing when the encoder fails (a size
// of 0, pixels that do not match the size).
std::optional<engine::PngBytes> encode_png_rgba(std::uint32_t width, std::uint32_t height,
                                                std::span<const std::uint8_t> rgba);

// Decodes a PNG file of width × height pixels into 8-bit RGBA, `stride` bytes a row, into `buffer`
// (stride × height bytes); false when it cannot be decoded or is of another size.
bool decode_png_rgba(std::span<const std::uint8_t> png, std::uint32_t width, std::uint32_t height,
                     std::uint32_t stride, std::span<std::uint8_t> buffer);

}  // namespace ostrel::platform

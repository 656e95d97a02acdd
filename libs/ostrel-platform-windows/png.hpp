#pragma once
// PNG output of the icons this layer makes: 8-bit RGBA in memory.
#include <cstdint>
#include <optional>
#include <span>

#include "ostrel-engine/platform_ops.hpp"

namespace ostrel::platform {

// `rgba`: width × height pixels, 4 bytes each, rows top-down. Nothing when the encoder fails (a size
// of 0, pixels that do not match the size).
std::optional<engine::PngBytes> encode_png_rgba(std::uint32_t width, std::uint32_t height,
                                                std::span<const std::uint8_t> rgba);

}  // namespace ostrel::platform

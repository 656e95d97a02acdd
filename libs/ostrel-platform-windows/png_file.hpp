#pragma once
// Screenshots as PNG files: 8-bit RGB, not interlaced, the encoder's default compression and filters,
// through a buffer of 8 KiB. libpng off Windows, the system's imaging component (WIC) on it.
#include <cstdint>
#include <span>

#include "ostrel-platform-windows/win/file_system.hpp"

namespace ostrel::platform {

// `rgb`: width × height pixels, 3 bytes each, rows from the top. Writes the whole file and finishes
// it; false when the encoder refuses the image or any write or the finish fails.
bool write_png_rgb(win::FileWriter& file, std::uint32_t width, std::uint32_t height,
                   std::span<const std::uint8_t> rgb);

}  // namespace ostrel::platform

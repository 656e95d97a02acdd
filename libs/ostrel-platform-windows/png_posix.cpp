/*
 * Encodes and decodes RGBA icons in memory through libpng's simplified API, whose state sits in a
 * png_image on the stack. Both directions check sizes in 64-bit arithmetic before libpng sees a
 * pointer, because it is given a row stride but not the length of the pixel memory. Failures come
 * back as an empty result or false.
 */
#include "ostrel-platform-windows/png.hpp"

#include <png.h>

#include <limits>

namespace ostrel::platform {

std::optional<engine::PngBytes> encode_png_rgba(std::uint32_t width, std::uint32_t height,
                                                std::span<const std::uint8_t> rgba) {
    constexpr std::uint64_t kBytesPerPixel = 4;
    const std::uint64_t stride = std::uint64_t{width} * kBytesPerPixel;
    // libpng takes the stride as a signed 32-bit number, hence the upper limit. The pixel count
    // must fit exactly: 16 × 16 needs a stride of 64 and 1024 bytes.
    if (width == 0 || height == 0 || stride > std::numeric_limits<png_int_32>::max() ||
        rgba.size() != stride * height)
        return std::nullopt;

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_RGBA;
    // The first pass only measures; the second writes into a buffer of that size.
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), static_cast<png_int_32>(stride),
                                   nullptr))
        return std::nullopt;
    engine::PngBytes out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), static_cast<png_int_32>(stride),
                                   nullptr)) {
        png_image_free(&image);
        return std::nullopt;
    }
    // The second call sets size to the bytes it actually wrote, so the vector is cut to that.
    out.resize(size);
    return out;
}

bool decode_png_rgba(std::span<const std::uint8_t> png, std::uint32_t width, std::uint32_t height,
                     std::uint32_t stride, std::span<std::uint8_t> buffer) {
    // A stride wider than the pixels is accepted: at width 16, a stride of 80 leaves 16 bytes of
    // padding after each row's 64.
    if (stride > static_cast<std::uint32_t>(std::numeric_limits<png_int_32>::max()) ||
        std::uint64_t{stride} < std::uint64_t{width} * 4 || buffer.size() < std::uint64_t{stride} * height)
        return false;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return false;
    // The header is already read here, so an image of another size is refused before the buffer is
    // touched. The read state must then be freed by hand, as no finishing call will do it.
    if (image.width != width || image.height != height) {
        png_image_free(&image);
        return false;
    }
    // Set after the header is read, since that step fills in the file's own format; this asks
    // libpng to convert to RGBA.
    image.format = PNG_FORMAT_RGBA;
    if (!png_image_finish_read(&image, nullptr, buffer.data(), static_cast<png_int_32>(stride), nullptr)) {
        png_image_free(&image);
        return false;
    }
    return true;
}

}  // namespace ostrel::platform

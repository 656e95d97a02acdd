#include "ostrel-platform-windows/png_file.hpp"

#include <png.h>

#include <algorithm>
#include <array>
#include <csetjmp>
#include <vector>

namespace ostrel::platform {
namespace {

constexpr std::size_t kFileBuffer = 8 * 1024;
constexpr std::size_t kRgbBytes = 3;

// The encoder's bytes on their way to the file, 8 KiB at a time.
class BufferedFile {
public:
    explicit BufferedFile(win::FileWriter& file) : file_(file) {}
    bool put(const std::uint8_t* bytes, std::size_t length) {
        while (length > 0) {
            const std::size_t n = std::min(length, buffer_.size() - used_);
            std::copy_n(bytes, n, buffer_.begin() + static_cast<std::ptrdiff_t>(used_));
            used_ += n;
            bytes += n;
            length -= n;
            if (used_ == buffer_.size() && !drain()) return false;
        }
        return true;
    }
    bool drain() {
        if (used_ == 0) return true;
        const bool written = file_.write(std::span(buffer_).first(used_)).has_value();
        used_ = 0;
        return written;
    }

private:
    win::FileWriter& file_;
    std::array<std::uint8_t, kFileBuffer> buffer_{};
    std::size_t used_ = 0;
};

// libpng reports a failure by a long jump back into `encode_rows`; these callbacks hold nothing that
// needs destroying when it jumps.
void write_bytes(png_structp png, png_bytep data, png_size_t length) {
    if (!static_cast<BufferedFile*>(png_get_io_ptr(png))->put(data, length)) png_error(png, "write failed");
}

void flush_bytes(png_structp png) {
    if (!static_cast<BufferedFile*>(png_get_io_ptr(png))->drain()) png_error(png, "flush failed");
}

// Only plain values live between the jump's target and its sources, so the jump skips no destructor.
bool encode_rows(BufferedFile& sink, std::uint32_t width, std::uint32_t height, png_bytepp rows) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &sink, write_bytes, flush_bytes);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return sink.drain();
}

}  // namespace

bool write_png_rgb(win::FileWriter& file, std::uint32_t width, std::uint32_t height,
                   std::span<const std::uint8_t> rgb) {
    const std::size_t row_bytes = std::size_t{width} * kRgbBytes;
    if (width == 0 || height == 0 || rgb.size() != row_bytes * height) return false;
    std::vector<png_bytep> rows(height);
    for (std::uint32_t y = 0; y < height; ++y)  // libpng only reads the rows
        rows[y] = const_cast<png_bytep>(rgb.data() + std::size_t{y} * row_bytes);
    BufferedFile sink(file);
    if (!encode_rows(sink, width, height, rows.data())) return false;
    return file.finish().has_value();
}

}  // namespace ostrel::platform

/*
 * Recognises image bytes as PNG, icon or bitmap and serves their frames, scaled on request,
 * through the BitmapSource interface. Work is put off: create_decoder only identifies the
 * container, frame reads enough to know a size, and pixels are produced when copy_pixels is
 * called. A scaler is itself a source that pulls from the one it holds, so a copy from it runs the
 * whole chain again. The decoder and PNG frames keep views of the caller's bytes, which must stay
 * alive and unchanged as long as they or a scaler over them are in use.
 */
#include "ostrel-platform-windows/win/local_imaging_system.hpp"

#include <cmath>
#include <limits>
#include <vector>

#include "ostrel-core/support/try.hpp"
#include "ostrel-platform-windows/png.hpp"
#include "ostrel-platform-windows/win/ico_bmp.hpp"

namespace ostrel::platform::win {
namespace {

constexpr std::uint32_t kBytesPerPixel = 4;
// The most pixels a scaler reads its source into: a 8192 × 8192 image.
constexpr std::uint64_t kMostScaledSourcePixels = std::uint64_t{8192} * 8192;

// The products are taken in 64 bits because a width of 0x40000000 times 4 would wrap to 0 in 32
// and pass. The last row needs its full stride too: 3 × 2 pixels at stride 16 require 32 bytes,
// although the last pixel ends at byte 28.
std::expected<void, Hresult> check_buffer(ImageSize size, std::uint32_t stride,
                                          std::span<std::uint8_t> buffer) {
    if (std::uint64_t{stride} < std::uint64_t{size.width} * kBytesPerPixel ||
        buffer.size() < std::uint64_t{stride} * size.height)
        return std::unexpected(kEInvalidArg);
    return {};
}

// The caller makes sure that four bytes exist from `at`. Each is widened before its shift so that
// a high first byte doesn't land in the sign bit of an int; 00 00 01 00 reads as 256.
std::uint32_t big_endian_u32(std::span<const std::uint8_t> b, std::size_t at) {
    return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) |
           std::uint32_t{b[at + 3]};
}

class PngFrame final : public BitmapSource {
public:
    // The size is read from the header chunk alone; the image is decoded when its pixels are asked for.
    static std::expected<std::shared_ptr<const BitmapSource>, Hresult> open(
        std::span<const std::uint8_t> bytes) {
        constexpr std::size_t kHeaderEnd = 24;  // signature, chunk length and type, width, height
        // The length test must come before the indexing, since a bare signature is only 8 bytes
        // long.
        if (!ico_bmp::is_png(bytes) || bytes.size() < kHeaderEnd || bytes[12] != 'I' || bytes[13] != 'H' ||
            bytes[14] != 'D' || bytes[15] != 'R')
            return std::unexpected(kWincodecErrBadImage);
        const ImageSize size{big_endian_u32(bytes, 16), big_endian_u32(bytes, 20)};
        // PNG limits each side to 2^31 - 1.
        constexpr std::uint32_t kLargestPngSide = 0x7FFFFFFF;
        if (size.width == 0 || size.height == 0 || size.width > kLargestPngSide ||
            size.height > kLargestPngSide)
            return std::unexpected(kWincodecErrBadImage);
        // Nothing after the header has been looked at yet, so damaged image data can still open
        // here with a size and fail later in copy_pixels.
        return std::make_shared<PngFrame>(bytes, size);
    }

    PngFrame(std::span<const std::uint8_t> bytes, ImageSize size) : bytes_(bytes), size_(size) {}

    std::expected<ImageSize, Hresult> size() const override { return size_; }

    std::expected<void, Hresult> copy_pixels(std::uint32_t stride,
                                             std::span<std::uint8_t> buffer) const override {
        // Runs before decoding so that the decoder never gets a buffer too small for the rows it
        // writes.
        OSTREL_TRY_VOID(check_buffer(size_, stride, buffer));
        // A PNG decoder takes its row stride as a signed 32-bit number.
        if (stride > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max()))
            return std::unexpected(kEInvalidArg);
        if (!decode_png_rgba(bytes_, size_.width, size_.height, stride, buffer))
            return std::unexpected(kWincodecErrBadImage);
        return {};
    }

private:
    std::span<const std::uint8_t> bytes_;
    ImageSize size_;
};

// Serves both bitmap files and icon frames that aren't PNG. Their headers are parsed before
// construction, while stride and buffer go to decode_dib unchecked from here.
class DibFrame final : public BitmapSource {
public:
    explicit DibFrame(ico_bmp::Dib dib) : dib_(dib) {}
    std::expected<ImageSize, Hresult> size() const override { return dib_.size; }
    std::expected<void, Hresult> copy_pixels(std::uint32_t stride,
                                             std::span<std::uint8_t> buffer) const override {
        return ico_bmp::decode_dib(dib_, stride, buffer);
    }

private:
    ico_bmp::Dib dib_;
};

enum class Container { Png, Icon, Bmp };

class Decoder final : public BitmapDecoder {
public:
    Decoder(std::span<const std::uint8_t> bytes, Container container)
        : bytes_(bytes), container_(container) {}

    std::expected<std::uint32_t, Hresult> frame_count() const override {
        if (container_ == Container::Icon) return ico_bmp::icon_frame_count(bytes_);
        return 1;
    }

    // An icon entry may hold a whole PNG or a headerless bitmap, so the entry's own format picks
    // the reader, which sees just that entry's bytes. The other containers have frame 0 alone.
    std::expected<std::shared_ptr<const BitmapSource>, Hresult> frame(std::uint32_t index) const override {
        if (container_ != Container::Icon && index != 0) return std::unexpected(kEInvalidArg);
        if (container_ == Container::Png) return PngFrame::open(bytes_);
        if (container_ == Container::Bmp) return dib_frame(ico_bmp::read_bmp_file(bytes_));
        OSTREL_TRY(frame, ico_bmp::icon_frame(bytes_, index));
        if (frame.format == ico_bmp::FrameFormat::Png) return PngFrame::open(frame.bytes);
        return dib_frame(ico_bmp::read_icon_dib(frame.bytes));
    }

private:
    // Takes the parser's result whole, so a failed parse from either reader is passed on as its
    // own error.
    static std::expected<std::shared_ptr<const BitmapSource>, Hresult> dib_frame(
        std::expected<ico_bmp::Dib, Hresult> dib) {
        OSTREL_TRY(frame, std::move(dib));
        return std::make_shared<DibFrame>(frame);
    }

    std::span<const std::uint8_t> bytes_;
    Container container_;
};

// For each target column (or row): the source columns it covers, with the share of each.
struct Tap {
    std::uint32_t index;
    // Fraction of the target pixel this source pixel fills; one target's weights add up to about
    // 1.
    float weight;
};
// `to` must not be 0, which create_scaler ensures. From 3 to 2 the scale is 1.5: target 0 spans 0
// to 1.5 and takes source 0 at 2/3 and source 1 at 1/3; target 1 takes source 1 at 1/3 and source
// 2 at 2/3. When enlarging 1 to 2, both targets take source 0 at weight 1.
std::vector<std::vector<Tap>> taps_for(std::uint32_t from, std::uint32_t to) {
    std::vector<std::vector<Tap>> taps(to);
    const double scale = static_cast<double>(from) / to;
    for (std::uint32_t d = 0; d < to; ++d) {
        const double start = d * scale;
        const double end = (d + 1) * scale;
        const auto first = static_cast<std::uint32_t>(std::floor(start));
        // The `s < from` bound keeps the index inside the source even if rounding pushes `end`
        // slightly past it.
        for (std::uint32_t s = first; s < from && s < end; ++s) {
            const double covered = std::min(end, s + 1.0) - std::max(start, static_cast<double>(s));
            if (covered > 0) taps[d].push_back({s, static_cast<float>(covered / scale)});
        }
    }
    return taps;
}

class Scaler final : public BitmapSource {
public:
    Scaler(std::shared_ptr<const BitmapSource> source, ImageSize source_size, ImageSize size)
        : source_(std::move(source)), source_size_(source_size), size_(size) {}

    std::expected<ImageSize, Hresult> size() const override { return size_; }

    std::expected<void, Hresult> copy_pixels(std::uint32_t stride,
                                             std::span<std::uint8_t> buffer) const override {
        OSTREL_TRY_VOID(check_buffer(size_, stride, buffer));
        const auto [sw, sh] = source_size_;
        // create_scaler's pixel limit keeps this at 256 MiB or less.
        std::vector<std::uint8_t> source(std::size_t{sw} * sh * kBytesPerPixel);
        OSTREL_TRY_VOID(source_->copy_pixels(sw * kBytesPerPixel, source));

        // Across first, on colours weighted by alpha, then down.
        const auto across = taps_for(sw, size_.width);
        const auto down = taps_for(sh, size_.height);
        // Holds target columns by source rows as floats, so nothing is rounded between the two
        // passes.
        std::vector<float> rows(std::size_t{size_.width} * sh * 4, 0.0f);
        for (std::uint32_t y = 0; y < sh; ++y)
            for (std::uint32_t x = 0; x < size_.width; ++x) {
                float* out = &rows[(std::size_t{y} * size_.width + x) * 4];
                for (const Tap& tap : across[x]) {
                    const std::uint8_t* p = &source[(std::size_t{y} * sw + tap.index) * kBytesPerPixel];
                    // Weighting by alpha keeps clear pixels from tinting the average. Opaque blue
                    // beside a clear pixel, at 0.5 each, sums to alpha 127.5 and blue 32512.5.
                    const float alpha = p[3] * tap.weight;
                    out[0] += p[0] * alpha;
                    out[1] += p[1] * alpha;
                    out[2] += p[2] * alpha;
                    out[3] += alpha;
                }
            }
        for (std::uint32_t y = 0; y < size_.height; ++y)
            for (std::uint32_t x = 0; x < size_.width; ++x) {
                float sum[4] = {};
                for (const Tap& tap : down[y]) {
                    const float* p = &rows[(std::size_t{tap.index} * size_.width + x) * 4];
                    for (int c = 0; c < 4; ++c) sum[c] += p[c] * tap.weight;
                }
                std::uint8_t* o = buffer.data() + std::size_t{y} * stride + std::size_t{x} * kBytesPerPixel;
                // Clamping matters because a float sum a little above 255 could round to 256 and
                // wrap to 0 in a byte.
                const auto byte = [](float v) {
                    return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
                };
                // Dividing by the summed alpha restores the plain colour: 32512.5 / 127.5 is 255
                // again, with alpha 127.5 rounded to 128. A fully clear pixel gets zeros instead
                // of a division by 0.
                for (int c = 0; c < 3; ++c) o[c] = sum[3] > 0 ? byte(sum[c] / sum[3]) : 0;
                o[3] = byte(sum[3]);
            }
        return {};
    }

private:
    // Shared ownership lets the caller drop its source while the scaler lives.
    std::shared_ptr<const BitmapSource> source_;
    ImageSize source_size_;
    ImageSize size_;
};

}  // namespace

std::expected<std::unique_ptr<BitmapDecoder>, Hresult> LocalImagingSystem::create_decoder(
    std::span<const std::uint8_t> bytes) const {
    // The sole error from here is an unrecognised container; damage inside a recognised one comes
    // out of the decoder's or frame's calls.
    if (ico_bmp::is_png(bytes)) return std::make_unique<Decoder>(bytes, Container::Png);
    if (ico_bmp::is_icon_directory(bytes)) return std::make_unique<Decoder>(bytes, Container::Icon);
    if (ico_bmp::is_bmp_file(bytes)) return std::make_unique<Decoder>(bytes, Container::Bmp);
    return std::unexpected(kWincodecErrComponentNotFound);
}

// The interpolation mode is ignored: each one gets the same area average.
std::expected<std::shared_ptr<const BitmapSource>, Hresult> LocalImagingSystem::create_scaler(
    std::shared_ptr<const BitmapSource> source, ImageSize size, Interpolation) const {
    if (!source || size.width == 0 || size.height == 0) return std::unexpected(kEInvalidArg);
    // Bounding source and target alone isn't enough: 1 × 60,000,000 scaled to 60,000,000 × 1
    // passes both, yet the pass between them would need 3.6 × 10^15 pixels.
    OSTREL_TRY(source_size, source->size());
    // The source, the target and the pass between them (target columns by source rows) are bounded.
    if (std::uint64_t{source_size.width} * source_size.height > kMostScaledSourcePixels ||
        std::uint64_t{size.width} * size.height > kMostScaledSourcePixels ||
        std::uint64_t{size.width} * source_size.height > kMostScaledSourcePixels)
        return std::unexpected(kWincodecErrImageSizeOutOfRange);
    return std::make_shared<Scaler>(std::move(source), source_size, size);
}

std::expected<std::shared_ptr<const BitmapSource>, Hresult> LocalImagingSystem::convert_to_rgba(
    std::shared_ptr<const BitmapSource> source) const {
    if (!source) return std::unexpected(kEInvalidArg);
    return source;  // every source here is RGBA already
}

}  // namespace ostrel::platform::win

#pragma once
// Image decoding in the shape of WIC: a decoder made from bytes in memory, its frames with their
// sizes, a scaler and a converter to 32-bit RGBA laid over a frame, and the pixels copied out. Like
// WIC, a frame is decoded only when its pixels are asked for, so reading the sizes of many frames
// costs little. Failures are HRESULTs.
#include <cstdint>
#include <expected>
#include <memory>
#include <span>

#include "ostrel-platform-windows/win/types.hpp"

namespace ostrel::platform::win {

inline constexpr Hresult kWincodecErrComponentNotFound = static_cast<Hresult>(0x88982F50u);
inline constexpr Hresult kWincodecErrBadImage = static_cast<Hresult>(0x88982F60u);
inline constexpr Hresult kWincodecErrImageSizeOutOfRange = static_cast<Hresult>(0x88982F83u);
inline constexpr Hresult kEInvalidArg = static_cast<Hresult>(0x80070057u);

struct ImageSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool operator==(const ImageSize&) const = default;
};

enum class Interpolation { Fant };  // WICBitmapInterpolationModeFant

// IWICBitmapSource.
class BitmapSource {
public:
    virtual ~BitmapSource() = default;
    virtual std::expected<ImageSize, Hresult> size() const = 0;
    // CopyPixels of the whole image, `stride` bytes a row, into `buffer` (stride × height bytes).
    virtual std::expected<void, Hresult> copy_pixels(std::uint32_t stride,
                                                     std::span<std::uint8_t> buffer) const = 0;
};

// IWICBitmapDecoder.
class BitmapDecoder {
public:
    virtual ~BitmapDecoder() = default;
    virtual std::expected<std::uint32_t, Hresult> frame_count() const = 0;
    virtual std::expected<std::shared_ptr<const BitmapSource>, Hresult> frame(std::uint32_t index) const = 0;
};

// IWICImagingFactory.
class ImagingSystem {
public:
    virtual ~ImagingSystem() = default;
    // CreateStream + InitializeFromMemory + CreateDecoderFromStream (no preferred vendor, metadata
    // cached on demand). The bytes must outlive the decoder and what is made from it.
    virtual std::expected<std::unique_ptr<BitmapDecoder>, Hresult> create_decoder(
        std::span<const std::uint8_t> bytes) const = 0;
    // CreateBitmapScaler + Initialize.
    virtual std::expected<std::shared_ptr<const BitmapSource>, Hresult> create_scaler(
        std::shared_ptr<const BitmapSource> source, ImageSize size, Interpolation mode) const = 0;
    // CreateFormatConverter + Initialize to GUID_WICPixelFormat32bppRGBA (no dithering, no palette,
    // alpha threshold 0, custom palette type).
    virtual std::expected<std::shared_ptr<const BitmapSource>, Hresult> convert_to_rgba(
        std::shared_ptr<const BitmapSource> source) const = 0;
};

}  // namespace ostrel::platform::win

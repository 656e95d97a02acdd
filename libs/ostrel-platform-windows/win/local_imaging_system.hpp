#pragma once
// Image decoding of this machine in the shape WIC gives: PNG through libpng, ICO, CUR and BMP through
// the bounded reader of ico_bmp.hpp. Every source gives 32-bit RGBA pixels, so the converter only
// passes them on. The scaler averages the source pixels each target pixel covers, weighting colours
// by their alpha, as WIC's Fant mode does when it makes an image smaller.
#include "ostrel-platform-windows/win/imaging_system.hpp"

namespace ostrel::platform::win {

class LocalImagingSystem final : public ImagingSystem {
public:
    std::expected<std::unique_ptr<BitmapDecoder>, Hresult> create_decoder(
        std::span<const std::uint8_t> bytes) const override;
    std::expected<std::shared_ptr<const BitmapSource>, Hresult> create_scaler(
        std::shared_ptr<const BitmapSource> source, ImageSize size, Interpolation mode) const override;
    std::expected<std::shared_ptr<const BitmapSource>, Hresult> convert_to_rgba(
        std::shared_ptr<const BitmapSource> source) const override;
};

}  // namespace ostrel::platform::win

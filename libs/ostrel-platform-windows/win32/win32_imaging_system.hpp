#pragma once
// Image decoding on Windows' imaging component (WIC) itself: every format it has a decoder for (PNG,
// GIF, JPEG, ICO, BMP among them), its Fant scaler and its format converter. A factory is made for each
// call and released with what it made. The scaler and the converter take only sources this system made.
#include "ostrel-platform-windows/win/imaging_system.hpp"

namespace ostrel::platform::win32 {

class Win32ImagingSystem final : public win::ImagingSystem {
public:
    std::expected<std::unique_ptr<win::BitmapDecoder>, win::Hresult> create_decoder(
        std::span<const std::uint8_t> bytes) const override;
    std::expected<std::shared_ptr<const win::BitmapSource>, win::Hresult> create_scaler(
        std::shared_ptr<const win::BitmapSource> source, win::ImageSize size,
        win::Interpolation mode) const override;
    std::expected<std::shared_ptr<const win::BitmapSource>, win::Hresult> convert_to_rgba(
        std::shared_ptr<const win::BitmapSource> source) const override;
};

}  // namespace ostrel::platform::win32

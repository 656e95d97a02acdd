/*
 * Decodes, scales and converts images through the Windows Imaging Component. A decoder over the
 * caller's bytes hands out frames as sources, and scaling or conversion wraps one source in
 * another; WIC does the pixel work lazily, when pixels are copied out of the last one. Each source
 * carries a flag that says whether red and blue must be exchanged at that point, and the flag has
 * to follow the pixels through the chain. COM must already be initialized on the calling thread.
 */
#include "ostrel-platform-windows/win32/win32_imaging_system.hpp"

#include <windows.h>
// After windows.h, which they need.
#include <objbase.h>
#include <wincodec.h>
#include <wrl/client.h>

#include <limits>
#include <utility>

#include "ostrel-core/support/try.hpp"

namespace ostrel::platform::win32 {
namespace {

using Microsoft::WRL::ComPtr;

std::unexpected<win::Hresult> failure(HRESULT hr) { return std::unexpected(static_cast<win::Hresult>(hr)); }

// Without COM started on this thread, CoCreateInstance fails with CO_E_NOTINITIALIZED, which
// reaches the caller as the error.
std::expected<ComPtr<IWICImagingFactory>, win::Hresult> make_factory() {
    ComPtr<IWICImagingFactory> factory;
    const HRESULT hr =
        CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&factory));
    if (FAILED(hr)) return failure(hr);
    return factory;
}

// A WIC source. Some systems' converters cannot make RGBA directly; they make BGRA, and the red and
// blue bytes are swapped as the pixels are copied out (`swap_red_blue`).
class Source final : public win::BitmapSource {
public:
    Source(ComPtr<IWICBitmapSource> source, bool swap_red_blue)
        : source_(std::move(source)), swap_red_blue_(swap_red_blue) {}

    std::expected<win::ImageSize, win::Hresult> size() const override {
        UINT width = 0;
        UINT height = 0;
        const HRESULT hr = source_->GetSize(&width, &height);
        if (FAILED(hr)) return failure(hr);
        return win::ImageSize{width, height};
    }

    std::expected<void, win::Hresult> copy_pixels(std::uint32_t stride,
                                                  std::span<std::uint8_t> buffer) const override {
        // WIC takes the length as a 32-bit UINT; a longer buffer would be cut to a wrong length by
        // the cast.
        if (buffer.size() > std::numeric_limits<UINT>::max()) return std::unexpected(win::kEInvalidArg);
        const HRESULT hr =
            source_->CopyPixels(nullptr, stride, static_cast<UINT>(buffer.size()), buffer.data());
        if (FAILED(hr)) return failure(hr);
        // WIC has accepted the stride and buffer by now, so the image's rows lie inside the buffer
        // and the loop can run to its full extent.
        if (swap_red_blue_) {
            OSTREL_TRY(extent, size());
            for (std::uint32_t y = 0; y < extent.height; ++y) {
                // Widened before multiplying, since y * stride can exceed 32 bits. The stride may
                // be larger than 4 * width; the padding is left alone.
                std::uint8_t* row = buffer.data() + std::size_t{y} * stride;
                // Bytes 0 and 2 of each pixel change places while green and alpha stay: B 10, G
                // 20, R 30, A 255 becomes 30, 20, 10, 255.
                for (std::uint32_t x = 0; x < extent.width; ++x) std::swap(row[4 * x], row[4 * x + 2]);
            }
        }
        return {};
    }

    // Borrowed pointer without an added reference, valid only while this object lives.
    IWICBitmapSource* get() const { return source_.Get(); }
    bool swaps_red_blue() const { return swap_red_blue_; }

private:
    ComPtr<IWICBitmapSource> source_;
    bool swap_red_blue_;
};

// Reads frames from the caller's bytes, which are not copied. They must stay in place as long as
// the decoder, and any source made from its frames, is in use, because pixels are decoded on
// demand. Members are destroyed in reverse order, so the decoder is released before the stream it
// reads.
class Decoder final : public win::BitmapDecoder {
public:
    Decoder(ComPtr<IWICStream> stream, ComPtr<IWICBitmapDecoder> decoder)
        : stream_(std::move(stream)), decoder_(std::move(decoder)) {}

    std::expected<std::uint32_t, win::Hresult> frame_count() const override {
        UINT count = 0;
        const HRESULT hr = decoder_->GetFrameCount(&count);
        if (FAILED(hr)) return failure(hr);
        return count;
    }

    std::expected<std::shared_ptr<const win::BitmapSource>, win::Hresult> frame(
        std::uint32_t index) const override {
        ComPtr<IWICBitmapFrameDecode> frame;
        const HRESULT hr = decoder_->GetFrame(index, &frame);
        if (FAILED(hr)) return failure(hr);
        // No exchange yet: a frame keeps the pixel format of its file, and only convert_to_rgba
        // turns the flag on.
        return std::make_shared<Source>(std::move(frame), false);
    }

private:
    ComPtr<IWICStream> stream_;  // over the caller's bytes, for as long as the decoder reads them
    ComPtr<IWICBitmapDecoder> decoder_;
};

// Gives null for a null pointer as well as for a source of another implementation, which has no
// WIC object to pass on. Callers answer both with kEInvalidArg.
const Source* wic_source(const std::shared_ptr<const win::BitmapSource>& source) {
    return dynamic_cast<const Source*>(source.get());
}

}  // namespace

std::expected<std::unique_ptr<win::BitmapDecoder>, win::Hresult> Win32ImagingSystem::create_decoder(
    std::span<const std::uint8_t> bytes) const {
    // InitializeFromMemory takes a 32-bit length, so larger input is refused instead of being cut
    // short.
    if (bytes.size() > std::numeric_limits<DWORD>::max()) return std::unexpected(win::kEInvalidArg);
    OSTREL_TRY(factory, make_factory());
    ComPtr<IWICStream> stream;
    HRESULT hr = factory->CreateStream(&stream);
    if (FAILED(hr)) return failure(hr);
    // WIC reads the memory and never writes it.
    hr = stream->InitializeFromMemory(const_cast<BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size()));
    if (FAILED(hr)) return failure(hr);
    ComPtr<IWICBitmapDecoder> decoder;
    hr = factory->CreateDecoderFromStream(stream.Get(), nullptr, WICDecodeMetadataCacheOnDemand, &decoder);
    if (FAILED(hr)) return failure(hr);
    return std::make_unique<Decoder>(std::move(stream), std::move(decoder));
}

std::expected<std::shared_ptr<const win::BitmapSource>, win::Hresult> Win32ImagingSystem::create_scaler(
    std::shared_ptr<const win::BitmapSource> source, win::ImageSize size, win::Interpolation) const {
    const Source* from = wic_source(source);
    if (!from || size.width == 0 || size.height == 0) return std::unexpected(win::kEInvalidArg);
    OSTREL_TRY(factory, make_factory());
    ComPtr<IWICBitmapScaler> scaler;
    HRESULT hr = factory->CreateBitmapScaler(&scaler);
    if (FAILED(hr)) return failure(hr);
    hr = scaler->Initialize(from->get(), size.width, size.height, WICBitmapInterpolationModeFant);
    if (FAILED(hr)) return failure(hr);
    // Scaling leaves the channel order alone, so the flag is handed on. Dropping it would leave
    // red and blue exchanged in the scaled image.
    return std::make_shared<Source>(std::move(scaler), from->swaps_red_blue());
}

std::expected<std::shared_ptr<const win::BitmapSource>, win::Hresult> Win32ImagingSystem::convert_to_rgba(
    std::shared_ptr<const win::BitmapSource> source) const {
    const Source* from = wic_source(source);
    if (!from) return std::unexpected(win::kEInvalidArg);
    OSTREL_TRY(factory, make_factory());
    // RGBA where the converter makes it; else BGRA, swapped on the way out. A source already swapping
    // holds BGRA, which is converted to BGRA again and keeps swapping.
    const std::pair<const WICPixelFormatGUID*, bool> targets[] = {
        {&GUID_WICPixelFormat32bppRGBA, false},
        {&GUID_WICPixelFormat32bppBGRA, true},
    };
    HRESULT hr = E_FAIL;
    for (const auto& [format, swaps] : targets) {
        // A source that does not swap tries RGBA first and moves to BGRA only if that fails; one
        // that swaps skips straight to BGRA. The BGRA entry is never skipped, so hr always holds a
        // real result after the loop.
        if (from->swaps_red_blue() && !swaps) continue;
        ComPtr<IWICFormatConverter> converter;
        hr = factory->CreateFormatConverter(&converter);
        // Failing to create a converter ends the search at once; only a format refused by
        // Initialize leads to the next target.
        if (FAILED(hr)) return failure(hr);
        hr = converter->Initialize(from->get(), *format, WICBitmapDitherTypeNone, nullptr, 0.0,
                                   WICBitmapPaletteTypeCustom);
        if (SUCCEEDED(hr)) return std::make_shared<Source>(std::move(converter), swaps);
    }
    // Reached when no target was accepted; the error is that of the BGRA attempt, the last one
    // made.
    return failure(hr);
}

}  // namespace ostrel::platform::win32

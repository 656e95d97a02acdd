// PNG files through the system's imaging component (WIC): its PNG encoder and decoder, with the
// pixels in the byte order WIC's encoders take (blue first) and swapped to and from RGB(A) here.
#include <windows.h>
// After windows.h, which they need.
#include <objbase.h>
#include <wincodec.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "ostrel-platform-windows/png.hpp"
#include "ostrel-platform-windows/png_file.hpp"

namespace ostrel::platform {
namespace {

// The most bytes handed to the file writer in one call.
constexpr std::size_t kFileChunk = 8 * 1024;

// An owned reference to a COM object, released when it goes.
template <class T>
class Com {
public:
    Com() = default;
    // A copy would hold the same pointer without a reference of its own, and the object would be
    // released twice.
    Com(const Com&) = delete;
    Com& operator=(const Com&) = delete;
    ~Com() {
        if (object_) object_->Release();
    }
    // The slot a COM call writes its new object into. An object already held would be overwritten
    // without a release, so use this on an empty holder.
    T** out() { return &object_; }
    T* get() const { return object_; }
    T* operator->() const { return object_; }

private:
    T* object_ = nullptr;
};

// COM on the calling thread for as long as one call runs; a thread already in an apartment keeps it.
class ComScope {
public:
    // Fails when the thread already belongs to an apartment of another kind; COM is then usable
    // all the same, through that apartment.
    ComScope() : status_(CoInitializeEx(nullptr, COINIT_MULTITHREADED)) {}
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;
    ~ComScope() {
        // Each successful initialisation, including one that found COM already running, needs its
        // own CoUninitialize. A failed one must not be balanced, or it would undo the
        // initialisation of someone else.
        if (SUCCEEDED(status_)) CoUninitialize();
    }

private:
    HRESULT status_;
};

// Needs COM initialised on the thread, so callers create a ComScope first.
bool make_factory(Com<IWICImagingFactory>& factory) {
    return SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                      IID_IWICImagingFactory, reinterpret_cast<void**>(factory.out())));
}

// Rows of `channels` bytes a pixel with their first and third byte swapped (RGB(A) ↔ BGR(A)).
std::vector<std::uint8_t> swap_red_blue(std::span<const std::uint8_t> pixels, std::size_t channels) {
    // Works on a copy, as the caller's pixels are read-only.
    std::vector<std::uint8_t> out(pixels.begin(), pixels.end());
    // Needs at least 3 channels. With 4, the bytes 10 20 30 40 become 30 20 10 40, so alpha stays
    // in place. An incomplete last pixel is left as it is; `encode` then refuses the size.
    for (std::size_t at = 0; at + channels <= out.size(); at += channels) std::swap(out[at], out[at + 2]);
    return out;
}

// One frame of `width` × `height` pixels in `format` (`channels` bytes a pixel, rows packed) as a
// PNG file.
std::optional<std::vector<std::uint8_t>> encode(std::uint32_t width, std::uint32_t height,
                                                const WICPixelFormatGUID& format, std::size_t channels,
                                                std::vector<std::uint8_t> pixels) {
    // Rows are packed, so 16 pixels of 3 channels make a stride of 48, and the pixel vector must
    // hold exactly 48 × height bytes. WritePixels takes these numbers as UINT, hence the limit.
    const std::uint64_t stride = std::uint64_t{width} * channels;
    if (width == 0 || height == 0 || stride * height > std::numeric_limits<UINT>::max() ||
        pixels.size() != stride * height)
        return std::nullopt;
    // Declared before the COM holders so that it is destroyed after them: releasing an object once
    // COM has been shut down on the thread is not allowed.
    ComScope com;
    Com<IWICImagingFactory> factory;
    Com<IStream> stream;
    Com<IWICBitmapEncoder> encoder;
    Com<IWICBitmapFrameEncode> frame;
    Com<IPropertyBag2> options;
    // Each step uses objects made by the ones before, and the chain stops at the first failure.
    // TRUE lets the stream free its memory when it is released.
    if (!make_factory(factory) || FAILED(CreateStreamOnHGlobal(nullptr, TRUE, stream.out())) ||
        FAILED(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, encoder.out())) ||
        FAILED(encoder->Initialize(stream.get(), WICBitmapEncoderNoCache)) ||
        FAILED(encoder->CreateNewFrame(frame.out(), options.out())) ||
        FAILED(frame->Initialize(options.get())) || FAILED(frame->SetSize(width, height)))
        return std::nullopt;
    // SetPixelFormat overwrites its argument with the format the encoder will really use. If that
    // differs from the one asked for, the bytes would be read in the wrong layout, so the call
    // gives up.
    WICPixelFormatGUID chosen = format;
    if (FAILED(frame->SetPixelFormat(&chosen)) || !IsEqualGUID(chosen, format) ||
        FAILED(frame->WritePixels(height, static_cast<UINT>(stride), static_cast<UINT>(pixels.size()),
                                  pixels.data())) ||
        FAILED(frame->Commit()) || FAILED(encoder->Commit()))
        return std::nullopt;

    // The stream's size is known only now; it must fit a ULONG because Read counts in that type.
    STATSTG stat{};
    if (FAILED(stream->Stat(&stat, STATFLAG_NONAME)) ||
        stat.cbSize.QuadPart > std::numeric_limits<ULONG>::max())
        return std::nullopt;
    std::vector<std::uint8_t> out(static_cast<std::size_t>(stat.cbSize.QuadPart));
    const LARGE_INTEGER start{};
    ULONG read = 0;
    // Encoding leaves the stream's position away from the start, so it is rewound before reading.
    // A short read counts as a failure, so no truncated PNG is returned.
    if (FAILED(stream->Seek(start, STREAM_SEEK_SET, nullptr)) ||
        FAILED(stream->Read(out.data(), static_cast<ULONG>(out.size()), &read)) || read != out.size())
        return std::nullopt;
    return out;
}

}  // namespace

std::optional<engine::PngBytes> encode_png_rgba(std::uint32_t width, std::uint32_t height,
                                                std::span<const std::uint8_t> rgba) {
    return encode(width, height, GUID_WICPixelFormat32bppBGRA, 4, swap_red_blue(rgba, 4));
}

bool decode_png_rgba(std::span<const std::uint8_t> png, std::uint32_t width, std::uint32_t height,
                     std::uint32_t stride, std::span<std::uint8_t> buffer) {
    // Both factors are 32 bits wide, so the 64-bit product cannot overflow before it is compared
    // with the limits of the WIC calls.
    const std::uint64_t bytes = std::uint64_t{stride} * height;
    if (std::uint64_t{stride} < std::uint64_t{width} * 4 || buffer.size() < bytes ||
        bytes > std::numeric_limits<UINT>::max() || png.size() > std::numeric_limits<DWORD>::max())
        return false;
    // As in `encode`, this must outlive the COM holders below it.
    ComScope com;
    Com<IWICImagingFactory> factory;
    Com<IWICStream> stream;
    Com<IWICBitmapDecoder> decoder;
    Com<IWICBitmapFrameDecode> frame;
    Com<IWICFormatConverter> converter;
    UINT found_width = 0;
    UINT found_height = 0;
    // The stream reads the caller's bytes in place, which works because it is gone before this
    // function returns. The frame's size is checked before CopyPixels, so a PNG of another size
    // leaves the buffer untouched. The converter turns whatever pixel format the file has into
    // BGRA.
    if (!make_factory(factory) || FAILED(factory->CreateStream(stream.out())) ||
        FAILED(stream->InitializeFromMemory(const_cast<BYTE*>(png.data()), static_cast<DWORD>(png.size()))) ||
        FAILED(factory->CreateDecoderFromStream(stream.get(), nullptr, WICDecodeMetadataCacheOnDemand,
                                                decoder.out())) ||
        FAILED(decoder->GetFrame(0, frame.out())) || FAILED(frame->GetSize(&found_width, &found_height)) ||
        found_width != width || found_height != height ||
        FAILED(factory->CreateFormatConverter(converter.out())) ||
        FAILED(converter->Initialize(frame.get(), GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone,
                                     nullptr, 0.0, WICBitmapPaletteTypeCustom)) ||
        FAILED(converter->CopyPixels(nullptr, stride, static_cast<UINT>(bytes), buffer.data())))
        return false;
    // Swaps blue and red in place, going row by row because a stride may include padding: with a
    // stride of 80, row 2 starts at byte 160.
    for (std::uint32_t y = 0; y < height; ++y) {
        std::uint8_t* row = buffer.data() + std::size_t{y} * stride;
        for (std::uint32_t x = 0; x < width; ++x) std::swap(row[4 * x], row[4 * x + 2]);
    }
    return true;
}

bool write_png_rgb(win::FileWriter& file, std::uint32_t width, std::uint32_t height,
                   std::span<const std::uint8_t> rgb) {
    // The whole PNG is built in memory first, so an image the encoder refuses leaves the file
    // unwritten.
    const auto png = encode(width, height, GUID_WICPixelFormat24bppBGR, 3, swap_red_blue(rgb, 3));
    if (!png) return false;
    // A PNG of 20000 bytes goes out as 8192, 8192 and 3616.
    for (std::size_t at = 0; at < png->size(); at += kFileChunk) {
        const std::size_t n = std::min(kFileChunk, png->size() - at);
        if (!file.write(std::span(*png).subspan(at, n))) return false;
    }
    // Reached only when all chunks were written; a failed write returns without finishing the
    // file.
    return file.finish().has_value();
}

}  // namespace ostrel::platform

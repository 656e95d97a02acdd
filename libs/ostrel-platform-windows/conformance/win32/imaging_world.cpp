/*
 * Makes a JPEG of a single colour in memory, as input for the imaging cases. The constructor
 * enters a COM apartment, which the WIC calls need on the same thread. The encoder writes into a
 * memory stream, which is then read back into a vector; a failing step gives no image.
 */
#include "ostrel-platform-windows/conformance/imaging_world.hpp"

#include <windows.h>
// After windows.h, which they need.
#include <objbase.h>
#include <wincodec.h>
#include <wrl/client.h>

namespace ostrel::platform::conformance {

using Microsoft::WRL::ComPtr;

struct ImagingWorld::State {};

ImagingWorld::ImagingWorld(const Backend&) : state_(new State{}) {
    // The apartment the platform logic enters on every thread that uses COM.
    (void)CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
}
ImagingWorld::~ImagingWorld() = default;

// Through WIC's own JPEG encoder, into memory.
std::optional<std::vector<std::uint8_t>> ImagingWorld::jpeg_of(std::uint32_t width, std::uint32_t height,
                                                               std::uint8_t red, std::uint8_t green,
                                                               std::uint8_t blue) {
    ComPtr<IWICImagingFactory> factory;
    ComPtr<IStream> stream;
    ComPtr<IWICBitmapEncoder> encoder;
    ComPtr<IWICBitmapFrameEncode> frame;
    ComPtr<IPropertyBag2> options;
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                IID_PPV_ARGS(&factory))) ||
        FAILED(CreateStreamOnHGlobal(nullptr, TRUE, &stream)) ||
        FAILED(factory->CreateEncoder(GUID_ContainerFormatJpeg, nullptr, &encoder)) ||
        FAILED(encoder->Initialize(stream.Get(), WICBitmapEncoderNoCache)) ||
        FAILED(encoder->CreateNewFrame(&frame, &options)) || FAILED(frame->Initialize(options.Get())) ||
        FAILED(frame->SetSize(width, height)))
        return std::nullopt;
    WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
    // SetPixelFormat may replace the format with one the encoder prefers. The pixels below are
    // laid out as three bytes, blue first, so another format is refused.
    if (FAILED(frame->SetPixelFormat(&format)) || !IsEqualGUID(format, GUID_WICPixelFormat24bppBGR))
        return std::nullopt;
    // Rounds each row up to a multiple of four bytes: a width of 5 needs 15 bytes and gets 16.
    const UINT stride = (width * 3 + 3) / 4 * 4;
    std::vector<BYTE> pixels(std::size_t{stride} * height);
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x) {
            BYTE* p = &pixels[std::size_t{y} * stride + x * 3];
            p[0] = blue;
            p[1] = green;
            p[2] = red;
        }
    // The frame has to be committed before the encoder, which then finishes the file in the
    // stream.
    if (FAILED(frame->WritePixels(height, stride, static_cast<UINT>(pixels.size()), pixels.data())) ||
        FAILED(frame->Commit()) || FAILED(encoder->Commit()))
        return std::nullopt;
    STATSTG stat{};
    if (FAILED(stream->Stat(&stat, STATFLAG_NONAME))) return std::nullopt;
    std::vector<std::uint8_t> out(static_cast<std::size_t>(stat.cbSize.QuadPart));
    const LARGE_INTEGER start{};
    ULONG read = 0;
    // Writing moved the stream's position, so it goes back to the start first. A short read counts
    // as failure, as the vector would end in zeros.
    if (FAILED(stream->Seek(start, STREAM_SEEK_SET, nullptr)) ||
        FAILED(stream->Read(out.data(), static_cast<ULONG>(out.size()), &read)) || read != out.size())
        return std::nullopt;
    return out;
}

}  // namespace ostrel::platform::conformance

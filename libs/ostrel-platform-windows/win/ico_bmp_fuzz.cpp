// Bytes from the web must never crash the image reader or make it read or write out of bounds: every
// frame it offers (at most the first 32) is decoded when it is no larger than the icons accepted.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "ostrel-platform-windows/win/local_imaging_system.hpp"

using namespace ostrel::platform::win;

namespace {
constexpr std::uint32_t kFramesExamined = 32;
constexpr std::uint32_t kLargestSide = 4096;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    LocalImagingSystem imaging;
    auto decoder = imaging.create_decoder(bytes);
    if (!decoder) return 0;
    auto count = (*decoder)->frame_count();
    if (!count) return 0;
    for (std::uint32_t i = 0; i < std::min(*count, kFramesExamined); ++i) {
        auto frame = (*decoder)->frame(i);
        if (!frame) continue;
        auto frame_size = (*frame)->size();
        if (!frame_size || frame_size->width == 0 || frame_size->height == 0 ||
            frame_size->width > kLargestSide || frame_size->height > kLargestSide)
            continue;
        std::vector<std::uint8_t> pixels(std::size_t{frame_size->width} * frame_size->height * 4);
        (void)(*frame)->copy_pixels(frame_size->width * 4, pixels);
        // Halved, through the scaler, as an icon larger than its edge would be.
        const ImageSize half{std::max(1u, frame_size->width / 2), std::max(1u, frame_size->height / 2)};
        if (auto scaled = imaging.create_scaler(*frame, half, Interpolation::Fant)) {
            std::vector<std::uint8_t> small(std::size_t{half.width} * half.height * 4);
            (void)(*scaled)->copy_pixels(half.width * 4, small);
        }
    }
    return 0;
}

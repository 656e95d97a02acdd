#include "ostrel-platform-windows/conformance/imaging_world.hpp"

namespace ostrel::platform::conformance {

struct ImagingWorld::State {};

ImagingWorld::ImagingWorld(const Backend&) : state_(new State{}) {}
ImagingWorld::~ImagingWorld() = default;

// This machine's imaging reads PNG, icons and bitmaps only, and writes PNG.
std::optional<std::vector<std::uint8_t>> ImagingWorld::jpeg_of(std::uint32_t, std::uint32_t, std::uint8_t,
                                                               std::uint8_t, std::uint8_t) {
    return std::nullopt;
}

}  // namespace ostrel::platform::conformance

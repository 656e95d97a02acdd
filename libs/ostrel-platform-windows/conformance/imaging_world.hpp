#pragma once
// How an imaging case arranges the machine: the apartment its thread's COM calls need, and pictures in
// formats the test cannot write byte by byte (JPEG), made by the backend's own encoder where it has one.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "ostrel-platform-windows/conformance/backend.hpp"

namespace ostrel::platform::conformance {

class ImagingWorld {
public:
    explicit ImagingWorld(const Backend& backend);
    ~ImagingWorld();
    ImagingWorld(const ImagingWorld&) = delete;
    ImagingWorld& operator=(const ImagingWorld&) = delete;

    // A JPEG file of width × height pixels of one colour (red, green, blue); none where the backend
    // has no JPEG encoder.
    std::optional<std::vector<std::uint8_t>> jpeg_of(std::uint32_t width, std::uint32_t height,
                                                     std::uint8_t red, std::uint8_t green, std::uint8_t blue);

    struct State;

private:
    std::unique_ptr<State> state_;
};

}  // namespace ostrel::platform::conformance

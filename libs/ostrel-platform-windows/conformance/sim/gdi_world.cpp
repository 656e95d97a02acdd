/*
 * Makes windows of one plain colour on the simulated desktop, for cases that read pixels back.
 * Each window is noted in State and destroyed with the world, so the backend has to outlive it.
 */
#include "ostrel-platform-windows/conformance/gdi_world.hpp"

#include "ostrel-platform-windows/conformance/sim/backend_parts.hpp"

namespace ostrel::platform::conformance {

struct GdiWorld::State {
    sim::SimDesktop& desktop;
    sim::SimGdi& gdi;
    std::vector<win::Hwnd> made{};
};

GdiWorld::GdiWorld(const Backend& backend)
    : state_(new State{backend.parts().desktop, backend.parts().families.gdi}) {}

GdiWorld::~GdiWorld() {
    for (win::Hwnd window : state_->made) state_->desktop.destroy_window(window);
}

win::Hwnd GdiWorld::make_painted_window(const win::Rect& rect, win::ColorRef colour) {
    // Topmost, so that ordinary windows do not cover the colour.
    const win::Hwnd window = state_->desktop.create_window(
        {.title = u"painted", .ex_style = win::ex_style::kTopmost, .rect = rect});
    // A ColorRef keeps red in its lowest byte: 0x00336699 gives red 0x99, green 0x66 and blue
    // 0x33.
    state_->gdi.set_window_colour(window,
                                  sim::Pixel{.red = static_cast<std::uint8_t>(colour & 0xFF),
                                             .green = static_cast<std::uint8_t>((colour >> 8) & 0xFF),
                                             .blue = static_cast<std::uint8_t>((colour >> 16) & 0xFF)});
    state_->made.push_back(window);
    return window;
}

}  // namespace ostrel::platform::conformance

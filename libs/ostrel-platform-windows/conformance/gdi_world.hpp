#pragma once
// How a GDI case arranges the screen: a window above all others showing one colour.
#include <memory>

#include "ostrel-platform-windows/conformance/backend.hpp"
#include "ostrel-platform-windows/win/gdi_system.hpp"

namespace ostrel::platform::conformance {

class GdiWorld {
public:
    explicit GdiWorld(const Backend& backend);
    ~GdiWorld();
    GdiWorld(const GdiWorld&) = delete;
    GdiWorld& operator=(const GdiWorld&) = delete;

    // A topmost window filled with `colour`, once the screen shows it (on Windows this waits a few
    // seconds at most for the screen to catch up).
    win::Hwnd make_painted_window(const win::Rect& rect, win::ColorRef colour);

    struct State;

private:
    std::unique_ptr<State> state_;
};

}  // namespace ostrel::platform::conformance

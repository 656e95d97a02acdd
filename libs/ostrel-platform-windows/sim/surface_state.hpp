#pragma once
// The system backdrop each window was given, by handle.
#include <map>

#include "ostrel-platform-windows/win/surface_system.hpp"

namespace ostrel::platform::sim {

struct SurfaceState {
    std::map<win::Hwnd, win::SystemBackdrop> backdrops;
};

}  // namespace ostrel::platform::sim

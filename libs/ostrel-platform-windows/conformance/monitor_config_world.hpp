#pragma once
// How a DDC/CI case finds the desktop: on the simulated desktop the primary display monitor has a
// physical monitor that answers brightness on both channels, beside the one every display has there;
// on Windows the monitors are the machine's own, which may not answer DDC/CI at all.
#include "ostrel-platform-windows/conformance/backend.hpp"

namespace ostrel::platform::conformance {

class MonitorConfigWorld {
public:
    explicit MonitorConfigWorld(const Backend& backend);
};

}  // namespace ostrel::platform::conformance

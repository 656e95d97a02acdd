#pragma once
// How a WMI case finds the desktop: on the simulated desktop one built-in panel answers in ROOT\WMI,
// with its levels and a friendly name; on Windows the panels are the machine's own (a desktop
// computer has none, and Wine lists none).
#include "ostrel-platform-windows/conformance/backend.hpp"

namespace ostrel::platform::conformance {

class WmiWorld {
public:
    explicit WmiWorld(const Backend& backend);
};

}  // namespace ostrel::platform::conformance

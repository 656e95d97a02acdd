#pragma once
// The notifications shown on the simulated desktop, in order.
#include <vector>

#include "ostrel-platform-windows/win/toast_system.hpp"

namespace ostrel::platform::sim {

struct ToastState {
    std::vector<win::Toast> shown;
};

}  // namespace ostrel::platform::sim

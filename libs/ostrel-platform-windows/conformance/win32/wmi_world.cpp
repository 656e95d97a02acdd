#include "ostrel-platform-windows/conformance/wmi_world.hpp"

namespace ostrel::platform::conformance {

// The machine's own panels.
WmiWorld::WmiWorld(const Backend&) {}

}  // namespace ostrel::platform::conformance

#include "ostrel-platform-windows/conformance/monitor_config_world.hpp"

namespace ostrel::platform::conformance {

// The machine's own monitors.
MonitorConfigWorld::MonitorConfigWorld(const Backend&) {}

}  // namespace ostrel::platform::conformance

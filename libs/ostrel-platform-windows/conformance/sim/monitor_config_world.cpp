/*
 * Attaches a physical monitor with a brightness range of 0 to 100 to the first display monitor
 * that the simulated desktop lists.
 */
#include "ostrel-platform-windows/conformance/monitor_config_world.hpp"

#include "ostrel-platform-windows/conformance/sim/backend_parts.hpp"

namespace ostrel::platform::conformance {

MonitorConfigWorld::MonitorConfigWorld(const Backend& backend) {
    const auto monitors = backend.systems().windows.enum_display_monitors();
    // With no monitor to attach to, or a failed listing, the world adds nothing and reports
    // nothing.
    if (!monitors || monitors->empty()) return;
    // On the backend's own display this one joins the generic monitor already added there.
    backend.parts().families.monitor_config.add_physical_monitor(
        monitors->front(), {.description = u"Conformance Monitor",
                            .brightness = sim::BrightnessRange{.minimum = 0, .maximum = 100},
                            .vcp_maximum = 100,
                            .raw = 70});
}

}  // namespace ostrel::platform::conformance

/*
 * Adds one built-in panel to the simulated WMI, at brightness 40, which is one of its six levels.
 */
#include "ostrel-platform-windows/conformance/wmi_world.hpp"

#include "ostrel-platform-windows/conformance/sim/backend_parts.hpp"

namespace ostrel::platform::conformance {

WmiWorld::WmiWorld(const Backend& backend) {
    // Copied below unit by unit into 16-bit numbers, the form WMI gives monitor names in: 14 of
    // them, with no zero at the end.
    const std::u16string name = u"Built-in Panel";
    backend.parts().families.wmi.add_panel({
        .instance_name = u"DISPLAY\\SIM0001\\4&1a2b3c&0&UID265988_0",
        .brightness = 40,
        .levels = {0, 20, 40, 60, 80, 100},
        .friendly_name = std::vector<std::uint16_t>(name.begin(), name.end()),
    });
}

}  // namespace ostrel::platform::conformance

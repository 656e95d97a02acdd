#include "ostrel-platform-windows/conformance/sim/backend_parts.hpp"

namespace ostrel::platform::conformance {

BackendParts::BackendParts() : systems(families.systems(files, clock, sleeper)) {
    const win::Hmonitor monitor = desktop.add_monitor({.bounds = {0, 0, 1920, 1080}, .primary = true});
    // As on any Windows machine, the display has a monitor behind it, and so an active display path.
    families.monitor_config.add_physical_monitor(monitor, {.friendly_name = u"Generic Monitor"});
    // A timer's wait moves the clock on, as the time passing on Windows would.
    families.ui.set_idle_wait([this](std::chrono::milliseconds wait) {
        clock.advance(wait);
        desktop.clock_moved();
    });
}

Backend::Backend() : parts_(std::make_unique<BackendParts>()) {}
Backend::~Backend() = default;
const Systems& Backend::systems() const { return parts_->systems; }
BackendKind Backend::kind() const { return BackendKind::SimulatedDesktop; }
bool Backend::is_wine() const { return false; }

}  // namespace ostrel::platform::conformance

/*
 * Answers the physical-monitor calls from lists kept per display monitor in the shared model. A
 * listing turns each list position into a fresh handle, and the brightness and VCP calls go from
 * that handle back to the monitor through one helper, which first applies a written level whose
 * time has come. Both kinds of call read and write the same raw level, so a write through one
 * shows through the other. The count has to be asked for first, because the listing accepts only
 * the exact number.
 */
#include "ostrel-platform-windows/sim/sim_monitor_config.hpp"

#include <fmt/format.h>

namespace ostrel::platform::sim {
namespace {

// A written level shows once its time has come.
void settle(SimPhysicalMonitor& monitor, std::chrono::steady_clock::time_point now) {
    // No timer moves the level; it changes only when some call looks at the monitor. The due time
    // itself counts as reached.
    if (monitor.pending && now >= monitor.pending_at) {
        monitor.raw = *monitor.pending;
        monitor.pending.reset();
    }
}

// The monitor behind an open handle, with the level it shows now.
SimPhysicalMonitor* settled(SimModel& m, win::PhysicalMonitorHandle handle,
                            std::chrono::steady_clock::time_point now) {
    // The result is null when no monitor is found for the handle, so callers check it before use.
    SimPhysicalMonitor* monitor = m.monitors.find(handle);
    if (monitor) settle(*monitor, now);
    return monitor;
}

// A new write replaces one still waiting and starts the wait again. With a settling time of 50 ms,
// writing 30 at 0 ms and 70 at 40 ms keeps the old level until 90 ms and then shows 70; 30 never
// shows.
void write_level(SimPhysicalMonitor& monitor, std::uint32_t value,
                 std::chrono::steady_clock::time_point now) {
    monitor.pending = value;
    monitor.pending_at = now + monitor.settle;
    // A settling time of zero makes the level show within the write itself.
    settle(monitor, now);
}

}  // namespace

void SimMonitorConfig::add_physical_monitor(win::Hmonitor display, SimPhysicalMonitor monitor) const {
    // Open handles refer to a monitor by its position in this list, so adding at the end keeps
    // them pointing at the same monitor.
    desktop_.access([&](SimModel& m) { m.monitors.physical[display].push_back(std::move(monitor)); });
}

std::optional<SimPhysicalMonitor> SimMonitorConfig::physical_monitor(win::Hmonitor display,
                                                                     std::size_t index) const {
    return desktop_.access([&](SimModel& m) -> std::optional<SimPhysicalMonitor> {
        auto it = m.monitors.physical.find(display);
        if (it == m.monitors.physical.end() || index >= it->second.size()) return std::nullopt;
        // Settling first makes the returned copy agree with what a brightness read would give now.
        // No call is counted and no fault is used up.
        settle(it->second[index], desktop_.clock().now());
        return it->second[index];
    });
}

std::size_t SimMonitorConfig::open_handles() const {
    return desktop_.access([](SimModel& m) { return m.monitors.handles.size(); });
}

std::expected<std::uint32_t, win::Win32Error> SimMonitorConfig::number_of_physical_monitors(
    win::Hmonitor monitor) const {
    return desktop_.access([&](SimModel& m) -> std::expected<std::uint32_t, win::Win32Error> {
        // The fault comes before the handle check, so a scripted error wins even for an unknown
        // display.
        if (auto fault = m.meet(call::kGetNumberOfPhysicalMonitors, monitor))
            return std::unexpected(static_cast<win::Win32Error>(fault->code));
        if (!m.desktop.find_monitor(monitor)) return std::unexpected(win::kErrorInvalidHandle);
        auto it = m.monitors.physical.find(monitor);
        // A known display with nothing behind it answers zero, not an error.
        return it == m.monitors.physical.end() ? 0u : static_cast<std::uint32_t>(it->second.size());
    });
}

std::expected<std::vector<win::PhysicalMonitor>, win::Win32Error> SimMonitorConfig::physical_monitors(
    win::Hmonitor monitor, std::uint32_t count) const {
    return desktop_.access(
        [&](SimModel& m) -> std::expected<std::vector<win::PhysicalMonitor>, win::Win32Error> {
            if (auto fault = m.meet(call::kGetPhysicalMonitors, monitor))
                return std::unexpected(static_cast<win::Win32Error>(fault->code));
            if (!m.desktop.find_monitor(monitor)) return std::unexpected(win::kErrorInvalidHandle);
            const auto& list = m.monitors.physical[monitor];
            // For a list of two, asking for one or three fails alike, and it fails before any
            // handle is made.
            if (count != list.size()) return std::unexpected(win::kErrorInvalidParameter);
            std::vector<win::PhysicalMonitor> out;
            for (std::size_t i = 0; i < list.size(); ++i) {
                // The number only goes up, so listing the same monitor twice gives two different
                // handles, and each has to be destroyed separately.
                const win::PhysicalMonitorHandle handle = m.monitors.next_handle++;
                m.monitors.handles.emplace(handle, std::pair{monitor, i});
                // One unit is held back so that the padding below always leaves a terminating NUL:
                // in a field of 8 units, a description of 10 keeps 7.
                std::u16string description =
                    list[i].description.substr(0, win::kPhysicalMonitorDescriptionLength - 1);
                description.resize(win::kPhysicalMonitorDescriptionLength, u'\0');
                out.push_back(win::PhysicalMonitor{handle, std::move(description)});
            }
            return out;
        });
}

bool SimMonitorConfig::destroy_physical_monitor(win::PhysicalMonitorHandle handle) const {
    return desktop_.access([&](SimModel& m) {
        // A faulted destroy leaves the handle open, and open_handles still counts it.
        if (m.meet(call::kDestroyPhysicalMonitor, handle)) return false;
        // Destroying a handle a second time erases nothing and answers false.
        return m.monitors.handles.erase(handle) == 1;
    });
}

std::expected<win::MonitorBrightness, win::Win32Error> SimMonitorConfig::get_monitor_brightness(
    win::PhysicalMonitorHandle handle) const {
    return desktop_.access([&](SimModel& m) -> std::expected<win::MonitorBrightness, win::Win32Error> {
        if (auto fault = m.meet(call::kGetMonitorBrightness, handle))
            return std::unexpected(static_cast<win::Win32Error>(fault->code));
        const SimPhysicalMonitor* monitor = settled(m, handle, desktop_.clock().now());
        if (!monitor) return std::unexpected(win::kErrorInvalidHandle);
        if (!monitor->brightness) return std::unexpected(win::kErrorNotSupported);
        // The middle value is the level shown now, so a read made before a write has settled still
        // gives the old one.
        return win::MonitorBrightness{monitor->brightness->minimum, monitor->raw,
                                      monitor->brightness->maximum};
    });
}

bool SimMonitorConfig::set_monitor_brightness(win::PhysicalMonitorHandle handle, std::uint32_t value) const {
    return desktop_.access([&](SimModel& m) {
        // Written before the fault and the checks, so refused writes appear in the journal too.
        m.journal.write(fmt::format("SetMonitorBrightness({:#x}, {})", handle, value));
        if (m.meet(call::kSetMonitorBrightness, handle)) return false;
        SimPhysicalMonitor* monitor = settled(m, handle, desktop_.clock().now());
        if (!monitor || !monitor->brightness) return false;
        // A value outside the range is refused, not clamped: with a range of 10 to 90, both 5 and
        // 95 answer false and leave any waiting write as it was.
        if (value < monitor->brightness->minimum || value > monitor->brightness->maximum) return false;
        write_level(*monitor, value, desktop_.clock().now());
        return true;
    });
}

std::expected<win::VcpFeature, win::Win32Error> SimMonitorConfig::get_vcp_feature(
    win::PhysicalMonitorHandle handle, std::uint8_t code) const {
    return desktop_.access([&](SimModel& m) -> std::expected<win::VcpFeature, win::Win32Error> {
        if (auto fault = m.meet(call::kGetVcpFeature, handle))
            return std::unexpected(static_cast<win::Win32Error>(fault->code));
        const SimPhysicalMonitor* monitor = settled(m, handle, desktop_.clock().now());
        if (!monitor) return std::unexpected(win::kErrorInvalidHandle);
        // Luminance is the one code answered, and VCP support hangs on vcp_maximum, independently
        // of the brightness range.
        if (code != win::kVcpLuminance || !monitor->vcp_maximum)
            return std::unexpected(win::kErrorNotSupported);
        return win::VcpFeature{monitor->raw, *monitor->vcp_maximum};
    });
}

bool SimMonitorConfig::set_vcp_feature(win::PhysicalMonitorHandle handle, std::uint8_t code,
                                       std::uint32_t value) const {
    return desktop_.access([&](SimModel& m) {
        m.journal.write(fmt::format("SetVCPFeature({:#x}, {:#04x}, {})", handle, code, value));
        if (m.meet(call::kSetVcpFeature, handle)) return false;
        SimPhysicalMonitor* monitor = settled(m, handle, desktop_.clock().now());
        // The value is unsigned, so only the upper limit needs a check.
        if (!monitor || code != win::kVcpLuminance || !monitor->vcp_maximum || value > *monitor->vcp_maximum)
            return false;
        write_level(*monitor, value, desktop_.clock().now());
        return true;
    });
}

}  // namespace ostrel::platform::sim

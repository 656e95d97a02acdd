#pragma once
// The monitor-configuration functions of dxva2 over the simulated desktop: the physical monitors of
// each display monitor, with fresh handles from every listing, and their brightness over DDC/CI. A
// written level shows once the monitor's settling time has passed on the injected clock.
//
// Faults: the calls that answer a Win32 error fail with the fault's code; the others answer false.
// Each takes the display monitor's or the physical monitor's handle as its subject.
#include <optional>
#include <string_view>

#include "ostrel-platform-windows/sim/monitor_state.hpp"
#include "ostrel-platform-windows/sim/sim_desktop.hpp"
#include "ostrel-platform-windows/win/monitor_config_system.hpp"

namespace ostrel::platform::sim {

namespace call {
inline constexpr std::string_view kGetNumberOfPhysicalMonitors = "GetNumberOfPhysicalMonitorsFromHMONITOR";
inline constexpr std::string_view kGetPhysicalMonitors = "GetPhysicalMonitorsFromHMONITOR";
inline constexpr std::string_view kDestroyPhysicalMonitor = "DestroyPhysicalMonitor";
inline constexpr std::string_view kGetMonitorBrightness = "GetMonitorBrightness";
inline constexpr std::string_view kSetMonitorBrightness = "SetMonitorBrightness";
inline constexpr std::string_view kGetVcpFeature = "GetVCPFeatureAndVCPFeatureReply";
inline constexpr std::string_view kSetVcpFeature = "SetVCPFeature";
}  // namespace call

class SimMonitorConfig final : public win::MonitorConfigSystem {
public:
    explicit SimMonitorConfig(const SimDesktop& desktop) : desktop_(desktop) {}

    // --- scripting ---
    // A physical monitor behind a display monitor, after those added before.
    void add_physical_monitor(win::Hmonitor display, SimPhysicalMonitor monitor) const;
    std::optional<SimPhysicalMonitor> physical_monitor(win::Hmonitor display, std::size_t index) const;
    // Physical monitor handles handed out and not yet destroyed.
    std::size_t open_handles() const;

    // --- dxva2 ---
    std::expected<std::uint32_t, win::Win32Error> number_of_physical_monitors(
        win::Hmonitor monitor) const override;
    std::expected<std::vector<win::PhysicalMonitor>, win::Win32Error> physical_monitors(
        win::Hmonitor monitor, std::uint32_t count) const override;
    bool destroy_physical_monitor(win::PhysicalMonitorHandle handle) const override;
    std::expected<win::MonitorBrightness, win::Win32Error> get_monitor_brightness(
        win::PhysicalMonitorHandle handle) const override;
    bool set_monitor_brightness(win::PhysicalMonitorHandle handle, std::uint32_t value) const override;
    std::expected<win::VcpFeature, win::Win32Error> get_vcp_feature(win::PhysicalMonitorHandle handle,
                                                                    std::uint8_t code) const override;
    bool set_vcp_feature(win::PhysicalMonitorHandle handle, std::uint8_t code,
                         std::uint32_t value) const override;

private:
    const SimDesktop& desktop_;
};

}  // namespace ostrel::platform::sim

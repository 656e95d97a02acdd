#pragma once
// The monitor-configuration functions of dxva2 on a Windows machine: physical monitors and their
// brightness over DDC/CI. A failure answers the thread's last Windows error.
#include "ostrel-platform-windows/win/monitor_config_system.hpp"

namespace ostrel::platform::win32 {

class Win32MonitorConfigSystem final : public win::MonitorConfigSystem {
public:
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
};

}  // namespace ostrel::platform::win32

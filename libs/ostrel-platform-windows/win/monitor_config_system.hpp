#pragma once
// The monitor-configuration functions of dxva2: the physical monitors behind a display monitor and
// their brightness over DDC/CI, through the high-level brightness calls or the luminance VCP feature.
// Physical monitor handles are the caller's to destroy. Failures answer the thread's last error.
#include <cstdint>
#include <expected>
#include <string>
#include <vector>

#include "ostrel-platform-windows/win/types.hpp"

namespace ostrel::platform::win {

using PhysicalMonitorHandle = std::uint64_t;

// PHYSICAL_MONITOR.
struct PhysicalMonitor {
    PhysicalMonitorHandle handle = 0;
    std::u16string description{};  // szPhysicalMonitorDescription: 128 units, NUL-padded
    bool operator==(const PhysicalMonitor&) const = default;
};

// GetMonitorBrightness's three out-values.
struct MonitorBrightness {
    std::uint32_t minimum = 0;
    std::uint32_t current = 0;
    std::uint32_t maximum = 0;
    bool operator==(const MonitorBrightness&) const = default;
};

// GetVCPFeatureAndVCPFeatureReply's current and maximum values.
struct VcpFeature {
    std::uint32_t current = 0;
    std::uint32_t maximum = 0;
    bool operator==(const VcpFeature&) const = default;
};

// The VCP code of luminance.
inline constexpr std::uint8_t kVcpLuminance = 0x10;
// The length of szPhysicalMonitorDescription.
inline constexpr std::size_t kPhysicalMonitorDescriptionLength = 128;

class MonitorConfigSystem {
public:
    virtual ~MonitorConfigSystem() = default;
    virtual std::expected<std::uint32_t, Win32Error> number_of_physical_monitors(Hmonitor monitor) const = 0;
    // GetPhysicalMonitorsFromHMONITOR for `count` monitors.
    virtual std::expected<std::vector<PhysicalMonitor>, Win32Error> physical_monitors(
        Hmonitor monitor, std::uint32_t count) const = 0;
    virtual bool destroy_physical_monitor(PhysicalMonitorHandle handle) const = 0;
    virtual std::expected<MonitorBrightness, Win32Error> get_monitor_brightness(
        PhysicalMonitorHandle handle) const = 0;
    virtual bool set_monitor_brightness(PhysicalMonitorHandle handle, std::uint32_t value) const = 0;
    virtual std::expected<VcpFeature, Win32Error> get_vcp_feature(PhysicalMonitorHandle handle,
                                                                  std::uint8_t code) const = 0;
    virtual bool set_vcp_feature(PhysicalMonitorHandle handle, std::uint8_t code,
                                 std::uint32_t value) const = 0;
};

}  // namespace ostrel::platform::win

#pragma once
// The device operations of the platform: the device list, reading one setting, changing one setting
// and the connected check, dispatched to the audio endpoints, the built-in panels and the external
// monitors by the form of the device id. Every change is confirmed by reading it back, and a change of
// the default output device that cannot be confirmed is undone.
#include <optional>
#include <string_view>
#include <vector>

#include "ostrel-engine/platform_ops.hpp"
#include "ostrel-platform-windows/systems.hpp"

namespace ostrel::platform {

// The id of an external monitor begins with this GDI device name prefix.
inline constexpr std::string_view kMonitorIdPrefix = "\\\\.\\DISPLAY";

// Outputs, microphones, panels, monitors. "output" and "microphone" keep their audio endpoints only,
// "brightness" the panels and monitors only, any other kind gives an empty list. Panels that cannot
// be listed are left out; monitors too, unless nothing else was found.
engine::PlatformResult<std::vector<engine::DeviceInfo>> enumerate_devices_of_kind(
    const Systems& systems, std::optional<std::string_view> kind);
engine::PlatformResult<core::DeviceValue> read_device_settings(const Systems& systems,
                                                               const core::DeviceSetting& setting);
engine::PlatformResult<void> apply_device_settings(const Systems& systems, const core::SetDevice& change);
engine::PlatformResult<bool> is_device_connected(const Systems& systems, std::string_view device_id);
// Same kind; percentages and toggles by value, output roles by count and each id byte for byte.
bool same_device_value(const core::DeviceValue& a, const core::DeviceValue& b);

}  // namespace ostrel::platform

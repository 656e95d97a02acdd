/*
 * Reaches a display's brightness and VCP features through the physical monitors behind an
 * HMONITOR. A caller first asks for their number, passes that number on to get handles and
 * descriptions, uses a handle for the brightness or VCP calls and at last gives it to
 * destroy_physical_monitor. The class keeps no state, so each handle stays the caller's to
 * destroy.
 */
#include "ostrel-platform-windows/win32/win32_monitor_config.hpp"

#include <windows.h>
// After windows.h, which they need.
#include <highlevelmonitorconfigurationapi.h>
#include <physicalmonitorenumerationapi.h>

#include <algorithm>

#include "ostrel-platform-windows/win32/declare/low_level_monitor_configuration.hpp"
#include "ostrel-platform-windows/win32/handles.hpp"

namespace ostrel::platform::win32 {
namespace {

// Has to run right after the failed call, as another Windows call in between can replace the
// thread's error code.
std::unexpected<win::Win32Error> last_error() {
    return std::unexpected(static_cast<win::Win32Error>(GetLastError()));
}

// physical_monitors fills each description to the Windows length, so the interface's own constant
// must agree with it.
static_assert(win::kPhysicalMonitorDescriptionLength == PHYSICAL_MONITOR_DESCRIPTION_SIZE);

}  // namespace

std::expected<std::uint32_t, win::Win32Error> Win32MonitorConfigSystem::number_of_physical_monitors(
    win::Hmonitor monitor) const {
    DWORD count = 0;
    if (!GetNumberOfPhysicalMonitorsFromHMONITOR(to_handle<HMONITOR>(monitor), &count)) return last_error();
    return count;
}

std::expected<std::vector<win::PhysicalMonitor>, win::Win32Error> Win32MonitorConfigSystem::physical_monitors(
    win::Hmonitor monitor, std::uint32_t count) const {
    // One element at least, so Windows gets an array to judge the count against even for none.
    std::vector<PHYSICAL_MONITOR> found(std::max<std::uint32_t>(count, 1));
    if (!GetPhysicalMonitorsFromHMONITOR(to_handle<HMONITOR>(monitor), count, found.data()))
        return last_error();
    // Drops the extra element made for a count of 0, so the answer then is an empty list and not
    // one blank monitor.
    found.resize(count);
    std::vector<win::PhysicalMonitor> out;
    out.reserve(found.size());
    for (const PHYSICAL_MONITOR& physical : found) {
        // The string is built with an explicit length and so takes the whole fixed array, the
        // terminating null and what follows it included.
        const auto* description = reinterpret_cast<const char16_t*>(physical.szPhysicalMonitorDescription);
        out.push_back(win::PhysicalMonitor{from_handle(physical.hPhysicalMonitor),
                                           std::u16string(description, PHYSICAL_MONITOR_DESCRIPTION_SIZE)});
    }
    return out;
}

bool Win32MonitorConfigSystem::destroy_physical_monitor(win::PhysicalMonitorHandle handle) const {
    return DestroyPhysicalMonitor(to_handle<HANDLE>(handle)) != FALSE;
}

std::expected<win::MonitorBrightness, win::Win32Error> Win32MonitorConfigSystem::get_monitor_brightness(
    win::PhysicalMonitorHandle handle) const {
    DWORD minimum = 0;
    DWORD current = 0;
    DWORD maximum = 0;
    if (!GetMonitorBrightness(to_handle<HANDLE>(handle), &minimum, &current, &maximum)) return last_error();
    return win::MonitorBrightness{minimum, current, maximum};
}

bool Win32MonitorConfigSystem::set_monitor_brightness(win::PhysicalMonitorHandle handle,
                                                      std::uint32_t value) const {
    return SetMonitorBrightness(to_handle<HANDLE>(handle), value) != FALSE;
}

std::expected<win::VcpFeature, win::Win32Error> Win32MonitorConfigSystem::get_vcp_feature(
    win::PhysicalMonitorHandle handle, std::uint8_t code) const {
    DWORD current = 0;
    DWORD maximum = 0;
    // The null pointer leaves out the kind of the code, momentary or settable, as the answer
    // carries just the current and maximum values.
    if (!GetVCPFeatureAndVCPFeatureReply(to_handle<HANDLE>(handle), code, nullptr, &current, &maximum))
        return last_error();
    return win::VcpFeature{current, maximum};
}

bool Win32MonitorConfigSystem::set_vcp_feature(win::PhysicalMonitorHandle handle, std::uint8_t code,
                                               std::uint32_t value) const {
    return SetVCPFeature(to_handle<HANDLE>(handle), code, value) != FALSE;
}

}  // namespace ostrel::platform::win32

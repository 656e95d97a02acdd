#pragma once
// The display-configuration functions of user32: the active paths from display sources (the GDI
// devices) to targets (the monitors), and the names of both ends. Each call answers a Win32 error code
// on failure, as these functions return one.
#include <cstdint>
#include <expected>
#include <string>
#include <vector>

#include "ostrel-platform-windows/win/types.hpp"

namespace ostrel::platform::win {

// QDC_ONLY_ACTIVE_PATHS.
inline constexpr std::uint32_t kQdcOnlyActivePaths = 0x2;

struct DisplayConfigBufferSizes {
    std::uint32_t paths = 0;
    std::uint32_t modes = 0;
    bool operator==(const DisplayConfigBufferSizes&) const = default;
};

// One DISPLAYCONFIG_PATH_INFO: the adapter ids (LUIDs) and ids of its source and target.
struct DisplayConfigPath {
    std::uint64_t source_adapter = 0;
    std::uint32_t source_id = 0;
    std::uint64_t target_adapter = 0;
    std::uint32_t target_id = 0;
    bool operator==(const DisplayConfigPath&) const = default;
};

// The lengths of viewGdiDeviceName and monitorFriendlyDeviceName.
inline constexpr std::size_t kGdiDeviceNameLength = 32;
inline constexpr std::size_t kMonitorFriendlyNameLength = 64;

class DisplayConfigSystem {
public:
    virtual ~DisplayConfigSystem() = default;
    virtual std::expected<DisplayConfigBufferSizes, Win32Error> get_display_config_buffer_sizes(
        std::uint32_t flags) const = 0;
    // QueryDisplayConfig(flags, paths, modes, no topology) into arrays of the given sizes: the paths
    // filled in; ERROR_INSUFFICIENT_BUFFER when the configuration has grown past them since.
    virtual std::expected<std::vector<DisplayConfigPath>, Win32Error> query_display_config(
        std::uint32_t flags, std::uint32_t path_capacity, std::uint32_t mode_capacity) const = 0;
    // DisplayConfigGetDeviceInfo with DISPLAYCONFIG_DEVICE_INFO_GET_SOURCE_NAME: viewGdiDeviceName,
    // 32 units, NUL-padded.
    virtual std::expected<std::u16string, Win32Error> source_gdi_device_name(
        std::uint64_t adapter, std::uint32_t source_id) const = 0;
    // DisplayConfigGetDeviceInfo with DISPLAYCONFIG_DEVICE_INFO_GET_TARGET_NAME:
    // monitorFriendlyDeviceName, 64 units, NUL-padded.
    virtual std::expected<std::u16string, Win32Error> target_friendly_name(std::uint64_t adapter,
                                                                           std::uint32_t target_id) const = 0;
};

}  // namespace ostrel::platform::win

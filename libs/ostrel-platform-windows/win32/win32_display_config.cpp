/*
 * Asks Windows which display sources are wired to which targets and what both are called. A caller
 * gets the buffer sizes, queries the paths with them, and then passes an adapter number and id
 * from a path to one of the name lookups. Adapters travel as single 64-bit numbers and become
 * LUIDs again just before the system call. These functions report errors as their return value, so
 * the last error is not consulted.
 */
#include "ostrel-platform-windows/win32/win32_display_config.hpp"

#include <windows.h>

#include <algorithm>

namespace ostrel::platform::win32 {
namespace {

// An adapter's LUID as one number: the high part above the low.
std::uint64_t from_luid(const LUID& luid) {
    // HighPart 1 with LowPart 2 gives 0x0000000100000002. HighPart is signed: -1 with LowPart 5
    // gives 0xFFFFFFFF00000005, and to_luid turns that back into the same pair.
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(luid.HighPart)) << 32) | luid.LowPart;
}
LUID to_luid(std::uint64_t adapter) {
    return LUID{.LowPart = static_cast<DWORD>(adapter & 0xFFFFFFFFu),
                .HighPart = static_cast<LONG>(static_cast<std::uint32_t>(adapter >> 32))};
}

// Fills the header that each DisplayConfigGetDeviceInfo request begins with. The size must be that
// of the whole request structure, not of the header, because the system checks it against the
// type; Info and type therefore have to belong together.
template <class Info>
void fill_header(Info& info, DISPLAYCONFIG_DEVICE_INFO_TYPE type, std::uint64_t adapter, std::uint32_t id) {
    info.header.type = type;
    info.header.size = sizeof info;
    info.header.adapterId = to_luid(adapter);
    info.header.id = id;
}

}  // namespace

// The sizes hold only for the moment of the call. A display plugged in before the query can make
// them too small, and the query then fails with ERROR_INSUFFICIENT_BUFFER, after which both steps
// need repeating.
std::expected<win::DisplayConfigBufferSizes, win::Win32Error>
Win32DisplayConfig::get_display_config_buffer_sizes(std::uint32_t flags) const {
    UINT32 paths = 0;
    UINT32 modes = 0;
    if (const LONG error = GetDisplayConfigBufferSizes(flags, &paths, &modes); error != ERROR_SUCCESS)
        return std::unexpected(static_cast<win::Win32Error>(error));
    return win::DisplayConfigBufferSizes{paths, modes};
}

std::expected<std::vector<win::DisplayConfigPath>, win::Win32Error> Win32DisplayConfig::query_display_config(
    std::uint32_t flags, std::uint32_t path_capacity, std::uint32_t mode_capacity) const {
    // Never empty: the call takes a null array for a wrong parameter, not for a small one.
    std::vector<DISPLAYCONFIG_PATH_INFO> paths(std::max<std::uint32_t>(path_capacity, 1));
    std::vector<DISPLAYCONFIG_MODE_INFO> modes(std::max<std::uint32_t>(mode_capacity, 1));
    // In: the room the caller asked for, even when it is 0 and the vector holds 1. Out: the number
    // of entries filled in, which may be smaller than the vector, so the loop below runs to the
    // count.
    UINT32 path_count = path_capacity;
    UINT32 mode_count = mode_capacity;
    if (const LONG error =
            QueryDisplayConfig(flags, &path_count, paths.data(), &mode_count, modes.data(), nullptr);
        error != ERROR_SUCCESS)
        return std::unexpected(static_cast<win::Win32Error>(error));
    // The modes are dropped here; their array exists only because the system call demands one.
    std::vector<win::DisplayConfigPath> out;
    out.reserve(path_count);
    for (UINT32 i = 0; i < path_count; ++i)
        out.push_back(win::DisplayConfigPath{.source_adapter = from_luid(paths[i].sourceInfo.adapterId),
                                             .source_id = paths[i].sourceInfo.id,
                                             .target_adapter = from_luid(paths[i].targetInfo.adapterId),
                                             .target_id = paths[i].targetInfo.id});
    return out;
}

std::expected<std::u16string, win::Win32Error> Win32DisplayConfig::source_gdi_device_name(
    std::uint64_t adapter, std::uint32_t source_id) const {
    DISPLAYCONFIG_SOURCE_DEVICE_NAME name{};
    fill_header(name, DISPLAYCONFIG_DEVICE_INFO_GET_SOURCE_NAME, adapter, source_id);
    if (const LONG error = DisplayConfigGetDeviceInfo(&name.header); error != ERROR_SUCCESS)
        return std::unexpected(static_cast<win::Win32Error>(error));
    // Takes the whole fixed-length field, so a shorter name comes back with its terminator and the
    // units after it. The caller has to cut at the first zero. The constant must not exceed the
    // array in the structure.
    return std::u16string(reinterpret_cast<const char16_t*>(name.viewGdiDeviceName),
                          win::kGdiDeviceNameLength);
}

std::expected<std::u16string, win::Win32Error> Win32DisplayConfig::target_friendly_name(
    std::uint64_t adapter, std::uint32_t target_id) const {
    DISPLAYCONFIG_TARGET_DEVICE_NAME name{};
    fill_header(name, DISPLAYCONFIG_DEVICE_INFO_GET_TARGET_NAME, adapter, target_id);
    if (const LONG error = DisplayConfigGetDeviceInfo(&name.header); error != ERROR_SUCCESS)
        return std::unexpected(static_cast<win::Win32Error>(error));
    // Fixed length again, with the cut at the first zero left to the caller. A monitor that
    // reports no name gives a string that starts with zero.
    return std::u16string(reinterpret_cast<const char16_t*>(name.monitorFriendlyDeviceName),
                          win::kMonitorFriendlyNameLength);
}

}  // namespace ostrel::platform::win32

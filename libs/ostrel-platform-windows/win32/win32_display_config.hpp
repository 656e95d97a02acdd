/*
 * Declares a stateless adapter from the display-configuration interface to the system, in which
 * the sizes feed the query and the resulting paths feed the name lookups.
 */
#pragma once
// The display-configuration functions of user32 themselves behind their interface.
#include "ostrel-platform-windows/win/display_config_system.hpp"

namespace ostrel::platform::win32 {

class Win32DisplayConfig final : public win::DisplayConfigSystem {
public:
    std::expected<win::DisplayConfigBufferSizes, win::Win32Error> get_display_config_buffer_sizes(
        std::uint32_t flags) const override;
    // The capacities count array entries, not bytes, and the flags should be those given to the
    // size call.
    std::expected<std::vector<win::DisplayConfigPath>, win::Win32Error> query_display_config(
        std::uint32_t flags, std::uint32_t path_capacity, std::uint32_t mode_capacity) const override;
    std::expected<std::u16string, win::Win32Error> source_gdi_device_name(
        std::uint64_t adapter, std::uint32_t source_id) const override;
    std::expected<std::u16string, win::Win32Error> target_friendly_name(
        std::uint64_t adapter, std::uint32_t target_id) const override;
};

}  // namespace ostrel::platform::win32

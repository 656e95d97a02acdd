#pragma once
// The display-configuration functions of user32 over the simulated desktop: one active path per
// physical monitor, from its display monitor's GDI device to the monitor, named by the monitor's EDID.
//
// Faults: every call fails with the fault's Win32 code; the two device-info calls take the source or
// target id as their subject.
#include <string_view>

#include "ostrel-platform-windows/sim/sim_desktop.hpp"
#include "ostrel-platform-windows/win/display_config_system.hpp"

namespace ostrel::platform::sim {

namespace call {
inline constexpr std::string_view kGetDisplayConfigBufferSizes = "GetDisplayConfigBufferSizes";
inline constexpr std::string_view kQueryDisplayConfig = "QueryDisplayConfig";
inline constexpr std::string_view kGetSourceName = "DisplayConfigGetDeviceInfo(GET_SOURCE_NAME)";
inline constexpr std::string_view kGetTargetName = "DisplayConfigGetDeviceInfo(GET_TARGET_NAME)";
}  // namespace call

class SimDisplayConfig final : public win::DisplayConfigSystem {
public:
    explicit SimDisplayConfig(const SimDesktop& desktop) : desktop_(desktop) {}

    std::expected<win::DisplayConfigBufferSizes, win::Win32Error> get_display_config_buffer_sizes(
        std::uint32_t flags) const override;
    std::expected<std::vector<win::DisplayConfigPath>, win::Win32Error> query_display_config(
        std::uint32_t flags, std::uint32_t path_capacity, std::uint32_t mode_capacity) const override;
    std::expected<std::u16string, win::Win32Error> source_gdi_device_name(
        std::uint64_t adapter, std::uint32_t source_id) const override;
    std::expected<std::u16string, win::Win32Error> target_friendly_name(
        std::uint64_t adapter, std::uint32_t target_id) const override;

private:
    const SimDesktop& desktop_;
};

}  // namespace ostrel::platform::sim

#pragma once
// The brightness of a built-in panel (a laptop's screen), reached through WMI in ROOT\WMI: the panels
// as brightness devices, a panel's current level, the level of its own a request will land on, the
// change itself and the wait until the panel reports it. Nothing is kept: every call connects and
// queries again. Failures are the panel error, `Unexpected` "내장 화면 밝기 조절".
#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ostrel-engine/platform_ops.hpp"
#include "ostrel-platform-windows/device_names.hpp"
#include "ostrel-platform-windows/systems.hpp"

namespace ostrel::platform {

// A panel's device id is this prefix and its WMI instance name.
inline constexpr std::string_view kPanelIdPrefix = "wmi:";
// The name of a panel WMI gives no friendly name for.
inline constexpr std::string_view kDefaultPanelName = kBuiltInDisplayRow.korean;
// A query collects at most this many instances, waiting at most this long for each.
inline constexpr std::size_t kMaxWmiInstances = 32;
inline constexpr std::int32_t kWmiNextTimeoutMs = 500;
// The reads of a panel after a change, and the wait before each read but the first.
inline constexpr int kPanelPollReads = 4;
inline constexpr std::chrono::milliseconds kPanelPollInterval{80};

// Fixed details of the panel error.
namespace panel_detail {
inline constexpr std::string_view kDisconnected = "panel disconnected";
inline constexpr std::string_view kClassMissing = "class missing";
inline constexpr std::string_view kMethodMissing = "method missing";
inline constexpr std::string_view kResultMissing = "result missing";
inline constexpr std::string_view kRejected = "brightness rejected";
inline constexpr std::string_view kInvalid = "invalid brightness";
}  // namespace panel_detail

engine::PlatformError panel_error(std::string detail);

engine::PlatformResult<std::unique_ptr<win::WbemServices>> connect_wmi(const Systems& systems);
// The active instances of a class, at most 32, in the order WMI answers them.
engine::PlatformResult<std::vector<std::unique_ptr<win::WbemClassObject>>> query_active_wmi_instances(
    const win::WbemServices& services, std::u16string_view class_name);
// The first instance whose name is the panel id's; instances whose name cannot be read are passed over.
const win::WbemClassObject* find_panel_instance(
    const Systems& systems, std::span<const std::unique_ptr<win::WbemClassObject>> instances,
    std::string_view panel_id);

engine::PlatformResult<std::vector<engine::DeviceInfo>> list_brightness_panels(const Systems& systems);
engine::PlatformResult<std::uint8_t> read_panel_brightness(const Systems& systems, std::string_view panel_id);
// The panel's listed level (at most 100) nearest the request, the earlier one on a tie; the request
// itself when the panel lists none.
std::uint8_t snap_to_levels(std::span<const std::uint32_t> levels, std::uint8_t percent);
engine::PlatformResult<std::uint8_t> snap_panel_level(const Systems& systems, std::string_view panel_id,
                                                      std::uint8_t percent);
engine::PlatformResult<void> set_panel_brightness(const Systems& systems, std::string_view panel_id,
                                                  std::uint8_t percent);
// Whether the panel reports the expected level (within 1) in one of four reads 80 ms apart; a failed
// fourth read is its error.
engine::PlatformResult<bool> poll_panel_brightness(const Systems& systems, std::string_view panel_id,
                                                   std::uint8_t expected);

}  // namespace ostrel::platform

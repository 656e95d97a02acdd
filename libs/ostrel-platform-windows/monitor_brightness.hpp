#pragma once
// The brightness of external monitors over DDC/CI: every physical monitor with an id and a display
// name, whether it answers brightness requests, its brightness as a percentage, and a change from a
// percentage into the monitor's own range, with a retry and a read-back. The brightness work of every
// thread takes turns on one process-wide lock, held across its waits.
#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ostrel-engine/platform_ops.hpp"
#include "ostrel-platform-windows/device_names.hpp"
#include "ostrel-platform-windows/systems.hpp"

namespace ostrel::platform {

// Display monitors with more physical monitors than this are passed over.
inline constexpr std::uint32_t kMaxPhysicalMonitors = 16;
// The display configuration is trusted up to these sizes.
inline constexpr std::uint32_t kMaxDisplayPaths = 256;
inline constexpr std::uint32_t kMaxDisplayModes = 1024;
// The wait before a second try and between readings.
inline constexpr std::chrono::milliseconds kMonitorRetryInterval{80};
inline constexpr int kMonitorPollReadings = 4;
// The name prefix of a monitor that tells no name of its own: its row's text before the number.
inline constexpr std::string_view kNumberedMonitorName =
    kNumberedMonitorRow.korean.substr(0, kNumberedMonitorRow.korean.find('{'));
static_assert(kNumberedMonitorRow.korean.ends_with("{number}"), "a monitor's number ends its name");

// Taken by listing, reading and setting brightness from the enumeration of the physical monitors
// until their handles are released. It serialises the monitors' DDC/CI channel, not data, so a holder
// that failed leaves nothing half-done behind it.
std::mutex& monitor_lock();

struct PhysicalMonitor {
    std::string id;  // the GDI device name, ":" and the index among its display monitor's monitors
    std::string name;
    win::PhysicalMonitorHandle handle = 0;
};

// The physical monitors of one listing; destroying the list destroys their handles.
class PhysicalMonitorList {
public:
    explicit PhysicalMonitorList(const win::MonitorConfigSystem& config) : config_(&config) {}
    PhysicalMonitorList(PhysicalMonitorList&& other) noexcept;
    PhysicalMonitorList& operator=(PhysicalMonitorList&&) = delete;
    PhysicalMonitorList(const PhysicalMonitorList&) = delete;
    ~PhysicalMonitorList();

    const std::vector<PhysicalMonitor>& monitors() const { return monitors_; }
    void add(PhysicalMonitor monitor) { monitors_.push_back(std::move(monitor)); }

private:
    const win::MonitorConfigSystem* config_;
    std::vector<PhysicalMonitor> monitors_;
};

enum class BrightnessChannel { monitor_brightness, vcp_luminance, unsupported };

struct MonitorRange {
    std::uint32_t minimum = 0;
    std::uint32_t current = 0;
    std::uint32_t maximum = 0;
    BrightnessChannel channel = BrightnessChannel::unsupported;
    bool operator==(const MonitorRange&) const = default;
};

engine::PlatformResult<PhysicalMonitorList> list_physical_monitors(const Systems& systems);
const PhysicalMonitor* find_physical_monitor(const PhysicalMonitorList& list, std::string_view id);
// The high-level brightness range, else the luminance feature; each tried again once after 80 ms.
MonitorRange read_monitor_range(const Systems& systems, win::PhysicalMonitorHandle handle);
// One write, and a second one 80 ms later when the first fails: whether one of them was taken.
bool write_monitor_brightness(const Systems& systems, win::PhysicalMonitorHandle handle,
                              BrightnessChannel channel, std::uint32_t raw);
// The percentage points one raw step of the range is worth: 100 ÷ (maximum − minimum), rounded up.
std::uint32_t monitor_tolerance(std::uint32_t minimum, std::uint32_t maximum);
// The raw value of a percentage in the range.
std::uint32_t raw_brightness(std::uint8_t percent, std::uint32_t minimum, std::uint32_t maximum);
// Whether one of four readings 80 ms apart lies within the tolerance of the target; a failed fourth
// reading is the refusal.
engine::PlatformResult<bool> poll_monitor_brightness(const Systems& systems,
                                                     win::PhysicalMonitorHandle handle, std::uint8_t target,
                                                     std::uint32_t minimum, std::uint32_t maximum);

engine::PlatformResult<std::vector<engine::DeviceInfo>> list_monitor_devices(const Systems& systems);
engine::PlatformResult<std::uint8_t> read_monitor_brightness(const Systems& systems, std::string_view id);
engine::PlatformResult<void> apply_monitor_brightness(const Systems& systems, std::string_view id,
                                                      std::uint8_t percent);
// Whether a physical monitor has that id now; listed without the monitor lock.
engine::PlatformResult<bool> monitor_connected(const Systems& systems, std::string_view id);

}  // namespace ostrel::platform

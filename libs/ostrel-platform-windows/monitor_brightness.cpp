/*
 * Lists external monitors and reads or sets their brightness as a percentage. Listing, reading and
 * applying each take the process-wide lock, enumerate the monitors afresh and work through handles
 * that live only as long as that list, so callers keep ids between calls, not handles. A change
 * reads the monitor's range, scales the percentage into it, writes the raw value and polls until
 * the level shows. Two channels are tried in order: the high-level brightness calls, then the
 * luminance feature when those fail or give an empty range.
 */
#include "ostrel-platform-windows/monitor_brightness.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <utility>

#include "ostrel-core/support/try.hpp"
#include "ostrel-core/text/ascii.hpp"
#include "ostrel-core/text/unicode.hpp"
#include "ostrel-platform-windows/device_errors.hpp"
#include "ostrel-platform-windows/utf16.hpp"

namespace ostrel::platform {
namespace {

// Windows' stock description, which says nothing about the model; a monitor that has it gets a
// number instead.
constexpr std::string_view kGenericDescription = "generic pnp monitor";
constexpr double kMaxPercent = 100.0;

// The friendly names the display configuration gives the monitors of each GDI device.
using FriendlyNames = std::map<std::u16string, std::vector<std::string>, std::less<>>;

// The sizes decide how much the query asks for, so counts above the limits are treated like a
// failed call; exactly 256 paths still pass.
std::optional<win::DisplayConfigBufferSizes> usable_buffer_sizes(const win::DisplayConfigSystem& config) {
    auto sizes = config.get_display_config_buffer_sizes(win::kQdcOnlyActivePaths);
    if (!sizes || sizes->paths > kMaxDisplayPaths || sizes->modes > kMaxDisplayModes) return std::nullopt;
    return *sizes;
}

// Best effort: a configuration that cannot be read gives no names.
FriendlyNames read_friendly_names(const win::DisplayConfigSystem& config) {
    std::optional<std::vector<win::DisplayConfigPath>> paths;
    // The configuration can change between asking its size and reading it; one second try.
    for (int attempt = 0; attempt < 2 && !paths; ++attempt) {
        // Asked again on each attempt, because sizes from before a configuration change would make
        // the second query fail as well. A failure here ends the reading without another try.
        auto sizes = usable_buffer_sizes(config);
        if (!sizes) return {};
        auto read = config.query_display_config(win::kQdcOnlyActivePaths, sizes->paths, sizes->modes);
        if (read) paths = std::move(*read);
    }
    FriendlyNames names;
    if (!paths) return names;
    for (const win::DisplayConfigPath& path : *paths) {
        // A path ties a source, the GDI device, to a target, the monitor on it. The source name
        // becomes the key that the listing later looks up with the device name from monitor_info.
        auto source = config.source_gdi_device_name(path.source_adapter, path.source_id);
        auto target = config.target_friendly_name(path.target_adapter, path.target_id);
        if (!source || !target) continue;
        const std::string name = from_utf16(up_to_nul(*target));
        if (core::is_blank(name)) continue;
        // Duplicates are kept: two monitors of one model on the same device count as two names,
        // which keeps the listing from using either.
        names[std::u16string(up_to_nul(*source))].push_back(name);
    }
    return names;
}

bool is_generic_description(std::string_view description) {
    return core::equals_ascii_ci(description, kGenericDescription);
}

// A level moved to start at zero: 50 in a range of 20 to 80 is value 30 of range 60.
struct Reading {
    std::uint32_t value = 0;
    std::uint32_t range = 0;
};

// One reading of the monitor's level through whichever channel answers with a usable range.
std::optional<Reading> read_level(const win::MonitorConfigSystem& config, win::PhysicalMonitorHandle handle) {
    // A current value below the minimum becomes 0, since the unsigned subtraction would wrap to a
    // huge number. One above the maximum passes through and is limited in read_percent.
    if (auto b = config.get_monitor_brightness(handle); b && b->minimum < b->maximum)
        return Reading{b->current < b->minimum ? 0 : b->current - b->minimum, b->maximum - b->minimum};
    if (auto v = config.get_vcp_feature(handle, win::kVcpLuminance); v && v->maximum != 0)
        return Reading{std::min(v->current, v->maximum), v->maximum};
    return std::nullopt;
}

std::optional<std::uint8_t> read_percent(const win::MonitorConfigSystem& config,
                                         win::PhysicalMonitorHandle handle) {
    const auto reading = read_level(config, handle);
    if (!reading) return std::nullopt;
    // read_level gives no range of zero, so the division is defined. Luminance 128 of 255 is 50.2
    // and reads as 50; a current value of 90 in 20 to 80 would be 117 and is clamped to 100.
    const double percent = std::round(double(reading->value) / double(reading->range) * kMaxPercent);
    return static_cast<std::uint8_t>(std::clamp(percent, 0.0, kMaxPercent));
}

// Chooses the channel by the same tests as read_level, but keeps the raw bounds and the channel,
// which the later write needs. The two must stay in step, or a change would be written on one
// channel and read back on the other.
std::optional<MonitorRange> range_once(const win::MonitorConfigSystem& config,
                                       win::PhysicalMonitorHandle handle) {
    if (auto b = config.get_monitor_brightness(handle); b && b->minimum < b->maximum)
        return MonitorRange{b->minimum, b->current, b->maximum, BrightnessChannel::monitor_brightness};
    if (auto v = config.get_vcp_feature(handle, win::kVcpLuminance); v && v->maximum != 0)
        return MonitorRange{0, std::min(v->current, v->maximum), v->maximum,
                            BrightnessChannel::vcp_luminance};
    return std::nullopt;
}

// The raw value is scaled to the range of one channel, so it must go out through that channel and
// no other.
bool write_once(const win::MonitorConfigSystem& config, win::PhysicalMonitorHandle handle,
                BrightnessChannel channel, std::uint32_t raw) {
    switch (channel) {
        case BrightnessChannel::monitor_brightness:
            return config.set_monitor_brightness(handle, raw);
        case BrightnessChannel::vcp_luminance:
            return config.set_vcp_feature(handle, win::kVcpLuminance, raw);
        case BrightnessChannel::unsupported:
            return false;
    }
    return false;
}

}  // namespace

// The mutex is not recursive: a thread that holds it must not call the listing, reading or
// applying functions below, which lock it themselves.
std::mutex& monitor_lock() {
    static std::mutex lock;
    return lock;
}

// The exchange leaves the source without monitors, so its destructor releases nothing and each
// handle is destroyed once.
PhysicalMonitorList::PhysicalMonitorList(PhysicalMonitorList&& other) noexcept
    : config_(other.config_), monitors_(std::exchange(other.monitors_, {})) {}

PhysicalMonitorList::~PhysicalMonitorList() {
    for (const PhysicalMonitor& monitor : monitors_)
        (void)config_->destroy_physical_monitor(monitor.handle);  // nothing to do about one that stays
}

// Only a failed enumeration fails the listing. A display monitor that cannot be read is skipped,
// and missing friendly names merely change what the monitors are called.
engine::PlatformResult<PhysicalMonitorList> list_physical_monitors(const Systems& systems) {
    const auto displays = systems.windows.enum_display_monitors();
    if (!displays) return std::unexpected(device_error("EnumDisplayMonitors failed"));
    const FriendlyNames friendly = read_friendly_names(systems.display_config);

    // Created before any handle is obtained, so that handles already added are released however
    // the function ends.
    PhysicalMonitorList list(systems.monitor_config);
    for (win::Hmonitor display : *displays) {
        const auto info = systems.windows.monitor_info(display);
        if (!info) continue;
        const std::u16string_view device = up_to_nul(info->device);
        const auto count = systems.monitor_config.number_of_physical_monitors(display);
        if (!count || *count > kMaxPhysicalMonitors) continue;
        const auto physical = systems.monitor_config.physical_monitors(display, *count);
        if (!physical) continue;
        const auto names = friendly.find(device);
        // A friendly name is known per GDI device, not per physical monitor, so it is used only
        // when there is exactly one of each. With two monitors behind one device nothing tells
        // which name belongs to which.
        const bool one_named = names != friendly.end() && names->second.size() == 1 && physical->size() == 1;
        for (std::size_t i = 0; i < physical->size(); ++i) {
            const win::PhysicalMonitor& monitor = (*physical)[i];
            std::string name;
            if (one_named) {
                name = names->second.front();
            } else {
                name = from_utf16(up_to_nul(monitor.description));
                // The number is the monitor's place in the whole list, named ones included: after
                // two named monitors the first generic one gets 3. It can shift when an earlier
                // monitor goes away, so the id does not use it.
                if (name.empty() || is_generic_description(name))
                    name = fmt::format("{}{}", kNumberedMonitorName, list.monitors().size() + 1);
            }
            // The index restarts at 0 for each display monitor. From here on the list owns the
            // handle.
            list.add(PhysicalMonitor{fmt::format("{}:{}", from_utf16(device), i), std::move(name),
                                     monitor.handle});
        }
    }
    return list;
}

// Points into the list, so the result must not outlive the list or an add to it. Ids are compared
// exactly, and null means no such monitor.
const PhysicalMonitor* find_physical_monitor(const PhysicalMonitorList& list, std::string_view id) {
    for (const PhysicalMonitor& monitor : list.monitors())
        if (monitor.id == id) return &monitor;
    return nullptr;
}

// Each try goes through both channels before the wait. When both tries fail, the default range
// comes back, whose channel is `unsupported`.
MonitorRange read_monitor_range(const Systems& systems, win::PhysicalMonitorHandle handle) {
    if (auto range = range_once(systems.monitor_config, handle)) return *range;
    // A monitor busy with another DDC/CI request often answers the second time.
    systems.sleeper.sleep_for(kMonitorRetryInterval);
    if (auto range = range_once(systems.monitor_config, handle)) return *range;
    return MonitorRange{};
}

bool write_monitor_brightness(const Systems& systems, win::PhysicalMonitorHandle handle,
                              BrightnessChannel channel, std::uint32_t raw) {
    if (write_once(systems.monitor_config, handle, channel, raw)) return true;
    systems.sleeper.sleep_for(kMonitorRetryInterval);
    return write_once(systems.monitor_config, handle, channel, raw);
}

std::uint32_t monitor_tolerance(std::uint32_t minimum, std::uint32_t maximum) {
    // An empty or reversed range would divide by zero or wrap; its tolerance of 100 accepts any
    // percentage. Otherwise 0 to 3 gives 33.3, rounded up to 34, and ranges of more than 100 steps
    // give 1.
    if (maximum <= minimum) return 100;
    const double step = std::ceil(kMaxPercent / double(maximum - minimum));
    return static_cast<std::uint32_t>(std::clamp(step, 1.0, kMaxPercent));
}

// For 50 percent in 20 to 80, half of the span of 60 is 30, and adding the minimum gives 50. In 0
// to 255 the 127.5 rounds up to 128. The sum is made in 64 bits and then capped, so a minimum near
// the top of the 32-bit range cannot wrap it.
std::uint32_t raw_brightness(std::uint8_t percent, std::uint32_t minimum, std::uint32_t maximum) {
    const double span = maximum > minimum ? double(maximum - minimum) : 0.0;
    const double x = std::clamp(std::round(double(percent) / kMaxPercent * span), 0.0,
                                double(std::numeric_limits<std::uint32_t>::max()));
    const std::uint64_t raw = std::uint64_t{minimum} + static_cast<std::uint64_t>(x);
    return static_cast<std::uint32_t>(
        std::min<std::uint64_t>(raw, std::numeric_limits<std::uint32_t>::max()));
}

engine::PlatformResult<bool> poll_monitor_brightness(const Systems& systems,
                                                     win::PhysicalMonitorHandle handle, std::uint8_t target,
                                                     std::uint32_t minimum, std::uint32_t maximum) {
    // A coarse range cannot show every percentage: with 0 to 10, a target of 55 is written as 6
    // and reads back as 60, which only the tolerance of 10 accepts.
    const std::uint32_t tolerance = monitor_tolerance(minimum, maximum);
    for (int reading = 1;; ++reading) {
        // The first reading comes at once, so four readings take three waits, 240 ms in all.
        if (reading > 1) systems.sleeper.sleep_for(kMonitorRetryInterval);
        const auto percent = read_percent(systems.monitor_config, handle);
        if (percent && std::uint32_t(std::abs(int{*percent} - int{target})) <= tolerance) return true;
        // Only the last reading decides a failure; an earlier one that failed or was off just
        // leads to the next.
        if (reading == kMonitorPollReadings) {
            if (!percent) return std::unexpected(device_refusal());
            return false;
        }
    }
}

engine::PlatformResult<std::vector<engine::DeviceInfo>> list_monitor_devices(const Systems& systems) {
    // Declared before the list and so destroyed after it: the handles are released while the lock
    // is still held.
    std::lock_guard hold(monitor_lock());
    OSTREL_TRY(list, list_physical_monitors(systems));
    std::vector<engine::DeviceInfo> out;
    // Monitors that answer on neither channel are listed too, marked unsupported. Each is asked
    // without a wait or a retry.
    for (const PhysicalMonitor& monitor : list.monitors())
        out.push_back(
            engine::DeviceInfo{.id = monitor.id,
                               .name = monitor.name,
                               .kind = "brightness",
                               .supported = read_level(systems.monitor_config, monitor.handle).has_value()});
    return out;
}

engine::PlatformResult<std::uint8_t> read_monitor_brightness(const Systems& systems, std::string_view id) {
    std::lock_guard hold(monitor_lock());
    OSTREL_TRY(list, list_physical_monitors(systems));
    const PhysicalMonitor* monitor = find_physical_monitor(list, id);
    if (!monitor) return std::unexpected(device_refusal());
    // One try without a retry; an unknown id and a silent monitor give the same refusal.
    const auto percent = read_percent(systems.monitor_config, monitor->handle);
    if (!percent) return std::unexpected(device_refusal());
    return *percent;
}

engine::PlatformResult<void> apply_monitor_brightness(const Systems& systems, std::string_view id,
                                                      std::uint8_t percent) {
    std::lock_guard hold(monitor_lock());
    OSTREL_TRY(list, list_physical_monitors(systems));
    const PhysicalMonitor* monitor = find_physical_monitor(list, id);
    if (!monitor) return std::unexpected(device_refusal());
    const MonitorRange range = read_monitor_range(systems, monitor->handle);
    // Checked before the write, which would otherwise fail, wait and fail again for a channel that
    // cannot be written.
    if (range.channel == BrightnessChannel::unsupported) return std::unexpected(device_refusal());
    const std::uint32_t raw = raw_brightness(percent, range.minimum, range.maximum);
    if (!write_monitor_brightness(systems, monitor->handle, range.channel, raw))
        return std::unexpected(device_refusal());
    OSTREL_TRY(reached,
               poll_monitor_brightness(systems, monitor->handle, percent, range.minimum, range.maximum));
    // The write was accepted but the level never showed, so this is a device error rather than a
    // refusal. The written value is not taken back.
    if (!reached) return std::unexpected(device_error("brightness readback differs"));
    return {};
}

// Reads no brightness and does not wait for a change in progress. A failed listing is passed on as
// an error, not as "not connected".
engine::PlatformResult<bool> monitor_connected(const Systems& systems, std::string_view id) {
    OSTREL_TRY(list, list_physical_monitors(systems));
    return find_physical_monitor(list, id) != nullptr;
}

}  // namespace ostrel::platform

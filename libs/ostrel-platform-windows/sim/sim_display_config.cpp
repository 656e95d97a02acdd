/*
 * Answers display-configuration queries from the monitors held in the simulated model, working the
 * paths out afresh on each call, so a changed monitor list shows at once. A caller asks for the
 * sizes, queries with at least those capacities, and then looks up names with the ids found in the
 * paths. Each call runs inside the desktop's access and asks for a scripted fault before it checks
 * its arguments.
 */
#include "ostrel-platform-windows/sim/sim_display_config.hpp"

namespace ostrel::platform::sim {
namespace {

// One adapter drives every display; a source is a display monitor by its place, a target one of its
// physical monitors.
constexpr std::uint64_t kAdapter = 0x1000;
// A target id is (source + 1) * 0x100 plus the place of the physical monitor: the third one on
// source 1 is 0x202. Adding one keeps ids below 0x100 out of use, and a source must have at most
// 0x100 physical monitors for its ids not to run into the next source's.
constexpr std::uint32_t kTargetsPerSource = 0x100;

// A display monitor with no physical entry gives no path but still takes up its source number, so
// ids match positions in the monitor list.
std::vector<win::DisplayConfigPath> active_paths(SimModel& m) {
    std::vector<win::DisplayConfigPath> paths;
    for (std::uint32_t source = 0; source < m.desktop.monitors.size(); ++source) {
        const auto it = m.monitors.physical.find(m.desktop.monitors[source].handle);
        if (it == m.monitors.physical.end()) continue;
        for (std::uint32_t j = 0; j < it->second.size(); ++j)
            paths.push_back({kAdapter, source, kAdapter, (source + 1) * kTargetsPerSource + j});
    }
    return paths;
}

// Mimics a fixed-size character array: the text is cut to length - 1, so at least one null follows
// it, and the rest is filled with nulls.
std::u16string padded(std::u16string_view text, std::size_t length) {
    std::u16string out(text.substr(0, length - 1));
    out.resize(length, u'\0');
    return out;
}

}  // namespace

std::expected<win::DisplayConfigBufferSizes, win::Win32Error>
SimDisplayConfig::get_display_config_buffer_sizes(std::uint32_t) const {
    return desktop_.access([&](SimModel& m) -> std::expected<win::DisplayConfigBufferSizes, win::Win32Error> {
        if (auto fault = m.meet(call::kGetDisplayConfigBufferSizes))
            return std::unexpected(static_cast<win::Win32Error>(fault->code));
        const auto paths = static_cast<std::uint32_t>(active_paths(m).size());
        return win::DisplayConfigBufferSizes{paths, 2 * paths};  // a source mode and a target mode each
    });
}

std::expected<std::vector<win::DisplayConfigPath>, win::Win32Error> SimDisplayConfig::query_display_config(
    std::uint32_t, std::uint32_t path_capacity, std::uint32_t mode_capacity) const {
    return desktop_.access(
        [&](SimModel& m) -> std::expected<std::vector<win::DisplayConfigPath>, win::Win32Error> {
            if (auto fault = m.meet(call::kQueryDisplayConfig))
                return std::unexpected(static_cast<win::Win32Error>(fault->code));
            auto paths = active_paths(m);
            // The modes are not returned, but their room is still checked: two paths need a mode
            // capacity of four.
            if (paths.size() > path_capacity || 2 * paths.size() > mode_capacity)
                return std::unexpected(win::kErrorInsufficientBuffer);
            return paths;
        });
}

std::expected<std::u16string, win::Win32Error> SimDisplayConfig::source_gdi_device_name(
    std::uint64_t adapter, std::uint32_t source_id) const {
    return desktop_.access([&](SimModel& m) -> std::expected<std::u16string, win::Win32Error> {
        if (auto fault = m.meet(call::kGetSourceName, source_id))
            return std::unexpected(static_cast<win::Win32Error>(fault->code));
        if (adapter != kAdapter || source_id >= m.desktop.monitors.size())
            return std::unexpected(win::kErrorInvalidParameter);
        return padded(m.desktop.monitors[source_id].device, win::kGdiDeviceNameLength);
    });
}

std::expected<std::u16string, win::Win32Error> SimDisplayConfig::target_friendly_name(
    std::uint64_t adapter, std::uint32_t target_id) const {
    return desktop_.access([&](SimModel& m) -> std::expected<std::u16string, win::Win32Error> {
        if (auto fault = m.meet(call::kGetTargetName, target_id))
            return std::unexpected(static_cast<win::Win32Error>(fault->code));
        // Undoes the numbering: 0x202 gives source 1 and index 2. For an id below 0x100 the
        // subtraction wraps round to a huge unsigned value, which the next check turns away.
        const std::uint32_t source = target_id / kTargetsPerSource - 1;
        const std::uint32_t index = target_id % kTargetsPerSource;
        if (adapter != kAdapter || target_id < kTargetsPerSource || source >= m.desktop.monitors.size())
            return std::unexpected(win::kErrorInvalidParameter);
        const auto it = m.monitors.physical.find(m.desktop.monitors[source].handle);
        if (it == m.monitors.physical.end() || index >= it->second.size())
            return std::unexpected(win::kErrorInvalidParameter);
        return padded(it->second[index].friendly_name, win::kMonitorFriendlyNameLength);
    });
}

}  // namespace ostrel::platform::sim

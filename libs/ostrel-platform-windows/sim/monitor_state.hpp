#pragma once
// The physical monitors behind the simulated desktop's display monitors, with their DDC/CI brightness:
// which channels they answer, their ranges, the raw level they are at, and how long a new level takes
// to show. The display configuration's paths and names are made from them.
#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ostrel-platform-windows/win/monitor_config_system.hpp"

namespace ostrel::platform::sim {

// The range GetMonitorBrightness answers with.
struct BrightnessRange {
    std::uint32_t minimum = 0;
    std::uint32_t maximum = 100;
};

struct SimPhysicalMonitor {
    std::u16string description = u"Generic PnP Monitor";  // what dxva2 tells of it
    std::u16string friendly_name{};  // the name its EDID gives the display configuration; empty: none
    // The high-level brightness calls: none when the monitor does not answer them.
    std::optional<BrightnessRange> brightness = BrightnessRange{};
    // The maximum of the luminance VCP feature (whose minimum is 0): none when it does not answer it.
    std::optional<std::uint32_t> vcp_maximum{};
    std::uint32_t raw = 50;                  // the level it is at, on both channels
    std::chrono::milliseconds settle{0};     // how long a written level takes to show
    std::optional<std::uint32_t> pending{};  // a level on its way, shown from `pending_at`
    std::chrono::steady_clock::time_point pending_at{};
};

struct PhysicalMonitorState {
    // The physical monitors of each display monitor, in the order dxva2 lists them.
    std::map<win::Hmonitor, std::vector<SimPhysicalMonitor>> physical;
    // Open handles: which monitor of which display each stands for.
    std::map<win::PhysicalMonitorHandle, std::pair<win::Hmonitor, std::size_t>> handles;
    win::PhysicalMonitorHandle next_handle = 0x50001;

    SimPhysicalMonitor* find(win::PhysicalMonitorHandle handle) {
        auto it = handles.find(handle);
        if (it == handles.end()) return nullptr;
        auto display = physical.find(it->second.first);
        if (display == physical.end() || it->second.second >= display->second.size()) return nullptr;
        return &display->second[it->second.second];
    }
};

}  // namespace ostrel::platform::sim

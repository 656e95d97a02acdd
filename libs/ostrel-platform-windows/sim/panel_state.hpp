#pragma once
// The built-in panels of the simulated desktop, as WMI in ROOT\WMI tells of them: their brightness,
// the levels they support, their names, and how they take a new brightness.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ostrel-platform-windows/win/com_types.hpp"

namespace ostrel::platform::sim {

struct SimPanel {
    std::u16string instance_name{};  // the WMI InstanceName, such as DISPLAY\SIM0001\4&1a2b3c&0&UID265988_0
    bool active = true;
    std::uint32_t brightness = 50;       // CurrentBrightness
    std::vector<std::uint8_t> levels{};  // Level: the brightness levels it supports, in its own order
    // Level as WMI hands it over instead of `levels` (another type, a null), for panels that do so.
    std::optional<win::Variant> level_value{};
    // UserFriendlyName as UTF-16 units, zeros included; none: no WmiMonitorID instance tells of it.
    std::optional<std::vector<std::uint16_t>> friendly_name{};
    // The element type its array comes in: WMI hands a uint16[] property over as 32-bit integers.
    std::uint16_t friendly_name_element = win::vt::kI4;
    // How long the panel takes to reach a new level after WmiSetBrightness.
    std::chrono::milliseconds settle{0};
    // What WmiSetBrightness answers in ReturnValue; only 0 changes the brightness.
    std::uint32_t set_result = 0;
    // A level on its way: reported once the injected clock reaches `at`.
    std::optional<std::uint32_t> pending{};
    std::chrono::steady_clock::time_point pending_at{};
};

struct PanelState {
    std::vector<SimPanel> panels;  // in the order WMI enumerates them
    std::int64_t live_objects = 0;

    SimPanel* find(std::u16string_view instance_name) {
        for (SimPanel& panel : panels)
            if (panel.instance_name == instance_name) return &panel;
        return nullptr;
    }
    // Lets the panels whose new level is due reach it.
    void settle(std::chrono::steady_clock::time_point now) {
        for (SimPanel& panel : panels) {
            if (panel.pending && now >= panel.pending_at) {
                panel.brightness = *panel.pending;
                panel.pending.reset();
            }
        }
    }
};

}  // namespace ostrel::platform::sim

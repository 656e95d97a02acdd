#pragma once
// The audio endpoints of the simulated desktop: their state, volume and mute, and the default
// endpoint of each role per data flow.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ostrel-platform-windows/win/audio_system.hpp"

namespace ostrel::platform::sim {

struct SimEndpoint {
    std::u16string id{};
    win::DataFlow flow = win::DataFlow::Render;
    std::uint32_t state = win::device_state::kActive;
    std::optional<std::u16string> friendly_name{};  // none: the property store holds no name
    float volume = 0.5F;                            // the master volume as a scalar
    bool muted = false;
    // 0: the volume takes any level; otherwise it moves in this many equal steps, and a level set
    // lands on the nearest of them, as hardware volume does.
    std::uint32_t volume_steps = 0;
};

struct AudioState {
    std::vector<SimEndpoint> endpoints;  // in enumeration order
    // The default endpoint of each role (console, multimedia, communications) per data flow (render,
    // capture); empty: the flow has none.
    std::array<std::array<std::u16string, 3>, 2> defaults{};
    std::int64_t live_objects = 0;  // COM objects not yet released

    SimEndpoint* find(std::u16string_view id) {
        for (SimEndpoint& endpoint : endpoints)
            if (endpoint.id == id) return &endpoint;
        return nullptr;
    }
    std::array<std::u16string, 3>& defaults_of(win::DataFlow flow) {
        return defaults[static_cast<std::size_t>(flow)];
    }
};

}  // namespace ostrel::platform::sim

#pragma once
// The states the features keep for one run of the program, beside the frame's own: the floating
// surfaces' registry and flags with what they ask of the frame, the app keys' states and the shortcut
// capture. The program makes them (program/feature_states.cpp) and wires each to the shell, the
// application state and the machine; start-up lends them to the handles it builds, and they live
// until the program's threads have ended.
#include <memory>

#include "app/app_state.hpp"
#include "app_keys/app_keys.hpp"
#include "ostrel-platform-windows/systems.hpp"
#include "shortcuts/shortcut_capture.hpp"
#include "surfaces/surface_state.hpp"

namespace ostrel::desktop {

class PlatformServices;

// What the features are wired to; all of it outlives them.
struct FeatureWiring {
    shell::Shell& shell;
    AppState& state;
    // The machine's families, over which the surfaces make their Windows calls.
    const platform::Systems& systems;
    const PlatformServices& platform;
};

struct FeatureStates {
    // The capture's quiet period runs on `clock`, which outlives the states.
    explicit FeatureStates(const core::Clock& clock) : captures(clock) {}
    FeatureStates(const FeatureStates&) = delete;
    FeatureStates& operator=(const FeatureStates&) = delete;

    SurfaceState surfaces;
    std::unique_ptr<const SurfaceHost> surface_host;
    AppKeyStates key_states;
    ShortcutCaptureSlot captures;
};

}  // namespace ostrel::desktop

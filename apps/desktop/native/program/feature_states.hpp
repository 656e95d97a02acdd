#pragma once
// Every feature's state for one run of the program, each an object of its own with its own named
// locks. The program makes them once the shell and the state exist, wires the surfaces to the shell and
// the machine, and hands the frame the set with its setup parts and its command handler.
#include <memory>

#include "app/run_features.hpp"
#include "app_keys/app_keys.hpp"
#include "browser/tab_shelf.hpp"
#include "library/library_state.hpp"
#include "runs/modes.hpp"
#include "runs/start_methods.hpp"
#include "shortcuts/shortcut_capture.hpp"
#include "surfaces/surface_state.hpp"

namespace ostrel::desktop {

struct FeatureStates {
    // The capture's quiet period runs on `clock`, which outlives the states.
    explicit FeatureStates(const core::Clock& clock) : captures(clock) {}
    FeatureStates(const FeatureStates&) = delete;
    FeatureStates& operator=(const FeatureStates&) = delete;

    // The floating surfaces' registry and flags, with what they ask of the frame.
    SurfaceState surfaces;
    std::unique_ptr<const SurfaceHost> surface_host;
    AppKeyStates key_states;
    ShortcutCaptureSlot captures;
    runs::StartShortcutState start_shortcuts;
    runs::ModeSlots modes;
    library::LibraryState library;
    browser::TabShelfState tab_shelf;
};

// The states for a run, wired to the shell, the state and the machine, with the program's setup parts
// and command handler over them.
std::unique_ptr<RunFeatures> make_run_features(const FeatureWiring& wiring);

}  // namespace ostrel::desktop

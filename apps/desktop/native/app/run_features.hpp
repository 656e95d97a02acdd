#pragma once
// The features as the program makes them for one run, once the shell and the state exist: every
// feature's state, each an object of its own with its own named locks, wired to the shell, the
// application state and the machine. The frame drives three of them itself (the floating surfaces, the
// app keys and the shortcut capture: its window and tray handlers reach them); every other feature it
// reaches only through the setup parts and the command handler the set gives. The program makes the
// set (program/feature_states.cpp); it lives until the program's threads have ended.
#include "app/app.hpp"
#include "app/app_state.hpp"
#include "app/setup_parts.hpp"
#include "ostrel-platform-windows/systems.hpp"
#include "shell/command.hpp"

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

class RunFeatures {
public:
    virtual ~RunFeatures() = default;

    // The states the frame drives itself.
    virtual Surfaces surfaces() = 0;
    virtual AppKeyStates& key_states() = 0;
    virtual ShortcutCaptureSlot& captures() = 0;

    // What the setup routine starts, over the features' states.
    virtual const SetupParts& setup_parts() const = 0;
    // The program's command handlers over the features' states and the frame's handle `app`, which
    // outlives them.
    virtual shell::CommandHandlers command_handlers(const App& app) = 0;
};

}  // namespace ostrel::desktop

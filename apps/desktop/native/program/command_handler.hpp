#pragma once
// The program's command handler, the one seam between the frame of the program and its commands: the
// features hand it to run_app once their states exist.
#include "app/app.hpp"
#include "program/feature_states.hpp"
#include "shell/command.hpp"

namespace ostrel::desktop {

// The dispatcher over the frame's handle and the features' states, both of which outlive it.
shell::CommandHandlers make_command_handlers(const App& app, FeatureStates& states);

}  // namespace ostrel::desktop

#pragma once
// The program's command handler, the one seam between the frame of the program and its commands:
// run_app installs what this returns, once the state exists.
#include "app/app.hpp"
#include "shell/command.hpp"

namespace ostrel::desktop {

shell::CommandHandler make_command_handler(const App& app);

}  // namespace ostrel::desktop

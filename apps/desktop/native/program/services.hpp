#pragma once
// How both builds of the program start: its command line, the system's services, and the program's
// features as start-up asks of them and as they make their states, setup parts and commands for a run.
#include "app/run_app.hpp"

namespace ostrel::desktop {

RunOptions program_run_options(int argc, char** argv);

}  // namespace ostrel::desktop

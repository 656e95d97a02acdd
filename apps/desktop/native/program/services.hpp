#pragma once
// How both builds of the program start: its command line, the command dispatcher, the system's
// services and the program's features as start-up and setup start them.
#include "app/run_app.hpp"

namespace ostrel::desktop {

RunOptions program_run_options(int argc, char** argv);

}  // namespace ostrel::desktop

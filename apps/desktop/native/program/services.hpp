#pragma once
// The program's neighbouring services: the frame's own set (app/neighbours.hpp) with the entries of
// the subsystems built above the frame, which the frame cannot reach itself.
#include "app/neighbours.hpp"
#include "app/run_app.hpp"

namespace ostrel::desktop {

const NeighbourServices& program_services();

// How both builds of the program start: its command line, the command dispatcher and these services.
RunOptions program_run_options(int argc, char** argv);

}  // namespace ostrel::desktop

#pragma once
// The program's neighbouring services: the frame's own set (app/neighbours.hpp) with the entries of
// the subsystems built above the frame, which the frame cannot reach itself.
#include "app/neighbours.hpp"

namespace ostrel::desktop {

const NeighbourServices& program_services();

}  // namespace ostrel::desktop

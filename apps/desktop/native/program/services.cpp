#include "program/services.hpp"

#include "runs/start_methods.hpp"

namespace ostrel::desktop {

const NeighbourServices& program_services() {
    static const NeighbourServices services = [] {
        NeighbourServices s = neighbour_services();
        s.register_start_shortcuts = runs::register_start_shortcuts;
        return s;
    }();
    return services;
}

}  // namespace ostrel::desktop

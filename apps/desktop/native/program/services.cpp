#include "program/services.hpp"

#include "program/command_handler.hpp"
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

RunOptions program_run_options(int argc, char** argv) {
    RunOptions options;
    options.args = program_arguments(argc, argv);
    options.command_handler = make_command_handler;
    options.neighbours = &program_services();
    return options;
}

}  // namespace ostrel::desktop

#include "program/services.hpp"

#include "program/command_handler.hpp"
#include "program/feature_states.hpp"
#include "program/machine.hpp"
#include "program/setup_parts.hpp"

namespace ostrel::desktop {

RunOptions program_run_options(int argc, char** argv) {
    static const ProgramSetupParts parts;
    RunOptions options;
    options.args = program_arguments(argc, argv);
    options.command_handler = make_command_handler;
    options.platform_services = &desktop_platform_services();
    options.make_feature_states = make_feature_states;
    options.setup_parts = &parts;
    options.machine = program_machine();
    return options;
}

}  // namespace ostrel::desktop

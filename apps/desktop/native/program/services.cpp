/*
 * Gathers the command line, services, features and machine into the options that run_app takes.
 */
#include "program/services.hpp"

#include "program/feature_states.hpp"
#include "program/machine.hpp"
#include "program/setup_parts.hpp"

namespace ostrel::desktop {

RunOptions program_run_options(int argc, char** argv) {
    // The options keep only a pointer to it, so it must outlive this call.
    static const ProgramStartupParts startup_parts;
    RunOptions options;
    options.args = program_arguments(argc, argv);
    options.platform_services = &desktop_platform_services();
    options.startup_parts = &startup_parts;
    options.make_features = make_run_features;
    options.machine = program_machine();
    return options;
}

}  // namespace ostrel::desktop

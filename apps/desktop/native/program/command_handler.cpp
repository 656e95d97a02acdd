#include "program/command_handler.hpp"

#include "commands/dispatcher.hpp"
#include "process/log.hpp"

namespace ostrel::desktop {

shell::CommandHandlers make_command_handlers(const App& app, FeatureStates& states) {
    // The log file keeps no state, so one sink serves every call for the life of the process.
    static FileLog log;
    const commands::CommandStates reached{states.start_shortcuts, states.modes, states.library,
                                          states.tab_shelf};
    return commands::Dispatcher::handlers(std::make_shared<const commands::Dispatcher>(
        commands::program_command_index(), commands::environment_of(app, reached, log)));
}

}  // namespace ostrel::desktop

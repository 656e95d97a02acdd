#include "program/command_handler.hpp"

#include "commands/dispatcher.hpp"
#include "process/log.hpp"

namespace ostrel::desktop {

shell::CommandHandler make_command_handler(const App& app, FeatureStates& states) {
    // The log file keeps no state, so one sink serves every call for the life of the process.
    static FileLog log;
    const commands::CommandStates reached{states.start_shortcuts, states.modes, states.library,
                                          states.tab_shelf};
    auto dispatcher = std::make_shared<commands::Dispatcher>(commands::program_command_index(),
                                                             commands::environment_of(app, reached, log));
    return [dispatcher](shell::CommandCall& call) { return dispatcher->dispatch_command(call); };
}

}  // namespace ostrel::desktop

#include "program/command_handler.hpp"

#include "commands/dispatcher.hpp"
#include "process/log.hpp"

namespace ostrel::desktop {

shell::CommandHandler make_command_handler(const App& app) {
    // The log file keeps no state, so one sink serves every call for the life of the process.
    static FileLog log;
    auto dispatcher = std::make_shared<commands::Dispatcher>(commands::program_command_index(),
                                                             commands::environment_of(app, log));
    return [dispatcher](shell::CommandCall& call) { return dispatcher->dispatch_command(call); };
}

}  // namespace ostrel::desktop

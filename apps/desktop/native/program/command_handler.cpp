#include "program/command_handler.hpp"

namespace ostrel::desktop {

// Until the command dispatcher arrives no name is known, and the shell answers each call with
// "Command NAME not found".
shell::CommandHandler make_command_handler(const App&) {
    return [](shell::CommandCall&) { return false; };
}

}  // namespace ostrel::desktop

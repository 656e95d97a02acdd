#pragma once
// The command dispatcher: the shell hands it every call whose name does not begin with "plugin:"; it
// finds the name in the table and hands the whole call, reply included, to the command's row. It
// holds no state of its own and takes no lock.
//
//     Dispatcher dispatcher(program_command_index(), environment_of(app, states, log));
//     shell.set_command_handler([&](shell::CommandCall& call) { return dispatcher.dispatch_command(call); });
//
// A main-thread row runs inside dispatch_command and has settled the reply when it returns. An async
// row runs as a task of the async runtime, a blocking row on the blocking pool; dispatch_command
// returns at once. Nothing orders two calls: a page that needs an order awaits the first reply.
// Work that ends abnormally (an exception escapes it, or the pool drops it unrun) is logged under
// "runtime" and answered with "작업을 끝내지 못했습니다".
#include "commands/command_index.hpp"
#include "commands/context.hpp"
#include "shell/command.hpp"

namespace ostrel::desktop::commands {

class Dispatcher {
public:
    // The index, and the parts the environment names, outlive every call the dispatcher hands out.
    Dispatcher(const CommandIndex& index, CommandEnvironment environment)
        : index_(index), environment_(std::move(environment)) {}

    // True when the name is known: the row has taken the call and alone settles it. False leaves the
    // reply untouched; the shell then answers "Command NAME not found".
    bool dispatch_command(shell::CommandCall& call) const;

private:
    const CommandIndex& index_;
    CommandEnvironment environment_;
};

}  // namespace ostrel::desktop::commands

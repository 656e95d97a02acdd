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
//
// take_on_arrival is the shell's arrival handler: on the thread that read the call, it runs a row
// answered on arrival and sends an async or blocking row to its pool itself, so that neither passes
// through the main thread; every other call it leaves to dispatch_command.
// Work that ends abnormally (an exception escapes it, or the pool drops it unrun) is logged under
// "runtime" and answered with "작업을 끝내지 못했습니다".
#include <memory>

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
    // True when the call was taken where it arrived; false leaves it, untouched, to dispatch_command.
    bool take_on_arrival(shell::CommandCall& call) const;
    // Both, as the shell's handlers.
    static shell::CommandHandlers handlers(std::shared_ptr<const Dispatcher> dispatcher);

private:
    // Runs a main-thread row here and sends a pool's row to its pool.
    void run_row(const CommandRow& row, shell::CommandCall& call) const;

    const CommandIndex& index_;
    CommandEnvironment environment_;
};

}  // namespace ostrel::desktop::commands

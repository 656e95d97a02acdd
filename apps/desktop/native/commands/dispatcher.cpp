#include "commands/dispatcher.hpp"

#include <boost/asio/post.hpp>
#include <exception>
#include <string>
#include <utility>

namespace ostrel::desktop::commands {
namespace {

void answer_task_failure(shell::CommandReply& reply, const CommandEnvironment& environment,
                         std::string reason) {
    reject_with(reply, ui_error_from_task_failure(TaskFailure{std::move(reason)}, environment.log));
}

// Runs the row on this thread; nothing escapes it.
void run_guarded(const CommandRow& row, shell::CommandCall& call, const CommandEnvironment& environment) {
    try {
        CommandContext context(environment, call.window);
        row.run(call, context);
    } catch (const std::exception& e) {
        answer_task_failure(call.reply, environment,
                            "command " + call.name + " ended abnormally: " + e.what());
    } catch (...) {
        answer_task_failure(call.reply, environment, "command " + call.name + " ended abnormally");
    }
}

// One call on its way to a pool. A job the pool drops without running it (the pool stopped) still
// answers its page.
// It carries its own copy of the environment, whose parts outlive the pools.
class PooledCall {
public:
    PooledCall(const CommandRow& row, shell::CommandCall call, const CommandEnvironment& environment)
        : row_(&row), call_(std::move(call)), environment_(environment) {}
    PooledCall(PooledCall&&) noexcept = default;
    PooledCall& operator=(PooledCall&&) = delete;
    ~PooledCall() {
        if (call_.reply && !call_.reply.settled())
            answer_task_failure(call_.reply, environment_, "command " + call_.name + " was cancelled");
    }

    void operator()() { run_guarded(*row_, call_, environment_); }

private:
    const CommandRow* row_;
    shell::CommandCall call_;
    CommandEnvironment environment_;
};

}  // namespace

CommandEnvironment environment_of(const App& app, const CommandStates& states, LogSink& log) {
    return CommandEnvironment{app, states, log, app.shell.task_executor(), app.shell.blocking_executor()};
}

bool Dispatcher::take_on_arrival(shell::CommandCall& call) const {
    const CommandRow* row = index_.find(call.name);
    if (!row) return false;
    if (row->answers_on_arrival) {
        run_guarded(*row, call, environment_);
        return true;
    }
    if (row->kind == CommandKind::MainThread) return false;
    run_row(*row, call);
    return true;
}

shell::CommandHandlers Dispatcher::handlers(std::shared_ptr<const Dispatcher> dispatcher) {
    return {[dispatcher](shell::CommandCall& call) { return dispatcher->take_on_arrival(call); },
            [dispatcher](shell::CommandCall& call) { return dispatcher->dispatch_command(call); }};
}

bool Dispatcher::dispatch_command(shell::CommandCall& call) const {
    const CommandRow* row = index_.find(call.name);
    if (!row) return false;
    run_row(*row, call);
    return true;
}

void Dispatcher::run_row(const CommandRow& row, shell::CommandCall& call) const {
    switch (row.kind) {
        case CommandKind::MainThread:
            run_guarded(row, call, environment_);
            break;
        case CommandKind::Async:
            boost::asio::post(environment_.tasks, PooledCall(row, std::move(call), environment_));
            break;
        case CommandKind::Blocking:
            // The async task would only await the blocking job, so the job goes to the pool at once.
            boost::asio::post(environment_.blocking, PooledCall(row, std::move(call), environment_));
            break;
    }
}

}  // namespace ostrel::desktop::commands

#pragma once
// What a command handler is given besides its arguments: the application handle (the shell, through
// which it reaches windows and sends events; the application state; the home window; what the program
// asks of the system), the log its failures go to, and the window whose page called.
#include <boost/asio/any_io_executor.hpp>
#include <string>
#include <string_view>

#include "app/app.hpp"
#include "codecs/log_sink.hpp"

namespace ostrel::desktop::commands {

// Everything every call shares: what it names outlives every call the dispatcher hands out.
struct CommandEnvironment {
    App app;
    LogSink& log;
    // Where async tasks and blocking work run; the shell's own unless a test names others.
    boost::asio::any_io_executor tasks;
    boost::asio::any_io_executor blocking;
};

CommandEnvironment environment_of(const App& app, LogSink& log);

class CommandContext {
public:
    CommandContext(const CommandEnvironment& environment, std::string window)
        : environment_(environment), window_(std::move(window)) {}

    const App& app() const { return environment_.app; }
    AppState& state() const { return environment_.app.state; }
    shell::Shell& shell() const { return environment_.app.shell; }
    LogSink& log() const { return environment_.log; }
    // The label of the window whose page made the call.
    std::string_view window() const { return window_; }

private:
    const CommandEnvironment& environment_;
    std::string window_;
};

}  // namespace ostrel::desktop::commands

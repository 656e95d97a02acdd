#pragma once
// What a command handler is given besides its arguments: the program's long-lived parts (the shell,
// through which it reaches windows and sends events; the log) and the window whose page called.
#include <boost/asio/any_io_executor.hpp>
#include <string>
#include <string_view>

#include "codecs/log_sink.hpp"
#include "shell/shell.hpp"

namespace ostrel::desktop::commands {

// Everything every call shares; it outlives every call the dispatcher hands out.
struct CommandEnvironment {
    shell::Shell& shell;
    LogSink& log;
    // Where async tasks and blocking work run; the shell's own unless a test names others.
    boost::asio::any_io_executor tasks;
    boost::asio::any_io_executor blocking;
};

CommandEnvironment environment_of(shell::Shell& shell, LogSink& log);

class CommandContext {
public:
    CommandContext(const CommandEnvironment& environment, std::string window)
        : environment_(environment), window_(std::move(window)) {}

    // The application handle: windows by label, events, the main thread.
    shell::Shell& shell() const { return environment_.shell; }
    LogSink& log() const { return environment_.log; }
    // The label of the window whose page made the call.
    std::string_view window() const { return window_; }

private:
    const CommandEnvironment& environment_;
    std::string window_;
};

}  // namespace ostrel::desktop::commands

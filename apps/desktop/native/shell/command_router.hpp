#pragma once
// The command channel's one way in: every call a page makes passes here, from whichever thread its
// transport reads on, and runs on the main thread. A "plugin:" name is checked against the window's
// permissions, and refused before anything runs where the window may not call it; then the shell's
// own table answers it (plugin_commands.hpp). Any other name goes to the program's arrival handler
// first, on the transport's thread, and the calls it does not take to the command handler on the main
// thread; a name the handler does not know is answered "Command NAME not found".
#include <atomic>
#include <boost/asio/io_context.hpp>
#include <cstdint>
#include <memory>
#include <mutex>

#include "config/permissions.hpp"
#include "shell/command.hpp"

namespace ostrel::desktop::shell {

class Shell;

class CommandRouter {
public:
    // The shell's own commands answer from `shell`; everything runs on `main`.
    CommandRouter(Shell& shell, boost::asio::io_context& main) : shell_(shell), main_(main) {}

    void set_command_handler(CommandHandler handler);
    void set_arrival_handler(CommandHandler handler);
    void route_call(CommandCall call, config::CallContext context);

private:
    void run_plugin(CommandCall& call);

    Shell& shell_;
    boost::asio::io_context& main_;
    std::atomic<std::uint64_t> listener_ids_{1};
    mutable std::mutex mutex_;
    std::shared_ptr<CommandHandler> handler_;
    std::shared_ptr<CommandHandler> arrival_handler_;
};

}  // namespace ostrel::desktop::shell

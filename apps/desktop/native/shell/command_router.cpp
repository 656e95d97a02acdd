/*
 * Sorts each call by its name and carries it to the code that answers it. route_call() works on
 * the caller's thread as far as it can: it refuses forbidden plugin commands and tries the arrival
 * handler there, and posts the rest to the main loop. The mutex guards the two handler pointers,
 * so a setter may replace one while calls are under way.
 */
#include "shell/command_router.hpp"

#include <boost/asio/post.hpp>
#include <utility>

#include "shell/plugin_commands.hpp"

namespace ostrel::desktop::shell {

void CommandRouter::set_command_handler(CommandHandler handler) {
    std::lock_guard lock(mutex_);
    handler_ = std::make_shared<CommandHandler>(std::move(handler));
}

void CommandRouter::set_arrival_handler(CommandHandler handler) {
    std::lock_guard lock(mutex_);
    // An empty handler is stored as a null pointer, which route_call() reads as having no arrival
    // handler.
    arrival_handler_ = handler ? std::make_shared<CommandHandler>(std::move(handler)) : nullptr;
}

void CommandRouter::route_call(CommandCall call, config::CallContext context) {
    if (config::is_plugin_command(call.name)) {
        if (!config::plugin_command_permitted(call.name, call.window, context)) {
            call.reply.reject_text(call.name + " not allowed on window " + call.window);
            return;
        }
        boost::asio::post(main_, [this, call = std::move(call)]() mutable { run_plugin(call); });
        return;
    }
    std::shared_ptr<CommandHandler> arrival;
    {
        // The pointer is copied under the lock and called outside it: the copy keeps a replaced
        // handler alive until it returns, and a handler may call a setter without deadlock.
        std::lock_guard lock(mutex_);
        arrival = arrival_handler_;
    }
    if (arrival && (*arrival)(call)) return;
    boost::asio::post(main_, [this, call = std::move(call)]() mutable {
        // Read when the task runs, so a handler set after the call was posted still serves it.
        std::shared_ptr<CommandHandler> handler;
        {
            std::lock_guard lock(mutex_);
            handler = handler_;
        }
        if (!handler || !(*handler)(call)) call.reply.reject_text(command_not_found_text(call.name));
    });
}

void CommandRouter::run_plugin(CommandCall& call) {
    // Arguments that do not read refuse the call whatever its name.
    auto arguments = call.parse_arguments();
    if (!arguments) return call.reply.reject_text(arguments.error().display());
    const PluginRow* row =
        find_plugin_command(std::string_view(call.name).substr(config::kPluginPrefix.size()));
    if (!row) return call.reply.reject_text(call.name + " is not available in this shell");
    PluginContext context{shell_, call.window, listener_ids_};
    row->run(std::move(*arguments), call.reply, context);
}

}  // namespace ostrel::desktop::shell

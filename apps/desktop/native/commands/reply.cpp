#include "commands/reply.hpp"

namespace ostrel::desktop::commands {

// Through the value tree, as every rejection goes: its keys come out in ascending order.
void reject_with(shell::CommandReply& reply, const UiError& error) {
    reply.reject(core::json::to_json_value(error));
}

}  // namespace ostrel::desktop::commands

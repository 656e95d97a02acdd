#include "commands/reply.hpp"

namespace ostrel::desktop::commands {

void reject_with(shell::CommandReply& reply, const UiError& error) {
    std::optional<std::string_view> code;
    if (error.code) code = ui_error_code_name(*error.code);
    reply.reject_ui_error(error.message, error.repairable, code);
}

}  // namespace ostrel::desktop::commands

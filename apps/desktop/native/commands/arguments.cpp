/*
 * Builds the two refusals read_arguments can give before it looks at a single value: one for a
 * byte body, one for argument text the JSON reader rejects, both reported against the key passed
 * in.
 */
#include "commands/arguments.hpp"

#include <fmt/format.h>

namespace ostrel::desktop::commands {

core::json::ArgumentError bytes_payload_refusal(std::string_view command, std::string_view key) {
    return core::json::argument_refusal(
        command, key,
        fmt::format("command {} expected a value for key {} but the IPC call used a bytes payload", command,
                    key));
}

core::json::ArgumentError unreadable_arguments(std::string_view command, std::string_view key,
                                               const core::json::JsonReadError& error) {
    return core::json::argument_refusal(command, key, error.display());
}

}  // namespace ostrel::desktop::commands

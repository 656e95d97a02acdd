#pragma once
// The shell's own commands, which pages call as "plugin:NAME|COMMAND" once their window's permission
// check has passed, answered on the main thread. One row per command, like the program's own: its
// name, its argument record (a field table read by the rule of call_fields.hpp) and its handler. The
// pages call the event plugin's listen and unlisten, the window plugin's is_visible and the dialog
// plugin's open; the other granted queries answer from the same windows.
//
// A handler returns its answer, the reply's JSON text or the text the call is refused with:
//
//     PluginAnswer is_visible(const WindowQuery& query, PluginContext& context);
//     plugin<kWindowQuery, &is_visible>("window|is_visible"),
//
// or, for one answered later (a dialog), takes the reply and settles it itself.
#include <atomic>
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "shell/call_fields.hpp"
#include "shell/command.hpp"

namespace ostrel::desktop::shell {

class Shell;

struct PluginContext {
    Shell& shell;
    const std::string& window;                 // the calling window's label
    std::atomic<std::uint64_t>& listener_ids;  // the next id a page's event listener takes
};

// The reply's JSON text, or the text the call is refused with.
using PluginAnswer = std::expected<std::string, std::string>;

struct PluginRow {
    std::string_view name;  // after the "plugin:" prefix
    // Reads the arguments into the row's record, runs the handler and settles the reply.
    void (*run)(json::Value&& arguments, CommandReply& reply, PluginContext& context) = nullptr;
};

namespace detail {
template <const auto& Table, auto Handler>
void run_plugin(json::Value&& arguments, CommandReply& reply, PluginContext& context) {
    const auto args = read_call_fields<Table>(std::move(arguments));
    if constexpr (std::is_invocable_v<decltype(Handler), decltype(args), PluginContext&, CommandReply>) {
        Handler(args, context, std::move(reply));
    } else {
        PluginAnswer answer = Handler(args, context);
        if (answer)
            reply.resolve_json(std::move(*answer));
        else
            reply.reject_text(answer.error());
    }
}
}  // namespace detail

template <const auto& Table, auto Handler>
constexpr PluginRow plugin(std::string_view name) {
    return PluginRow{name, &detail::run_plugin<Table, Handler>};
}

std::span<const PluginRow> plugin_commands();
// The row of a name given without its prefix ("window|is_visible"); none for a name the shell lacks.
const PluginRow* find_plugin_command(std::string_view name);

}  // namespace ostrel::desktop::shell

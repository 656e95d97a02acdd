#pragma once
// The table of the program's own commands. One row per command: its name, how it runs, how it fails,
// its argument keys and its handler. The rows drive the dispatch (find the name, read the arguments,
// run the handler where the row says, write the reply), the permission rule (the program's own
// commands carry none: every window may call every one; "plugin:" names never reach this table) and
// the tests (every row is on testdata/desktop/commands.txt with that kind and those keys).
//
// ---- Adding the commands of a feature ----
//
// 1. The family. Each feature's rows live in its own file, commands/<family>.cpp, with a header
//    declaring the family:
//
//        // commands/pad.hpp
//        std::span<const CommandRow> pad_commands();
//
//    and one line for it in commands/registry.cpp. Nothing else is shared: two families never touch
//    each other's files. A name given twice across families stops the program when the table is
//    built at start-up, and the table test says which.
//
// 2. The arguments. One plain record per command, its keys in the order the command reads them
//    (commands/arguments.hpp has the rules: keys in lower camel case, `openOnly`, except where the
//    command carries a record's own field names, `binding_id`; optional keys as std::optional
//    members; each read by its member type's JSON codec):
//
//        struct SetPadColumnsArgs { std::uint8_t columns = 0; };
//        inline constexpr auto kSetPadColumnsArgs =
//            arguments<SetPadColumnsArgs>(argument<&SetPadColumnsArgs::columns>("columns"));
//
//    A record-valued argument needs a JsonCodec for its record (a field table in codecs/). A command
//    without arguments uses kNoArguments.
//
// 3. The handler. A plain function of the arguments and the call's context; it returns its result:
//
//        Answer<std::uint8_t> set_pad_columns(const SetPadColumnsArgs& args, CommandContext& context);
//
//    - Answer<T> (std::expected<T, UiError>) for a handler that can fail with a UiError; map lower
//      failures with the functions of codecs/ui_error.hpp (storage failures log themselves);
//    - TextAnswer<T> for the few that fail with a plain text;
//    - a plain T (or void) for one that never fails.
//    T is written as the reply by its JsonCodec (std::optional<T> gives null when absent, void null).
//    The handler never settles the reply itself and never throws on purpose: an exception escaping a
//    blocking or async handler is caught by the dispatcher, logged under "runtime" and answered with
//    "작업을 끝내지 못했습니다", as is a blocking job that is dropped before it runs.
//
// 4. The row, in the family's array:
//
//        command<kSetPadColumnsArgs, &set_pad_columns>("set_pad_columns", CommandKind::Blocking),
//
//    The kind is the one the command list gives: MainThread (runs inside the dispatcher, on the main
//    thread, settled before it returns), Async (a task on the async runtime) or Blocking (its work on
//    the blocking pool). A row whose handler needs nothing of the main thread and waits for nothing
//    may be wrapped in answered_on_arrival(…): it then runs where the call arrives.
//
//    The handler takes the state's locks its work needs (take_lock), each around one short step, never
//    across a platform call, a window operation or an event.
//
// 5. The tests. Add the command's cases to the family's table test (commands/<family>_test.cpp) on a
//    CommandHarness (commands/command_testing.hpp: the whole table over a real library, the simulated
//    desktop and a FakeShell): the window, the name, the argument JSON and the exact reply or
//    rejection JSON; an argument of the wrong type, which gives "invalid args `K` for command `C`: "
//    and the reader's text; a storage failure (break_settings_table, refuse_settings_writes), which
//    gives the storage sentence and a "storage" log line; and what the command changed (settings
//    rows, events, windows). Add a call or two to channels_test.cpp, which makes them again over the
//    WebShell and asks for the same bytes. The table test checks the new rows against
//    testdata/desktop/commands.txt by itself; the last feature makes the table and the list equal.
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "commands/arguments.hpp"
#include "commands/context.hpp"
#include "commands/reply.hpp"
#include "commands/typescript.hpp"
#include "shell/command.hpp"

namespace ostrel::desktop::commands {

enum class CommandKind : std::uint8_t {
    MainThread,  // synchronous, on the main thread, inside the dispatcher
    Async,       // a task on the async runtime that moves nothing to the blocking pool
    Blocking,    // a task whose work runs on the blocking pool
};

enum class FailureStyle : std::uint8_t {
    UiError,  // fails with a UiError
    Never,    // never fails
    Text,     // fails with a plain text
};

// A command's arguments and reply in the pages' types, for the generated contract.
struct CommandShape {
    struct Argument {
        std::string key;
        bool required = true;
        std::string type;
    };
    std::vector<Argument> arguments;
    std::string reply;
};

struct CommandRow {
    std::string_view name;
    CommandKind kind = CommandKind::Async;
    FailureStyle failure = FailureStyle::Never;
    std::span<const ArgumentKey> arguments;
    // Reads the call's arguments, runs the handler and settles the reply, on the calling thread.
    void (*run)(shell::CommandCall& call, CommandContext& context) = nullptr;
    // Describes the arguments and the reply from their codecs' tables (the contract tool's only use).
    CommandShape (*shape)(contract::TypeScriptTypes& types) = nullptr;
    // A row whose handler reaches only what is safe from any thread and waits for nothing (a value
    // kept in memory, a state behind its own lock for one short step): it answers on the thread the
    // call arrived on, without the trip to the main thread or a pool and back.
    bool answers_on_arrival = false;
};

namespace detail {
template <class R>
constexpr FailureStyle failure_style_of() {
    if constexpr (requires { typename R::error_type; }) {
        if constexpr (std::is_same_v<typename R::error_type, UiError>)
            return FailureStyle::UiError;
        else
            return FailureStyle::Text;
    } else {
        return FailureStyle::Never;
    }
}

template <const auto& Table, auto Handler>
void run_command(shell::CommandCall& call, CommandContext& context) {
    auto args = read_arguments<Table>(call);
    if (!args) return call.reply.reject_text(args.error().display());
    using Result = decltype(Handler(*args, context));
    if constexpr (std::is_void_v<Result>) {
        Handler(*args, context);
        call.reply.resolve_null();
    } else {
        settle(call.reply, Handler(*args, context));
    }
}
template <class R>
std::string reply_typescript(contract::TypeScriptTypes& types) {
    if constexpr (IsExpected<R>::value) {
        return reply_typescript<typename R::value_type>(types);
    } else if constexpr (std::is_void_v<R>) {
        return "null";
    } else {
        return contract::typescript_of_type<R>(types);
    }
}

template <const auto& Table, auto Handler>
CommandShape describe_command(contract::TypeScriptTypes& types) {
    using TableType = std::remove_cvref_t<decltype(Table)>;
    using Args = typename TableType::args_type;
    CommandShape shape;
    if constexpr (TableType::size > 0) {
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            (shape.arguments.push_back(
                 {std::string(Table.keys[I].key), Table.keys[I].required,
                  contract::typescript_of<
                      typename std::tuple_element_t<I, typename RowTypes<TableType>::tuple>::codec>(types)}),
             ...);
        }
        (std::make_index_sequence<TableType::size>{});
    }
    shape.reply =
        reply_typescript<std::invoke_result_t<decltype(Handler), const Args&, CommandContext&>>(types);
    return shape;
}
}  // namespace detail

// The row of a command whose handler takes the table's arguments record.
template <const auto& Table, auto Handler>
constexpr CommandRow command(std::string_view name, CommandKind kind) {
    using Args = typename std::remove_cvref_t<decltype(Table)>::args_type;
    static_assert(std::is_invocable_v<decltype(Handler), const Args&, CommandContext&>,
                  "the handler takes (const Args&, CommandContext&)");
    using Result = std::invoke_result_t<decltype(Handler), const Args&, CommandContext&>;
    return CommandRow{name,
                      kind,
                      detail::failure_style_of<Result>(),
                      std::span<const ArgumentKey>(Table.keys),
                      &detail::run_command<Table, Handler>,
                      &detail::describe_command<Table, Handler>};
}

// The same row, answered where its call arrives (see CommandRow::answers_on_arrival).
constexpr CommandRow answered_on_arrival(CommandRow row) {
    row.answers_on_arrival = true;
    return row;
}

}  // namespace ostrel::desktop::commands

/*
 * Connects requests about start methods and shortcuts to the functions that do the work. Each row
 * of kRows ties a command name to its argument description and handler; the handler gets the
 * decoded struct, passes on the parts of the context it needs and returns the result or the error.
 * Nothing is kept here between calls, since the state is reached through the context. Recording a
 * shortcut is the one command marked for the main thread.
 */
#include "commands/starts.hpp"

#include "ostrel-core/support/try.hpp"
#include "runs/start_methods.hpp"
#include "shortcuts/shortcut_capture.hpp"

namespace ostrel::desktop::commands {
namespace {

struct IdArgs {
    std::string id;
};
constexpr auto kIdArgs = arguments<IdArgs>(argument<&IdArgs::id>("id"));

Answer<Starts> get_starts(const IdArgs& args, CommandContext& context) {
    // An unreadable map ends the command here; an id without an entry is left to starts_of.
    OSTREL_TRY(map, runs::load_start_methods(context.state(), context.log()));
    return runs::starts_of(map, args.id);
}

struct SetStartsArgs {
    std::string id;
    Starts starts;
};
constexpr auto kSetStartsArgs =
    arguments<SetStartsArgs>(argument<&SetStartsArgs::id>("id"), argument<&SetStartsArgs::starts>("starts"));

Answer<void> set_starts(const SetStartsArgs& args, CommandContext& context) {
    // The guard lives until the save has returned, so storing and registering both happen inside
    // the exclusive slot.
    OSTREL_TRY(guard, begin_exclusive_action(context.state().active_run));
    return runs::save_skill_starts(context.start_shortcuts(), context.log(), args.id, args.starts);
}

struct ShortcutOwnerArgs {
    std::string keys;
    std::string except;
};
constexpr auto kShortcutOwnerArgs = arguments<ShortcutOwnerArgs>(
    argument<&ShortcutOwnerArgs::keys>("keys"), argument<&ShortcutOwnerArgs::except>("except"));

Answer<std::optional<std::string>> shortcut_owner(const ShortcutOwnerArgs& args, CommandContext& context) {
    return runs::shortcut_owner(context.state(), context.key_states(), context.log(), args.keys, args.except);
}

Answer<std::vector<ShortcutStatus>> retry_failed_shortcuts(const NoArguments&, CommandContext& context) {
    return runs::retry_failed_shortcuts(context.start_shortcuts(), context.log());
}

struct ShortcutCaptureArgs {
    bool capturing = false;
    std::string session;
};
constexpr auto kShortcutCaptureArgs =
    arguments<ShortcutCaptureArgs>(argument<&ShortcutCaptureArgs::capturing>("capturing"),
                                   argument<&ShortcutCaptureArgs::session>("session"));

Answer<void> set_shortcut_capture(const ShortcutCaptureArgs& args, CommandContext& context) {
    // The calling window goes along because a recording belongs to a window as well as to a
    // session.
    return update_shortcut_capture(context.shell(), context.captures(), context.log(), context.window(),
                                   args.capturing, args.session);
}

constexpr CommandRow kRows[] = {
    command<kIdArgs, &get_starts>("get_starts", CommandKind::Async),
    command<kSetStartsArgs, &set_starts>("set_starts", CommandKind::Async),
    command<kShortcutOwnerArgs, &shortcut_owner>("shortcut_owner", CommandKind::Async),
    command<kNoArguments, &retry_failed_shortcuts>("retry_failed_shortcuts", CommandKind::Async),
    command<kShortcutCaptureArgs, &set_shortcut_capture>("set_shortcut_capture", CommandKind::MainThread),
};

}  // namespace

std::span<const CommandRow> starts_commands() { return kRows; }

}  // namespace ostrel::desktop::commands

/*
 * Ties the four hotkey commands to two templates, one reading and one changing, so the bar and pad
 * keys differ only in the AppKey argument and the command names.
 */
#include "commands/app_keys.hpp"

#include "app_keys/app_keys.hpp"
#include "runs/start_methods.hpp"

namespace ostrel::desktop::commands {
namespace {

struct SetHotkeyArgs {
    std::optional<std::string> keys;
};
// Optional, so a missing `keys` is accepted just as null is, and both switch the key off.
constexpr auto kSetHotkeyArgs = arguments<SetHotkeyArgs>(optional_argument<&SetHotkeyArgs::keys>("keys"));

template <AppKey Key>
HotkeyState get_hotkey(const NoArguments&, CommandContext& context) {
    return read_app_hotkey(context.key_states(), Key);
}

template <AppKey Key>
Answer<HotkeyState> set_hotkey(const SetHotkeyArgs& args, CommandContext& context) {
    LogSink& log = context.log();
    return set_app_hotkey(context.app_keys(), Key, args.keys, runs::StoredShortcutOwner(context.state(), log),
                          log);
}

constexpr CommandRow kRows[] = {
    command<kNoArguments, &get_hotkey<AppKey::Bar>>("get_bar_hotkey", CommandKind::MainThread),
    command<kSetHotkeyArgs, &set_hotkey<AppKey::Bar>>("set_bar_hotkey", CommandKind::MainThread),
    command<kNoArguments, &get_hotkey<AppKey::Pad>>("get_pad_hotkey", CommandKind::MainThread),
    command<kSetHotkeyArgs, &set_hotkey<AppKey::Pad>>("set_pad_hotkey", CommandKind::MainThread),
};

}  // namespace

// The span points into kRows, which has static storage, so it stays valid after the call.
std::span<const CommandRow> app_key_commands() { return kRows; }

}  // namespace ostrel::desktop::commands

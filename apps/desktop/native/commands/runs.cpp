#include "commands/runs.hpp"

#include <vector>

#include "codecs/mode_records.hpp"
#include "codecs/shortcut_status.hpp"

namespace ostrel::desktop::commands {
namespace {

std::optional<ActiveMode> get_active_mode(const NoArguments&, CommandContext& context) {
    return *take_lock(context.state().modes->active_mode);
}

std::optional<ModeTransition> get_mode_transition(const NoArguments&, CommandContext& context) {
    return *take_lock(context.state().modes->mode_transition);
}

// In ascending order of the skill id, as the map keeps them.
std::vector<ShortcutStatus> get_shortcut_status(const NoArguments&, CommandContext& context) {
    auto status = take_lock(context.state().shortcut_status);
    std::vector<ShortcutStatus> list;
    list.reserve(status->size());
    for (const auto& [id, message] : *status) list.push_back({id, message});
    return list;
}

constexpr CommandRow kRows[] = {
    command<kNoArguments, &get_active_mode>("get_active_mode", CommandKind::MainThread),
    command<kNoArguments, &get_mode_transition>("get_mode_transition", CommandKind::MainThread),
    command<kNoArguments, &get_shortcut_status>("get_shortcut_status", CommandKind::MainThread),
};

}  // namespace

std::span<const CommandRow> runs_commands() { return kRows; }

}  // namespace ostrel::desktop::commands

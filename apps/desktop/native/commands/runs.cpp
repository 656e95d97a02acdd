/*
 * Connects the page's calls about runs, modes and shortcuts to the functions in runs::. An
 * argument table turns the call's JSON into a struct, the handler passes that struct on with what
 * it needs from the context, and its return value becomes the reply. The handlers keep no state
 * and claim no slot themselves; kRows ties name, arguments, handler and command kind together.
 */
#include "commands/runs.hpp"

#include <vector>

#include "codecs/app_binding_records.hpp"
#include "codecs/mode_records.hpp"
#include "codecs/run_records.hpp"
#include "codecs/shortcut_status.hpp"
#include "ostrel-core/model_json/flow.hpp"
#include "ostrel-core/model_json/skill.hpp"
#include "runs/modes.hpp"
#include "runs/skill_runs.hpp"
#include "runs/start_methods.hpp"

namespace ostrel::desktop::commands {
namespace {

// ---- run_skill, try_skill, cancel_run ----

struct RunSkillArgs {
    // Kept as text, so a malformed id reaches the run code and comes back as a UiError rather than
    // as an argument error.
    std::string id;
    std::optional<engine::RunInput> input;
    std::optional<std::string> document;
    std::optional<engine::RunTargets> targets;
};
constexpr auto kRunSkillArgs = arguments<RunSkillArgs>(argument<&RunSkillArgs::id>("id"),
                                                       optional_argument<&RunSkillArgs::input>("input"),
                                                       optional_argument<&RunSkillArgs::document>("document"),
                                                       optional_argument<&RunSkillArgs::targets>("targets"));

Answer<engine::ExecutionSummary> run_skill(const RunSkillArgs& args, CommandContext& context) {
    // Targets left out become an empty RunTargets, so the run code has no separate case for their
    // absence.
    return runs::start_skill_run(context.shell(), context.state(), context.log(), args.id, args.input,
                                 args.document, args.targets.value_or(engine::RunTargets{}));
}

struct TrySkillArgs {
    core::Skill skill;
    std::optional<engine::RunInput> input;
    std::optional<std::string> document;
    std::optional<engine::RunTargets> targets;
    // The program picked for a skill not yet saved. It goes along with this one run and is not
    // stored as a binding.
    std::optional<storage::AppBindingRecord> pending_app;
};
// The page's key is `pendingApp`, while the fields inside that record stay in snake case, such as
// `binding_id`.
constexpr auto kTrySkillArgs = arguments<TrySkillArgs>(
    argument<&TrySkillArgs::skill>("skill"), optional_argument<&TrySkillArgs::input>("input"),
    optional_argument<&TrySkillArgs::document>("document"),
    optional_argument<&TrySkillArgs::targets>("targets"),
    optional_argument<&TrySkillArgs::pending_app>("pendingApp"));

Answer<engine::ExecutionSummary> try_skill(const TrySkillArgs& args, CommandContext& context) {
    return runs::try_skill_run(context.shell(), context.state(), context.log(), args.skill, args.input,
                               args.document, args.targets.value_or(engine::RunTargets{}), args.pending_app);
}

// Never waits for the run: the run notices its token at its next step and answers for itself.
void cancel_run(const NoArguments&, CommandContext& context) {
    // With the slot empty this changes nothing, and a later claim starts with a fresh token.
    cancel_exclusive_action(*context.state().active_run);
}

// ---- The mode state ----

struct StopActiveModeArgs {
    // The mode the page believes is on. If another one is on, or none, the stop is refused; left
    // out, whatever is on is stopped.
    std::optional<std::string> expected_id;
};
constexpr auto kStopActiveModeArgs =
    arguments<StopActiveModeArgs>(optional_argument<&StopActiveModeArgs::expected_id>("expectedId"));

// An empty optional is a success answered as null: no mode was on.
Answer<std::optional<engine::ExecutionSummary>> stop_active_mode(const StopActiveModeArgs& args,
                                                                 CommandContext& context) {
    return runs::stop_active_mode(context.state(), context.modes(), args.expected_id);
}

std::optional<ActiveMode> get_active_mode(const NoArguments&, CommandContext& context) {
    return runs::current_active_mode(context.modes());
}

std::optional<ModeTransition> get_mode_transition(const NoArguments&, CommandContext& context) {
    return runs::current_mode_transition(context.modes());
}

// In ascending order of the skill id, as the map keeps them.
std::vector<ShortcutStatus> get_shortcut_status(const NoArguments&, CommandContext& context) {
    return runs::shortcut_status_snapshot(context.start_shortcuts().starts);
}

// cancel_run must be answered while a run is still under way, so it is not a Blocking row like the
// runs it stops.
constexpr CommandRow kRows[] = {
    command<kRunSkillArgs, &run_skill>("run_skill", CommandKind::Blocking),
    command<kTrySkillArgs, &try_skill>("try_skill", CommandKind::Blocking),
    command<kNoArguments, &cancel_run>("cancel_run", CommandKind::Async),
    command<kStopActiveModeArgs, &stop_active_mode>("stop_active_mode", CommandKind::Blocking),
    command<kNoArguments, &get_active_mode>("get_active_mode", CommandKind::MainThread),
    command<kNoArguments, &get_mode_transition>("get_mode_transition", CommandKind::MainThread),
    command<kNoArguments, &get_shortcut_status>("get_shortcut_status", CommandKind::MainThread),
};

}  // namespace

// The span stays valid because kRows has static storage.
std::span<const CommandRow> runs_commands() { return kRows; }

}  // namespace ostrel::desktop::commands

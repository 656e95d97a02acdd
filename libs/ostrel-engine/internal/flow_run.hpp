#pragma once
// The flow runner's inside, shared by its modules and its tests: the run's state, the steps, the
// parallel branches and the flattening of calls.
#include <cstdint>
#include <expected>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ostrel-engine/flow.hpp"
#include "ostrel-engine/texts.hpp"

namespace ostrel::engine {

// What the pre-check settled for one skill the run reaches, kept so that the run asks the platform
// nothing twice: a flow's bound targets, a plain skill's preflighted copy, and what each call step of
// the flow reaches (a skill called from two places is checked, and kept, for each).
struct CheckedSkill {
    BoundTargets bound;
    std::optional<core::Skill> prepared;
    std::vector<std::pair<const core::flow_step::Call*, std::unique_ptr<CheckedSkill>>> calls;

    // What `step`, one of this skill's call steps, reaches; none when it was not checked.
    const CheckedSkill* reached_by(const core::flow_step::Call& step) const;
};

// One per run; handed by reference to every step and never shared with another thread.
struct FlowRunState {
    std::vector<ActionOutcome> results;
    std::chrono::steady_clock::time_point started;
    const RunContext& context;
    const CallableSkills& callable;
    SettingsMemory& memory;
    std::uint64_t executed = 0;
    bool environment = false;
    const CheckedSkill* checked = nullptr;  // the skill whose steps are running, as checked
};

// Counts what the run will execute into `counter` (shared with nested calls) and checks targets,
// devices and callees, keeping what it settled in `checked`; executes nothing.
[[nodiscard]] FlowResult precheck_flow(const core::Skill& skill, const RunTargets& run_targets,
                                       const CallableSkills& callable, const PlatformOps& platform,
                                       std::uint64_t& counter, CheckedSkill& checked);

[[nodiscard]] std::expected<BoundTargets, FlowError> resolve_flow_targets(
    std::span<const core::Action> actions, const RunTargets& run_targets, const PlatformOps& platform);

// Carries out one checked skill inside a flow run: a flow's steps on its bound targets, or a plain
// skill's prepared actions as action steps.
[[nodiscard]] FlowResult run_flow_action(FlowRunState& state, const core::Skill& skill,
                                         const CheckedSkill& checked);
[[nodiscard]] FlowResult run_flow_steps(FlowRunState& state, std::span<const core::FlowStep> steps,
                                        const BoundTargets& bound);
[[nodiscard]] FlowResult run_action_step(FlowRunState& state, const core::Action& action);
[[nodiscard]] FlowResult check_run_limits(const FlowRunState& state);
// Records one outcome at the next index and announces it; true when it succeeded or was skipped.
bool record_step_outcome(FlowRunState& state, std::string_view kind, ActionStatus status,
                         core::Boxed<BrowserCommandResult> detail);

// --- Parallel steps ---------------------------------------------------------------------------------

// What one branch ended with: done, or why it failed.
using BranchResult = std::expected<void, FlowError>;

struct ParallelBranch {
    const core::Action* action;
    BranchResult result;
};

// Starts one thread per action while the token is clear and joins them all, in start order.
std::vector<ParallelBranch> run_parallel_actions(std::span<const core::Action> actions,
                                                 const RunContext& context, const FlowRunState& state);
// The branch routine: only open_app (resolve and launch, no window wait) and open_web run this way.
[[nodiscard]] ExecutionResult<void> run_parallel_action(const CancelToken& cancel, const core::Action& action,
                                                        const PlatformOps& platform);

// The steps with every call replaced; slots of called flows are appended to `targets` under new ids.
[[nodiscard]] std::expected<std::vector<core::FlowStep>, FlowError> flatten_flow_steps(
    std::span<const core::FlowStep> steps, const CallableSkills& callable,
    std::vector<core::TargetSlot>& targets);

using SlotRenames = std::map<std::string, std::string, std::less<>>;
// Renames the slots that target steps and input_provided conditions name, to any depth.
void rename_slot_references(std::vector<core::FlowStep>& steps, const SlotRenames& renames);

}  // namespace ostrel::engine

namespace ostrel::engine::detail {

// The failure of a flow, in one of its cases or another layer's error.
inline std::unexpected<FlowError> fail(FlowError error) { return std::unexpected(std::move(error)); }

// The flow of a skill that consists of exactly one `compose` action, or none.
const core::Flow* single_compose_flow(const core::Skill& skill);

// `check_run_limits`, then one more executed action; the 501st fails.
[[nodiscard]] FlowResult count_executed(FlowRunState& state);

// The value bound to `slot` when it is of the kind V, else none.
template <class V>
const V* bound_as(const BoundTargets& bound, std::string_view slot) {
    auto it = bound.find(slot);
    return it == bound.end() ? nullptr : std::get_if<V>(&it->second);
}

// How deep calls may nest below the starting skill, counted in skills on the chain.
inline constexpr std::size_t kMaxCallChain = 3;

// The step rules other than the action step.
[[nodiscard]] FlowResult run_if_step(FlowRunState& state, const core::flow_step::If& step,
                                     const BoundTargets& bound);
[[nodiscard]] FlowResult run_target_app_step(FlowRunState& state, const core::flow_step::TargetApp& step,
                                             const BoundTargets& bound);
[[nodiscard]] FlowResult run_target_device_step(FlowRunState& state,
                                                const core::flow_step::TargetDevice& step,
                                                const BoundTargets& bound);
[[nodiscard]] FlowResult run_each_tab_step(FlowRunState& state, const core::flow_step::EachTab& step);
[[nodiscard]] FlowResult run_each_file_step(FlowRunState& state, const core::flow_step::EachFile& step,
                                            const BoundTargets& bound);
[[nodiscard]] FlowResult run_wait_step(FlowRunState& state, const core::flow_step::Wait& step);
[[nodiscard]] FlowResult run_remember_step(FlowRunState& state, const core::flow_step::Remember& step);
[[nodiscard]] FlowResult run_restore_step(FlowRunState& state, const core::flow_step::Restore& step);
[[nodiscard]] FlowResult run_parallel_step(FlowRunState& state, const core::flow_step::Parallel& step);
[[nodiscard]] FlowResult run_call_step(FlowRunState& state, const core::flow_step::Call& step,
                                       const BoundTargets& bound);

// The run targets a call step hands the called skill: the caller's values for the callee's slot ids.
RunTargets call_run_targets(const core::Skill& callee, const BoundTargets& caller_bound);

// The set_device action a target_device step makes for a device.
core::SetDevice target_device_change(const core::TargetDeviceOperation& operation,
                                     const std::string& device_id);

}  // namespace ostrel::engine::detail

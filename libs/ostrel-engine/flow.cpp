/*
 * Runs a skill in two passes over the same step objects. The pre-check recurses through the skill
 * and its callees, binds slots to values and fills a tree of CheckedSkill records; the run then
 * walks the steps again with those records at hand. FlowRunState carries the outcomes, the start
 * time and the action count through the run. Single actions go through run_action_step, which
 * reports a failure both as a recorded outcome and as an error that stops the walk. run_flow ties
 * the passes together and adds an outcome for the flow itself when an error left no failed one
 * behind.
 */
#include "ostrel-engine/flow.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>

#include "internal/flow_run.hpp"
#include "ostrel-core/support/try.hpp"
#include "ostrel-core/validation/flow_validation.hpp"
#include "ostrel-engine/executor.hpp"
#include "ostrel-engine/skill_run.hpp"

namespace ostrel::engine {
namespace {

using namespace core::flow_step;
using detail::bound_as;
using detail::fail;
namespace text = flow_text;

// The pre-check of one skill and, through its call steps, of every skill it reaches: it counts what
// the run will execute, checks the targets, devices and callees the steps name, and keeps what it
// settled. One piece per step kind.
struct Precheck {
    const CallableSkills& callable;
    const PlatformOps& platform;
    // Shared by reference through the whole recursion, so the limit applies to the skill and its
    // callees together, and a skill called twice is counted twice.
    std::uint64_t& counter;

    FlowResult skill(const core::Skill& skill, const RunTargets& run_targets, std::size_t depth,
                     CheckedSkill& checked) {
        // Comes before the steps because the device and file steps look their slots up in
        // checked.bound. For a skill that is not a single flow this yields an empty map.
        OSTREL_TRY(bound, resolve_flow_targets(skill.actions, run_targets, platform));
        checked.bound = std::move(bound);
        if (const core::Flow* flow = detail::single_compose_flow(skill))
            return steps(flow->steps, depth, checked);
        // A plain action list has no steps to walk; its prepared copy is kept because
        // run_flow_action executes that copy instead of the skill's own actions.
        OSTREL_TRY(prepared, preflight_skill(skill, std::nullopt, platform));
        checked.prepared = std::move(prepared);
        return count(skill.actions.size());
    }

    FlowResult steps(std::span<const core::FlowStep> steps, std::size_t depth, CheckedSkill& checked) {
        for (const core::FlowStep& step : steps) {
            OSTREL_TRY_VOID(std::visit([&](const auto& s) { return this->step(s, depth, checked); },
                                       static_cast<const core::FlowStep::Variant&>(step)));
            // Tested after each step because several overloads below only add to the counter. With
            // 499 counted so far, a step over three files brings it to 502 and is refused here;
            // exactly 500 passes.
            if (counter > kMaxFlowActions) return fail(flow_error::TooManyActions{});
        }
        return {};
    }

    // A plain skill at the top has no step loop around it, so the limit is tested here as well.
    FlowResult count(std::uint64_t actions) {
        counter += actions;
        if (counter > kMaxFlowActions) return fail(flow_error::TooManyActions{});
        return {};
    }

    FlowResult step(const Parallel& s, std::size_t, CheckedSkill&) {
        counter += s.actions.size();
        return {};
    }
    // Which branch will run is not known yet, so both are checked and counted. An `if` with 300
    // single actions in one branch and 250 in the other is refused, although either branch alone
    // would fit.
    FlowResult step(const If& s, std::size_t depth, CheckedSkill& checked) {
        OSTREL_TRY_VOID(steps(s.then_steps, depth, checked));
        return steps(s.else_steps, depth, checked);
    }
    FlowResult step(const TargetDevice& s, std::size_t, CheckedSkill& checked) {
        ++counter;
        const auto* device = bound_as<core::target_value::Device>(checked.bound, s.slot);
        if (!device) return fail(flow_error::ChooseDevice{});
        // Only the setting this change would touch is needed here; nothing is changed during the
        // pre-check.
        core::DeviceSetting setting = detail::target_device_change(s.operation, device->id).setting;
        // Selecting an output changes the default roles; the device itself is read by its volume.
        if (std::holds_alternative<core::target_device_operation::SelectOutput>(s.operation))
            setting = core::device_setting::Volume{device->id};
        // The value read is dropped. What counts is that the setting can be read at all, so an
        // unreadable device stops the run before its first action.
        OSTREL_TRY_VOID(platform.read_device_settings(setting));
        return {};
    }
    FlowResult step(const EachFile& s, std::size_t, CheckedSkill& checked) {
        const auto* files = bound_as<core::target_value::Files>(checked.bound, s.slot);
        if (!files) return fail(flow_error::ChooseFile{});
        counter += files->paths.size();
        return {};
    }
    FlowResult step(const Call& s, std::size_t depth, CheckedSkill& checked) {
        auto callee = callable.find(s.skill_id);
        if (callee == callable.end()) return fail(flow_error::CalledSkillMissing{});
        // Expansion never lets calls nest deeper; a cycle handed in by other means would otherwise
        // recurse without end.
        if (depth >= detail::kMaxCallChain) return fail(flow_error::CallCycle{});
        auto reached = std::make_unique<CheckedSkill>();
        // The callee gets its values from this skill's bound slots and a record of its own, so two
        // calls of one skill can carry different bindings.
        OSTREL_TRY_VOID(skill(callee->second, detail::call_run_targets(callee->second, checked.bound),
                              depth + 1, *reached));
        // The key is the step's address. The skill and the callable map must therefore stay in
        // place, uncopied and unmoved, until the run has looked the record up with reached_by.
        checked.calls.emplace_back(&s, std::move(reached));
        return {};
    }
    // each_tab, action, wait, remember, restore, target_app: one executed action each.
    template <class Step>
    FlowResult step(const Step&, std::size_t, CheckedSkill&) {
        // An overload that names its step type wins over this template, so a new step kind without
        // its own overload lands here and counts as one action.
        ++counter;
        return {};
    }
};

// The kind alone is not enough: an action step whose failure would stop the flow does not match.
bool is_continue_action_step(const core::FlowStep& step, std::initializer_list<core::ActionKind> kinds) {
    const auto* a = std::get_if<Action>(&step);
    if (!a || a->on_error != core::FailurePolicy::Continue) return false;
    return std::find(kinds.begin(), kinds.end(), a->action.kind()) != kinds.end();
}

// An `if` that opens an app unless it already runs.
bool is_app_launch_guard(const core::FlowStep& step) {
    const auto* branch = std::get_if<If>(&step);
    if (!branch) return false;
    const auto* running = std::get_if<core::condition::AppRunning>(&branch->condition);
    if (!running || branch->then_steps.size() != 1 || branch->else_steps.size() != 1) return false;
    const auto* wait = std::get_if<Wait>(&branch->then_steps.front());
    if (!wait || wait->milliseconds != 0) return false;
    if (!is_continue_action_step(branch->else_steps.front(), {core::ActionKind::OpenApp})) return false;
    // The check above has established that the step is an Action holding an OpenApp. Without it
    // these gets would throw on another alternative.
    const auto& open = std::get<core::action::OpenApp>(std::get<Action>(branch->else_steps.front()).action);
    // Both the binding id and the display name must agree, so a guard that tests one app and opens
    // another is turned down.
    return open.params.app.binding_id == running->app.binding_id &&
           open.params.app.display_name == running->app.display_name;
}

// The environment-run check of an open_app or set_device action: answers the skipped status when the
// state already holds, none when the action should run, or the failed outcome's text.
std::expected<std::optional<ActionStatus>, FlowError> environment_state(const FlowRunState& state,
                                                                        const core::Action& action) {
    const PlatformOps& platform = state.context.platform;
    if (const auto* open = std::get_if<core::action::OpenApp>(&action)) {
        // A failed read leaves the function with the error, which run_action_step records as a
        // failed outcome; it is never taken for "not running".
        OSTREL_TRY(running, platform.is_app_running(open->params.app));
        if (running) return action_status::Skipped{std::string(text::kAlreadyRunning)};
    } else if (const auto* set = std::get_if<core::action::SetDevice>(&action)) {
        OSTREL_TRY(current, platform.read_device_settings(set->params.setting));
        if (current == set->params.value) return action_status::Skipped{std::string(text::kAlreadySet)};
    }
    // Other action kinds have no state to compare and run every time.
    return std::nullopt;
}

// The status of an action carried out as a flow step. It is not action_status_of's, for two reasons:
// a flow's outcome is all the person sees of a step, so a browser result with errors names the
// extension's own messages rather than pointing at a result view; and a platform Cancelled is a
// failure like the others, since a flow run watches its token at its own checks between steps.
ActionStatus flow_step_status(const ActionResult& result) {
    if (!result) return status_of_error(result.error());
    // The result has two layers: the outer one says whether the action was carried out, the inner
    // one holds a browser result if there is one. Errors in the inner one make the step partial,
    // and its messages are joined with a space, so "a" and "b" read "a b".
    if (*result && !(*result)->errors.empty())
        return action_status::Partial{fmt::format("{}", fmt::join((*result)->errors, " "))};
    return action_status::Succeeded{};
}

// A set_device step tells the settings memory of the change, with `skip` set when the step succeeded
// outright. When the memory fails, a step that failed already says so after its own reason; a step
// that went through becomes the memory's failure.
ActionStatus with_recorded_change(SettingsMemory& memory, const core::SetDevice& change, bool executed,
                                  ActionStatus status) {
    if (!executed) {
        if (auto recorded = memory.record_setting_change(change, false); !recorded)
            std::visit(
                [&](auto& s) {
                    // Only statuses that have a reason field are extended; others pass through
                    // unchanged. A reason "Busy" and a memory error "Disk full" become "Busy ·
                    // Disk full".
                    if constexpr (requires { s.reason; })
                        s.reason = fmt::format("{} · {}", s.reason, recorded.error().display());
                },
                status);
        return status;
    }
    // A partial outcome does not count as outright success, so it is recorded with skip false even
    // though the action was executed.
    const bool skip = std::holds_alternative<action_status::Succeeded>(status);
    if (auto recorded = memory.record_setting_change(change, skip); !recorded)
        return action_status::Failed{recorded.error().display(), true};
    return status;
}

}  // namespace

namespace detail {

// Answers a pointer into the skill itself, so it is valid only as long as that skill is. A compose
// next to other actions gives null, and the skill is then treated as a plain action list.
const core::Flow* single_compose_flow(const core::Skill& skill) {
    if (skill.actions.size() != 1) return nullptr;
    if (const auto* compose = std::get_if<core::action::Compose>(&skill.actions.front()))
        return &compose->params;
    return nullptr;
}

FlowResult count_executed(FlowRunState& state) {
    OSTREL_TRY_VOID(check_run_limits(state));
    // Counted before the comparison: the 500th action still runs and the 501st gets CountLimit.
    if (++state.executed > kMaxFlowActions) return fail(flow_error::CountLimit{});
    return {};
}

// Hands on only the slots the callee declares, because resolve_flow_targets refuses any id it does
// not know. With a and b bound in the caller and b and c declared by the callee, only b is passed;
// c then needs a fixed value of its own. A passed value takes precedence over the callee's fixed
// one.
RunTargets call_run_targets(const core::Skill& callee, const BoundTargets& caller_bound) {
    RunTargets targets;
    if (const core::Flow* flow = single_compose_flow(callee))
        for (const core::TargetSlot& slot : flow->targets)
            if (auto it = caller_bound.find(slot.id); it != caller_bound.end())
                targets.insert_or_assign(slot.id, it->second);
    return targets;
}

}  // namespace detail

std::expected<BoundTargets, FlowError> resolve_flow_targets(std::span<const core::Action> actions,
                                                            const RunTargets& run_targets,
                                                            const PlatformOps& platform) {
    // Returns before the ids are compared, so values chosen for a skill without a flow are ignored
    // rather than refused.
    if (actions.size() != 1 || !std::holds_alternative<core::action::Compose>(actions.front()))
        return BoundTargets{};
    const core::Flow& flow = std::get<core::action::Compose>(actions.front()).params;

    for (const auto& [id, value] : run_targets) {
        const bool declared = std::any_of(flow.targets.begin(), flow.targets.end(),
                                          [&](const core::TargetSlot& slot) { return slot.id == id; });
        if (!declared) return fail(flow_error::UnknownTarget{});
    }

    BoundTargets bound;
    for (const core::TargetSlot& slot : flow.targets) {
        // The value chosen for the run comes first, then the slot's fixed one; a slot with neither
        // ends the binding. The pointer refers into the run targets or the skill, and the value is
        // copied only once it has passed the checks below.
        const core::TargetValue* value = nullptr;
        if (auto it = run_targets.find(slot.id); it != run_targets.end())
            value = &it->second;
        else if (slot.fixed)
            value = &*slot.fixed;
        else
            return fail(flow_error::ChooseTarget{slot.name});

        // The value must fit the slot's kind before the platform is asked about it.
        OSTREL_TRY_VOID(core::check_target_value(*value, slot.kind));

        if (const auto* app = std::get_if<core::target_value::App>(value)) {
            OSTREL_TRY_VOID(platform.resolve_app(app->app));
        } else if (const auto* files = std::get_if<core::target_value::Files>(value)) {
            for (const std::string& path : files->paths)
                OSTREL_TRY_VOID(
                    platform.resolve_local_path(core::LocalPath{path, core::LocalPathKind::File}));
        } else {
            // App and files are ruled out above, so the device is what remains. A further kind of
            // target value needs its own branch, as this get would throw on it.
            const auto& device = std::get<core::target_value::Device>(*value);
            OSTREL_TRY(connected, platform.is_device_connected(device.id));
            if (!connected) return fail(flow_error::DeviceNotConnected{slot.name});
        }
        bound.insert_or_assign(slot.id, *value);
    }
    return bound;
}

// Compares addresses, not contents: two call steps with equal fields have separate records, and a
// copy of a step finds none and gets null.
const CheckedSkill* CheckedSkill::reached_by(const core::flow_step::Call& step) const {
    for (const auto& [call, reached] : calls)
        if (call == &step) return reached.get();
    return nullptr;
}

FlowResult precheck_flow(const core::Skill& skill, const RunTargets& run_targets,
                         const CallableSkills& callable, const PlatformOps& platform, std::uint64_t& counter,
                         CheckedSkill& checked) {
    // The starting skill has depth 1 and each call adds one. The counter is added to, not reset,
    // so the caller passes zero for a fresh count.
    return Precheck{callable, platform, counter}.skill(skill, run_targets, 1, checked);
}

std::expected<BoundTargets, FlowError> check_flow_run(const core::Skill& skill, const RunTargets& run_targets,
                                                      const CallableSkills& callable,
                                                      const PlatformOps& platform) {
    std::uint64_t counter = 0;
    CheckedSkill checked;
    OSTREL_TRY_VOID(precheck_flow(skill, run_targets, callable, platform, counter, checked));
    // The explicit move matters: returning a member of a local would otherwise copy the map.
    return std::move(checked.bound);
}

// Cancellation is asked first, so it is the reason given when the time has run out too. Exactly
// 120 seconds still passes.
FlowResult check_run_limits(const FlowRunState& state) {
    if (state.context.cancel.is_cancelled()) return fail(flow_error::Cancelled{});
    if (state.context.clock.now() - state.started > kMaxFlowDuration) return fail(flow_error::TimeLimit{});
    return {};
}

// Answers whether the step counts as done: succeeded and skipped do, partial and failed do not.
// The outcome's index is the list's size before the append, the same number run_action_step
// announced at the start.
bool record_step_outcome(FlowRunState& state, std::string_view kind, ActionStatus status,
                         core::Boxed<BrowserCommandResult> detail) {
    // Made in its place in the run's list (room for it was reserved) and announced from there.
    const ActionOutcome& outcome = state.results.emplace_back(state.results.size(), std::string(kind),
                                                              std::move(status), std::move(detail));
    state.context.events.emit_action_finished(outcome);
    return std::holds_alternative<action_status::Succeeded>(outcome.status) ||
           std::holds_alternative<action_status::Skipped>(outcome.status);
}

FlowResult run_action_step(FlowRunState& state, const core::Action& action) {
    // Refused here, the action has neither a start event nor an outcome; run_flow then reports the
    // error as the flow's own outcome if no failure precedes it.
    OSTREL_TRY_VOID(detail::count_executed(state));

    const std::string_view kind = action_kind_name(action);
    state.context.events.emit_action_started(state.results.size(), kind);

    if (state.environment) {
        auto current = environment_state(state, action);
        if (!current) {
            record_step_outcome(state, kind, action_status::Failed{current.error().display(), true},
                                std::nullopt);
            return fail(flow_error::StateUnreadable{});
        }
        // The wanted state already holds: the skipped outcome is recorded and the step ends as a
        // success, without reaching the settings memory or the action.
        if (*current) {
            record_step_outcome(state, kind, **std::move(current), std::nullopt);
            return {};
        }
    }

    const auto* set_device = std::get_if<core::action::SetDevice>(&action);
    if (set_device) {
        // Asked before the action is executed, so a refusal leaves the device as it was.
        if (auto allowed = state.memory.check_remembered_settings(set_device->params); !allowed) {
            record_step_outcome(state, kind, action_status::Failed{allowed.error().display(), true},
                                std::nullopt);
            return fail(flow_error::DeviceUnchanged{});
        }
    }

    ActionResult result = execute_action(action, state.context);
    ActionStatus status = flow_step_status(result);
    if (set_device)
        status =
            with_recorded_change(state.memory, set_device->params, result.has_value(), std::move(status));
    core::Boxed<BrowserCommandResult> detail;
    // The browser result is moved out only now, because flow_step_status has to read its errors
    // first.
    if (result && *result) detail = std::move(**result);
    const bool done = record_step_outcome(state, kind, std::move(status), std::move(detail));
    // A failed action stops the steps after it even when its outcome is partial.
    if (!result || !done) return fail(flow_error::ActionUnfinished{});
    return {};
}

FlowResult run_flow_steps(FlowRunState& state, std::span<const core::FlowStep> steps,
                          const BoundTargets& bound) {
    using namespace detail;
    for (const core::FlowStep& step : steps) {
        // Repeated before every step, as some kinds, such as an `if`, need not execute an action
        // of their own that would check the limits.
        OSTREL_TRY_VOID(check_run_limits(state));
        FlowResult result = std::visit(
            [&](const auto& s) -> FlowResult {
                using T = std::decay_t<decltype(s)>;
                // Each branch is compiled only for its own step type. The final else takes
                // whatever is left, so a new step kind needs a branch above it.
                if constexpr (std::is_same_v<T, Action>) {
                    auto r = run_action_step(state, s.action);
                    // The failed outcome stays recorded and only the stop is dropped. If another
                    // step follows, a cancelled or overdue run is still caught by the check at the
                    // top of the loop.
                    if (!r && s.on_error == core::FailurePolicy::Continue) return {};
                    return r;
                } else if constexpr (std::is_same_v<T, EachTab>)
                    return run_each_tab_step(state, s);
                else if constexpr (std::is_same_v<T, Parallel>)
                    return run_parallel_step(state, s);
                else if constexpr (std::is_same_v<T, If>)
                    return run_if_step(state, s, bound);
                else if constexpr (std::is_same_v<T, TargetApp>)
                    return run_target_app_step(state, s, bound);
                else if constexpr (std::is_same_v<T, TargetDevice>)
                    return run_target_device_step(state, s, bound);
                else if constexpr (std::is_same_v<T, EachFile>)
                    return run_each_file_step(state, s, bound);
                else if constexpr (std::is_same_v<T, Call>)
                    return run_call_step(state, s, bound);
                else if constexpr (std::is_same_v<T, Wait>)
                    return run_wait_step(state, s);
                else if constexpr (std::is_same_v<T, Remember>)
                    return run_remember_step(state, s);
                else
                    return run_restore_step(state, s);
            },
            static_cast<const core::FlowStep::Variant&>(step));
        if (!result) return result;
    }
    return {};
}

FlowResult run_flow_action(FlowRunState& state, const core::Skill& skill, const CheckedSkill& checked) {
    // The state points at the record of the skill being run, and the caller's is kept aside for
    // the end, so records nest the way calls do.
    const CheckedSkill* caller = std::exchange(state.checked, &checked);
    FlowResult result;
    if (const core::Flow* flow = detail::single_compose_flow(skill)) {
        result = run_flow_steps(state, flow->steps, checked.bound);
    } else {
        // The pre-check made the prepared copy: the run input is bound, each document checked.
        for (const core::Action& action : checked.prepared ? checked.prepared->actions : skill.actions)
            if (result = run_action_step(state, action); !result) break;
    }
    // Every path has to come through here, which is why the loop above breaks instead of
    // returning; otherwise the caller's later steps would look into the callee's record.
    state.checked = caller;
    return result;
}

ExecutionSummary run_flow(const core::Skill& skill, const RunTargets& run_targets,
                          const CallableSkills& callable, SettingsMemory& memory, const RunContext& context,
                          bool environment) {
    // The clock starts before the pre-check, so time spent binding and probing devices counts
    // towards the 120 seconds.
    FlowRunState state{.results = {},
                       .started = context.clock.now(),
                       .context = context,
                       .callable = callable,
                       .memory = memory,
                       .executed = 0,
                       .environment = environment};

    std::uint64_t counter = 0;
    CheckedSkill checked;
    FlowResult result = precheck_flow(skill, run_targets, callable, context.platform, counter, checked);
    // Room for every outcome the pre-check counted and a last one for the flow, so a long run grows
    // no vector.
    state.results.reserve(result ? counter + 1 : 1);
    // A failed pre-check skips the run altogether and surfaces as the single flow outcome recorded
    // below.
    if (result) result = run_flow_action(state, skill, checked);
    if (!result) {
        // A failed or partial last outcome already says what went wrong.
        const bool told = !state.results.empty() && is_failed_or_partial(state.results.back().status);
        if (!told)
            record_step_outcome(state, kFlowOutcomeKind,
                                action_status::Failed{result.error().display(), true}, std::nullopt);
    }

    ExecutionSummary summary;
    summary.skill_id = core::to_string(skill.id);
    summary.skill_name = skill.name;
    // Read before the move on the next line, after which the state's list no longer holds the
    // outcomes.
    summary.total = state.results.size();
    summary.results = std::move(state.results);
    count_outcomes(summary);
    // Takes the token as it stands now, so a cancellation that arrives after the last step still
    // marks the summary, even if every step succeeded.
    summary.cancelled = context.cancel.is_cancelled();
    context.events.emit_skill_finished(summary);
    return summary;
}

ExecutionSummary run_flow_detecting_environment(const core::Skill& skill, const RunTargets& run_targets,
                                                const CallableSkills& callable, SettingsMemory& memory,
                                                const RunContext& context) {
    // Only a skill shaped as an environment setup has its open_app and set_device actions skipped
    // when their state already holds.
    return run_flow(skill, run_targets, callable, memory, context, is_environment_setup(skill));
}

ExecutionSummary run_flow_plain(const core::Skill& skill, const RunTargets& run_targets,
                                const CallableSkills& callable, SettingsMemory& memory,
                                const RunContext& context) {
    // With the flag off the current state is not compared, so an app that already runs is opened
    // again and a setting already in place is set again.
    return run_flow(skill, run_targets, callable, memory, context, false);
}

bool is_environment_setup(const core::Skill& skill) {
    const core::Flow* flow = detail::single_compose_flow(skill);
    // The empty case is refused explicitly because all_of answers true for an empty range, which
    // would make a flow without steps an environment setup.
    if (!flow || !flow->targets.empty() || flow->steps.empty()) return false;
    using K = core::ActionKind;
    return std::all_of(flow->steps.begin(), flow->steps.end(), [](const core::FlowStep& step) {
        // A bare open_app step does not qualify even with `continue`; it has to sit inside a
        // launch guard.
        return is_app_launch_guard(step) ||
               is_continue_action_step(step, {K::SetDevice, K::OpenWeb, K::OpenTabSet, K::ArrangeWindows});
    });
}

bool is_environment_mode(const core::Skill& skill) {
    return core::skill_is_mode(skill) && skill.off_actions.empty() && is_environment_setup(skill);
}

}  // namespace ostrel::engine

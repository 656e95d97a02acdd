#include "ostrel-engine/flow.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>

#include "internal/flow_run.hpp"
#include "internal/texts_fill.hpp"
#include "ostrel-core/support/try.hpp"
#include "ostrel-core/validation/flow_validation.hpp"
#include "ostrel-engine/executor.hpp"
#include "ostrel-engine/skill_run.hpp"

namespace ostrel::engine {
namespace {

using namespace core::flow_step;
using detail::fail;
namespace text = flow_text;

FlowResult precheck_flow_at(const core::Skill& skill, const RunTargets& run_targets,
                            const CallableSkills& callable, const PlatformOps& platform,
                            std::uint64_t& counter, std::size_t depth);

FlowResult precheck_flow_steps(std::span<const core::FlowStep> steps, const BoundTargets& bound,
                               const CallableSkills& callable, const PlatformOps& platform,
                               std::uint64_t& counter, std::size_t depth) {
    for (const core::FlowStep& step : steps) {
        FlowResult checked = std::visit(
            [&](const auto& s) -> FlowResult {
                using T = std::decay_t<decltype(s)>;
                if constexpr (std::is_same_v<T, Parallel>) {
                    counter += s.actions.size();
                } else if constexpr (std::is_same_v<T, If>) {
                    if (auto r = precheck_flow_steps(s.then_steps, bound, callable, platform, counter, depth);
                        !r)
                        return r;
                    return precheck_flow_steps(s.else_steps, bound, callable, platform, counter, depth);
                } else if constexpr (std::is_same_v<T, TargetDevice>) {
                    ++counter;
                    auto it = bound.find(s.slot);
                    const auto* device =
                        it == bound.end() ? nullptr : std::get_if<core::target_value::Device>(&it->second);
                    if (!device) return fail(text::kChooseDevice);
                    core::DeviceSetting setting =
                        detail::target_device_change(s.operation, device->id).setting;
                    // Selecting an output changes the default roles; the device itself is read by its volume.
                    if (std::holds_alternative<core::target_device_operation::SelectOutput>(s.operation))
                        setting = core::device_setting::Volume{device->id};
                    if (auto value = platform.read_device_settings(setting); !value)
                        return fail(value.error().display());
                } else if constexpr (std::is_same_v<T, EachFile>) {
                    auto it = bound.find(s.slot);
                    const auto* files =
                        it == bound.end() ? nullptr : std::get_if<core::target_value::Files>(&it->second);
                    if (!files) return fail(text::kChooseFile);
                    counter += files->paths.size();
                } else if constexpr (std::is_same_v<T, Call>) {
                    auto callee = callable.find(s.skill_id);
                    if (callee == callable.end()) return fail(text::kCalledSkillMissing);
                    // Expansion never lets calls nest deeper; a cycle handed in by other means would
                    // otherwise recurse without end.
                    if (depth >= detail::kMaxCallChain) return fail(text::kCallCycle);
                    return precheck_flow_at(callee->second, detail::call_run_targets(callee->second, bound),
                                            callable, platform, counter, depth + 1);
                } else {
                    ++counter;  // each_tab, action, wait, remember, restore, target_app
                }
                return {};
            },
            static_cast<const core::FlowStep::Variant&>(step));
        if (!checked) return checked;
        if (counter > kMaxFlowActions) return fail(text::kTooManyActions);
    }
    return {};
}

FlowResult precheck_flow_at(const core::Skill& skill, const RunTargets& run_targets,
                            const CallableSkills& callable, const PlatformOps& platform,
                            std::uint64_t& counter, std::size_t depth) {
    OSTREL_TRY(bound, resolve_flow_targets(skill.actions, run_targets, platform));
    if (const core::Flow* flow = detail::single_compose_flow(skill))
        return precheck_flow_steps(flow->steps, bound, callable, platform, counter, depth);
    if (auto prepared = preflight_skill(skill, std::nullopt, platform); !prepared)
        return fail(prepared.error().display());
    counter += skill.actions.size();
    if (counter > kMaxFlowActions) return fail(text::kTooManyActions);
    return {};
}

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
    const auto& open = std::get<core::action::OpenApp>(std::get<Action>(branch->else_steps.front()).action);
    return open.params.app.binding_id == running->app.binding_id &&
           open.params.app.display_name == running->app.display_name;
}

// The environment-run check of an open_app or set_device action: answers the skipped status when the
// state already holds, none when the action should run, or the failed outcome's text.
std::expected<std::optional<ActionStatus>, std::string> environment_state(const FlowRunState& state,
                                                                          const core::Action& action) {
    const PlatformOps& platform = state.context.platform;
    if (const auto* open = std::get_if<core::action::OpenApp>(&action)) {
        auto running = platform.is_app_running(open->params.app);
        if (!running) return std::unexpected(running.error().display());
        if (*running) return action_status::Skipped{std::string(text::kAlreadyRunning)};
    } else if (const auto* set = std::get_if<core::action::SetDevice>(&action)) {
        auto current = platform.read_device_settings(set->params.setting);
        if (!current) return std::unexpected(current.error().display());
        if (*current == set->params.value) return action_status::Skipped{std::string(text::kAlreadySet)};
    }
    return std::nullopt;
}

}  // namespace

namespace detail {

const core::Flow* single_compose_flow(const core::Skill& skill) {
    if (skill.actions.size() != 1) return nullptr;
    if (const auto* compose = std::get_if<core::action::Compose>(&skill.actions.front()))
        return &compose->params;
    return nullptr;
}

FlowResult count_executed(FlowRunState& state) {
    OSTREL_TRY_VOID(check_run_limits(state));
    if (++state.executed > kMaxFlowActions) return fail(text::kCountLimit);
    return {};
}

RunTargets call_run_targets(const core::Skill& callee, const BoundTargets& caller_bound) {
    RunTargets targets;
    if (const core::Flow* flow = single_compose_flow(callee))
        for (const core::TargetSlot& slot : flow->targets)
            if (auto it = caller_bound.find(slot.id); it != caller_bound.end())
                targets.insert_or_assign(slot.id, it->second);
    return targets;
}

}  // namespace detail

std::expected<BoundTargets, std::string> resolve_flow_targets(std::span<const core::Action> actions,
                                                              const RunTargets& run_targets,
                                                              const PlatformOps& platform) {
    if (actions.size() != 1 || !std::holds_alternative<core::action::Compose>(actions.front()))
        return BoundTargets{};
    const core::Flow& flow = std::get<core::action::Compose>(actions.front()).params;

    for (const auto& [id, value] : run_targets) {
        const bool declared = std::any_of(flow.targets.begin(), flow.targets.end(),
                                          [&](const core::TargetSlot& slot) { return slot.id == id; });
        if (!declared) return fail(text::kUnknownTarget);
    }

    BoundTargets bound;
    for (const core::TargetSlot& slot : flow.targets) {
        const core::TargetValue* value = nullptr;
        if (auto it = run_targets.find(slot.id); it != run_targets.end())
            value = &it->second;
        else if (slot.fixed)
            value = &*slot.fixed;
        else
            return fail(detail::fill_text(text::kChooseTarget, fmt::arg("name", slot.name)));

        if (auto valid = core::check_target_value(*value, slot.kind); !valid)
            return fail(core::validation_error_text(valid.error()));

        if (const auto* app = std::get_if<core::target_value::App>(value)) {
            if (auto resolved = platform.resolve_app(app->app); !resolved)
                return fail(resolved.error().display());
        } else if (const auto* files = std::get_if<core::target_value::Files>(value)) {
            for (const std::string& path : files->paths)
                if (auto found =
                        platform.resolve_local_path(core::LocalPath{path, core::LocalPathKind::File});
                    !found)
                    return fail(found.error().display());
        } else {
            const auto& device = std::get<core::target_value::Device>(*value);
            auto connected = platform.is_device_connected(device.id);
            if (!connected) return fail(connected.error().display());
            if (!*connected)
                return fail(detail::fill_text(text::kDeviceNotConnected, fmt::arg("name", slot.name)));
        }
        bound.insert_or_assign(slot.id, *value);
    }
    return bound;
}

FlowResult precheck_flow(const core::Skill& skill, const RunTargets& run_targets,
                         const CallableSkills& callable, const PlatformOps& platform,
                         std::uint64_t& counter) {
    return precheck_flow_at(skill, run_targets, callable, platform, counter, 1);
}

std::expected<BoundTargets, std::string> check_flow_run(const core::Skill& skill,
                                                        const RunTargets& run_targets,
                                                        const CallableSkills& callable,
                                                        const PlatformOps& platform) {
    std::uint64_t counter = 0;
    OSTREL_TRY_VOID(precheck_flow(skill, run_targets, callable, platform, counter));
    return resolve_flow_targets(skill.actions, run_targets, platform);
}

FlowResult check_run_limits(const FlowRunState& state) {
    if (state.context.cancel.is_cancelled()) return fail(text::kCancelled);
    if (state.context.clock.now() - state.started > kMaxFlowDuration) return fail(text::kTimeLimit);
    return {};
}

bool record_step_outcome(FlowRunState& state, std::string_view kind, ActionStatus status,
                         std::optional<BrowserCommandResult> detail) {
    ActionOutcome outcome{.index = state.results.size(),
                          .kind = std::string(kind),
                          .status = std::move(status),
                          .detail = std::move(detail)};
    const bool ok = std::holds_alternative<action_status::Succeeded>(outcome.status) ||
                    std::holds_alternative<action_status::Skipped>(outcome.status);
    state.context.events.emit_action_finished(outcome);
    state.results.push_back(std::move(outcome));
    return ok;
}

FlowResult run_action_step(FlowRunState& state, const core::Action& action) {
    OSTREL_TRY_VOID(detail::count_executed(state));

    const std::string_view kind = action_kind_name(action);
    state.context.events.emit_action_started(state.results.size(), kind);

    if (state.environment) {
        auto current = environment_state(state, action);
        if (!current) {
            record_step_outcome(state, kind, action_status::Failed{std::move(current).error(), true},
                                std::nullopt);
            return fail(text::kStateUnreadable);
        }
        if (*current) {
            record_step_outcome(state, kind, **std::move(current), std::nullopt);
            return {};
        }
    }

    const auto* set_device = std::get_if<core::action::SetDevice>(&action);
    if (set_device) {
        if (auto allowed = state.memory.check_remembered_settings(set_device->params); !allowed) {
            record_step_outcome(state, kind, action_status::Failed{std::move(allowed).error(), true},
                                std::nullopt);
            return fail(text::kDeviceUnchanged);
        }
    }

    ActionResult result = execute_action(action, state.context);
    if (!result) {
        const ExecutionError& error = result.error();
        std::string reason = error.display();
        if (set_device)
            if (auto recorded = state.memory.record_setting_change(set_device->params, false); !recorded)
                reason = fmt::format("{} · {}", reason, recorded.error());
        ActionStatus status =
            error.is<execution_error::WindowsPartlyArranged>()
                ? ActionStatus(action_status::Partial{std::move(reason)})
                : ActionStatus(action_status::Failed{std::move(reason), is_repairable(error)});
        record_step_outcome(state, kind, std::move(status), std::nullopt);
        return fail(text::kActionUnfinished);
    }

    std::optional<BrowserCommandResult> detail = *std::move(result);
    ActionStatus status = action_status::Succeeded{};
    if (detail && !detail->errors.empty())
        status = action_status::Partial{fmt::format("{}", fmt::join(detail->errors, " "))};
    if (set_device) {
        const bool skip = std::holds_alternative<action_status::Succeeded>(status);
        if (auto recorded = state.memory.record_setting_change(set_device->params, skip); !recorded)
            status = action_status::Failed{std::move(recorded).error(), true};
    }
    if (!record_step_outcome(state, kind, std::move(status), std::move(detail)))
        return fail(text::kActionUnfinished);
    return {};
}

FlowResult run_flow_steps(FlowRunState& state, std::span<const core::FlowStep> steps,
                          const BoundTargets& bound) {
    using namespace detail;
    for (const core::FlowStep& step : steps) {
        OSTREL_TRY_VOID(check_run_limits(state));
        FlowResult result = std::visit(
            [&](const auto& s) -> FlowResult {
                using T = std::decay_t<decltype(s)>;
                if constexpr (std::is_same_v<T, Action>) {
                    auto r = run_action_step(state, s.action);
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

FlowResult run_flow_action(FlowRunState& state, const core::Skill& skill, const RunTargets& run_targets) {
    if (const core::Flow* flow = detail::single_compose_flow(skill)) {
        OSTREL_TRY(bound, resolve_flow_targets(skill.actions, run_targets, state.context.platform));
        return run_flow_steps(state, flow->steps, bound);
    }
    auto prepared = preflight_skill(skill, std::nullopt, state.context.platform);
    if (!prepared) return fail(prepared.error().display());
    for (const core::Action& action : prepared->actions) OSTREL_TRY_VOID(run_action_step(state, action));
    return {};
}

ExecutionSummary run_flow(const core::Skill& skill, const RunTargets& run_targets,
                          const CallableSkills& callable, SettingsMemory& memory, const RunContext& context,
                          bool environment) {
    FlowRunState state{.results = {},
                       .started = context.clock.now(),
                       .context = context,
                       .callable = callable,
                       .memory = memory,
                       .executed = 0,
                       .environment = environment};

    std::uint64_t counter = 0;
    FlowResult result = precheck_flow(skill, run_targets, callable, context.platform, counter);
    if (result) result = run_flow_action(state, skill, run_targets);
    if (!result) {
        // A failed or partial last outcome already says what went wrong.
        const bool told = !state.results.empty() && is_failed_or_partial(state.results.back().status);
        if (!told)
            record_step_outcome(state, kFlowOutcomeKind, action_status::Failed{result.error(), true},
                                std::nullopt);
    }

    ExecutionSummary summary;
    summary.skill_id = core::to_string(skill.id);
    summary.skill_name = skill.name;
    summary.total = state.results.size();
    summary.results = std::move(state.results);
    count_outcomes(summary);
    summary.cancelled = context.cancel.is_cancelled();
    context.events.emit_skill_finished(summary);
    return summary;
}

ExecutionSummary run_flow_detecting_environment(const core::Skill& skill, const RunTargets& run_targets,
                                                const CallableSkills& callable, SettingsMemory& memory,
                                                const RunContext& context) {
    return run_flow(skill, run_targets, callable, memory, context, is_environment_setup(skill));
}

ExecutionSummary run_flow_plain(const core::Skill& skill, const RunTargets& run_targets,
                                const CallableSkills& callable, SettingsMemory& memory,
                                const RunContext& context) {
    return run_flow(skill, run_targets, callable, memory, context, false);
}

bool is_environment_setup(const core::Skill& skill) {
    const core::Flow* flow = detail::single_compose_flow(skill);
    if (!flow || !flow->targets.empty() || flow->steps.empty()) return false;
    using K = core::ActionKind;
    return std::all_of(flow->steps.begin(), flow->steps.end(), [](const core::FlowStep& step) {
        return is_app_launch_guard(step) ||
               is_continue_action_step(step, {K::SetDevice, K::OpenWeb, K::OpenTabSet, K::ArrangeWindows});
    });
}

bool is_environment_mode(const core::Skill& skill) {
    return core::skill_is_mode(skill) && skill.off_actions.empty() && is_environment_setup(skill);
}

}  // namespace ostrel::engine

// The step rules of flows besides action, parallel and call steps.
#include <fmt/format.h>

#include "internal/flow_run.hpp"
#include "ostrel-core/support/try.hpp"
#include "ostrel-core/text/file_name.hpp"
#include "ostrel-core/text/unicode.hpp"

namespace ostrel::engine::detail {
namespace {

// Answers a condition by asking the platform, the bound targets or the browser. A query that fails
// comes back as an error and not as false, so an if step then runs neither of its branches.
std::expected<bool, FlowError> evaluate_condition(FlowRunState& state, const core::Condition& condition,
                                                  const BoundTargets& bound) {
    const PlatformOps& platform = state.context.platform;
    const auto from_platform = [](PlatformResult<bool> r) -> std::expected<bool, FlowError> {
        OSTREL_TRY(value, std::move(r));
        return value;
    };
    return std::visit(
        [&](const auto& c) -> std::expected<bool, FlowError> {
            using T = std::decay_t<decltype(c)>;
            using namespace core::condition;
            if constexpr (std::is_same_v<T, AppAvailable>)
                return from_platform(platform.is_app_available(c.app));
            else if constexpr (std::is_same_v<T, AppRunning>)
                return from_platform(platform.is_app_running(c.app));
            else if constexpr (std::is_same_v<T, DeviceConnected>)
                return from_platform(platform.is_device_connected(c.id));
            else if constexpr (std::is_same_v<T, InputProvided>)
                return bound.contains(c.slot);
            else {
                // This last branch takes whatever alternative is not named above, so a new
                // condition type needs its own branch or it would ask the browser about
                // duplicates.
                OSTREL_TRY(result, state.context.browser.run_browser_command(
                                       core::browser_command::CurrentTabHasDuplicate{}));
                // Errors are looked at before the missing answer, so the browser's own text wins
                // over the general one. Just the first error is passed on.
                if (!result.errors.empty()) return fail(flow_error::TabMessage{result.errors.front()});
                if (!result.matched) return fail(flow_error::DuplicateUnknown{});
                return *result.matched;
            }
        },
        condition);
}

// The part of a path's last component after its last dot, unless that dot begins the component.
std::optional<std::string_view> path_extension(std::string_view path) {
    // Cutting at the last separator first keeps dots in folder names out: C:\v1.2\readme has no
    // extension. For C:\in\c.tar.gz the result is gz, and for .profile there is none.
    const std::size_t separator = path.find_last_of("\\/");
    const std::string_view name = separator == std::string_view::npos ? path : path.substr(separator + 1);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return std::nullopt;
    const std::string_view extension = name.substr(dot + 1);
    if (!core::is_valid_utf8(extension)) return std::nullopt;
    // The view points into the caller's path and must not outlive it.
    return extension;
}

// `position` is the zero-based place of the path in the bound list and matters for renames alone.
// With prefix img_, start 1 and position 2, C:\in\c.tar.gz becomes img_3.gz.
core::FileOperation file_operation_for(const core::BatchFileOperation& operation, const std::string& path,
                                       std::size_t position) {
    return std::visit(
        [&](const auto& op) -> core::FileOperation {
            using T = std::decay_t<decltype(op)>;
            if constexpr (std::is_same_v<T, core::batch_file_operation::Copy>)
                return core::file_operation::Copy{path, op.folder};
            else if constexpr (std::is_same_v<T, core::batch_file_operation::Move>)
                return core::file_operation::Move{path, op.folder};
            else {
                // Counted in a wider type: a start near the top of its range must not wrap around.
                const std::uint64_t number = std::uint64_t{op.start} + position;
                std::string name = fmt::format("{}{}{}", op.prefix, number, op.suffix);
                if (auto extension = path_extension(path)) name = fmt::format("{}.{}", name, *extension);
                return core::file_operation::Rename{path, std::move(name)};
            }
        },
        operation);
}

// Records the memory's own error text as the outcome and hands back `failure` as the error that
// ends the steps. The detailed reason is therefore found in the results, the general one in the
// returned error.
FlowResult finish_memory_step(FlowRunState& state, MemoryResult result, FlowError failure) {
    ActionStatus status = result ? ActionStatus(action_status::Succeeded{})
                                 : ActionStatus(action_status::Failed{result.error().display(), true});
    if (!record_step_outcome(state, kFlowOutcomeKind, std::move(status), std::nullopt))
        return fail(std::move(failure));
    return {};
}

}  // namespace

core::SetDevice target_device_change(const core::TargetDeviceOperation& operation,
                                     const std::string& device_id) {
    using namespace core::target_device_operation;
    namespace setting = core::device_setting;
    namespace value = core::device_value;
    return std::visit(
        [&](const auto& op) -> core::SetDevice {
            using T = std::decay_t<decltype(op)>;
            // Here the device id is part of the setting. Selecting an output is the exception
            // below: its setting names no device, and the id goes into the value, once for each of
            // the three roles.
            if constexpr (std::is_same_v<T, Volume>)
                return {setting::Volume{device_id}, value::Percent{op.percent}};
            else if constexpr (std::is_same_v<T, OutputMute>)
                return {setting::OutputMute{device_id}, value::Toggle{op.muted}};
            else if constexpr (std::is_same_v<T, MicrophoneMute>)
                return {setting::MicrophoneMute{device_id}, value::Toggle{op.muted}};
            else if constexpr (std::is_same_v<T, Brightness>)
                return {setting::Brightness{device_id}, value::Percent{op.percent}};
            else
                return {setting::OutputDevice{}, value::OutputRoles{{device_id, device_id, device_id}}};
        },
        operation);
}

FlowResult run_if_step(FlowRunState& state, const core::flow_step::If& step, const BoundTargets& bound) {
    if (state.environment) {
        // An environment only guards a launch: the else action runs, and skips itself when the app runs.
        if (step.else_steps.size() == 1)
            if (const auto* only = std::get_if<core::flow_step::Action>(&step.else_steps.front()))
                (void)run_action_step(state, only->action);
        // Success whatever the action returned, so a failed launch does not keep the following
        // steps from running. The condition is not evaluated on this path.
        return {};
    }
    OSTREL_TRY(holds, evaluate_condition(state, step.condition, bound));
    // The chosen steps share this state and these targets, so their counts and results add to the
    // same run.
    return run_flow_steps(state, holds ? step.then_steps : step.else_steps, bound);
}

FlowResult run_target_app_step(FlowRunState& state, const core::flow_step::TargetApp& step,
                               const BoundTargets& bound) {
    const auto* app = bound_as<core::target_value::App>(bound, step.slot);
    if (!app) return fail(flow_error::ChooseApp{});
    // Without a preset the app is opened. With one, only an arrange action is made; no open action
    // comes before it.
    if (!step.preset) return run_action_step(state, core::action::OpenApp{{app->app}});
    return run_action_step(state, core::action::ArrangeWindow{{app->app, *step.preset, std::nullopt}});
}

FlowResult run_target_device_step(FlowRunState& state, const core::flow_step::TargetDevice& step,
                                  const BoundTargets& bound) {
    const auto* device = bound_as<core::target_value::Device>(bound, step.slot);
    if (!device) return fail(flow_error::ChooseDevice{});
    auto result =
        run_action_step(state, core::action::SetDevice{target_device_change(step.operation, device->id)});
    // Continue covers a failed action only. A slot without a device has already failed above under
    // either policy.
    if (!result && step.on_error == core::FailurePolicy::Continue) return {};
    return result;
}

// Makes one browser action for the whole set of tabs; going through the tabs is left to the
// command.
FlowResult run_each_tab_step(FlowRunState& state, const core::flow_step::EachTab& step) {
    return run_action_step(state, core::action::BrowserUtility{
                                      core::browser_command::EachTab{step.operation, step.duplicates_only}});
}

FlowResult run_each_file_step(FlowRunState& state, const core::flow_step::EachFile& step,
                              const BoundTargets& bound) {
    const auto* files = bound_as<core::target_value::Files>(bound, step.slot);
    if (!files) return fail(flow_error::ChooseFile{});

    // All operations are built and all new names checked before the platform is asked for
    // anything, so a bad name for the last file leaves the earlier ones untouched. Such a refusal
    // ends the step even when on_error is Continue.
    std::vector<core::FileOperation> operations;
    operations.reserve(files->paths.size());
    for (std::size_t i = 0; i < files->paths.size(); ++i) {
        core::FileOperation op = file_operation_for(step.operation, files->paths[i], i);
        if (const auto* rename = std::get_if<core::file_operation::Rename>(&op))
            if (!core::is_valid_file_name(rename->new_name)) return fail(flow_error::BadNewFileName{});
        operations.push_back(std::move(op));
    }
    // The batch is checked as a whole before any file is touched.
    OSTREL_TRY_VOID(state.context.platform.run_batch_file_operation(operations));

    // Each file is its own action with its own result. Under Stop the first failure leaves the
    // remaining files alone; under Continue the step goes through all of them and reports success.
    for (core::FileOperation& op : operations) {
        auto result = run_action_step(state, core::action::FileWork{std::move(op)});
        if (!result && step.on_error == core::FailurePolicy::Stop) return result;
    }
    return {};
}

FlowResult run_wait_step(FlowRunState& state, const core::flow_step::Wait& step) {
    // A wait uses up one of the run's actions although it records no result.
    OSTREL_TRY_VOID(count_executed(state));
    const core::Clock& clock = state.context.clock;
    const auto deadline = clock.now() + std::chrono::milliseconds(step.milliseconds);
    // The time limit is not looked at while waiting; the next limit check applies it.
    for (auto now = clock.now(); now < deadline; now = clock.now()) {
        // Looked at before every slice, so a cancel is noticed after at most one more sleep. A
        // wait of 0 ms never enters the loop and does not look here.
        if (state.context.cancel.is_cancelled()) return fail(flow_error::WaitCancelled{});
        // Rounded up so that a rest below one millisecond still sleeps 1 ms; rounding down would
        // give sleeps of zero and a busy loop. A 60 ms wait sleeps 25, 25 and 10 ms.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
        state.context.sleeper.sleep_for(std::min(left, std::chrono::milliseconds(kWaitSlice)));
    }
    return {};
}

FlowResult run_remember_step(FlowRunState& state, const core::flow_step::Remember& step) {
    // Counted first: a run already at its limit fails here before the memory is changed.
    OSTREL_TRY_VOID(count_executed(state));
    return finish_memory_step(state, state.memory.remember_settings(step.name, step.settings),
                              flow_error::RememberFailed{});
}

FlowResult run_restore_step(FlowRunState& state, const core::flow_step::Restore& step) {
    // As with remembering, the limit is applied before any setting is put back.
    OSTREL_TRY_VOID(count_executed(state));
    return finish_memory_step(state, state.memory.reapply_remembered_settings(step.name),
                              flow_error::RestoreFailed{});
}

}  // namespace ostrel::engine::detail

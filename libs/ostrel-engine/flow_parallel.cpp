// Parallel steps: open_app and open_web actions started side by side, one thread each, joined in start
// order. Only the run's thread announces and records; the branches touch nothing but the platform and
// the token, and nothing a branch throws leaves its thread.
#include "internal/flow_run.hpp"
#include "ostrel-core/support/try.hpp"
#include "ostrel-core/text/web_address.hpp"
#include "ostrel-engine/executor.hpp"

namespace ostrel::engine {
namespace {

// What one branch left behind; written by its thread, read after the join.
struct BranchSlot {
    std::optional<ExecutionResult<void>> result;
    bool abnormal = false;  // the thread could not start, or its work threw
};

BranchResult join_parallel_branch(std::thread& thread, const BranchSlot& slot) {
    if (thread.joinable()) thread.join();
    if (slot.abnormal || !slot.result) return detail::fail(flow_error::BranchAbnormal{});
    if (!*slot.result) return detail::fail(slot.result->error());
    return {};
}

}  // namespace

ExecutionResult<void> run_parallel_action(const CancelToken& cancel, const core::Action& action,
                                          const PlatformOps& platform) {
    if (cancel.is_cancelled()) return std::unexpected(ExecutionError(execution_error::NotStarted{}));
    if (const auto* open = std::get_if<core::action::OpenApp>(&action)) {
        OSTREL_TRY(app, platform.resolve_app(open->params.app));
        OSTREL_TRY_VOID(platform.launch_app(app));
        return {};
    }
    if (const auto* web = std::get_if<core::action::OpenWeb>(&action)) {
        if (!core::is_supported_web_address(web->params.url))
            return std::unexpected(ExecutionError(execution_error::NotRunnable{}));
        OSTREL_TRY_VOID(platform.open_websites(std::span<const std::string>(&web->params.url, 1)));
        return {};
    }
    return std::unexpected(ExecutionError(execution_error::NotRunnable{}));
}

std::vector<ParallelBranch> run_parallel_actions(std::span<const core::Action> actions,
                                                 const RunContext& context, const FlowRunState& state) {
    std::vector<BranchSlot> slots(actions.size());
    std::vector<std::thread> threads;
    threads.reserve(actions.size());  // no reallocation may throw while a thread is held

    std::size_t started = 0;
    for (const core::Action& action : actions) {
        if (context.cancel.is_cancelled()) break;
        context.events.emit_action_started(state.results.size() + started, action_kind_name(action));
        BranchSlot& slot = slots[started];
        ++started;
        try {
            threads.push_back(context.threads.start(
                [&slot, &action, cancel = context.cancel, &platform = context.platform] {
                    try {
                        slot.result = run_parallel_action(cancel, action, platform);
                    } catch (...) {
                        slot.abnormal = true;
                    }
                }));
        } catch (...) {
            // No thread to give: this branch is recorded as failed and no further branch starts.
            slot.abnormal = true;
            threads.emplace_back();
            break;
        }
    }

    std::vector<ParallelBranch> branches;
    branches.reserve(started);
    for (std::size_t i = 0; i < started; ++i)
        branches.push_back(ParallelBranch{&actions[i], join_parallel_branch(threads[i], slots[i])});
    return branches;
}

namespace detail {

FlowResult run_parallel_step(FlowRunState& state, const core::flow_step::Parallel& step) {
    // The whole step is counted before any branch starts.
    for (std::size_t i = 0; i < step.actions.size(); ++i) OSTREL_TRY_VOID(count_executed(state));

    bool any_failed = false;
    for (ParallelBranch& branch : run_parallel_actions(step.actions, state.context, state)) {
        // Every failed branch is repairable, whatever its error.
        ActionStatus status =
            branch.result ? ActionStatus(action_status::Succeeded{})
                          : ActionStatus(action_status::Failed{branch.result.error().display(), true});
        any_failed |=
            !record_step_outcome(state, action_kind_name(*branch.action), std::move(status), std::nullopt);
    }
    if (any_failed) return fail(flow_error::ParallelFailed{});
    return {};
}

}  // namespace detail
}  // namespace ostrel::engine

/*
 * Holds the rules that turn an action's result into a status and a run's statuses into totals.
 * action_status_of settles success and cancellation itself and leaves other errors to
 * status_of_error, which asks is_repairable about those that count as failures. The remaining code
 * supplies the defaults a run can use: a settings memory that refuses to save or restore, and a
 * starter of real threads.
 */
#include "ostrel-engine/run_context.hpp"

namespace ostrel::engine {

MemoryResult EnvironmentSettingsMemory::remember_settings(std::string_view,
                                                          std::span<const core::DeviceSetting>) {
    return std::unexpected(memory_error::EnvironmentRemembers{});
}

MemoryResult EnvironmentSettingsMemory::reapply_remembered_settings(std::string_view) {
    return std::unexpected(memory_error::EnvironmentRestores{});
}

// An empty result is success, so a set_device action is neither blocked beforehand nor reported
// afterwards.
MemoryResult EnvironmentSettingsMemory::check_remembered_settings(const core::SetDevice&) { return {}; }

MemoryResult EnvironmentSettingsMemory::record_setting_change(const core::SetDevice&, bool) { return {}; }

namespace {
class SystemThreadStarter final : public ThreadStarter {
public:
    // The caller owns the returned thread and must join or detach it before it is destroyed.
    std::thread start(std::function<void()> work) override { return std::thread(std::move(work)); }
};
}  // namespace

ThreadStarter& system_thread_starter() {
    // Built on the first call, which C++ makes thread-safe, and shared by later callers.
    static SystemThreadStarter starter;
    return starter;
}

bool is_repairable(const ExecutionError& error) {
    using K = ExecutionErrorKind;
    switch (error.kind()) {
        case K::NotStarted:
        case K::NotRunnable:
        case K::DocumentRequired:
        case K::InputRequired:
        case K::InputNotAccepted:
        case K::TabSetMissing:
        case K::BrowserNotConnected:
            return true;
        case K::Platform: {
            // Dereferenced unchecked: an error of kind Platform must carry a PlatformError.
            const auto kind = error.platform()->kind();
            return kind == PlatformErrorKind::DestinationExists || kind == PlatformErrorKind::AppNotFound ||
                   kind == PlatformErrorKind::PathNotFound || kind == PlatformErrorKind::WindowAmbiguous;
        }
        case K::WindowsPartlyArranged:  // reported as partial, never as a failure
        case K::InvalidWebAddress:
        case K::BrowserNoResponse:
        case K::TabStashFailed:
            return false;
    }
    return false;
}

ActionStatus action_status_of(const ActionResult& result, const CancelToken& cancel) {
    if (result) {
        // The outer test is for success, the inner one for a browser result, which many actions do
        // not have.
        if (*result && !(*result)->errors.empty())
            return action_status::Partial{std::string(kSomeTabsFailed)};
        return action_status::Succeeded{};
    }
    const ExecutionError& error = result.error();
    if (const PlatformError* platform = error.platform();
        platform && platform->is<platform_error::Cancelled>()) {
        // The token is const here, but its copies share one flag, so the whole run sees the
        // change.
        cancel.cancel();
        return action_status::Cancelled{};
    }
    return status_of_error(error);
}

ActionStatus status_of_error(const ExecutionError& error) {
    // Must come before the failure below, which would otherwise report arranged windows as failed.
    if (error.is<execution_error::WindowsPartlyArranged>()) return action_status::Partial{error.display()};
    return action_status::Failed{error.display(), is_repairable(error)};
}

void count_outcomes(ExecutionSummary& summary) {
    // Starting from zero lets the function be called again on the same summary without doubling
    // the counts.
    summary.succeeded = summary.failed = summary.skipped = summary.partial = 0;
    for (const ActionOutcome& outcome : summary.results) {
        std::visit(
            [&](const auto& s) {
                using T = std::decay_t<decltype(s)>;
                // Cancelled matches no branch, so the four counts can add up to less than the
                // number of results. A new status would also go uncounted until it gets a branch.
                if constexpr (std::is_same_v<T, action_status::Succeeded>)
                    ++summary.succeeded;
                else if constexpr (std::is_same_v<T, action_status::Failed>)
                    ++summary.failed;
                else if constexpr (std::is_same_v<T, action_status::Skipped>)
                    ++summary.skipped;
                else if constexpr (std::is_same_v<T, action_status::Partial>)
                    ++summary.partial;
            },
            outcome.status);
    }
}

bool is_failed_or_partial(const ActionStatus& status) {
    return std::holds_alternative<action_status::Failed>(status) ||
           std::holds_alternative<action_status::Partial>(status);
}

}  // namespace ostrel::engine

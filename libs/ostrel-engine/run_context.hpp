#pragma once
// What a run is given (the platform, four desktop services and its stop flag) and what it reports:
// one status per action and the run's summary, with the rules by which a result becomes a status.
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <variant>
#include <vector>

#include "ostrel-core/model/action.hpp"
#include "ostrel-core/model/browser_records.hpp"
#include "ostrel-core/model/names.hpp"
#include "ostrel-core/support/boxed.hpp"
#include "ostrel-core/support/clock.hpp"
#include "ostrel-engine/cancel_token.hpp"
#include "ostrel-engine/execution_error.hpp"
#include "ostrel-engine/flow_error.hpp"
#include "ostrel-engine/platform_ops.hpp"

namespace ostrel::engine {

using core::BrowserCommandResult;

// What became of one action.
namespace action_status {
struct Succeeded {
    bool operator==(const Succeeded&) const = default;
};
// Nothing was done because what the action asks for already held.
struct Skipped {
    std::string reason;
    bool operator==(const Skipped&) const = default;
};
// Some of it was carried out; `reason` says what was not. Not a failure.
struct Partial {
    std::string reason;
    bool operator==(const Partial&) const = default;
};
// `repairable`: the person can fix it by changing the button.
struct Failed {
    std::string reason;
    bool repairable = false;
    bool operator==(const Failed&) const = default;
};
struct Cancelled {
    bool operator==(const Cancelled&) const = default;
};
}  // namespace action_status
using ActionStatus = std::variant<action_status::Succeeded, action_status::Skipped, action_status::Partial,
                                  action_status::Failed, action_status::Cancelled>;
inline constexpr auto kActionStatusNames =
    std::to_array<std::string_view>({"succeeded", "skipped", "partial", "failed", "cancelled"});

struct ActionOutcome {
    std::uint64_t index = 0;  // the action's place in the list that was run, or in recording order
    std::string kind;         // the action's type name
    ActionStatus status;
    // Only for a browser action that returned a result; kept out of line, as most outcomes have none
    // and a run holds one outcome per action.
    core::Boxed<BrowserCommandResult> detail;
    bool operator==(const ActionOutcome&) const = default;
};

struct ExecutionSummary {
    std::string skill_id;  // hyphenated lower-case text
    std::string skill_name;
    std::uint64_t total = 0;
    std::uint64_t succeeded = 0;
    std::uint64_t failed = 0;
    std::uint64_t skipped = 0;
    std::uint64_t partial = 0;
    bool cancelled = false;
    std::vector<ActionOutcome> results;
    bool operator==(const ExecutionSummary&) const = default;
};

// Stored tab sets, by id: their web addresses in stored order, or none for an unknown id.
class TabSetLookup {
public:
    virtual ~TabSetLookup() = default;
    virtual std::optional<std::vector<std::string>> find_tab_set(std::string_view tab_set_id) = 0;
};

// The browser command queue: queues one command, waits for its result and watches the run's token.
class BrowserCommandRunner {
public:
    virtual ~BrowserCommandRunner() = default;
    [[nodiscard]] virtual ExecutionResult<BrowserCommandResult> run_browser_command(
        const core::BrowserCommand& command) = 0;
};

// Run progress, announced on the run's thread.
class RunEventSink {
public:
    virtual ~RunEventSink() = default;
    virtual void emit_action_started(std::uint64_t index, std::string_view kind) = 0;
    virtual void emit_action_finished(const ActionOutcome& outcome) = 0;
    virtual void emit_skill_finished(const ExecutionSummary& summary) = 0;
};

// The memory of remembered device settings, used only by flow runs.
class SettingsMemory {
public:
    virtual ~SettingsMemory() = default;
    [[nodiscard]] virtual MemoryResult remember_settings(std::string_view name,
                                                         std::span<const core::DeviceSetting> settings) = 0;
    [[nodiscard]] virtual MemoryResult reapply_remembered_settings(std::string_view name) = 0;
    // Asked before every set_device action of a flow.
    [[nodiscard]] virtual MemoryResult check_remembered_settings(const core::SetDevice& change) = 0;
    // Called after every set_device action of a flow; with `skip` set it does nothing.
    [[nodiscard]] virtual MemoryResult record_setting_change(const core::SetDevice& change, bool skip) = 0;
};

// The memory of a run that applies a workspace: such a run neither saves nor restores anything.
class EnvironmentSettingsMemory final : public SettingsMemory {
public:
    [[nodiscard]] MemoryResult remember_settings(std::string_view name,
                                                 std::span<const core::DeviceSetting> settings) override;
    [[nodiscard]] MemoryResult reapply_remembered_settings(std::string_view name) override;
    [[nodiscard]] MemoryResult check_remembered_settings(const core::SetDevice& change) override;
    [[nodiscard]] MemoryResult record_setting_change(const core::SetDevice& change, bool skip) override;
};

// Starts the threads of parallel flow steps. It may throw, as `std::thread` does when the system has
// no thread to give; the flow runner records that branch as failed.
class ThreadStarter {
public:
    virtual ~ThreadStarter() = default;
    virtual std::thread start(std::function<void()> work) = 0;
};
ThreadStarter& system_thread_starter();

// Borrowed by the engine for one run; never stored. Time, sleep and threads default to the real ones.
struct RunContext {
    const PlatformOps& platform;
    TabSetLookup& tab_set_lookup;
    RunEventSink& events;
    CancelToken cancel;  // a clone of the run's token
    BrowserCommandRunner& browser;
    const core::Clock& clock = core::system_clock();
    core::Sleeper& sleeper = core::thread_sleeper();
    ThreadStarter& threads = system_thread_starter();
};

// What the executor gives for one action: done, done with a browser result, or the error.
using ActionResult = ExecutionResult<std::optional<BrowserCommandResult>>;

// Whether the person can repair an action that failed with `error` by changing the button.
bool is_repairable(const ExecutionError& error);

// The status an action's error gives: partial when only some windows were arranged, else failed, and
// repairable as is_repairable says.
ActionStatus status_of_error(const ExecutionError& error);

// The status of one action of a plain run. A platform `Cancelled` sets the run's token, so every later
// action is cancelled too.
ActionStatus action_status_of(const ActionResult& result, const CancelToken& cancel);

// Counts the outcomes by status; `skipped` is counted here too.
void count_outcomes(ExecutionSummary& summary);

bool is_failed_or_partial(const ActionStatus& status);

}  // namespace ostrel::engine

#pragma once
// The producer side of the browser command queue: one blocking call queues a command for the live
// extension client, polls the row until the bridge has completed it, and hands the extension's result
// back. Skill runs reach it through their run context; restore_tab_stash calls it on its worker.
//
//     QueueCommandRunner runner{*state.storage, *state.platform, guard.token()};
//     auto result = runner.run_browser_command(command);     // blocks for up to about 30 s
//
// The storage lock is held only around each single storage call (and through the clipboard copy of a
// taken result), never while the runner checks its token or the clock, or pauses.
#include <chrono>
#include <cstdint>

#include "ostrel-core/model/browser_capture.hpp"
#include "ostrel-core/support/clock.hpp"
#include "ostrel-core/support/named_lock.hpp"
#include "ostrel-engine/cancel_token.hpp"
#include "ostrel-engine/platform_ops.hpp"
#include "ostrel-engine/run_context.hpp"
#include "ostrel-storage/database.hpp"

namespace ostrel::desktop::browser {

using StorageLock = core::NamedLock<storage::Database>;

// The pause after a poll that found no result.
inline constexpr std::chrono::milliseconds kBrowserPollPause{40};
// A wait gives up once more than this many whole milliseconds have passed since the command was queued.
inline constexpr std::int64_t kBrowserWaitLimitMs = 29'999;

// Time for the waits: the monotonic clock the limit is measured on, and the pause between polls.
struct BrowserWait {
    const core::Clock& clock = core::system_clock();
    core::Sleeper& sleeper = core::thread_sleeper();
};

// True once more than kBrowserWaitLimitMs whole milliseconds have passed since `start`.
bool browser_wait_is_over(const BrowserWait& wait, std::chrono::steady_clock::time_point start);

// Refers to the caller's storage, platform object and cancel token; owns none of them.
class QueueCommandRunner final : public engine::BrowserCommandRunner {
public:
    QueueCommandRunner(StorageLock& storage, const engine::PlatformOps& platform, engine::CancelToken cancel,
                       BrowserWait wait = {})
        : storage_(storage), platform_(platform), cancel_(std::move(cancel)), wait_(wait) {}

    // The result (never with clipboard text: link texts go to the clipboard here), or
    // BrowserNotConnected (nothing queued: no live client, a full queue, a refused stash selection, a
    // storage failure; a result carrying text it had no reason to carry) or BrowserNoResponse (the
    // token was cancelled, or no result in 30 s). A failed wait cancels the row while it is still
    // queued or claimed. A result with errors is a success.
    engine::ExecutionResult<core::BrowserCommandResult> run_browser_command(
        const core::BrowserCommand& command) override;

private:
    StorageLock& storage_;
    const engine::PlatformOps& platform_;
    engine::CancelToken cancel_;
    BrowserWait wait_;
};

}  // namespace ostrel::desktop::browser

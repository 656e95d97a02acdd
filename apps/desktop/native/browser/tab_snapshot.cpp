/*
 * Queues one snapshot command and polls for its result until an answer, the time limit, a lost
 * client or a storage failure ends the loop. Each storage call takes the lock for itself, so it is
 * free during the sleep between polls.
 */
#include "browser/tab_snapshot.hpp"

#include <utility>

#include "app/app_state.hpp"
#include "ostrel-core/support/try.hpp"
#include "ostrel-storage/browser.hpp"

namespace ostrel::desktop::browser {

std::expected<BrowserTabSnapshot, storage::StorageError> snapshot_browser_tabs(
    StorageLock& storage, std::optional<core::BrowserKind> browser, BrowserWait wait) {
    namespace ts = tab_snapshot;
    auto queued = storage::enqueue_browser_command(*take_lock(storage),
                                                   core::browser_command::SnapshotCurrentTabs{}, browser);
    if (!queued) {
        // Only this kind becomes a state of the reply, naming the browser as asked, possibly none;
        // later states name the one the queue chose.
        if (queued.error().kind() == storage::StorageErrorKind::BrowserUnavailable)
            return ts::Disconnected{browser};
        return std::unexpected(std::move(queued.error()));
    }
    const auto start = wait.clock.now();
    for (;;) {
        if (browser_wait_is_over(wait, start)) {
            (void)storage::cancel_browser_command(*take_lock(storage), queued->id);
            return ts::Timeout{queued->browser};
        }
        auto taken = storage::take_browser_command_result(*take_lock(storage), queued->id);
        // The outer failure is the storage's; an empty inner value only means no answer yet.
        if (!taken) {
            (void)storage::cancel_browser_command(*take_lock(storage), queued->id);
            return std::unexpected(std::move(taken.error()));
        }
        if (*taken) {
            auto& result = **taken;
            // Only the message of a failure is passed on, and nothing else of the result is read.
            if (!result.errors.empty()) return ts::Failed{queued->browser, std::move(result.message)};
            if (!result.tabs.empty()) return ts::Ready{queued->browser, std::move(result.tabs)};
            return ts::NoTabs{queued->browser};
        }
        // Asked only after the take came back empty, so an answer already stored wins over a
        // client that has since gone.
        OSTREL_TRY(alive, storage::is_browser_client_alive(*take_lock(storage), queued->client_id));
        if (!alive) return ts::Disconnected{queued->browser};
        wait.sleeper.sleep_for(kBrowserPollPause);
    }
}

}  // namespace ostrel::desktop::browser

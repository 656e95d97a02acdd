#pragma once
// The desktop program's side of the browser command queue. It never talks to the browser itself: it
// queues a command in `browser_commands` for the best live extension client, the bridge claims and
// completes the row, and the waiting side takes the result out (polling every 40 ms) or cancels.
// `browser_clients` is the bridge's; here it is only read.
//
//     queued ──bridge claims──▶ claimed ──bridge completes──▶ completed ──take──▶ (deleted)
//     queued or claimed ──cancel (either program)──▶ cancelled ──next enqueue's purge──▶ (deleted)
//     any row with expires_at < now ──next enqueue's purge──▶ (deleted)
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ostrel-core/model/browser_capture.hpp"
#include "ostrel-storage/browser_records.hpp"
#include "ostrel-storage/database.hpp"

namespace ostrel::storage {

// A client is live when it was seen at most this long ago (exactly this long still counts).
inline constexpr std::int64_t kClientLivenessMs = 10'000;
// A new command is refused while this many rows remain after the purge.
inline constexpr std::int64_t kBrowserQueueLimit = 16;
// A queued command expires this long after it was queued.
inline constexpr std::int64_t kCommandLifetimeMs = 30'000;

// The client a command goes to: the live client with a window that was focused last, then seen last.
struct LiveBrowserClient {
    std::string id;
    std::string browser;  // as stored; the caller decides what a text other than chrome or edge means
    std::int32_t window_id = 0;
    bool operator==(const LiveBrowserClient&) const = default;
};

// The row an enqueue inserted. `id` takes or cancels it; `client_id` asks whether its client lives.
struct QueuedBrowserCommand {
    std::string id;
    std::string client_id;
    core::BrowserKind browser = core::BrowserKind::Chrome;
    std::int32_t window_id = 0;
    core::BrowserCommand command;  // as stored: a stash id in its canonical form
    std::int64_t expires_at = 0;
    bool operator==(const QueuedBrowserCommand&) const = default;
};

// The browser of the best live client (of the preferred browser, when one is given), or none.
[[nodiscard]] StorageResult<std::optional<core::BrowserKind>> find_live_browser(
    Database& db, std::optional<core::BrowserKind> preference);

// True when the client's row exists and was seen within the liveness window; its window is not asked.
[[nodiscard]] StorageResult<bool> is_browser_client_alive(Database& db, std::string_view client_id);

// The best client seen at or after `cutoff` that has a window, of `browser` when given, or none.
[[nodiscard]] StorageResult<std::optional<LiveBrowserClient>> find_live_browser_client(
    Database& db, std::int64_t cutoff, std::optional<std::string_view> browser);

// Queues the command for the best live client. The command is first checked by writing and reading
// it back (a refused stash selection is Corrupt). A `restore_stash` goes to the browser its stash was
// saved from, whatever the preference; a missing stash or an index at or past its tab count is
// InvalidBrowserData. Then, holding the write lock: expired and cancelled rows are purged; 16 rows
// left is BrowserQueueFull (tested before liveness); no live client is BrowserUnavailable. A refusal
// leaves the table as it was, purge included.
[[nodiscard]] StorageResult<QueuedBrowserCommand> enqueue_browser_command(
    Database& db, const core::BrowserCommand& command, std::optional<core::BrowserKind> preference);
[[nodiscard]] StorageResult<QueuedBrowserCommand> enqueue_browser_command_any_browser(
    Database& db, const core::BrowserCommand& command);

// The result of a completed command, which is then deleted; none while the command is queued,
// claimed or cancelled, or when there is no such row. A result that does not read is Corrupt and the
// row stays. Runs under the write lock from its start, so a bridge write cannot make it fail midway.
[[nodiscard]] StorageResult<std::optional<core::BrowserCommandResult>> take_browser_command_result(
    Database& db, std::string_view id);

// True when a queued or claimed command was cancelled; a completed, cancelled or missing one is left.
[[nodiscard]] StorageResult<bool> cancel_browser_command(Database& db, std::string_view id);

}  // namespace ostrel::storage

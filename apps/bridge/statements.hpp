#pragma once
// The bridge's own statements on the shared database: its client row, the consumer side of the
// command queue, and the stashes it writes. Every value is bound as a numbered parameter.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ostrel-core/model/browser_capture.hpp"
#include "ostrel-storage/browser.hpp"
#include "ostrel-storage/browser_records.hpp"
#include "ostrel-storage/database.hpp"

namespace ostrel::bridge {

using core::BrowserCommandResult;
using core::BrowserKind;
using core::BrowserSavedTab;
using storage::Database;
using storage::StorageResult;
using storage::TabStash;

// A client is purged by a registration once it has not been seen for longer than this.
using storage::kClientLivenessMs;

// What the bridge accepts in a command result before storing it.
inline constexpr std::uint32_t kMaxResultCount = 500;
inline constexpr std::size_t kMaxResultErrors = 200;
inline constexpr std::size_t kMaxResultTextBytes = 4'096;
inline constexpr std::size_t kMaxClipboardBytes = 204'800;
inline constexpr std::size_t kMaxResultTabs = 200;
inline constexpr std::size_t kMaxResultTabUrlBytes = 2'048;
inline constexpr std::size_t kMaxResultTabTitleBytes = 300;

// A command this bridge's client holds: after a claim, or found again by id.
struct ClaimedBrowserCommand {
    std::string id;
    std::string client_id;
    BrowserKind browser = BrowserKind::Chrome;
    std::int32_t window_id = 0;
    core::BrowserCommand command;
    std::int64_t expires_at = 0;
    bool operator==(const ClaimedBrowserCommand&) const = default;
};

// Purges clients unseen for over 10 s (every browser, every bridge), then inserts this one. The id
// must read as a UUID in one of its four forms and is stored as received; a window id must not be
// negative. A plain insert: an id still registered fails on its key.
[[nodiscard]] StorageResult<void> register_browser_client(Database& db, std::string_view client_id,
                                                          BrowserKind browser,
                                                          std::optional<std::int32_t> window_id,
                                                          bool focused);

// Records the client's current window (NULL when none) and, when focused, the time of focus. A row
// that no longer exists is no error.
[[nodiscard]] StorageResult<void> record_browser_focus(Database& db, std::string_view client_id,
                                                       std::optional<std::int32_t> window_id, bool focused);

// Under BEGIN IMMEDIATE: touches the client (gone: BrowserUnavailable) and claims its oldest live
// queued command. A command whose browser or JSON does not read stays queued.
[[nodiscard]] StorageResult<std::optional<ClaimedBrowserCommand>> claim_next_browser_command(
    Database& db, std::string_view client_id);

// Touches the client, then finds the command only while this client holds it claimed and it has not
// expired.
[[nodiscard]] StorageResult<std::optional<ClaimedBrowserCommand>> load_claimed_browser_command(
    Database& db, std::string_view client_id, std::string_view command_id);

// Checks the result against the claimed command's limits and completes the command. False when the
// command is no longer this client's claimed, live command.
[[nodiscard]] StorageResult<bool> store_browser_command_result(Database& db, std::string_view client_id,
                                                               std::string_view command_id,
                                                               const BrowserCommandResult& result);

// True when a result tab breaks the result-tab rule: the address over 2,048 bytes or not a supported
// web address, or a title over 300 bytes.
bool has_invalid_result_tab(std::span<const BrowserSavedTab> tabs);

// Deletes the client and cancels its queued and claimed commands, expired or not.
[[nodiscard]] StorageResult<void> end_browser_session(Database& db, std::string_view client_id);

// Stores 1 to 200 valid tabs as a new stash with a new id and an empty name.
[[nodiscard]] StorageResult<TabStash> insert_tab_stash(Database& db, BrowserKind browser,
                                                       std::optional<std::int32_t> window_id,
                                                       std::vector<BrowserSavedTab> tabs);

// The browser's newest stash, whatever its window. A bad newest stash fails; no older one is tried.
[[nodiscard]] StorageResult<std::optional<TabStash>> load_last_tab_stash(Database& db, BrowserKind browser);

// Sets the stash's restore time; false when no stash of that browser has the id.
[[nodiscard]] StorageResult<bool> mark_tab_stash_restored(Database& db, std::string_view stash_id,
                                                          BrowserKind browser);

}  // namespace ostrel::bridge

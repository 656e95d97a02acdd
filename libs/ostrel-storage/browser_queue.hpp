#pragma once
// The bridge's side of the browser command queue: its client row in `browser_clients`, the claim and
// completion of the commands the desktop program queued for it (`browser.hpp`), and the end of its
// session. Every value is bound as a numbered parameter.
//
//     register ──▶ client row ──each poll: touch, claim the oldest live queued command──▶ claimed
//     claimed ──a result within its command's limits──▶ completed
//     end of session ──▶ client row deleted, its queued and claimed commands cancelled
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "ostrel-core/model/browser_capture.hpp"
#include "ostrel-storage/browser.hpp"
#include "ostrel-storage/browser_records.hpp"
#include "ostrel-storage/database.hpp"

namespace ostrel::storage {

// What a command result may hold before it is stored.
inline constexpr std::uint32_t kMaxResultCount = 500;
inline constexpr std::size_t kMaxResultErrors = 200;
inline constexpr std::size_t kMaxResultTextBytes = 4'096;
inline constexpr std::size_t kMaxClipboardBytes = 204'800;
inline constexpr std::size_t kMaxResultTabs = 200;
inline constexpr std::size_t kMaxResultTabUrlBytes = 2'048;
inline constexpr std::size_t kMaxResultTabTitleBytes = 300;

// A command the bridge's client holds: after a claim, or found again by id.
struct ClaimedBrowserCommand {
    std::string id;
    std::string client_id;
    core::BrowserKind browser = core::BrowserKind::Chrome;
    std::int32_t window_id = 0;
    core::BrowserCommand command;
    std::int64_t expires_at = 0;
    bool operator==(const ClaimedBrowserCommand&) const = default;
};

// Purges clients unseen for over 10 s (every browser, every bridge), then inserts this one. The id
// must read as a UUID in one of its four forms and is stored as received; a window id must not be
// negative. A plain insert: an id still registered fails on its key.
[[nodiscard]] StorageResult<void> register_browser_client(Database& db, std::string_view client_id,
                                                          core::BrowserKind browser,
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
                                                               const core::BrowserCommandResult& result);

// True when a result tab breaks the result-tab rule: the address over 2,048 bytes or not a supported
// web address, or a title over 300 bytes.
bool has_invalid_result_tab(std::span<const core::BrowserSavedTab> tabs);

// Deletes the client and cancels its queued and claimed commands, expired or not.
[[nodiscard]] StorageResult<void> end_browser_session(Database& db, std::string_view client_id);

}  // namespace ostrel::storage

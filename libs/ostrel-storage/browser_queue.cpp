/*
 * Moves commands through the database for one client at a time: a queued row is claimed, and a
 * claimed row is completed with its result. A client must register first, because a claim fails
 * without its row; focus reports then keep its window and focus time current for the desktop
 * side's choice of client. Storing a result goes through the claimed-command lookup, since some
 * limits depend on which command was run. No state is kept in memory between calls: the two tables
 * hold it all, so each step tests status, owner and expiry again in SQL.
 */
#include "ostrel-storage/browser_queue.hpp"

#include <utility>

#include "ostrel-core/support/try.hpp"
#include "ostrel-core/support/uuid.hpp"
#include "ostrel-core/text/web_address.hpp"
#include "ostrel-storage/browser_records_json.hpp"
#include "ostrel-storage/codec/command_values.hpp"
#include "ostrel-storage/store_support.hpp"

namespace ostrel::storage {
namespace {

// A column that fails to read as text passes on its own error; only text that does not parse as a
// command becomes Corrupt.
StorageResult<core::BrowserCommand> command_column(const Statement& stmt, int column) {
    OSTREL_TRY(text, stmt.text_column(column));
    OSTREL_TRY_MAP(command, StorageError::corrupt, read_browser_command_json(text));
    return std::move(command);
}

// Sets last_seen_at; the caller decides whether a missing row matters.
StorageResult<void> touch_client(Database& db, std::string_view client_id, std::int64_t now) {
    // An UPDATE that matches no row still succeeds, so a missing client shows only in
    // `db.changes()`, which must be read before another write replaces it.
    OSTREL_TRY(stmt, db.prepare("UPDATE browser_clients SET last_seen_at = ?2 WHERE id = ?1"));
    stmt.bind(1, client_id).bind(2, now);
    return stmt.run();
}

// No window at all passes, and so does window 0.
bool is_negative(const std::optional<std::int32_t>& window_id) { return window_id && *window_id < 0; }

// Decides by the command that was queued, not by what the result claims: an `EachTab` qualifies
// only when its operation is `CollectLinks`.
bool may_carry_clipboard_text(const core::BrowserCommand& command) {
    namespace bc = core::browser_command;
    if (std::holds_alternative<bc::CopyLinks>(command)) return true;
    const auto* each = std::get_if<bc::EachTab>(&command);
    return each && each->operation == core::TabOperation::CollectLinks;
}

// The limits are inclusive and text is measured in bytes: 200 errors pass, 201 do not.
bool result_within_limits(const core::BrowserCommandResult& result, const core::BrowserCommand& command) {
    if (result.changed_count > kMaxResultCount || result.skipped_count > kMaxResultCount) return false;
    if (result.errors.size() > kMaxResultErrors) return false;
    if (result.message.size() > kMaxResultTextBytes) return false;
    for (const auto& error : result.errors)
        if (error.size() > kMaxResultTextBytes) return false;
    // Presence is what counts here: even an empty clipboard text is refused for a command that may
    // not carry one.
    if (result.clipboard_text &&
        (result.clipboard_text->size() > kMaxClipboardBytes || !may_carry_clipboard_text(command)))
        return false;
    if (result.tabs.size() > kMaxResultTabs) return false;
    if (has_invalid_result_tab(result.tabs)) return false;
    // An empty tab list is fine for every command; a single tab is accepted only for a snapshot.
    if (!result.tabs.empty() && !std::holds_alternative<core::browser_command::SnapshotCurrentTabs>(command))
        return false;
    return true;
}

}  // namespace

StorageResult<void> register_browser_client(Database& db, std::string_view client_id,
                                            core::BrowserKind browser, std::optional<std::int32_t> window_id,
                                            bool focused) {
    if (!core::parse_uuid(client_id) || is_negative(window_id)) return invalid_browser_data();
    const std::int64_t now = db.now_unix_ms();
    {
        // The purge comes first so that a client gone stale can register again under the same id.
        // The comparison is strict, to agree with the liveness test: at now = 50,000 a row last
        // seen at 40,000 stays and one at 39,999 goes.
        OSTREL_TRY(purge, db.prepare("DELETE FROM browser_clients WHERE last_seen_at < ?1"));
        purge.bind(1, now - kClientLivenessMs);
        OSTREL_TRY_VOID(purge.run());
    }
    OSTREL_TRY(
        insert,
        db.prepare("INSERT INTO browser_clients (id, browser, window_id, last_focused_at, last_seen_at) "
                   "VALUES (?1, ?2, ?3, ?4, ?5)"));
    // Zero rather than NULL for a client not yet focused: it sorts behind every client with a real
    // focus time when the desktop side picks the last focused.
    insert.bind(1, client_id)
        .bind(2, core::name_of(browser))
        .bind(3, window_id)
        .bind(4, focused ? now : std::int64_t{0})
        .bind(5, now);
    return insert.run();
}

StorageResult<void> record_browser_focus(Database& db, std::string_view client_id,
                                         std::optional<std::int32_t> window_id, bool focused) {
    if (is_negative(window_id)) return invalid_browser_data();
    const std::int64_t now = db.now_unix_ms();
    // Losing focus leaves `last_focused_at` alone, so the browser used last still ranks first
    // while another program is in front. Both texts take the same three parameters, so one chain
    // of binds serves either.
    OSTREL_TRY(
        stmt,
        db.prepare(focused ? "UPDATE browser_clients SET window_id = ?2, last_seen_at = ?3, "
                             "last_focused_at = ?3 WHERE id = ?1"
                           : "UPDATE browser_clients SET window_id = ?2, last_seen_at = ?3 WHERE id = ?1"));
    stmt.bind(1, client_id).bind(2, window_id).bind(3, now);
    return stmt.run();
}

StorageResult<std::optional<ClaimedBrowserCommand>> claim_next_browser_command(Database& db,
                                                                               std::string_view client_id) {
    const std::int64_t now = db.now_unix_ms();
    // The write lock comes before the read, so no desktop cancel falls between choosing and claiming.
    OSTREL_TRY(tx, db.begin(TransactionMode::Immediate));
    OSTREL_TRY_VOID(touch_client(db, client_id, now));
    if (db.changes() == 0) return std::unexpected(StorageError::browser_unavailable());

    ClaimedBrowserCommand claimed;
    {
        // Expiry is strict: a command queued at 1,000 expires at 31,000 and can be claimed at
        // 30,999 but not at 31,000. `rowid` settles the order of commands created in the same
        // millisecond.
        OSTREL_TRY(select,
                   db.prepare("SELECT id, browser, window_id, command_json, expires_at FROM browser_commands "
                              "WHERE client_id = ?1 AND status = 'queued' AND expires_at > ?2 "
                              "ORDER BY created_at ASC, rowid ASC LIMIT 1"));
        select.bind(1, client_id).bind(2, now);
        OSTREL_TRY(row, select.step());
        if (!row) {
            // Commit even with nothing to claim: a rollback would undo the touch, and a client
            // that polls an idle queue would drop out of the live ones.
            OSTREL_TRY_VOID(tx.commit());
            return std::optional<ClaimedBrowserCommand>{};
        }
        OSTREL_TRY(id, select.text_column(0));
        OSTREL_TRY(window_id, select.integer_column<std::int32_t>(2));
        OSTREL_TRY(expires_at, select.int64_column(4));
        claimed.id = std::move(id);
        claimed.window_id = window_id;
        claimed.expires_at = expires_at;
        // A row that does not read leaves the command queued: the transaction rolls back.
        OSTREL_TRY(browser, browser_column(select, 1));
        OSTREL_TRY(command, command_column(select, 3));
        claimed.browser = browser;
        claimed.command = std::move(command);
        // The id alone is enough here, because the write lock has been held since before the row
        // was chosen.
        OSTREL_TRY(update, db.prepare("UPDATE browser_commands SET status = 'claimed' WHERE id = ?1"));
        update.bind(1, claimed.id);
        OSTREL_TRY_VOID(update.run());
    }
    claimed.client_id = std::string(client_id);
    OSTREL_TRY_VOID(tx.commit());
    return std::optional<ClaimedBrowserCommand>{std::move(claimed)};
}

StorageResult<std::optional<ClaimedBrowserCommand>> load_claimed_browser_command(
    Database& db, std::string_view client_id, std::string_view command_id) {
    // No transaction is opened here, so the touch does not depend on the command being found. A
    // missing client row is no error either: ownership is decided by the `client_id` in the
    // command's own row.
    OSTREL_TRY_VOID(touch_client(db, client_id, db.now_unix_ms()));
    const std::int64_t now = db.now_unix_ms();
    OSTREL_TRY(select,
               db.prepare("SELECT browser, window_id, command_json, expires_at FROM browser_commands "
                          "WHERE id = ?1 AND client_id = ?2 AND status = 'claimed' AND expires_at > ?3"));
    select.bind(1, command_id).bind(2, client_id).bind(3, now);
    OSTREL_TRY(row, select.step());
    if (!row) return std::optional<ClaimedBrowserCommand>{};
    OSTREL_TRY(window_id, select.integer_column<std::int32_t>(1));
    OSTREL_TRY(expires_at, select.int64_column(3));
    OSTREL_TRY(browser, browser_column(select, 0));
    OSTREL_TRY(command, command_column(select, 2));
    return std::optional<ClaimedBrowserCommand>{ClaimedBrowserCommand{
        std::string(command_id), std::string(client_id), browser, window_id, std::move(command), expires_at}};
}

bool has_invalid_result_tab(std::span<const core::BrowserSavedTab> tabs) {
    for (const auto& tab : tabs) {
        // The length is tested first, so an overlong address is never parsed.
        if (tab.url.size() > kMaxResultTabUrlBytes || !core::is_supported_web_address(tab.url)) return true;
        if (tab.title && tab.title->size() > kMaxResultTabTitleBytes) return true;
    }
    return false;
}

StorageResult<bool> store_browser_command_result(Database& db, std::string_view client_id,
                                                 std::string_view command_id,
                                                 const core::BrowserCommandResult& result) {
    OSTREL_TRY(claimed, load_claimed_browser_command(db, client_id, command_id));
    if (!claimed) return false;
    // Refused before anything is written, so the command stays claimed and a smaller result can
    // still complete it until it expires.
    if (!result_within_limits(result, claimed->command)) return invalid_browser_data();
    const std::string result_json = write_browser_command_result_json(result);
    const std::int64_t now = db.now_unix_ms();
    // The full condition again: the command may have been cancelled or expired since the lookup.
    OSTREL_TRY(update,
               db.prepare("UPDATE browser_commands SET status = 'completed', result_json = ?1 "
                          "WHERE id = ?2 AND client_id = ?3 AND status = 'claimed' AND expires_at > ?4"));
    update.bind(1, result_json).bind(2, command_id).bind(3, client_id).bind(4, now);
    OSTREL_TRY_VOID(update.run());
    // Zero changes means the command was lost in between, and the result is dropped. A second
    // result for the same command already stops at the lookup, as the row is no longer claimed.
    return db.changes() > 0;
}

StorageResult<void> end_browser_session(Database& db, std::string_view client_id) {
    // Deferred is enough because the first statement is a write: no earlier read can go stale
    // before the lock is taken. Both changes land together, so no client disappears with its
    // commands still open.
    OSTREL_TRY(tx, db.begin(TransactionMode::Deferred));
    {
        OSTREL_TRY(remove, db.prepare("DELETE FROM browser_clients WHERE id = ?1"));
        remove.bind(1, client_id);
        OSTREL_TRY_VOID(remove.run());
    }
    {
        // Completed rows are left out, so a result already stored can still be taken after the
        // session ends.
        OSTREL_TRY(cancel, db.prepare("UPDATE browser_commands SET status = 'cancelled', result_json = NULL "
                                      "WHERE client_id = ?1 AND status IN ('queued', 'claimed')"));
        cancel.bind(1, client_id);
        OSTREL_TRY_VOID(cancel.run());
    }
    return tx.commit();
}

}  // namespace ostrel::storage

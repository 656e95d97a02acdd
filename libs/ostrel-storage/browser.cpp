#include "ostrel-storage/browser.hpp"

#include <algorithm>
#include <utility>

#include "ostrel-core/support/try.hpp"
#include "ostrel-core/support/uuid.hpp"
#include "ostrel-storage/browser_records_json.hpp"
#include "ostrel-storage/codec/command_values.hpp"
#include "ostrel-storage/store_support.hpp"
#include "ostrel-storage/tab_stashes.hpp"

namespace ostrel::storage {
namespace {

namespace bc = core::browser_command;

// The command as it will be stored: written as a value and read back, so that every stored command has
// passed the reader's rules (the stash selection among them) and a stash id is in its canonical form.
StorageResult<core::BrowserCommand> checked_command(const core::BrowserCommand& command) {
    OSTREL_TRY_MAP(read, StorageError::corrupt,
                   read_browser_command_from_value(browser_command_to_value(command)));
    return std::move(read);
}

// The browser a command must go to: the stash's own for a `restore_stash`, else the preference.
StorageResult<std::optional<core::BrowserKind>> browser_filter(Database& db,
                                                               const core::BrowserCommand& command,
                                                               std::optional<core::BrowserKind> preference) {
    const auto* restore = std::get_if<bc::RestoreStash>(&command);
    if (!restore) return preference;
    OSTREL_TRY(stash, load_tab_stash(db, restore->id));
    if (!stash) return invalid_browser_data();
    const std::size_t tab_count = stash->tabs.size();
    if (std::ranges::any_of(restore->indices, [&](std::uint64_t index) { return index >= tab_count; }))
        return invalid_browser_data();
    return stash->browser;
}

std::optional<std::string_view> filter_text(std::optional<core::BrowserKind> browser) {
    if (browser) return core::name_of(*browser);
    return std::nullopt;
}

}  // namespace

StorageResult<std::optional<LiveBrowserClient>> find_live_browser_client(
    Database& db, std::int64_t cutoff, std::optional<std::string_view> browser) {
    OSTREL_TRY(select,
               db.prepare("SELECT id,browser,window_id FROM browser_clients WHERE last_seen_at >= ?1 AND "
                          "window_id IS NOT NULL AND (?2 IS NULL OR browser=?2) ORDER BY last_focused_at "
                          "DESC,last_seen_at DESC LIMIT 1"));
    select.bind(1, cutoff).bind(2, browser);
    OSTREL_TRY(found, select.step());
    if (!found) return std::nullopt;
    OSTREL_TRY(id, select.text_column(0));
    OSTREL_TRY(browser_text, select.text_column(1));
    OSTREL_TRY(window_id, select.integer_column<std::int32_t>(2));
    return LiveBrowserClient{std::move(id), std::move(browser_text), window_id};
}

StorageResult<std::optional<core::BrowserKind>> find_live_browser(
    Database& db, std::optional<core::BrowserKind> preference) {
    OSTREL_TRY(select,
               db.prepare("SELECT browser FROM browser_clients WHERE last_seen_at >= ?1 AND window_id IS "
                          "NOT NULL AND (?2 IS NULL OR browser = ?2) ORDER BY last_focused_at "
                          "DESC,last_seen_at DESC LIMIT 1"));
    select.bind(1, db.now_unix_ms() - kClientLivenessMs).bind(2, filter_text(preference));
    OSTREL_TRY(found, select.step());
    if (!found) return std::nullopt;
    OSTREL_TRY(browser, browser_column(select, 0));
    return browser;
}

StorageResult<bool> is_browser_client_alive(Database& db, std::string_view client_id) {
    OSTREL_TRY(select, db.prepare("SELECT 1 FROM browser_clients WHERE id=?1 AND last_seen_at >= ?2"));
    // The bridge stores the client id exactly as the extension sent it, so it is matched as given.
    select.bind(1, client_id).bind(2, db.now_unix_ms() - kClientLivenessMs);
    return select.step();
}

StorageResult<QueuedBrowserCommand> enqueue_browser_command(Database& db, const core::BrowserCommand& command,
                                                            std::optional<core::BrowserKind> preference) {
    OSTREL_TRY(checked, checked_command(command));
    OSTREL_TRY(filter, browser_filter(db, checked, preference));

    // The write lock from the start: the purge, the count, the choice of client and the insert see one
    // state of both tables, and no bridge write falls between them. Leaving early rolls it all back,
    // the purge included.
    OSTREL_TRY(tx, db.begin(TransactionMode::Immediate));
    // Read once the lock is held: waiting for it must not age the times this command is stamped with.
    const std::int64_t now = db.now_unix_ms();
    OSTREL_TRY(purge, db.prepare("DELETE FROM browser_commands WHERE expires_at < ?1 OR status='cancelled'"));
    OSTREL_TRY_VOID(purge.bind(1, now).run());
    OSTREL_TRY(count, db.prepare("SELECT COUNT(*) FROM browser_commands"));
    OSTREL_TRY_VOID(count.single_row());
    OSTREL_TRY(rows, count.int64_column(0));
    if (rows >= kBrowserQueueLimit) return std::unexpected(StorageError::browser_queue_full());

    OSTREL_TRY(client, find_live_browser_client(db, now - kClientLivenessMs, filter_text(filter)));
    if (!client) return std::unexpected(StorageError::browser_unavailable());
    auto browser = core::enum_from_name<core::BrowserKind>(client->browser);
    if (!browser) return invalid_browser_data();

    const std::string command_json = write_browser_command_json(checked);
    QueuedBrowserCommand queued{core::to_string(db.uuids().new_v4()),
                                std::move(client->id),
                                *browser,
                                client->window_id,
                                std::move(checked),
                                now + kCommandLifetimeMs};
    OSTREL_TRY(insert,
               db.prepare("INSERT INTO browser_commands(id,client_id,browser,window_id,command_json,status,"
                          "created_at,expires_at) VALUES(?1,?2,?3,?4,?5,'queued',?6,?7)"));
    OSTREL_TRY_VOID(insert.bind(1, queued.id)
                        .bind(2, queued.client_id)
                        .bind(3, client->browser)
                        .bind(4, queued.window_id)
                        .bind(5, command_json)
                        .bind(6, now)
                        .bind(7, queued.expires_at)
                        .run());
    OSTREL_TRY_VOID(tx.commit());
    return queued;
}

StorageResult<QueuedBrowserCommand> enqueue_browser_command_any_browser(Database& db,
                                                                        const core::BrowserCommand& command) {
    return enqueue_browser_command(db, command, std::nullopt);
}

StorageResult<std::optional<core::BrowserCommandResult>> take_browser_command_result(Database& db,
                                                                                     std::string_view id) {
    // Immediate, not deferred: in WAL mode a read transaction that then tries to write while the bridge
    // has just committed fails at once with busy (no wait can help it), and a completed browser action
    // would be reported as failed. Holding the write lock from the start, the busy wait covers it.
    OSTREL_TRY(tx, db.begin(TransactionMode::Immediate));
    const std::string key = uuid_key(id);
    OSTREL_TRY(select,
               db.prepare("SELECT result_json FROM browser_commands WHERE id=?1 AND status='completed'"));
    select.bind(1, key);
    OSTREL_TRY(found, select.step());
    if (!found) {
        OSTREL_TRY_VOID(tx.commit());
        return std::nullopt;
    }
    OSTREL_TRY(text, select.text_column(0));  // NULL on a completed row fails here; the row stays
    OSTREL_TRY_MAP(result, StorageError::corrupt, read_browser_command_result_json(text));
    OSTREL_TRY(remove, db.prepare("DELETE FROM browser_commands WHERE id=?1"));
    OSTREL_TRY_VOID(remove.bind(1, key).run());
    OSTREL_TRY_VOID(tx.commit());
    return std::move(result);
}

StorageResult<bool> cancel_browser_command(Database& db, std::string_view id) {
    OSTREL_TRY(update,
               db.prepare("UPDATE browser_commands SET status='cancelled',result_json=NULL WHERE id=?1 AND "
                          "status IN ('queued','claimed')"));
    OSTREL_TRY_VOID(update.bind(1, uuid_key(id)).run());
    return db.changes() > 0;
}

}  // namespace ostrel::storage

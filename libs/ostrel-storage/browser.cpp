#include "ostrel-storage/browser.hpp"

#include <algorithm>
#include <utility>

#include "ostrel-core/json/document.hpp"
#include "ostrel-core/model/skill_writer.hpp"
#include "ostrel-core/model_json/browser_capture.hpp"
#include "ostrel-core/support/uuid.hpp"
#include "ostrel-storage/browser_records_json.hpp"
#include "ostrel-storage/store_support.hpp"
#include "ostrel-storage/tab_stashes.hpp"

namespace ostrel::storage {
namespace {

namespace bc = core::browser_command;

std::string write_command_json(const core::BrowserCommand& command) {
    std::string text;
    text.reserve(128);
    core::json::JsonWriter writer(text);
    core::write_browser_command_json(writer, command);
    return text;
}

// The command as it will be stored: written and read back, so that every stored command has passed
// the reader's rules (the stash selection among them) and a stash id is in its canonical form.
StorageResult<core::BrowserCommand> checked_command(const core::BrowserCommand& command) {
    auto read = core::json::read_json_document_as<core::BrowserCommand>(write_command_json(command));
    if (!read) return std::unexpected(StorageError::corrupt(std::move(read).error()));
    return std::move(*read);
}

// The browser a command must go to: the stash's own for a `restore_stash`, else the preference.
StorageResult<std::optional<BrowserKind>> browser_filter(Database& db, const core::BrowserCommand& command,
                                                         std::optional<BrowserKind> preference) {
    const auto* restore = std::get_if<bc::RestoreStash>(&command);
    if (!restore) return preference;
    auto stash = load_tab_stash(db, restore->id);
    if (!stash) return fail(std::move(stash));
    if (!*stash) return invalid_browser_data();
    const std::size_t tab_count = (*stash)->tabs.size();
    if (std::ranges::any_of(restore->indices, [&](std::uint64_t index) { return index >= tab_count; }))
        return invalid_browser_data();
    return std::optional<BrowserKind>{(*stash)->browser};
}

std::optional<std::string_view> filter_text(std::optional<BrowserKind> browser) {
    if (browser) return browser_text(*browser);
    return std::nullopt;
}

StorageResult<std::int64_t> count_queued_rows(Database& db) {
    auto count = db.prepare("SELECT COUNT(*) FROM browser_commands");
    if (!count) return fail(std::move(count));
    OSTREL_STORAGE_TRY(count->single_row());
    return count->int64_column(0);
}

}  // namespace

StorageResult<std::optional<LiveBrowserClient>> find_live_browser_client(Database& db, std::int64_t cutoff,
                                                                         std::optional<std::string_view> browser) {
    auto select = db.prepare(
        "SELECT id,browser,window_id FROM browser_clients WHERE last_seen_at >= ?1 AND window_id IS NOT NULL "
        "AND (?2 IS NULL OR browser=?2) ORDER BY last_focused_at DESC,last_seen_at DESC LIMIT 1");
    if (!select) return fail(std::move(select));
    select->bind(1, cutoff).bind(2, browser);
    auto row = select->step();
    if (!row) return fail(std::move(row));
    if (!*row) return std::optional<LiveBrowserClient>{};
    auto id = select->text_column(0);
    if (!id) return fail(std::move(id));
    auto browser_text = select->text_column(1);
    if (!browser_text) return fail(std::move(browser_text));
    auto window_id = select->integer_column<std::int32_t>(2);
    if (!window_id) return fail(std::move(window_id));
    return std::optional<LiveBrowserClient>{LiveBrowserClient{std::move(*id), std::move(*browser_text), *window_id}};
}

StorageResult<std::optional<BrowserKind>> find_live_browser(Database& db, std::optional<BrowserKind> preference) {
    auto select = db.prepare(
        "SELECT browser FROM browser_clients WHERE last_seen_at >= ?1 AND window_id IS NOT NULL AND (?2 IS NULL "
        "OR browser = ?2) ORDER BY last_focused_at DESC,last_seen_at DESC LIMIT 1");
    if (!select) return fail(std::move(select));
    select->bind(1, db.now_unix_ms() - kClientLivenessMs).bind(2, filter_text(preference));
    auto row = select->step();
    if (!row) return fail(std::move(row));
    if (!*row) return std::optional<BrowserKind>{};
    auto text = select->text_column(0);
    if (!text) return fail(std::move(text));
    auto browser = browser_from_text(*text);
    if (!browser) return invalid_browser_data();
    return std::optional<BrowserKind>{*browser};
}

StorageResult<bool> is_browser_client_alive(Database& db, std::string_view client_id) {
    auto select = db.prepare("SELECT 1 FROM browser_clients WHERE id=?1 AND last_seen_at >= ?2");
    if (!select) return fail(std::move(select));
    // The bridge stores the client id exactly as the extension sent it, so it is matched as given.
    select->bind(1, client_id).bind(2, db.now_unix_ms() - kClientLivenessMs);
    return select->step();
}

StorageResult<QueuedBrowserCommand> enqueue_browser_command(Database& db, const core::BrowserCommand& command,
                                                            std::optional<BrowserKind> preference) {
    auto checked = checked_command(command);
    if (!checked) return fail(std::move(checked));
    auto filter = browser_filter(db, *checked, preference);
    if (!filter) return fail(std::move(filter));

    // The write lock from the start: the purge, the count, the choice of client and the insert see one
    // state of both tables, and no bridge write falls between them. Leaving early rolls it all back.
    auto tx = db.begin(TransactionMode::Immediate);
    if (!tx) return fail(std::move(tx));
    // Read after the lock is held: waiting for it must not age the times this command is stamped with.
    const std::int64_t now = db.now_unix_ms();
    {
        auto purge = db.prepare("DELETE FROM browser_commands WHERE expires_at < ?1 OR status='cancelled'");
        if (!purge) return fail(std::move(purge));
        purge->bind(1, now);
        OSTREL_STORAGE_TRY(purge->run());
    }
    auto count = count_queued_rows(db);
    if (!count) return fail(std::move(count));
    if (*count >= kBrowserQueueLimit) return std::unexpected(StorageError::browser_queue_full());

    auto client = find_live_browser_client(db, now - kClientLivenessMs, filter_text(*filter));
    if (!client) return fail(std::move(client));
    if (!*client) return std::unexpected(StorageError::browser_unavailable());
    auto browser = browser_from_text((*client)->browser);
    if (!browser) return invalid_browser_data();

    QueuedBrowserCommand queued{core::to_string(db.uuids().new_v4()), std::move((*client)->id), *browser,
                                (*client)->window_id, std::move(*checked), now + kCommandLifetimeMs};
    auto insert = db.prepare(
        "INSERT INTO browser_commands(id,client_id,browser,window_id,command_json,status,created_at,expires_at) "
        "VALUES(?1,?2,?3,?4,?5,'queued',?6,?7)");
    if (!insert) return fail(std::move(insert));
    insert->bind(1, queued.id)
        .bind(2, queued.client_id)
        .bind(3, (*client)->browser)
        .bind(4, queued.window_id)
        .bind(5, write_command_json(queued.command))
        .bind(6, now)
        .bind(7, queued.expires_at);
    OSTREL_STORAGE_TRY(insert->run());
    OSTREL_STORAGE_TRY(tx->commit());
    return queued;
}

StorageResult<QueuedBrowserCommand> enqueue_browser_command_any_browser(Database& db,
                                                                        const core::BrowserCommand& command) {
    return enqueue_browser_command(db, command, std::nullopt);
}

StorageResult<std::optional<BrowserCommandResult>> take_browser_command_result(Database& db, std::string_view id) {
    // Immediate, not deferred: in WAL mode a read transaction that then tries to write while the bridge
    // has just committed fails at once with busy (no wait can help it), and a completed browser action
    // would be reported as failed. Holding the write lock from the start, the busy wait covers it.
    auto tx = db.begin(TransactionMode::Immediate);
    if (!tx) return fail(std::move(tx));
    const std::string key = uuid_key(id);
    BrowserCommandResult result;
    {
        auto select = db.prepare("SELECT result_json FROM browser_commands WHERE id=?1 AND status='completed'");
        if (!select) return fail(std::move(select));
        select->bind(1, key);
        auto row = select->step();
        if (!row) return fail(std::move(row));
        if (!*row) {
            OSTREL_STORAGE_TRY(tx->commit());
            return std::optional<BrowserCommandResult>{};
        }
        auto text = select->text_column(0);  // NULL on a completed row fails here; the row stays
        if (!text) return fail(std::move(text));
        auto read = read_browser_command_result_json(*text);
        if (!read) return std::unexpected(StorageError::corrupt(std::move(read).error()));
        result = std::move(*read);
    }
    auto remove = db.prepare("DELETE FROM browser_commands WHERE id=?1");
    if (!remove) return fail(std::move(remove));
    remove->bind(1, key);
    OSTREL_STORAGE_TRY(remove->run());
    OSTREL_STORAGE_TRY(tx->commit());
    return std::optional<BrowserCommandResult>{std::move(result)};
}

StorageResult<bool> cancel_browser_command(Database& db, std::string_view id) {
    auto update = db.prepare(
        "UPDATE browser_commands SET status='cancelled',result_json=NULL WHERE id=?1 AND status IN ('queued','claimed')");
    if (!update) return fail(std::move(update));
    update->bind(1, uuid_key(id));
    OSTREL_STORAGE_TRY(update->run());
    return db.changes() > 0;
}

}  // namespace ostrel::storage

/*
 * Plays the desktop side of the browser command queue straight in SQL: enqueue_command adds a row
 * for a live client, and take_result collects its outcome. The id returned by the first is the key
 * for the second, and in between something else has to bring the row to 'completed' with a
 * result_json. Each function does its work in one immediate transaction, and an error return
 * leaves before the commit.
 */
#include "bridge/bridge_testing.hpp"

#include <gtest/gtest.h>

#include "ostrel-core/support/try.hpp"
#include "ostrel-core/support/uuid.hpp"

namespace ostrel::bridge::testing {

storage::StorageResult<std::string> enqueue_command(storage::Database& db, std::string_view command_json,
                                                    std::optional<std::string_view> browser) {
    const std::int64_t now = db.now_unix_ms();
    OSTREL_TRY(tx, db.begin(storage::TransactionMode::Immediate));
    OSTREL_TRY(purge, db.prepare("DELETE FROM browser_commands WHERE expires_at < ?1 OR status='cancelled'"));
    purge.bind(1, now);
    OSTREL_TRY_VOID(purge.run());
    OSTREL_TRY(count, db.prepare("SELECT COUNT(*) FROM browser_commands"));
    OSTREL_TRY_VOID(count.single_row());
    // The count covers rows of every status left by the purge, so completed results nobody has
    // taken also use up room. With 15 rows the new one becomes the 16th; with 16 it is refused.
    if (*count.int64_column(0) > 15) return std::unexpected(storage::StorageError::browser_queue_full());
    OSTREL_TRY(
        client,
        db.prepare("SELECT id,browser,window_id FROM browser_clients WHERE last_seen_at >= ?1 AND window_id "
                   "IS NOT NULL "
                   "AND "
                   "(?2 IS NULL OR browser=?2) ORDER BY last_focused_at DESC,last_seen_at DESC LIMIT 1"));
    // A client seen exactly 10 seconds ago still qualifies, because the query compares with >=.
    client.bind(1, now - 10'000);
    if (browser)
        client.bind(2, *browser);
    else
        client.bind_null(2);
    OSTREL_TRY(found, client.step());
    if (!found) return std::unexpected(storage::StorageError::browser_unavailable());
    const std::string id = core::to_string(db.uuids().new_v4());
    OSTREL_TRY(
        insert,
        db.prepare(
            "INSERT INTO "
            "browser_commands(id,client_id,browser,window_id,command_json,status,created_at,expires_at) "
            "VALUES(?1,?2,?3,?4,?5,'queued',?6,?7)"));
    // The client values are read from the row the select is still standing on, so that statement
    // must not be stepped again before this.
    insert.bind(1, id)
        .bind(2, *client.text_column(0))
        .bind(3, *client.text_column(1))
        .bind(4, *client.int64_column(2))
        .bind(5, command_json)
        .bind(6, now)
        .bind(7, now + 30'000);
    OSTREL_TRY_VOID(insert.run());
    OSTREL_TRY_VOID(tx.commit());
    return id;
}

storage::StorageResult<std::optional<std::string>> take_result(storage::Database& db,
                                                               std::string_view command_id) {
    OSTREL_TRY(tx, db.begin(storage::TransactionMode::Immediate));
    std::optional<std::string> result;
    {
        OSTREL_TRY(read,
                   db.prepare("SELECT result_json FROM browser_commands WHERE id=?1 AND status='completed'"));
        read.bind(1, command_id);
        OSTREL_TRY(row, read.step());
        if (row) {
            OSTREL_TRY(text, read.text_column(0));
            result = std::move(text);
        }
    }
    // The row goes only once its result has been read, so a second call for the same id gives
    // none.
    if (result) {
        OSTREL_TRY(remove, db.prepare("DELETE FROM browser_commands WHERE id=?1"));
        remove.bind(1, command_id);
        OSTREL_TRY_VOID(remove.run());
    }
    OSTREL_TRY_VOID(tx.commit());
    return result;
}

}  // namespace ostrel::bridge::testing

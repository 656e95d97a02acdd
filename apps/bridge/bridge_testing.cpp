#include "bridge/bridge_testing.hpp"

#include <gtest/gtest.h>

#include "ostrel-core/support/uuid.hpp"

namespace ostrel::bridge::testing {

storage::StorageResult<std::string> enqueue_command(storage::Database& db, std::string_view command_json,
                                                    std::optional<std::string_view> browser) {
    const std::int64_t now = db.now_unix_ms();
    auto tx = db.begin(storage::TransactionMode::Immediate);
    if (!tx) return std::unexpected(tx.error());
    auto purge = db.prepare("DELETE FROM browser_commands WHERE expires_at < ?1 OR status='cancelled'");
    if (!purge) return std::unexpected(purge.error());
    purge->bind(1, now);
    if (auto done = purge->run(); !done) return std::unexpected(done.error());
    auto count = db.prepare("SELECT COUNT(*) FROM browser_commands");
    if (!count) return std::unexpected(count.error());
    if (auto row = count->single_row(); !row) return std::unexpected(row.error());
    if (*count->int64_column(0) > 15) return std::unexpected(storage::StorageError::browser_queue_full());
    auto client = db.prepare(
        "SELECT id,browser,window_id FROM browser_clients WHERE last_seen_at >= ?1 AND window_id IS NOT NULL "
        "AND "
        "(?2 IS NULL OR browser=?2) ORDER BY last_focused_at DESC,last_seen_at DESC LIMIT 1");
    if (!client) return std::unexpected(client.error());
    client->bind(1, now - 10'000);
    if (browser)
        client->bind(2, *browser);
    else
        client->bind_null(2);
    auto found = client->step();
    if (!found) return std::unexpected(found.error());
    if (!*found) return std::unexpected(storage::StorageError::browser_unavailable());
    const std::string id = core::to_string(db.uuids().new_v4());
    auto insert = db.prepare(
        "INSERT INTO "
        "browser_commands(id,client_id,browser,window_id,command_json,status,created_at,expires_at) "
        "VALUES(?1,?2,?3,?4,?5,'queued',?6,?7)");
    if (!insert) return std::unexpected(insert.error());
    insert->bind(1, id)
        .bind(2, *client->text_column(0))
        .bind(3, *client->text_column(1))
        .bind(4, *client->int64_column(2))
        .bind(5, command_json)
        .bind(6, now)
        .bind(7, now + 30'000);
    if (auto done = insert->run(); !done) return std::unexpected(done.error());
    if (auto done = tx->commit(); !done) return std::unexpected(done.error());
    return id;
}

storage::StorageResult<std::optional<std::string>> take_result(storage::Database& db,
                                                               std::string_view command_id) {
    auto tx = db.begin(storage::TransactionMode::Immediate);
    if (!tx) return std::unexpected(tx.error());
    std::optional<std::string> result;
    {
        auto read = db.prepare("SELECT result_json FROM browser_commands WHERE id=?1 AND status='completed'");
        if (!read) return std::unexpected(read.error());
        read->bind(1, command_id);
        auto row = read->step();
        if (!row) return std::unexpected(row.error());
        if (*row) {
            auto text = read->text_column(0);
            if (!text) return std::unexpected(text.error());
            result = std::move(*text);
        }
    }
    if (result) {
        auto remove = db.prepare("DELETE FROM browser_commands WHERE id=?1");
        if (!remove) return std::unexpected(remove.error());
        remove->bind(1, command_id);
        if (auto done = remove->run(); !done) return std::unexpected(done.error());
    }
    if (auto done = tx->commit(); !done) return std::unexpected(done.error());
    return result;
}

}  // namespace ostrel::bridge::testing

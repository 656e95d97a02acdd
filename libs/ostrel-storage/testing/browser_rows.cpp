/*
 * Writes rows straight into browser_commands, browser_clients and tab_stashes with plain SQL, and
 * reads a single value back as text. Each insert prepares its statement, binds the parameters by
 * position and runs it, with a fatal assertion on the prepare and on the run. Such an assertion
 * returns only from the helper, so the calling test goes on after it. The reader uses non-fatal
 * expectations, because gtest allows the fatal ones only in functions that return void.
 */
#include "ostrel-storage/testing/browser_rows.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace ostrel::storage::testing {

void insert_command(Database& db, const CommandRow& row) {
    auto stmt = db.prepare(
        "INSERT INTO browser_commands (id, client_id, browser, window_id, command_json, status, created_at, "
        "expires_at, result_json) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
    ASSERT_TRUE(stmt) << stmt.error().debug();
    stmt->bind(1, row.id)
        .bind(2, row.client_id)
        .bind(3, row.browser)
        .bind(4, row.window_id)
        .bind(5, row.command_json)
        .bind(6, row.status)
        .bind(7, row.created_at)
        .bind(8, row.expires_at)
        .bind(9, row.result_json);
    auto done = stmt->run();
    ASSERT_TRUE(done) << done.error().debug();
}

void insert_client(Database& db, std::string_view id, std::string_view browser,
                   std::optional<std::int64_t> window_id, std::int64_t last_focused_at,
                   std::int64_t last_seen_at) {
    auto stmt = db.prepare(
        "INSERT INTO browser_clients (id, browser, window_id, last_focused_at, last_seen_at) VALUES (?1, ?2, "
        "?3, ?4, ?5)");
    ASSERT_TRUE(stmt);
    stmt->bind(1, id).bind(2, browser).bind(3, window_id).bind(4, last_focused_at).bind(5, last_seen_at);
    auto done = stmt->run();
    ASSERT_TRUE(done) << done.error().debug();
}

void insert_stash(Database& db, std::string_view id, std::string_view browser, std::string_view tabs_json,
                  std::int64_t created_at) {
    // The window id is the literal 1 in the SQL, so ?3 is tabs_json and ?4 is created_at.
    auto stmt = db.prepare(
        "INSERT INTO tab_stashes (id, browser, window_id, tabs_json, created_at) VALUES (?1, ?2, 1, ?3, ?4)");
    ASSERT_TRUE(stmt);
    stmt->bind(1, id).bind(2, browser).bind(3, tabs_json).bind(4, created_at);
    auto done = stmt->run();
    ASSERT_TRUE(done) << done.error().debug();
}

std::string query(Database& db, std::string_view sql) {
    auto stmt = db.prepare(sql);
    EXPECT_TRUE(stmt) << sql;
    if (!stmt) return {};
    auto row = stmt->step();
    EXPECT_TRUE(row) << sql;
    // A failed step and a step without a row both give an empty string, but only the failed one
    // also fails the test.
    if (!row || !*row) return {};
    switch (stmt->column_type(0)) {
        case SQLITE_NULL:
            return "NULL";
        case SQLITE_INTEGER:
            return std::to_string(*stmt->int64_column(0));
        default:
            return stmt->text_column(0).value_or("?");
    }
}

}  // namespace ostrel::storage::testing

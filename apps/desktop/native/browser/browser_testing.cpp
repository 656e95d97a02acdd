/*
 * Plays the bridge's part for tests, against a real library file opened through two connections.
 * Commands the desktop side queues through one are claimed, completed and inspected through the
 * other, while pauses and elapsed time run on the fake clock. A storage error is thrown as
 * std::runtime_error and so stops the test at the failing call; having nothing to claim is an
 * ordinary answer.
 */
#include "browser/browser_testing.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

#include "ostrel-storage/browser_queue.hpp"
#include "ostrel-storage/browser_records_json.hpp"
#include "ostrel-storage/tab_stashes.hpp"

namespace ostrel::desktop::browser::testing {
namespace {

// The database options keep a pointer to the clock, so the clock must outlive the database.
storage::Database open_library(const std::filesystem::path& path, const core::Clock& clock) {
    auto opened = storage::open_database(path, storage::DatabaseOptions{.clock = &clock});
    if (!opened) throw std::runtime_error(opened.error().debug());
    return std::move(*opened);
}

}  // namespace

void ScriptedPauses::sleep_for(std::chrono::milliseconds duration) {
    // Recorded first, so the pause's number starts from 1. The hook still sees the time at which
    // the pause began: a 250 ms pause starting at 1000 runs it at 1000 and ends at 1250, or at
    // 1350 if the hook itself advances 100.
    taken.push_back(duration);
    if (during) during(taken.size());
    clock_.advance(duration);
}

// Members are built in the header's order: the folder and the simulated platform must stay
// declared above the connections, which need the path and the clock. They are then destroyed after
// them too.
BrowserFixture::BrowserFixture()
    : storage("storage lock", open_library(folder / "ostrel.db", sim.clock)),
      bridge_db(open_library(folder / "ostrel.db", sim.clock)),
      start_(sim.clock.now()) {}

std::int64_t BrowserFixture::elapsed_ms() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(sim.clock.now() - start_).count();
}

void BrowserFixture::connect_client(std::string_view client, core::BrowserKind browser,
                                    std::optional<std::int32_t> window, bool focused) {
    auto registered = storage::register_browser_client(bridge_db, client, browser, window, focused);
    if (!registered) throw std::runtime_error(registered.error().debug());
}

std::optional<std::string> BrowserFixture::claim(std::string_view client) {
    auto claimed = storage::claim_next_browser_command(bridge_db, client);
    if (!claimed) throw std::runtime_error(claimed.error().debug());
    // The outer result has been checked for failure; the inner one is empty when the client has
    // nothing to claim.
    if (!*claimed) return std::nullopt;
    return (*claimed)->id;
}

bool BrowserFixture::complete_next(std::string_view client, const core::BrowserCommandResult& result) {
    const auto id = claim(client);
    if (!id) return false;
    auto stored = storage::store_browser_command_result(bridge_db, client, *id, result);
    if (!stored) throw std::runtime_error(stored.error().debug());
    return *stored;
}

void BrowserFixture::complete_directly(const core::BrowserCommandResult& result) {
    // With no WHERE clause each row in the table is completed with this result, so a test calling
    // it should have queued a single command.
    auto update = bridge_db.prepare("UPDATE browser_commands SET status='completed', result_json=?1");
    if (!update) throw std::runtime_error(update.error().debug());
    if (auto done = update->bind(1, storage::write_browser_command_result_json(result)).run(); !done)
        throw std::runtime_error(done.error().debug());
}

std::string BrowserFixture::save_stash(core::BrowserKind browser, std::size_t tab_count) {
    std::vector<core::BrowserSavedTab> tabs;
    // A count of 2 gives the titles "Tab 0" and "Tab 1"; 0 gives an empty list.
    for (std::size_t i = 0; i < tab_count; ++i)
        tabs.push_back({"https://example.com/" + std::to_string(i), "Tab " + std::to_string(i)});
    auto stash = storage::insert_tab_stash(bridge_db, browser, 3, std::move(tabs));
    if (!stash) throw std::runtime_error(stash.error().debug());
    return stash->id;
}

std::string BrowserFixture::query(std::string_view sql) {
    auto stmt = bridge_db.prepare(sql);
    if (!stmt) throw std::runtime_error(stmt.error().debug());
    auto row = stmt->step();
    if (!row) throw std::runtime_error(row.error().debug());
    if (!*row) return "";
    // Tested before the value is read, so SQL NULL comes back as "NULL" and stays distinct from
    // "", the answer for no row. An integer comes back as its decimal digits.
    if (stmt->column_type(0) == 5 /* SQLITE_NULL */) return "NULL";
    if (auto number = stmt->int64_column(0)) return std::to_string(*number);
    auto text = stmt->text_column(0);
    if (!text) throw std::runtime_error(text.error().debug());
    return *text;
}

std::string BrowserFixture::command_statuses() {
    // group_concat over no rows is NULL, which query would return as "NULL"; coalesce turns it
    // into "". The inner SELECT sets the order before the rows are joined: two completed commands
    // read "completed completed".
    return query(
        "SELECT coalesce(group_concat(status, ' '), '') FROM (SELECT status FROM browser_commands "
        "ORDER BY rowid)");
}

void BrowserFixture::execute(std::string_view sql) {
    auto done = bridge_db.execute(sql);
    if (!done) throw std::runtime_error(done.error().debug());
}

}  // namespace ostrel::desktop::browser::testing

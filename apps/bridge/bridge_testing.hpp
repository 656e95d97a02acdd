#pragma once
// Test support for the bridge: a library with rows seeded directly, as the desktop program or an
// older build would have written them.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ostrel-storage/database.hpp"
#include "ostrel-storage/testing/storage_testing.hpp"

namespace ostrel::bridge::testing {

using storage::testing::ManualClock;
using storage::testing::TempDir;

// A queued command row, as the desktop's enqueue writes it.
struct CommandRow {
    std::string id;
    std::string client_id;
    std::string browser = "chrome";
    std::int64_t window_id = 7;
    std::string command_json = R"({"command":"toggle_pin"})";
    std::string status = "queued";
    std::int64_t created_at = 0;
    std::int64_t expires_at = 0;
    std::optional<std::string> result_json;
};

void insert_command(storage::Database& db, const CommandRow& row);
void insert_client(storage::Database& db, std::string_view id, std::string_view browser,
                   std::optional<std::int64_t> window_id, std::int64_t last_focused_at,
                   std::int64_t last_seen_at);
void insert_stash(storage::Database& db, std::string_view id, std::string_view browser,
                  std::string_view tabs_json, std::int64_t created_at);

// The desktop program's side of the queue, with its statements: under BEGIN IMMEDIATE, purge expired
// and cancelled rows, refuse a 17th row, pick the live client with a window (newest focus, then newest
// contact) and queue the command for 30 s. Gives the command id, or the error. It writes the row
// itself rather than through storage's enqueue, so tests can queue what the desktop would refuse (a
// stash index past the stash's end) and see that the bridge copes with any writer.
[[nodiscard]] storage::StorageResult<std::string> enqueue_command(
    storage::Database& db, std::string_view command_json,
    std::optional<std::string_view> browser = std::nullopt);
// Takes a completed command's result_json and deletes the row, under BEGIN IMMEDIATE; none while the
// command is not completed.
[[nodiscard]] storage::StorageResult<std::optional<std::string>> take_result(storage::Database& db,
                                                                             std::string_view command_id);

// The first column of the first row as text (integers in decimal, NULL as "NULL"); "" for no row.
std::string query(storage::Database& db, std::string_view sql);

}  // namespace ostrel::bridge::testing

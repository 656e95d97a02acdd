#pragma once
// Test support for the bridge: a library with rows seeded directly, as the desktop program or an
// older build would have written them.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ostrel-storage/database.hpp"
#include "ostrel-storage/testing/browser_rows.hpp"
#include "ostrel-storage/testing/storage_testing.hpp"

namespace ostrel::bridge::testing {

using storage::testing::CommandRow;
using storage::testing::insert_client;
using storage::testing::insert_command;
using storage::testing::insert_stash;
using storage::testing::ManualClock;
using storage::testing::query;
using storage::testing::TempDir;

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

}  // namespace ostrel::bridge::testing

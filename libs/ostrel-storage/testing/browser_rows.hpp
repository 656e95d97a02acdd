#pragma once
// Rows of the browser tables seeded directly, as the other program or an older build would have
// written them, and a one-value query to read what a statement left behind.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ostrel-storage/database.hpp"

namespace ostrel::storage::testing {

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

void insert_command(Database& db, const CommandRow& row);
void insert_client(Database& db, std::string_view id, std::string_view browser,
                   std::optional<std::int64_t> window_id, std::int64_t last_focused_at,
                   std::int64_t last_seen_at);
void insert_stash(Database& db, std::string_view id, std::string_view browser, std::string_view tabs_json,
                  std::int64_t created_at);

// The first column of the first row as text (integers in decimal, NULL as "NULL"); "" for no row.
std::string query(Database& db, std::string_view sql);

}  // namespace ostrel::storage::testing

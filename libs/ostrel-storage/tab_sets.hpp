#pragma once
// Tab sets: a named, ordered list of web addresses with optional titles, in `tab_sets` and
// `tab_set_urls`. The only code that reads or writes those tables, in both programs. Every failure is
// a Sqlite error; a missing set is none, an empty list or false, never an error.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ostrel-storage/database.hpp"

namespace ostrel::storage {

struct TabSetUrl {
    std::string url;
    std::optional<std::string> title;  // NULL in the table when none
    bool operator==(const TabSetUrl&) const = default;
};

struct TabSetRecord {
    std::string id;
    std::string display_name;
    std::int64_t created_at = 0;
    std::int64_t updated_at = 0;
    std::vector<TabSetUrl> urls;  // in position order
    bool operator==(const TabSetRecord&) const = default;
};

struct StoredTabSetSummary {
    std::string id;
    std::string display_name;
    std::int64_t updated_at = 0;
    std::int64_t url_count = 0;
    bool operator==(const StoredTabSetSummary&) const = default;
};

StorageResult<std::optional<TabSetRecord>> load_tab_set(Database& db, std::string_view id);

// In one transaction: inserts the set (created and updated now) or, for an existing id, replaces its
// name and update time; then rewrites its addresses at positions 0, 1, 2, … Nothing is checked: the
// callers apply their own rules. A failure leaves the set as it was.
StorageResult<void> store_tab_set(Database& db, std::string_view id, std::string_view display_name,
                                  std::span<const TabSetUrl> urls);

// None when no set has the id; otherwise its addresses in position order (titles dropped).
StorageResult<std::optional<std::vector<std::string>>> tab_set_exists(Database& db, std::string_view id);

// Every set, most recently updated first, with the number of its addresses.
StorageResult<std::vector<StoredTabSetSummary>> load_tab_set_summaries(Database& db);

// True when a set was deleted (its addresses go with it).
StorageResult<bool> delete_tab_set_row(Database& db, std::string_view id);

// The set's addresses in position order; empty for a set without any or one that does not exist.
StorageResult<std::vector<TabSetUrl>> list_tab_set_urls(Database& db, std::string_view id);

}  // namespace ostrel::storage

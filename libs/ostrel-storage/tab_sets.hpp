#pragma once
// Tab sets: named, ordered lists of web addresses, each with an optional page title. Both programs use
// this store: the bridge saves, lists and deletes sets; the desktop program lists, deletes, opens them
// and rewrites one for link bundles.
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
    std::optional<std::string> title;  // shown only, never used to open anything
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

// A set as its lists show it: both programs reply with these members in this order.
struct TabSetSummary {
    std::string id;
    std::string display_name;
    std::uint64_t tab_count = 0;  // the number of its links
    std::int64_t updated_at = 0;
    bool operator==(const TabSetSummary&) const = default;
};

// None when no set has the id.
[[nodiscard]] StorageResult<std::optional<TabSetRecord>> load_tab_set(Database& db, std::string_view id);
// Inserts or replaces the set whole in one transaction: its name, `updated_at` = now, and its URLs at
// positions 0, 1, …; a new id also gets `created_at` = now. Checks nothing about its input.
[[nodiscard]] StorageResult<void> store_tab_set(Database& db, std::string_view id,
                                                std::string_view display_name,
                                                std::span<const TabSetUrl> urls);
// None when no set has the id; otherwise its addresses in position order (possibly none).
[[nodiscard]] StorageResult<std::optional<std::vector<std::string>>> tab_set_exists(Database& db,
                                                                                    std::string_view id);
// Every set, most recently updated first.
[[nodiscard]] StorageResult<std::vector<TabSetSummary>> load_tab_set_summaries(Database& db);
// True when a set was deleted; its URLs go with it.
[[nodiscard]] StorageResult<bool> delete_tab_set_row(Database& db, std::string_view id);
// The set's URLs in position order; empty when it has none or does not exist.
[[nodiscard]] StorageResult<std::vector<TabSetUrl>> list_tab_set_urls(Database& db, std::string_view id);

}  // namespace ostrel::storage

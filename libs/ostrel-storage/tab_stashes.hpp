#pragma once
// Tab stashes: a browser window's tabs, kept to be reopened later. The bridge inserts stashes and marks
// them restored; the desktop program lists, renames and deletes them and reopens tabs of one by
// queueing a `restore_stash` command. Every reading checks the stash, in this order: the browser text
// ("chrome" or "edge", else InvalidBrowserData), the tab list JSON (else Corrupt), 1 to 200 valid tab
// links (else InvalidBrowserData).
//
// A UUID id is looked up in its canonical form, whichever of the four text forms it came in; the
// bridge writes stash ids in that form.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ostrel-storage/browser_records.hpp"
#include "ostrel-storage/database.hpp"

namespace ostrel::storage {

// The list shows this many stashes, the newest first; older rows stay in the table.
inline constexpr std::size_t kRecentStashLimit = 500;
// A stash or shelf entry name, counted in characters before trimming.
inline constexpr std::size_t kMaxBrowserNameChars = 80;

// Stores 1 to 200 valid tabs as a new stash with a new id and an empty name.
[[nodiscard]] StorageResult<TabStash> insert_tab_stash(Database& db, core::BrowserKind browser,
                                                       std::optional<std::int32_t> window_id,
                                                       std::vector<core::BrowserSavedTab> tabs);

// The browser's newest stash (the later insert first on equal times), whatever its window. A bad
// newest stash fails; no older one is tried.
[[nodiscard]] StorageResult<std::optional<TabStash>> load_last_tab_stash(Database& db,
                                                                         core::BrowserKind browser);

// Sets the stash's restore time; false when no stash of that browser has the id.
[[nodiscard]] StorageResult<bool> mark_tab_stash_restored(Database& db, std::string_view stash_id,
                                                          core::BrowserKind browser);

// The stash with that id, or none. The returned stash carries the id as given.
[[nodiscard]] StorageResult<std::optional<TabStash>> load_tab_stash(Database& db, std::string_view id);

// The 500 newest stashes (by creation, the later insert first on equal times). The first stash that
// fails its checks fails the whole list.
[[nodiscard]] StorageResult<std::vector<TabStash>> load_recent_tab_stashes(Database& db);

// Stores the name trimmed; true when a row changed. A name that check_stash_name refuses is
// InvalidBrowserData and nothing is written.
[[nodiscard]] StorageResult<bool> rename_tab_stash_row(Database& db, std::string_view id,
                                                       std::string_view name);

// True when a row was deleted.
[[nodiscard]] StorageResult<bool> delete_tab_stash_row(Database& db, std::string_view id);

// The name a person gives a stash (and a shelf entry): not blank once trimmed; as given, at most 80
// characters and no control character (below 32, or 127 to 159); well-formed UTF-8.
bool check_stash_name(std::string_view name);

// The form a stash id takes as a key: the canonical text of a UUID, or the text itself when it is none.
std::string stash_key(std::string_view id);

}  // namespace ostrel::storage

#pragma once
// The tab shelf: named bundles of links with a note, each stored whole as one JSON text in `tab_shelf`.
// Saving is idempotent for the same id and content; the list comes in pages of 50, newest first.
//
// Entry ids are UUIDs and are kept and looked up in their canonical form, whichever of the four text
// forms came in. No transaction surrounds the reads and writes of one operation: the desktop
// program's storage lock keeps them together, and the bridge never touches this table.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "ostrel-storage/browser_records.hpp"
#include "ostrel-storage/database.hpp"

namespace ostrel::storage {

inline constexpr std::size_t kShelfPageSize = 50;
inline constexpr std::size_t kMaxShelfNoteChars = 2000;

// The name and note rule: the name as check_stash_name has it; the note at most 2000 characters with
// no control character but tab, line feed and carriage return. The name is tested first.
bool check_shelf_texts(std::string_view name, std::string_view note);

// Saves a new entry, or returns the stored one unchanged when the id already holds the same name,
// note, tabs and source. The name is the given one trimmed or, when that is blank, the first tab's
// title trimmed (its address when that is blank) cut to 80 characters. InvalidBrowserData for an id that
// is no UUID, 0 or more than 200 tabs, a bad tab, name or note, and an existing id with other content.
[[nodiscard]] StorageResult<ShelfEntry> insert_shelf_entry(Database& db, std::string_view id,
                                                           std::string_view name, std::string_view note,
                                                           std::vector<ShelfTab> tabs,
                                                           std::optional<core::BrowserKind> source);

// Up to 50 entries after skipping `offset`, newest first (the later insert first on equal times).
// Each entry's tabs are checked, its name and note are not; the first bad entry fails the page.
[[nodiscard]] StorageResult<std::vector<ShelfEntry>> list_shelf_entries(Database& db, std::uint32_t offset);

// The entry, or none; an entry whose tabs, name or note break the rules is InvalidBrowserData.
[[nodiscard]] StorageResult<std::optional<ShelfEntry>> load_shelf_entry(Database& db, std::string_view id);

// Sets the name (trimmed) and the note after checking them as given; none when there is no entry.
[[nodiscard]] StorageResult<std::optional<ShelfEntry>> edit_shelf_entry(Database& db, std::string_view id,
                                                                        std::string_view name,
                                                                        std::string_view note);

// Stamps `last_opened_at`; an id without an entry is no error.
[[nodiscard]] StorageResult<void> mark_shelf_entry_opened(Database& db, std::string_view id);

// True when a row was deleted.
[[nodiscard]] StorageResult<bool> delete_shelf_entry(Database& db, std::string_view id);

}  // namespace ostrel::storage

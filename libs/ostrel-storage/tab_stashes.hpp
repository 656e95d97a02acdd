#pragma once
// Reading stored tab stashes. The bridge inserts stashes and marks them restored; every reading
// checks the stash: its browser text, its tab list JSON, 1 to 200 valid tab links.
#include <optional>
#include <string_view>

#include "ostrel-storage/browser_records.hpp"
#include "ostrel-storage/database.hpp"

namespace ostrel::storage {

// The stash with that id, or none. A UUID id is looked up in its canonical form, whichever of the four
// text forms it came in; the returned stash carries the id as given. A browser other than "chrome" or
// "edge" or a refused tab list is InvalidBrowserData, an unreadable tab list Corrupt.
StorageResult<std::optional<TabStash>> load_tab_stash(Database& db, std::string_view id);

// The form a stash id takes as a key: the canonical text of a UUID, or the text itself when it is none.
std::string stash_key(std::string_view id);

}  // namespace ostrel::storage

#pragma once
// The browser records that the desktop program and the bridge both keep in the shared database: a
// stored stash of tabs and the desktop program's own shelf entries, beside core's browser records (the
// browser, a saved tab, the extension's answer to a command). The bridge writes `tabs_json` and
// `result_json`; the desktop program reads them back with the same readers the bridge uses on the
// extension's requests.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ostrel-core/model/browser_records.hpp"

namespace ostrel::storage {

// A stored stash of tabs. `id` is the text the row was looked up by.
struct TabStash {
    std::string id;
    std::string name;
    core::BrowserKind browser = core::BrowserKind::Chrome;
    std::optional<std::int32_t> window_id;
    std::vector<core::BrowserSavedTab> tabs;
    std::int64_t created_at = 0;
    std::optional<std::int64_t> last_restored_at;
    bool operator==(const TabStash&) const = default;
};

// One link of a shelf entry. Unlike a saved tab, the title is always there, possibly empty.
struct ShelfTab {
    std::string url;
    std::string title;
    bool operator==(const ShelfTab&) const = default;
};

// A named bundle of links on the tab shelf, stored whole as one JSON text.
struct ShelfEntry {
    std::string id;
    std::string name;
    std::string note;
    std::vector<ShelfTab> tabs;
    std::optional<core::BrowserKind> source;
    std::int64_t created_at = 0;
    std::optional<std::int64_t> last_opened_at;
    bool operator==(const ShelfEntry&) const = default;
};

// Tab lists of stashes, results and shelf entries hold at most this many tabs.
inline constexpr std::size_t kMaxStashTabs = 200;

}  // namespace ostrel::storage

#pragma once
// The browser records that the desktop program and the bridge both keep in the shared database: which
// browser, a saved tab, the extension's answer to a command, a stored stash of tabs, and the desktop
// program's own shelf entries. The bridge
// writes `tabs_json` and `result_json`; the desktop program reads them back with the same readers the
// bridge uses on the extension's requests.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ostrel-core/model/names.hpp"

namespace ostrel::storage {

// Written in JSON and in the database as "chrome" and "edge", exact and lower case.
enum class BrowserKind { Chrome, Edge };
inline constexpr auto kBrowserKindNames = std::to_array<std::string_view>({"chrome", "edge"});

constexpr std::string_view browser_text(BrowserKind kind) {
    return kBrowserKindNames[static_cast<std::size_t>(kind)];
}

// The kind a stored or received text names, compared byte for byte; none for any other text.
constexpr std::optional<BrowserKind> browser_from_text(std::string_view text) {
    if (text == kBrowserKindNames[0]) return BrowserKind::Chrome;
    if (text == kBrowserKindNames[1]) return BrowserKind::Edge;
    return std::nullopt;
}

// One tab of a browser window, as a stash or a command result holds it.
struct BrowserSavedTab {
    std::string url;
    std::optional<std::string> title;  // none is distinct from the empty title
    bool operator==(const BrowserSavedTab&) const = default;
};

// The extension's answer to one browser command. The three flags are three-state: none is not false.
struct BrowserCommandResult {
    std::uint32_t changed_count = 0;
    std::uint32_t skipped_count = 0;
    std::vector<std::string> errors;
    std::string message;
    std::optional<std::string> clipboard_text;
    std::optional<std::string> stash_id;
    std::optional<bool> pinned;
    std::optional<bool> muted;
    std::optional<bool> matched;
    std::vector<BrowserSavedTab> tabs;
    bool operator==(const BrowserCommandResult&) const = default;
};

// A stored stash of tabs. `id` is the text the row was looked up by.
struct TabStash {
    std::string id;
    std::string name;
    BrowserKind browser = BrowserKind::Chrome;
    std::optional<std::int32_t> window_id;
    std::vector<BrowserSavedTab> tabs;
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
    std::optional<BrowserKind> source;
    std::int64_t created_at = 0;
    std::optional<std::int64_t> last_opened_at;
    bool operator==(const ShelfEntry&) const = default;
};

// Tab lists of stashes, results and shelf entries hold at most this many tabs.
inline constexpr std::size_t kMaxStashTabs = 200;

}  // namespace ostrel::storage

namespace ostrel::core {
OSTREL_NAME_TABLE(storage::BrowserKind, storage::kBrowserKindNames);
}  // namespace ostrel::core

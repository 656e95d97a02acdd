#pragma once
// The browser records both sides of the browser command queue know: which browser, a saved tab, and
// the extension's answer to one command. The engine gets the answer through its command runner, the
// bridge stores it, and the desktop program reads it back; none of them owns it.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ostrel-core/model/names.hpp"

namespace ostrel::core {

// Written in JSON and in the database as "chrome" and "edge", exact and lower case.
enum class BrowserKind { Chrome, Edge };
inline constexpr auto kBrowserKindNames = std::to_array<std::string_view>({"chrome", "edge"});
OSTREL_NAME_TABLE(BrowserKind, kBrowserKindNames);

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

}  // namespace ostrel::core

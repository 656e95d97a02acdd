/*
 * Validates a choice of captured tabs and copies out their addresses and titles. The token and the
 * capture's age are judged before the indices, so an outdated page is told its list expired even
 * when its choice is also invalid.
 */
#include "browser/tab_shelf.hpp"

#include <unordered_set>

#include "browser/texts.hpp"
#include "ostrel-core/support/try.hpp"

namespace ostrel::desktop::browser {

std::expected<void, UiError> check_tab_selection(std::span<const std::uint64_t> indices, std::size_t count) {
    const auto refused = [] { return refuse(row_of(texts::kTextRows, texts::kSelectTabs)); };
    if (indices.empty() || indices.size() > kMaxTabSelection) return refused();
    std::unordered_set<std::uint64_t> seen;
    // With 3 tabs, indices 0 to 2 pass and 3 is refused; insert answers false for a repeated
    // index.
    for (std::uint64_t index : indices)
        if (index >= count || !seen.insert(index).second) return refused();
    return {};
}

std::expected<std::vector<storage::ShelfTab>, UiError> take_captured_tabs(
    const DevToolsConnection& connection, std::string_view token, std::span<const std::uint64_t> indices) {
    const bool fresh = connection.wait.clock.now() - connection.captured_at <= kCaptureSaveWindow;
    if (token != connection.token || !fresh) return refuse(row_of(texts::kTextRows, texts::kTabListExpired));
    // Must precede the loop, which indexes `tabs` without a bounds test.
    OSTREL_TRY_VOID(check_tab_selection(indices, connection.tabs.size()));
    std::vector<storage::ShelfTab> tabs;
    tabs.reserve(indices.size());
    for (std::uint64_t index : indices)
        tabs.push_back({connection.tabs[index].url, connection.tabs[index].title});
    return tabs;
}

}  // namespace ostrel::desktop::browser

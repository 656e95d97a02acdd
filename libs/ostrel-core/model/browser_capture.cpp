/*
 * Checks a browser command's stash selection in the order id, count, range, duplicates, stopping
 * at the first failure, and gives each failure its fixed text.
 */
#include "ostrel-core/model/browser_capture.hpp"

#include <algorithm>

#include "ostrel-core/support/uuid.hpp"

namespace ostrel::core {

std::string_view stash_selection_message(StashSelectionError error) {
    switch (error) {
        case StashSelectionError::Invalid:
            return "invalid stash selection";
        case StashSelectionError::Duplicate:
            return "duplicate stash selection";
    }
    // Reached only by a value outside the enumerators, so that every path returns a text.
    return "invalid stash selection";
}

std::expected<BrowserCommand, StashSelectionError> check_stash_selection(BrowserCommand command) {
    const auto* restore = std::get_if<browser_command::RestoreStash>(&command);
    if (!restore) return command;
    if (!parse_uuid(restore->id)) return std::unexpected(StashSelectionError::Invalid);
    const auto& indices = restore->indices;
    if (indices.empty() || indices.size() > kMaxStashSelection)
        return std::unexpected(StashSelectionError::Invalid);
    if (std::ranges::any_of(indices, [](std::uint64_t index) { return index >= kMaxStashSelection; }))
        return std::unexpected(StashSelectionError::Invalid);
    // Sorting a copy keeps the given order in the returned command. Equal indices become
    // neighbours: 5, 2, 5 sorts to 2, 5, 5 and is a duplicate.
    std::vector<std::uint64_t> sorted = indices;
    std::ranges::sort(sorted);
    if (std::ranges::adjacent_find(sorted) != sorted.end())
        return std::unexpected(StashSelectionError::Duplicate);
    return command;
}

}  // namespace ostrel::core

/*
 * Turns stored browser records into JSON text and back by handing each type to its codec, so these
 * functions contain no parsing rules of their own. Readers return either the record or an error;
 * writers return a whole text or append to a writer the caller owns. The tab checks stand apart:
 * the readers do not call them, so a list that has been read has not yet passed them.
 */
#include "ostrel-storage/browser_records_json.hpp"

#include <algorithm>

#include "ostrel-core/json/document.hpp"
#include "ostrel-core/model_json/skill.hpp"
#include "ostrel-core/text/web_address.hpp"

namespace ostrel::storage {
namespace {

// The two overloads give both tab types one shape for the shared check. Here an unset title stays
// distinct from an empty one; the view points into the tab and must not outlive it.
std::optional<std::string_view> title_of(const core::BrowserSavedTab& tab) {
    if (tab.title) return std::string_view{*tab.title};
    return std::nullopt;
}
std::optional<std::string_view> title_of(const ShelfTab& tab) { return std::string_view{tab.title}; }

// The empty list needs its own test because all_of is true for an empty range. A list of 200 goes
// on to the link check, 201 does not, and one bad link refuses the whole list.
template <class Tab>
bool check_tab_links(std::span<const Tab> tabs) {
    if (tabs.empty() || tabs.size() > kMaxStashTabs) return false;
    return std::ranges::all_of(
        tabs, [](const Tab& tab) { return core::is_valid_tab_link(tab.url, title_of(tab)); });
}

}  // namespace

core::json::JsonResult<std::vector<core::BrowserSavedTab>> read_saved_tabs_json(std::string_view text) {
    return core::json::read_json_document_as<std::vector<core::BrowserSavedTab>>(text);
}

core::json::JsonResult<core::BrowserCommandResult> read_browser_command_result_json(std::string_view text) {
    return core::json::read_json_document_as<core::BrowserCommandResult>(text);
}

core::json::JsonResult<ShelfEntry> read_shelf_entry_json(std::string_view text) {
    return core::json::read_json_document_as<ShelfEntry>(text);
}

core::json::JsonResult<core::IconRef> read_icon_ref_json(std::string_view text) {
    return core::json::read_json_document_as<core::IconRef>(text);
}

std::string write_saved_tabs_json(const std::vector<core::BrowserSavedTab>& tabs) {
    return core::json::write_json_document_as(tabs);
}

std::string write_browser_command_result_json(const core::BrowserCommandResult& result) {
    return core::json::write_json_document_as(result);
}

void write_shelf_tab_json(const ShelfTab& tab, core::json::JsonWriter& w) {
    core::json::JsonCodec<ShelfTab>::write(w, tab);
}

void write_shelf_entry_compact(const ShelfEntry& entry, core::json::JsonWriter& w) {
    core::json::JsonCodec<ShelfEntry>::write(w, entry);
}

std::string write_shelf_entry_json(const ShelfEntry& entry) {
    return core::json::write_json_document_as(entry);
}

void write_icon_ref_json(const core::IconRef& icon, core::json::JsonWriter& w) {
    core::json::JsonCodec<core::IconRef>::write(w, icon);
}

// Compares with the defaulted equality of ShelfTab, so a field added to that type would count here
// too.
bool shelf_tabs_equal(std::span<const ShelfTab> a, std::span<const ShelfTab> b) {
    return std::ranges::equal(a, b);
}

bool check_stash_tabs(std::span<const core::BrowserSavedTab> tabs) { return check_tab_links(tabs); }

bool check_shelf_tabs(std::span<const ShelfTab> tabs) { return check_tab_links(tabs); }

}  // namespace ostrel::storage

#include "ostrel-storage/browser_records_json.hpp"

#include "ostrel-core/json/document.hpp"
#include "ostrel-core/text/web_address.hpp"

namespace ostrel::storage {

core::json::JsonResult<std::vector<BrowserSavedTab>> read_saved_tabs_json(std::string_view text) {
    return core::json::read_json_document_as<std::vector<BrowserSavedTab>>(text);
}

core::json::JsonResult<BrowserCommandResult> read_browser_command_result_json(std::string_view text) {
    return core::json::read_json_document_as<BrowserCommandResult>(text);
}

bool check_stash_tabs(std::span<const BrowserSavedTab> tabs) {
    if (tabs.empty() || tabs.size() > kMaxStashTabs) return false;
    for (const auto& tab : tabs) {
        std::optional<std::string_view> title;
        if (tab.title) title = *tab.title;
        if (!core::is_valid_tab_link(tab.url, title)) return false;
    }
    return true;
}

}  // namespace ostrel::storage

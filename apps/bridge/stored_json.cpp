/*
 * Hands each value to core's JSON codecs, so member names and the treatment of optional members
 * are decided there.
 */
#include "bridge/stored_json.hpp"

#include "ostrel-core/json/document.hpp"
#include "ostrel-core/model_json/browser_records.hpp"

namespace ostrel::bridge {

// Appends to the caller's writer, where the two functions below return a finished text.
void write_saved_tab_json(const core::BrowserSavedTab& tab, core::json::JsonWriter& writer) {
    core::json::JsonCodec<core::BrowserSavedTab>::write(writer, tab);
}

std::string write_saved_tabs_json(const std::vector<core::BrowserSavedTab>& tabs) {
    return core::json::write_json_document_as(tabs);
}

std::string write_browser_command_result_json(const core::BrowserCommandResult& result) {
    return core::json::write_json_document_as(result);
}

}  // namespace ostrel::bridge

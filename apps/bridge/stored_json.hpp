#pragma once
// The two JSON texts only the bridge writes into the shared database: a stash's `tabs_json` and a
// command's `result_json`, by the tables that read them back (core's browser records). Compact,
// optional members left out (never null), one buffer each.
#include <string>
#include <vector>

#include "ostrel-core/json/writer.hpp"
#include "ostrel-storage/browser_records.hpp"

namespace ostrel::bridge {

// {"url":…[,"title":…]}: the title only when the tab has one.
void write_saved_tab_json(const core::BrowserSavedTab& tab, core::json::JsonWriter& writer);
// A JSON array of saved tabs.
std::string write_saved_tabs_json(const std::vector<core::BrowserSavedTab>& tabs);
// The result with its four required members always, the optional ones only when set, and `tabs`
// only when not empty.
std::string write_browser_command_result_json(const core::BrowserCommandResult& result);

}  // namespace ostrel::bridge

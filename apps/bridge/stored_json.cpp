#include "bridge/stored_json.hpp"

namespace ostrel::bridge {

using core::json::JsonWriter;

void write_saved_tab_json(const core::BrowserSavedTab& tab, JsonWriter& writer) {
    writer.begin_object();
    writer.key("url").string(tab.url);
    if (tab.title) writer.key("title").string(*tab.title);
    writer.end_object();
}

std::string write_saved_tabs_json(std::span<const core::BrowserSavedTab> tabs) {
    std::string out;
    out.reserve(core::json::kInitialOutputCapacity);
    JsonWriter writer(out);
    writer.begin_array();
    for (const auto& tab : tabs) write_saved_tab_json(tab, writer);
    writer.end_array();
    return out;
}

std::string write_browser_command_result_json(const core::BrowserCommandResult& result) {
    std::string out;
    out.reserve(core::json::kInitialOutputCapacity);
    JsonWriter writer(out);
    writer.begin_object();
    writer.key("changed_count").integer(result.changed_count);
    writer.key("skipped_count").integer(result.skipped_count);
    writer.key("errors").begin_array();
    for (const auto& error : result.errors) writer.string(error);
    writer.end_array();
    writer.key("message").string(result.message);
    if (result.clipboard_text) writer.key("clipboard_text").string(*result.clipboard_text);
    if (result.stash_id) writer.key("stash_id").string(*result.stash_id);
    if (result.pinned) writer.key("pinned").boolean(*result.pinned);
    if (result.muted) writer.key("muted").boolean(*result.muted);
    if (result.matched) writer.key("matched").boolean(*result.matched);
    if (!result.tabs.empty()) {
        writer.key("tabs").begin_array();
        for (const auto& tab : result.tabs) write_saved_tab_json(tab, writer);
        writer.end_array();
    }
    writer.end_object();
    return out;
}

}  // namespace ostrel::bridge

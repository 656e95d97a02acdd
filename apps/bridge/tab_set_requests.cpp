/*
 * Answers ping and saves, lists and deletes tab sets in the shared database. A storage failure is
 * split in two: its detail goes as a line to `errors`, and the reply carries a fixed error. A save
 * checks the count, cleans the tabs and checks again for an empty list before it draws an id or
 * stores a row.
 */
#include "bridge/tab_set_requests.hpp"

#include "bridge/error_line.hpp"
#include "ostrel-core/support/uuid.hpp"
#include "ostrel-core/text/unicode.hpp"
#include "ostrel-core/text/web_address.hpp"

namespace ostrel::bridge {

std::vector<storage::TabSetUrl> clean_incoming_tabs(std::span<const IncomingTab> tabs) {
    std::vector<storage::TabSetUrl> kept;
    kept.reserve(tabs.size());
    for (const auto& tab : tabs) {
        if (tab.url.size() > kMaxTabSetUrlBytes || !core::is_supported_web_address(tab.url)) continue;
        storage::TabSetUrl cleaned{tab.url, std::nullopt};
        if (tab.title) {
            std::string title = clean_text(*tab.title, kMaxTabSetTitleChars);
            // A title that cleans to nothing stays unset, so "   " and a missing title are stored
            // alike.
            if (!title.empty()) cleaned.title = std::move(title);
        }
        kept.push_back(std::move(cleaned));
    }
    return kept;
}

BridgeReply handle_ping() { return reply::Pong{}; }

BridgeReply handle_save_tab_set(storage::Database& db, const SaveTabSetData& data, ByteSink& errors) {
    // Counts the tabs as received: 201 unusable ones give TooManyTabs, not NoTabsToSave.
    if (data.tabs.size() > kMaxTabSetTabs) return error_reply(bridge_error::TooManyTabs{kMaxTabSetTabs});
    auto tabs = clean_incoming_tabs(data.tabs);
    if (tabs.empty()) return error_reply(bridge_error::NoTabsToSave{});
    std::string name = clean_text(data.display_name, kMaxTabSetNameChars);
    if (name.empty()) name = kDefaultTabSetName;
    std::string id = core::to_string(db.uuids().new_v4());
    if (auto stored = storage::store_tab_set(db, id, name, tabs); !stored) {
        write_error_line(errors, "save failed: " + stored.error().display());
        return error_reply(bridge_error::SaveFailed{});
    }
    // `id` may be moved only now, after the store has used it. The count is of the tabs kept: five
    // sent with two dropped answers 3.
    return reply::Saved{std::move(id), tabs.size()};
}

BridgeReply handle_list_tab_sets(storage::Database& db, ByteSink& errors) {
    auto summaries = storage::load_tab_set_summaries(db);
    if (!summaries) {
        write_error_line(errors, "list failed: " + summaries.error().display());
        return error_reply(bridge_error::ListFailed{});
    }
    return reply::TabSets{std::move(*summaries)};
}

BridgeReply handle_delete_tab_set(storage::Database& db, const DeleteTabSetData& data, ByteSink& errors) {
    auto removed = storage::delete_tab_set_row(db, data.id);
    if (!removed) {
        write_error_line(errors, "delete failed: " + removed.error().display());
        return error_reply(bridge_error::DeleteFailed{});
    }
    return reply::Deleted{*removed};
}

}  // namespace ostrel::bridge

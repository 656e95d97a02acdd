#include "ostrel-storage/tab_stashes.hpp"

#include <utility>

#include "ostrel-core/support/uuid.hpp"
#include "ostrel-core/text/unicode.hpp"
#include "ostrel-storage/browser_records_json.hpp"
#include "ostrel-storage/store_support.hpp"

namespace ostrel::storage {
namespace {

// Where the columns of a stash stand in the statement that read it.
struct StashColumns {
    int browser, window_id, tabs_json, created_at, last_restored_at, name;
};

// The stash on the statement's current row, checked by the stored-stash rules in their order.
StorageResult<TabStash> read_stash_row(const Statement& row, const StashColumns& at, std::string id) {
    auto browser_text = row.text_column(at.browser);
    if (!browser_text) return fail(std::move(browser_text));
    auto window_id = row.optional_integer_column<std::int32_t>(at.window_id);
    if (!window_id) return fail(std::move(window_id));
    auto tabs_json = row.text_column(at.tabs_json);
    if (!tabs_json) return fail(std::move(tabs_json));
    auto created_at = row.int64_column(at.created_at);
    if (!created_at) return fail(std::move(created_at));
    auto last_restored_at = row.optional_int64_column(at.last_restored_at);
    if (!last_restored_at) return fail(std::move(last_restored_at));
    auto name = row.text_column(at.name);
    if (!name) return fail(std::move(name));

    auto browser = browser_from_text(*browser_text);
    if (!browser) return invalid_browser_data();
    auto tabs = read_saved_tabs_json(*tabs_json);
    if (!tabs) return std::unexpected(StorageError::corrupt(std::move(tabs).error()));
    if (!check_stash_tabs(*tabs)) return invalid_browser_data();
    return TabStash{std::move(id), std::move(*name), *browser,         *window_id, std::move(*tabs),
                    *created_at,   *last_restored_at};
}

// Runs a statement that names one stash by ?1 and returns whether it changed a row.
StorageResult<bool> change_stash_row(Database& db, std::string_view sql, std::string_view id,
                                     std::optional<std::string_view> name) {
    auto stmt = db.prepare(sql);
    if (!stmt) return fail(std::move(stmt));
    stmt->bind(1, uuid_key(id));
    if (name) stmt->bind(2, *name);
    OSTREL_STORAGE_TRY(stmt->run());
    return db.changes() > 0;
}

}  // namespace

bool check_stash_name(std::string_view name) {
    return core::is_valid_utf8(name) && !core::is_blank(name) && core::count_code_points(name) <= kMaxBrowserNameChars &&
           !core::has_control_character(name);
}

StorageResult<std::optional<TabStash>> load_tab_stash(Database& db, std::string_view id) {
    auto select = db.prepare(
        "SELECT browser,window_id,tabs_json,created_at,last_restored_at,name FROM tab_stashes WHERE id=?1");
    if (!select) return fail(std::move(select));
    select->bind(1, uuid_key(id));
    auto row = select->step();
    if (!row) return fail(std::move(row));
    if (!*row) return std::optional<TabStash>{};
    auto stash = read_stash_row(*select, StashColumns{0, 1, 2, 3, 4, 5}, std::string(id));
    if (!stash) return fail(std::move(stash));
    return std::optional<TabStash>{std::move(*stash)};
}

StorageResult<std::vector<TabStash>> load_recent_tab_stashes(Database& db) {
    auto select = db.prepare(
        "SELECT id,name,browser,window_id,tabs_json,created_at,last_restored_at FROM tab_stashes "
        "ORDER BY created_at DESC,rowid DESC LIMIT 500");
    if (!select) return fail(std::move(select));
    std::vector<TabStash> stashes;
    for (;;) {
        auto row = select->step();
        if (!row) return fail(std::move(row));
        if (!*row) return stashes;
        auto id = select->text_column(0);
        if (!id) return fail(std::move(id));
        auto stash = read_stash_row(*select, StashColumns{2, 3, 4, 5, 6, 1}, std::move(*id));
        if (!stash) return fail(std::move(stash));
        stashes.push_back(std::move(*stash));
    }
}

StorageResult<bool> rename_tab_stash_row(Database& db, std::string_view id, std::string_view name) {
    if (!check_stash_name(name)) return invalid_browser_data();
    return change_stash_row(db, "UPDATE tab_stashes SET name=?2 WHERE id=?1", id, core::trim_white_space(name));
}

StorageResult<bool> delete_tab_stash_row(Database& db, std::string_view id) {
    return change_stash_row(db, "DELETE FROM tab_stashes WHERE id=?1", id, std::nullopt);
}

}  // namespace ostrel::storage

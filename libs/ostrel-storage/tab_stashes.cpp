/*
 * Keeps tab stashes in the `tab_stashes` table, one column per field with the tab list as JSON.
 * The three loading functions select their columns in two different orders and hand the row to one
 * shared reader, which applies the same checks for all of them. Changes to an existing stash find
 * it by its canonical key and learn from the count of changed rows whether it was there. New
 * stashes get their id and time from the database object.
 */
#include "ostrel-storage/tab_stashes.hpp"

#include <utility>

#include "ostrel-core/support/try.hpp"
#include "ostrel-core/support/uuid.hpp"
#include "ostrel-core/text/unicode.hpp"
#include "ostrel-storage/browser_records_json.hpp"
#include "ostrel-storage/store_support.hpp"

namespace ostrel::storage {
namespace {

// Where the columns of a stash stand in the statement that read it.
struct StashColumns {
    // The numbers follow the SELECT lists by position, so adding or moving a column in a query
    // means changing the `StashColumns` given with it.
    int browser, window_id, tabs_json, created_at, last_restored_at, name;
};

// The stash on the statement's current row, checked by the stored-stash rules in their order.
StorageResult<TabStash> read_stash_row(const Statement& row, const StashColumns& at, std::string id) {
    // All columns are read before any value is judged, so a column that cannot be read is reported
    // ahead of an unknown browser.
    OSTREL_TRY(browser_text, row.text_column(at.browser));
    OSTREL_TRY(window_id, row.optional_integer_column<std::int32_t>(at.window_id));
    OSTREL_TRY(tabs_json, row.text_column(at.tabs_json));
    OSTREL_TRY(created_at, row.int64_column(at.created_at));
    OSTREL_TRY(last_restored_at, row.optional_int64_column(at.last_restored_at));
    OSTREL_TRY(name, row.text_column(at.name));

    // The name must match exactly: `Chrome` with a capital is refused like an unknown browser.
    auto browser = core::enum_from_name<core::BrowserKind>(browser_text);
    if (!browser) return invalid_browser_data();
    OSTREL_TRY_MAP(tabs, StorageError::corrupt, read_saved_tabs_json(tabs_json));
    if (!check_stash_tabs(tabs)) return invalid_browser_data();
    return TabStash{std::move(id),   std::move(name), *browser,        window_id,
                    std::move(tabs), created_at,      last_restored_at};
}

}  // namespace

std::string stash_key(std::string_view id) { return uuid_key(id); }

bool check_stash_name(std::string_view name) {
    // The UTF-8 test comes first, so the later ones see only well-formed text. The count is taken
    // before trimming: 80 letters with a space at each end make 82 and are refused.
    return core::is_valid_utf8(name) && !core::is_blank(name) &&
           core::count_code_points(name) <= kMaxBrowserNameChars && !core::has_control_character(name);
}

StorageResult<std::optional<TabStash>> load_tab_stash(Database& db, std::string_view id) {
    OSTREL_TRY(select, db.prepare("SELECT browser,window_id,tabs_json,created_at,last_restored_at,name FROM "
                                  "tab_stashes WHERE id=?1"));
    select.bind(1, stash_key(id));
    OSTREL_TRY(found, select.step());
    if (!found) return std::nullopt;
    // The id column is not selected. The caller's own text goes into the result, so an id asked
    // for in braces comes back in braces.
    OSTREL_TRY(stash, read_stash_row(select, StashColumns{0, 1, 2, 3, 4, 5}, std::string(id)));
    return stash;
}

StorageResult<TabStash> insert_tab_stash(Database& db, core::BrowserKind browser,
                                         std::optional<std::int32_t> window_id,
                                         std::vector<core::BrowserSavedTab> tabs) {
    // Checked before anything else, so refused tabs use up no id and write no row.
    if (!check_stash_tabs(tabs)) return invalid_browser_data();
    TabStash stash;
    stash.id = core::to_string(db.uuids().new_v4());
    stash.browser = browser;
    stash.window_id = window_id;
    stash.tabs = std::move(tabs);
    stash.created_at = db.now_unix_ms();
    // Written from `stash.tabs`, since `tabs` has been moved from by now.
    const std::string tabs_json = write_saved_tabs_json(stash.tabs);
    // Name and restore time are not in the INSERT, so the table's own defaults fill them. The
    // returned stash leaves the same two fields at their initial values, and the two must agree.
    OSTREL_TRY(insert, db.prepare("INSERT INTO tab_stashes (id, browser, window_id, tabs_json, created_at) "
                                  "VALUES (?1, ?2, ?3, ?4, ?5)"));
    insert.bind(1, stash.id)
        .bind(2, core::name_of(browser))
        .bind(3, window_id)
        .bind(4, tabs_json)
        .bind(5, stash.created_at);
    OSTREL_TRY_VOID(insert.run());
    return stash;
}

StorageResult<std::optional<TabStash>> load_last_tab_stash(Database& db, core::BrowserKind browser) {
    // `rowid` decides between stashes made in the same millisecond.
    OSTREL_TRY(select,
               db.prepare("SELECT id,name,browser,window_id,tabs_json,created_at,last_restored_at FROM "
                          "tab_stashes WHERE browser=?1 ORDER BY created_at DESC,rowid DESC LIMIT 1"));
    select.bind(1, core::name_of(browser));
    OSTREL_TRY(found, select.step());
    if (!found) return std::nullopt;
    OSTREL_TRY(id, select.text_column(0));
    // The id stands at 0 and the name at 1 in this query, so the browser starts at 2 and the name
    // position comes last in the braces.
    OSTREL_TRY(stash, read_stash_row(select, StashColumns{2, 3, 4, 5, 6, 1}, std::move(id)));
    return stash;
}

StorageResult<bool> mark_tab_stash_restored(Database& db, std::string_view stash_id,
                                            core::BrowserKind browser) {
    const std::int64_t now = db.now_unix_ms();
    // With the browser in the condition, a stash of another browser is left alone and the answer
    // is false, just as for an unknown id.
    OSTREL_TRY(update, db.prepare("UPDATE tab_stashes SET last_restored_at=?1 WHERE id=?2 AND browser=?3"));
    // Stash ids are keys in their canonical form, whichever form a restore command named them in.
    OSTREL_TRY_VOID(update.bind(1, now).bind(2, stash_key(stash_id)).bind(3, core::name_of(browser)).run());
    return db.changes() > 0;
}

StorageResult<std::vector<TabStash>> load_recent_tab_stashes(Database& db) {
    // The 500 is written out in the SQL, so it and `kRecentStashLimit` have to change together.
    OSTREL_TRY(select,
               db.prepare("SELECT id,name,browser,window_id,tabs_json,created_at,last_restored_at FROM "
                          "tab_stashes ORDER BY created_at DESC,rowid DESC LIMIT 500"));
    std::vector<TabStash> stashes;
    // A row that fails returns its error at once, and the stashes gathered so far are dropped.
    for (;;) {
        OSTREL_TRY(found, select.step());
        if (!found) return stashes;
        OSTREL_TRY(id, select.text_column(0));
        OSTREL_TRY(stash, read_stash_row(select, StashColumns{2, 3, 4, 5, 6, 1}, std::move(id)));
        stashes.push_back(std::move(stash));
    }
}

StorageResult<bool> rename_tab_stash_row(Database& db, std::string_view id, std::string_view name) {
    // The name is checked as given and trimmed only when bound, so a trailing line feed is
    // refused, not trimmed away.
    if (!check_stash_name(name)) return invalid_browser_data();
    OSTREL_TRY(update, db.prepare("UPDATE tab_stashes SET name=?2 WHERE id=?1"));
    OSTREL_TRY_VOID(update.bind(1, stash_key(id)).bind(2, core::trim_white_space(name)).run());
    // SQLite counts a matched row even when its value stays the same, so renaming a stash to its
    // present name is also true.
    return db.changes() > 0;
}

StorageResult<bool> delete_tab_stash_row(Database& db, std::string_view id) {
    // Nothing of the row is read, so a stash that fails its checks can still be deleted.
    OSTREL_TRY(remove, db.prepare("DELETE FROM tab_stashes WHERE id=?1"));
    OSTREL_TRY_VOID(remove.bind(1, stash_key(id)).run());
    return db.changes() > 0;
}

}  // namespace ostrel::storage

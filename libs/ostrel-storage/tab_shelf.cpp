/*
 * Keeps shelf entries in the `tab_shelf` table, the content of a row as one JSON text beside its
 * id and creation time. A save checks its input, settles the name, then loads whatever the id
 * already holds before it inserts. Editing and marking load the entry, change it in memory and
 * write the whole JSON back, so a stored entry that fails its checks stops them before any write.
 * Reads share one row reader, and lookups by id go through the canonical key.
 */
#include "ostrel-storage/tab_shelf.hpp"

#include <utility>

#include "ostrel-core/support/try.hpp"
#include "ostrel-core/support/uuid.hpp"
#include "ostrel-core/text/unicode.hpp"
#include "ostrel-storage/browser_records_json.hpp"
#include "ostrel-storage/store_support.hpp"
#include "ostrel-storage/tab_stashes.hpp"

namespace ostrel::storage {
namespace {

bool is_note_control(char32_t c) {
    return core::is_control_character(c) && c != U'\t' && c != U'\n' && c != U'\r';
}

bool check_shelf_note(std::string_view note) {
    // The loop below dereferences each decoded character without a test, which holds only because
    // ill-formed text has been turned away here.
    if (!core::is_valid_utf8(note)) return false;
    std::size_t chars = 0;
    for (std::string_view rest = note; !rest.empty();) {
        auto decoded = core::decode_utf8(rest);
        // The limit counts characters, not bytes: the 2000th brings the count to 2000 and passes,
        // the 2001st fails.
        if (is_note_control(decoded->code_point) || ++chars > kMaxShelfNoteChars) return false;
        rest.remove_prefix(decoded->length);
    }
    return true;
}

// The first `count` characters of a well-formed text.
std::string_view first_chars(std::string_view text, std::size_t count) {
    // The cut falls between characters, never inside one: 80 characters of three bytes each give
    // 240 bytes. A byte that does not decode counts as one character, so the loop still moves on.
    std::size_t bytes = 0;
    for (; count > 0 && bytes < text.size(); --count) {
        auto decoded = core::decode_utf8(text.substr(bytes));
        bytes += decoded ? decoded->length : 1;
    }
    return text.substr(0, bytes);
}

// What a save without a name is called: the first tab's title trimmed, or its address when that
// leaves nothing (a title of spaces would otherwise make a blank name that the name rule refuses).
std::string resolve_name(std::string_view name, const ShelfTab& first) {
    // A given name is only trimmed, never cut, so one that is still too long reaches the name
    // check and is refused. Only the fallback is cut to 80.
    std::string_view trimmed = core::trim_white_space(name);
    if (!trimmed.empty()) return std::string(trimmed);
    std::string_view title = core::trim_white_space(first.title);
    return std::string(first_chars(title.empty() ? first.url : title, kMaxBrowserNameChars));
}

// The stored entry on the statement's current row, its tabs checked.
StorageResult<ShelfEntry> read_entry_row(const Statement& row) {
    OSTREL_TRY(text, row.text_column(0));
    // Text that does not parse is Corrupt, while an entry that parses but has bad tabs is
    // InvalidBrowserData. The name and note are left to the caller.
    OSTREL_TRY_MAP(entry, StorageError::corrupt, read_shelf_entry_json(text));
    if (!check_shelf_tabs(entry.tabs)) return invalid_browser_data();
    return std::move(entry);
}

StorageResult<void> rewrite_entry(Database& db, std::string_view id, const ShelfEntry& entry) {
    // Only the JSON changes. The `created_at` column stays, so an edited or opened entry keeps its
    // place in the list.
    OSTREL_TRY(update, db.prepare("UPDATE tab_shelf SET entry_json=?2 WHERE id=?1"));
    return update.bind(1, uuid_key(id)).bind(2, write_shelf_entry_json(entry)).run();
}

}  // namespace

bool check_shelf_texts(std::string_view name, std::string_view note) {
    return check_stash_name(name) && check_shelf_note(note);
}

StorageResult<std::optional<ShelfEntry>> load_shelf_entry(Database& db, std::string_view id) {
    OSTREL_TRY(select, db.prepare("SELECT entry_json FROM tab_shelf WHERE id=?1"));
    select.bind(1, uuid_key(id));
    OSTREL_TRY(found, select.step());
    if (!found) return std::nullopt;
    OSTREL_TRY(entry, read_entry_row(select));
    if (!check_shelf_texts(entry.name, entry.note)) return invalid_browser_data();
    return entry;
}

StorageResult<ShelfEntry> insert_shelf_entry(Database& db, std::string_view id, std::string_view name,
                                             std::string_view note, std::vector<ShelfTab> tabs,
                                             std::optional<core::BrowserKind> source) {
    // Lookups take any text as a key, but a new entry needs a real UUID, so the id is parsed here
    // instead of going through `uuid_key`.
    auto uuid = core::parse_uuid(id);
    if (!uuid || tabs.empty() || tabs.size() > kMaxStashTabs) return invalid_browser_data();
    if (!check_shelf_tabs(tabs)) return invalid_browser_data();
    // `tabs.front()` relies on the test for empty tabs above. The check follows the trimming, so
    // 80 letters with a space at each end are accepted here, though an edit refuses them.
    std::string resolved = resolve_name(name, tabs.front());
    if (!check_shelf_texts(resolved, note)) return invalid_browser_data();

    const std::string key = core::to_string(*uuid);
    // The comparison uses the resolved name, so repeating a save with a blank name matches the
    // title stored the first time. The creation time is not compared.
    OSTREL_TRY(existing, load_shelf_entry(db, key));
    if (existing) {
        // A repeated save is harmless; anything else under a taken id is refused.
        if (existing->name == resolved && existing->note == note && shelf_tabs_equal(existing->tabs, tabs) &&
            existing->source == source)
            return std::move(*existing);
        return invalid_browser_data();
    }

    // The clock is read once, and the same time goes into the JSON and into the column that sorts
    // the list.
    ShelfEntry entry{key,    std::move(resolved), std::string(note), std::move(tabs),
                     source, db.now_unix_ms(),    std::nullopt};
    OSTREL_TRY(insert, db.prepare("INSERT INTO tab_shelf(id,entry_json,created_at) VALUES(?1,?2,?3)"));
    OSTREL_TRY_VOID(
        insert.bind(1, key).bind(2, write_shelf_entry_json(entry)).bind(3, entry.created_at).run());
    return entry;
}

StorageResult<std::vector<ShelfEntry>> list_shelf_entries(Database& db, std::uint32_t offset) {
    // The 50 is written out in the SQL, so it and `kShelfPageSize` have to change together.
    // `rowid` settles the order of entries saved in the same millisecond.
    OSTREL_TRY(
        select,
        db.prepare(
            "SELECT entry_json FROM tab_shelf ORDER BY created_at DESC,rowid DESC LIMIT 50 OFFSET ?1"));
    select.bind(1, offset);
    std::vector<ShelfEntry> entries;
    for (;;) {
        OSTREL_TRY(found, select.step());
        if (!found) return entries;
        OSTREL_TRY(entry, read_entry_row(select));
        entries.push_back(std::move(entry));
    }
}

StorageResult<std::optional<ShelfEntry>> edit_shelf_entry(Database& db, std::string_view id,
                                                          std::string_view name, std::string_view note) {
    // Since this comes before the lookup, a bad name is an error even when the id has no entry. It
    // also ensures that the trimmed name is not blank.
    if (!check_shelf_texts(name, note)) return invalid_browser_data();
    OSTREL_TRY(entry, load_shelf_entry(db, id));
    if (!entry) return std::nullopt;
    entry->name = std::string(core::trim_white_space(name));
    entry->note = std::string(note);
    OSTREL_TRY_VOID(rewrite_entry(db, id, *entry));
    return entry;
}

StorageResult<void> mark_shelf_entry_opened(Database& db, std::string_view id) {
    OSTREL_TRY(entry, load_shelf_entry(db, id));
    if (!entry) return {};
    // The time of opening lives inside the JSON, not in a column, so the entry has to be loaded
    // and rewritten whole.
    entry->last_opened_at = db.now_unix_ms();
    return rewrite_entry(db, id, *entry);
}

StorageResult<bool> delete_shelf_entry(Database& db, std::string_view id) {
    // The row is deleted without being read, so an entry that no longer passes its checks can
    // still be removed.
    OSTREL_TRY(remove, db.prepare("DELETE FROM tab_shelf WHERE id=?1"));
    OSTREL_TRY_VOID(remove.bind(1, uuid_key(id)).run());
    return db.changes() > 0;
}

}  // namespace ostrel::storage

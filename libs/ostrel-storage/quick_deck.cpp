/*
 * Reads and replaces the quick deck through the quick_deck_bindings table, where the position
 * column alone keeps the order. Replacing checks all entries first and only then opens the
 * transaction that deletes the old rows and inserts the new ones. Loading checks less: ids and
 * icons must parse, but captions, sizes and the skills themselves are not looked at again.
 */
#include "ostrel-storage/quick_deck.hpp"

#include <set>
#include <utility>

#include "ostrel-core/json/document.hpp"
#include "ostrel-core/model_json/skill.hpp"
#include "ostrel-core/packs/packs.hpp"
#include "ostrel-core/support/try.hpp"
#include "ostrel-core/text/unicode.hpp"
#include "ostrel-storage/browser_records_json.hpp"
#include "ostrel-storage/skills.hpp"

namespace ostrel::storage {
namespace {

std::unexpected<StorageError> invalid_deck() { return std::unexpected(StorageError::invalid_quick_deck()); }

bool caption_fits(const std::string& caption) {
    return !core::is_blank(caption) && core::count_code_points(caption) <= kMaxQuickDeckCaptionChars;
}

bool icon_fits(const core::IconRef& icon) {
    return !core::is_blank(icon.value) && icon.value.size() <= kMaxQuickDeckIconBytes;
}

// Every rule but the saved skill's load, which may fail with an error of its own.
StorageResult<void> check_entry(Database& db, const QuickDeckBinding& entry, std::set<core::Uuid>& seen) {
    // insert() reports false for an id that is already in the set, which is how a repeated skill
    // is found.
    if (!seen.insert(entry.skill_id).second) return invalid_deck();
    if (entry.name && !caption_fits(*entry.name)) return invalid_deck();
    if (entry.icon && !icon_fits(*entry.icon)) return invalid_deck();
    // A built-in template needs no row in the library, so it is accepted before any saved skill is
    // looked up.
    if (core::find_builtin_skill(entry.skill_id)) return {};
    OSTREL_TRY(skill, load_skill(db, entry.skill_id));
    if (!skill) return invalid_deck();
    return {};
}

// No icon gives nullopt, which is stored as NULL and not as a JSON null.
std::optional<std::string> icon_json(const std::optional<core::IconRef>& icon) {
    if (!icon) return std::nullopt;
    return core::json::write_json_document_as(*icon);
}

}  // namespace

StorageResult<std::vector<QuickDeckBinding>> load_quick_deck(Database& db) {
    OSTREL_TRY(select,
               db.prepare("SELECT skill_id,name,icon_json FROM quick_deck_bindings ORDER BY position"));
    std::vector<QuickDeckBinding> deck;
    for (;;) {
        OSTREL_TRY(row, select.step());
        if (!row) return deck;
        OSTREL_TRY(id_text, select.text_view_column(0));
        auto id = core::parse_uuid(id_text);
        if (!id) return invalid_deck();
        OSTREL_TRY(name, select.optional_text_column(1));
        OSTREL_TRY(icon_text, select.optional_text_view_column(2));
        std::optional<core::IconRef> icon;
        if (icon_text) {
            OSTREL_TRY_MAP(read, StorageError::corrupt, read_icon_ref_json(*icon_text));
            icon = std::move(read);
        }
        deck.push_back(QuickDeckBinding{*id, std::move(name), std::move(icon)});
    }
}

StorageResult<void> replace_quick_deck(Database& db, std::span<const QuickDeckBinding> deck) {
    if (deck.size() > kMaxQuickDeckEntries) return invalid_deck();
    std::set<core::Uuid> seen;
    for (const QuickDeckBinding& entry : deck) OSTREL_TRY_VOID(check_entry(db, entry, seen));

    // Every early return from here on leaves tx uncommitted, the DELETE included.
    OSTREL_TRY(tx, db.begin());
    OSTREL_TRY_VOID(db.execute("DELETE FROM quick_deck_bindings"));
    OSTREL_TRY(
        insert,
        db.prepare("INSERT INTO quick_deck_bindings(skill_id,position,name,icon_json) VALUES(?1,?2,?3,?4)"));
    for (std::size_t position = 0; position < deck.size(); ++position) {
        const QuickDeckBinding& entry = deck[position];
        // SQLite does not accept new bindings on a statement that has run until it is reset. A
        // reset keeps the old values, so all four are bound for each entry.
        insert.reset();
        insert.bind(1, core::to_string(entry.skill_id))
            .bind(2, position)
            .bind(3, entry.name)
            .bind(4, icon_json(entry.icon));
        OSTREL_TRY_VOID(insert.run());
    }
    return tx.commit();
}

}  // namespace ostrel::storage

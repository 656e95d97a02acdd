/*
 * Moves skills between memory and three SQLite tables tied together by the id text: the skill row,
 * its actions and its off actions. Loads step a prepared statement, decode each row and finish
 * with validation; saves validate first and then replace the child rows inside a transaction. The
 * library list can come from the summary query or from the rows StoredSkills::read collects, so
 * ranking, the kind rule and the skipping of rows are written twice and have to stay equal. Errors
 * leave a function early through the OSTREL_TRY macros, and a transaction left that way is not
 * committed.
 */
#include "ostrel-storage/skills.hpp"

#include <sqlite3.h>

#include <span>
#include <utility>
#include <variant>

#include "ostrel-core/json/value.hpp"
#include "ostrel-core/support/try.hpp"
#include "ostrel-core/text/unicode.hpp"
#include "ostrel-storage/codec/stored_action.hpp"

namespace ostrel::storage {
namespace {

// The first input-taking action of the skill, actions and off actions ranked by position as one list.
constexpr std::string_view kSummarySql =
    "SELECT s.id, s.name, s.icon_kind, s.icon_value, s.created_at, s.updated_at, "
    "(SELECT COUNT(*) FROM actions a WHERE a.skill_id = s.id), "
    "(SELECT a.action_type FROM ("
    "SELECT skill_id, action_type, params_json, position FROM actions "
    "UNION ALL "
    "SELECT skill_id, action_type, params_json, position FROM mode_off_actions"
    ") a WHERE a.skill_id = s.id "
    "AND a.action_type IN ('open_document', 'open_link', 'type_text') "
    "AND json_extract(a.params_json, '$.source.mode') = 'input' "
    "ORDER BY a.position LIMIT 1), "
    "s.kind, "
    "EXISTS(SELECT 1 FROM actions a WHERE a.skill_id = s.id AND a.action_type = 'compose'), "
    "EXISTS(SELECT 1 FROM actions a WHERE a.skill_id = s.id AND a.action_type = 'program_schedule') "
    "FROM skills s ORDER BY s.updated_at DESC";

// The skills rows that StoredSkills::Rows::LoneCompose reads: not stored as skills, exactly one action,
// a compose, and no off actions. Written against the table's own name, so it serves as the condition
// of a statement over `skills` and of a subquery naming it.
constexpr std::string_view kLoneComposeRow =
    "kind IS NOT 'skill' "
    "AND NOT EXISTS (SELECT 1 FROM mode_off_actions o WHERE o.skill_id = skills.id) "
    "AND (SELECT COUNT(*) FROM actions a WHERE a.skill_id = skills.id) = 1 "
    "AND EXISTS (SELECT 1 FROM actions a WHERE a.skill_id = skills.id AND a.action_type = 'compose')";

// A skill without a stored kind lists as a mode from this many actions on.
constexpr std::int64_t kModeActionCount = 2;

// Only the exact name of Embedded gives Embedded. Other text, such as "Embedded" with a capital,
// falls back to Builtin instead of failing the load.
core::IconRef icon_from_columns(std::string_view kind, std::string value) {
    return core::IconRef{
        kind == core::name_of(core::IconKind::Embedded) ? core::IconKind::Embedded : core::IconKind::Builtin,
        std::move(value)};
}

// A null column and a text that names no kind both give an empty result, not an error. The list
// then derives a kind from the actions, while a full load leaves the skill without one for
// validation to judge.
std::optional<core::SkillKind> skill_kind_from_column(const std::optional<std::string_view>& text) {
    if (!text) return std::nullopt;
    if (auto index = core::index_of_name<core::SkillKind>(*text)) return static_cast<core::SkillKind>(*index);
    return std::nullopt;
}

// Translates the type text picked by the subquery in kSummarySql. The same three names stand in
// that query's IN list and the same three types in input_taken_by, so a new input-taking type has
// to be added in all three places.
std::optional<core::InputKind> input_kind_from_action_type(std::string_view type) {
    if (type == core::name_of(core::ActionKind::OpenDocument)) return core::InputKind::Document;
    if (type == core::name_of(core::ActionKind::OpenLink)) return core::InputKind::Web;
    if (type == core::name_of(core::ActionKind::TypeText)) return core::InputKind::Text;
    return std::nullopt;
}

// The input kind an action takes from the run, the way the summary query tells it: an open_document,
// open_link or type_text whose source is the run's input.
std::optional<core::InputKind> input_taken_by(const core::Action& action) {
    // get_if gives null for another alternative, so at most one of these outer tests matches. An
    // action of the right type with a fixed source passes through the remaining tests and ends at
    // nullopt.
    if (const auto* open = std::get_if<core::action::OpenDocument>(&action))
        if (std::holds_alternative<core::document_source::Input>(open->params.source))
            return core::InputKind::Document;
    if (const auto* open = std::get_if<core::action::OpenLink>(&action))
        if (std::holds_alternative<core::link_source::Input>(open->params.source))
            return core::InputKind::Web;
    if (const auto* type = std::get_if<core::action::TypeText>(&action))
        if (std::holds_alternative<core::text_source::Input>(type->params.source))
            return core::InputKind::Text;
    return std::nullopt;
}

// SQLite's json_extract stops the summary statement on a params text that is not JSON (of any action:
// SQLite may test the text before the action type), with an error that names no row. Such a text is a
// stored record that does not read back, so when the statement failed, look for it and report it as
// Corrupt with our reader's own account of the text.
std::optional<StorageError> unreadable_params(Database& db) {
    auto select = db.prepare(
        "SELECT params_json FROM (SELECT params_json FROM actions UNION ALL SELECT params_json FROM "
        "mode_off_actions) "
        "WHERE NOT json_valid(params_json) LIMIT 1");
    // Failures inside this search give nothing, so the caller still has the first statement's
    // error to report.
    if (!select) return std::nullopt;
    auto row = select->step();
    if (!row || !*row) return std::nullopt;
    auto text = select->text_view_column(0);
    if (!text) return std::nullopt;
    // The text is parsed again only to obtain the parser's error. If our parser accepts what
    // json_valid refused, there is no error to pass on and the search counts as having found
    // nothing.
    auto parsed = core::json::parse_json_value(*text);
    if (parsed) return std::nullopt;
    return StorageError::corrupt(std::move(parsed.error()));
}

// Has three outcomes: an error that fails the list, an empty optional for a row to leave out, or a
// summary. The column numbers 0 to 10 follow the SELECT list of kSummarySql, so a column added in
// the middle of that list shifts the ones here.
StorageResult<std::optional<SkillSummary>> read_summary_row(const Statement& row) {
    OSTREL_TRY(id_text, row.text_view_column(0));
    auto id = core::parse_uuid(id_text);
    // Tested before the other columns are read, so a row that is left out cannot fail the list
    // through a bad value further along.
    if (!id) return std::optional<SkillSummary>{};
    OSTREL_TRY(name, row.text_column(1));
    OSTREL_TRY(icon_kind, row.text_view_column(2));
    OSTREL_TRY(icon_value, row.text_column(3));
    OSTREL_TRY(created_at, row.int64_column(4));
    OSTREL_TRY(updated_at, row.int64_column(5));
    OSTREL_TRY(action_count, row.integer_column<std::uint64_t>(6));
    OSTREL_TRY(input_type, row.optional_text_view_column(7));
    OSTREL_TRY(kind_text, row.optional_text_view_column(8));
    OSTREL_TRY(has_compose, row.int64_column(9));
    OSTREL_TRY(has_schedule, row.int64_column(10));

    SkillSummary summary;
    summary.id = *id;
    summary.name = std::move(name);
    summary.icon = icon_from_columns(icon_kind, std::move(icon_value));
    summary.action_count = action_count;
    // A stored kind wins over the count: two actions stored as "skill" list as a Skill. Without
    // one, a single action that is no compose gives Skill, a single compose gives Mode, and two
    // actions of other types give Mode since 2 >= 2.
    if (auto kind = skill_kind_from_column(kind_text))
        summary.kind = *kind;
    else
        summary.kind = action_count >= kModeActionCount || has_compose != 0 ? core::SkillKind::Mode
                                                                            : core::SkillKind::Skill;
    summary.created_at = created_at;
    summary.updated_at = updated_at;
    // The column is null when the subquery found no input-taking action, and wants_input then
    // stays empty.
    if (input_type) summary.wants_input = input_kind_from_action_type(*input_type);
    summary.wants_document = summary.wants_input == core::InputKind::Document;
    summary.is_schedule = has_schedule != 0;
    return std::optional<SkillSummary>{std::move(summary)};
}

// Expects SQL that takes the skill id as ?1 and yields the action type and the params text in that
// order. The order of the result is the statement's ORDER BY, and a skill without rows gives an
// empty vector. The first row that does not decode ends the load with its error.
StorageResult<std::vector<core::Action>> load_action_rows(Database& db, std::string_view sql,
                                                          const std::string& id_text) {
    OSTREL_TRY(select, db.prepare(sql));
    select.bind(1, id_text);
    std::vector<core::Action> actions;
    for (;;) {
        OSTREL_TRY(row, select.step());
        if (!row) return actions;
        OSTREL_TRY(action_type, select.text_view_column(0));
        OSTREL_TRY(params_json, select.text_view_column(1));
        OSTREL_TRY(action, decode_action_row(action_type, params_json));
        actions.push_back(std::move(action));
    }
}

// The index in the span becomes the stored position, so three actions get 0, 1 and 2. Old rows are
// not removed here; the caller deletes them first and holds the transaction that makes the set all
// or nothing. An empty span writes no row.
StorageResult<void> insert_action_rows(Database& db, std::string_view sql, const std::string& id_text,
                                       std::span<const core::Action> actions) {
    OSTREL_TRY(insert, db.prepare(sql));
    for (std::size_t position = 0; position < actions.size(); ++position) {
        const ActionRow row = encode_action_row(actions[position]);
        // SQLite refuses new bindings on a statement that has been stepped and not reset, so this
        // precedes the binds. On the first pass it changes nothing.
        insert.reset();
        insert.bind(1, id_text).bind(2, position).bind(3, row.action_type).bind(4, row.params_json);
        OSTREL_TRY_VOID(insert.run());
    }
    return {};
}

// For statements whose only parameter is the skill id. After it returns, db.changes() speaks of
// this statement, which the delete below relies on.
StorageResult<void> run_for_skill(Database& db, std::string_view sql, const std::string& id_text) {
    OSTREL_TRY(stmt, db.prepare(sql));
    stmt.bind(1, id_text);
    return stmt.run();
}

// Wraps the broken rule in an InvalidSkill storage error, so loads and saves report a refusal in
// the same form.
StorageResult<void> validated(const core::Skill& skill) {
    OSTREL_TRY_MAP_VOID(StorageError::invalid_skill, core::validate_skill(skill));
    return {};
}

}  // namespace

StorageResult<std::vector<SkillSummary>> load_skill_summaries(Database& db) {
    OSTREL_TRY(select, db.prepare(kSummarySql));
    std::vector<SkillSummary> summaries;
    for (;;) {
        auto row = select.step();
        if (!row) {
            // Every failed step comes this way, whatever its cause. If a params text that is not
            // JSON exists, it is reported in place of SQLite's error; otherwise SQLite's own error
            // goes out.
            if (auto corrupt = unreadable_params(db)) return std::unexpected(std::move(*corrupt));
            return std::unexpected(std::move(row.error()));
        }
        if (!*row) return summaries;
        OSTREL_TRY(summary, read_summary_row(select));
        if (summary) summaries.push_back(std::move(*summary));
    }
}

// Runs three selects for one id and joins their results. A missing row is an empty optional, not
// an error.
StorageResult<std::optional<core::Skill>> load_skill(Database& db, const core::Uuid& id) {
    const std::string id_text = core::to_string(id);
    // The row, its actions and its off actions are read from one state of the file, so that a save by
    // the other program in between cannot mix two versions of the skill. Inside a caller's transaction
    // that transaction is the one state.
    std::optional<Transaction> read;
    // SQLite does not nest BEGIN, so a transaction is started only when none is open. `read` stays
    // empty inside a caller's transaction, and the commit below is then left to that caller.
    if (!db.in_transaction()) {
        OSTREL_TRY(begun, db.begin());
        read.emplace(std::move(begun));
    }
    core::Skill skill;
    {
        OSTREL_TRY(
            select,
            db.prepare("SELECT name, icon_kind, icon_value, schema_version, kind FROM skills WHERE id = ?1"));
        select.bind(1, id_text);
        OSTREL_TRY(row, select.step());
        if (!row) return std::optional<core::Skill>{};
        OSTREL_TRY(name, select.text_column(0));
        OSTREL_TRY(icon_kind, select.text_view_column(1));
        OSTREL_TRY(icon_value, select.text_column(2));
        // The value has to fit 32 bits: a stored 4294967296 is an error here instead of wrapping
        // round to 0.
        OSTREL_TRY(schema_version, select.integer_column<std::uint32_t>(3));
        OSTREL_TRY(kind, select.optional_text_view_column(4));
        skill.id = id;
        skill.name = std::move(name);
        skill.icon = icon_from_columns(icon_kind, std::move(icon_value));
        skill.schema_version = schema_version;
        skill.kind = skill_kind_from_column(kind);
    }
    OSTREL_TRY(actions,
               load_action_rows(
                   db, "SELECT action_type, params_json FROM actions WHERE skill_id = ?1 ORDER BY position",
                   id_text));
    OSTREL_TRY(
        off_actions,
        load_action_rows(
            db, "SELECT action_type, params_json FROM mode_off_actions WHERE skill_id = ?1 ORDER BY position",
            id_text));
    // All rows are in memory by now, so the read transaction can end before validation.
    if (read) OSTREL_TRY_VOID(read->commit());
    skill.actions = std::move(actions);
    skill.off_actions = std::move(off_actions);
    // Comes last because validation needs the complete skill, both action lists included.
    OSTREL_TRY_VOID(validated(skill));
    return std::optional<core::Skill>{std::move(skill)};
}

// Works in four passes: skill rows fill by_id_, action rows are appended to their entries, each
// entry is validated, and the summaries are built if all_read still holds. A bad value in one
// skill's row is kept in that entry's error, while a statement that cannot be prepared or stepped
// fails the whole read.
StorageResult<StoredSkills> StoredSkills::read(Database& db, Rows rows) {
    std::optional<Transaction> read;
    if (!db.in_transaction()) {
        OSTREL_TRY(begun, db.begin());
        read.emplace(std::move(begun));
    }
    StoredSkills stored;
    const bool lone_compose = rows == Rows::LoneCompose;
    // Any row that does not read back leaves the summaries to load_skill_summaries, whose account of it
    // is the one reported.
    bool all_read = true;
    // Remembers the query's order, which the hash map does not keep. The pointers stay good while
    // entries are added, because an unordered_map does not move its elements when it rehashes.
    std::vector<std::pair<const std::string*, Entry*>> newest_first;
    {
        // The columns of load_skill's statements in the same places, the id and the times after them, so
        // that a row that does not read gives the very error load_skill gives; in the summary query's
        // order.
        OSTREL_TRY(select, db.prepare("SELECT name, icon_kind, icon_value, schema_version, kind, id, "
                                      "created_at, updated_at FROM skills " +
                                      (lone_compose ? "WHERE " + std::string(kLoneComposeRow) + " " : "") +
                                      "ORDER BY updated_at DESC"));
        for (;;) {
            OSTREL_TRY(row, select.step());
            if (!row) break;
            if (select.column_type(5) != SQLITE_TEXT) {  // no id text would ever find it
                all_read = false;
                continue;
            }
            OSTREL_TRY(id_text, select.text_column(5));
            // The key is the id text exactly as stored, so two spellings of one UUID become two
            // entries, and `find` reaches only the one that to_string would write.
            const auto slot = stored.by_id_.try_emplace(std::move(id_text)).first;
            Entry& entry = slot->second;
            newest_first.emplace_back(&slot->first, &entry);
            // The lambda catches the early return of OSTREL_TRY. A column that does not read thus
            // becomes this entry's error, and the loop goes on to the next skill.
            auto head = [&]() -> StorageResult<void> {
                OSTREL_TRY(name, select.text_column(0));
                OSTREL_TRY(icon_kind, select.text_view_column(1));
                OSTREL_TRY(icon_value, select.text_column(2));
                OSTREL_TRY(schema_version, select.integer_column<std::uint32_t>(3));
                OSTREL_TRY(kind, select.optional_text_view_column(4));
                entry.skill.name = std::move(name);
                entry.skill.icon = icon_from_columns(icon_kind, std::move(icon_value));
                entry.skill.schema_version = schema_version;
                entry.skill.kind = skill_kind_from_column(kind);
                return {};
            }();
            if (!head) entry.error = std::move(head.error());
            // Read apart from the head because load_skill does not read the times. A bad time
            // costs the library its summaries but leaves the skill itself to be found.
            auto created_at = select.int64_column(6);
            auto updated_at = select.int64_column(7);
            if (created_at && updated_at) {
                entry.listing.created_at = *created_at;
                entry.listing.updated_at = *updated_at;
            } else {
                all_read = false;
            }
        }
    }
    // Rows of one skill come together and in position order, so the entry is looked up once per skill.
    const auto read_actions = [&](std::string_view sql, bool off) -> StorageResult<void> {
        // The SQL has to yield type, params, skill id and position in that order, sorted by skill
        // id and then position. The single lookup per skill and the order of the action lists both
        // rest on that sorting.
        OSTREL_TRY(select, db.prepare(sql));
        Entry* entry = nullptr;
        std::string entry_id;
        for (;;) {
            OSTREL_TRY(row, select.step());
            if (!row) return {};
            if (select.column_type(2) != SQLITE_TEXT) {
                all_read = false;
                continue;
            }
            OSTREL_TRY(skill_id, select.text_view_column(2));
            // Rows with the ids A, A, B take two lookups. For an id without a skill the entry
            // stays null, so the lookup repeats on each of its rows with the same result.
            if (!entry || skill_id != entry_id) {
                // Keeps a copy of its own, since column text is not to be relied on once the
                // statement has stepped to the next row.
                entry_id = skill_id;
                auto found = stored.by_id_.find(entry_id);
                entry = found == stored.by_id_.end() ? nullptr : &found->second;
            }
            // Once an entry has an error its later rows are skipped, which keeps the first error
            // in place. Reading the skill row, the actions and then the off actions matches
            // load_skill, so that first error is also the one load_skill stops at.
            if (!entry || entry->error) {
                all_read = false;
                continue;
            }
            auto action = [&]() -> StorageResult<core::Action> {
                OSTREL_TRY(action_type, select.text_view_column(0));
                OSTREL_TRY(params_json, select.text_view_column(1));
                return decode_action_row(action_type, params_json);
            }();
            auto position = select.int64_column(3);
            if (!action || !position) {
                if (!action) entry->error = std::move(action.error());
                all_read = false;
                continue;
            }
            Listing& listing = entry->listing;
            // Off actions do not count towards these flags, just as the two EXISTS columns of the
            // summary query look at `actions` alone.
            if (!off) {
                listing.has_compose = listing.has_compose || action->kind() == core::ActionKind::Compose;
                listing.has_schedule =
                    listing.has_schedule || action->kind() == core::ActionKind::ProgramSchedule;
            }
            // The actions are read first, so an off action at the same position comes after them.
            if (auto input = input_taken_by(*action);
                input && (!listing.input_position || *position < *listing.input_position)) {
                // With an input action at position 1 and an off action at position 0, the off
                // action replaces it, since 0 < 1. With both at 1, the strict comparison keeps the
                // action.
                listing.input_position = *position;
                listing.wants_input = input;
            }
            (off ? entry->skill.off_actions : entry->skill.actions).push_back(std::move(*action));
        }
    };
    // The table name is joined into the text because SQL parameters cannot stand for identifiers.
    // The callers pass only the two literals below.
    const auto actions_of = [&](std::string_view table) {
        return "SELECT action_type, params_json, skill_id, position FROM " + std::string(table) +
               (lone_compose
                    ? " WHERE skill_id IN (SELECT id FROM skills WHERE " + std::string(kLoneComposeRow) + ")"
                    : "") +
               " ORDER BY skill_id, position";
    };
    OSTREL_TRY_VOID(read_actions(actions_of("actions"), false));
    // The rows of a lone compose have no off actions, by their condition.
    if (!lone_compose) OSTREL_TRY_VOID(read_actions(actions_of("mode_off_actions"), true));
    if (read) OSTREL_TRY_VOID(read->commit());

    // Validation waits until here because the off actions arrive in the second pass. Entries that
    // already have an error are not validated, so that error is not replaced.
    for (auto& [id_text, entry] : stored.by_id_) {
        if (entry.error) {
            all_read = false;
            continue;
        }
        // An id text that is no UUID leaves the default id in the skill. The row is still
        // validated, and a refusal withholds the summaries although the row itself would not be
        // listed.
        if (auto id = core::parse_uuid(id_text)) entry.skill.id = *id;
        if (auto valid = validated(entry.skill); !valid) {
            entry.error = std::move(valid.error());
            all_read = false;
        }
    }
    // The skills that did read can still be found; only the list is withheld, and the caller turns
    // to load_skill_summaries.
    if (!all_read) return stored;

    std::vector<SkillSummary> summaries;
    summaries.reserve(newest_first.size());
    for (const auto& [id_text, entry] : newest_first) {
        // As in the summary query's reader: a row whose id does not read as a UUID is left out.
        if (!core::parse_uuid(*id_text)) continue;
        const core::Skill& skill = entry->skill;
        const Listing& listing = entry->listing;
        SkillSummary& summary = summaries.emplace_back();
        summary.id = skill.id;
        // Copied and not moved, because `find` goes on handing out the same skill.
        summary.name = skill.name;
        summary.icon = skill.icon;
        summary.action_count = skill.actions.size();
        // The same rule as in read_summary_row, with the flag gathered from the decoded actions. A
        // change to one has to be made in the other.
        summary.kind =
            skill.kind ? *skill.kind
            : skill.actions.size() >= static_cast<std::size_t>(kModeActionCount) || listing.has_compose
                ? core::SkillKind::Mode
                : core::SkillKind::Skill;
        summary.created_at = listing.created_at;
        summary.updated_at = listing.updated_at;
        summary.wants_input = listing.wants_input;
        summary.wants_document = summary.wants_input == core::InputKind::Document;
        summary.is_schedule = listing.has_schedule;
    }
    stored.summaries_ = std::move(summaries);
    return stored;
}

// Null means that no row has the id, and an error means that its row was there but did not read
// back or validate.
StorageResult<const core::Skill*> StoredSkills::find(const core::Uuid& id) const {
    auto found = by_id_.find(core::to_string(id));
    if (found == by_id_.end()) return nullptr;
    // Gives a copy of the error, so asking again for the same id gives the same answer.
    if (found->second.error) return std::unexpected(*found->second.error);
    return &found->second.skill;
}

// Validates before the first write, then writes the skill row ahead of the action rows that refer
// to it. Nothing is committed here, so after an error the caller has to let the transaction go.
StorageResult<void> upsert_skill_rows(Transaction& tx, const core::Skill& skill) {
    OSTREL_TRY_VOID(validated(skill));
    Database& db = tx.database();
    const std::int64_t now = db.now_unix_ms();
    const std::string id_text = core::to_string(skill.id);
    {
        // ?5 fills both times on an insert, while the update branch leaves created_at out. A skill
        // saved at t and again at t + 5000 keeps created_at t and gets updated_at t + 5000.
        // Updating in place also avoids deleting the row, which would take its dependent rows
        // along by cascade.
        OSTREL_TRY(
            upsert,
            db.prepare("INSERT INTO skills (id, name, icon_kind, icon_value, created_at, updated_at, "
                       "schema_version, kind) "
                       "VALUES (?1, ?2, ?3, ?4, ?5, ?5, ?6, ?7) "
                       "ON CONFLICT(id) DO UPDATE SET name = excluded.name, icon_kind = excluded.icon_kind, "
                       "icon_value = excluded.icon_value, updated_at = excluded.updated_at, "
                       "schema_version = excluded.schema_version, kind = excluded.kind"));
        std::optional<std::string_view> kind;
        if (skill.kind) kind = core::name_of(*skill.kind);
        upsert.bind(1, id_text)
            .bind(2, skill.name)
            .bind(3, core::name_of(skill.icon.kind))
            .bind(4, skill.icon.value)
            .bind(5, now)
            .bind(6, skill.schema_version)
            .bind(7, kind);
        OSTREL_TRY_VOID(upsert.run());
    }
    // All old rows go before the new ones are written. Otherwise a skill that shrinks from three
    // actions to one would keep its rows at positions 1 and 2.
    OSTREL_TRY_VOID(run_for_skill(db, "DELETE FROM actions WHERE skill_id = ?1", id_text));
    // Only pending reservations change; those in another state keep it.
    OSTREL_TRY_VOID(run_for_skill(
        db, "UPDATE program_reservations SET state='cancelled' WHERE skill_id=?1 AND state='pending'",
        id_text));
    OSTREL_TRY_VOID(insert_action_rows(
        db, "INSERT INTO actions (skill_id, position, action_type, params_json) VALUES (?1, ?2, ?3, ?4)",
        id_text, skill.actions));
    OSTREL_TRY_VOID(run_for_skill(db, "DELETE FROM mode_off_actions WHERE skill_id = ?1", id_text));
    return insert_action_rows(
        db,
        "INSERT INTO mode_off_actions (skill_id, position, action_type, params_json) VALUES (?1, ?2, ?3, ?4)",
        id_text, skill.off_actions);
}

// A failed step returns before the commit, and the steps already done are rolled back with the
// transaction.
StorageResult<void> store_skill(Database& db, const core::Skill& skill) {
    OSTREL_TRY(tx, db.begin());
    OSTREL_TRY_VOID(upsert_skill_rows(tx, skill));
    return tx.commit();
}

// Loads the whole skill first, so a stored skill that does not read back or validate gives its
// error and keeps its name. The update then touches only the name and updated_at; actions and
// reservations stay as they are.
StorageResult<bool> rename_skill_row(Database& db, const core::Uuid& id, std::string_view new_name) {
    OSTREL_TRY(loaded, load_skill(db, id));
    if (!loaded) return false;
    // Trimmed before validation, so the length limit applies to the text that is stored and a name
    // of white space alone counts as empty.
    loaded->name = std::string(core::trim_white_space(new_name));
    OSTREL_TRY_VOID(validated(*loaded));
    OSTREL_TRY(update, db.prepare("UPDATE skills SET name = ?1, updated_at = ?2 WHERE id = ?3"));
    update.bind(1, loaded->name).bind(2, db.now_unix_ms()).bind(3, core::to_string(id));
    OSTREL_TRY_VOID(update.run());
    // False as well if the row has gone between the load and the update.
    return db.changes() == 1;
}

StorageResult<bool> delete_skill_and_deck_entry(Transaction& tx, const core::Uuid& id) {
    Database& db = tx.database();
    const std::string id_text = core::to_string(id);
    OSTREL_TRY_VOID(run_for_skill(db, "DELETE FROM skills WHERE id = ?1", id_text));
    // Taken before the next statement, which would overwrite the count. SQLite does not count rows
    // removed by cascade, so this speaks of the skill row alone.
    const bool deleted = db.changes() > 0;
    // Runs even when no skill row went, so a deck entry left without its skill is cleared too.
    OSTREL_TRY_VOID(run_for_skill(db, "DELETE FROM quick_deck_bindings WHERE skill_id = ?1", id_text));
    return deleted;
}

StorageResult<bool> delete_skill_rows(Database& db, const core::Uuid& id) {
    OSTREL_TRY(tx, db.begin());
    OSTREL_TRY(deleted, delete_skill_and_deck_entry(tx, id));
    // Commits also when `deleted` is false, since a deck entry may have been removed.
    OSTREL_TRY_VOID(tx.commit());
    return deleted;
}

}  // namespace ostrel::storage

/*
 * Stores picked programs in `app_bindings` and saves or undoes a button setup across several
 * tables. The two setup functions open a transaction, run their steps on the same database and
 * commit last; a step that fails returns early, before the commit, and the earlier writes are
 * rolled back. Saving a schedule checks the skill before the transaction begins, while applying
 * changes makes no such check of its own. Kinds are stored as names and mapped back on loading,
 * where a row with an unknown name counts as absent.
 */
#include "ostrel-storage/bindings.hpp"

#include <utility>

#include "ostrel-core/support/try.hpp"
#include "ostrel-core/validation/skill_validation.hpp"
#include "ostrel-storage/reservations.hpp"
#include "ostrel-storage/settings.hpp"
#include "ostrel-storage/skills.hpp"

namespace ostrel::storage {
namespace {

namespace ve = core::validation_error;

// The name's position in the table is cast straight to the enum, so both must keep the same order:
// "path" is at 1, which is `Path`.
std::optional<AppBindingKind> kind_from_text(std::string_view text) {
    if (auto index = core::index_of_name<AppBindingKind>(text)) return static_cast<AppBindingKind>(*index);
    return std::nullopt;
}

// A plain insert: a binding already stored under the id fails it.
StorageResult<void> insert_app_binding(Database& db, const AppBindingRecord& binding) {
    OSTREL_TRY(insert,
               db.prepare("INSERT INTO app_bindings (binding_id, display_name, kind, target, created_at) "
                          "VALUES (?1, ?2, ?3, ?4, ?5)"));
    return insert.bind(1, binding.binding_id)
        .bind(2, binding.display_name)
        .bind(3, core::name_of(binding.kind))
        .bind(4, binding.target)
        .bind(5, db.now_unix_ms())
        .run();
}

std::unexpected<StorageError> refuse(core::ValidationError error) {
    return std::unexpected(StorageError::invalid_skill(std::move(error)));
}

// The checks of a setup save that come before its transaction.
StorageResult<const core::ProgramSchedule*> setup_schedule(const core::Skill& skill, std::int64_t now_s) {
    // Validation comes first, so its own error wins over the kind checks below. The count must be
    // checked before `front()`, which is undefined on an empty list. The pointer returned at the
    // end points into `skill` and is good only while the caller keeps that skill unchanged.
    if (auto valid = core::validate_skill(skill); !valid) return refuse(std::move(valid.error()));
    if (skill.actions.size() != 1) return refuse(ve::InvalidSkillKind{});
    const auto* action = std::get_if<core::action::ProgramSchedule>(&skill.actions.front());
    if (!action) return refuse(ve::InvalidSkillKind{});
    const core::ProgramSchedule& schedule = action->params;
    // A time equal to now is refused as well: with `now_s` at 100, 100 fails and 101 passes. An
    // unset time is skipped. The index is 0 because the skill has exactly one action by now.
    if ((schedule.start_at && *schedule.start_at <= now_s) ||
        (schedule.close_at && *schedule.close_at <= now_s))
        return refuse(ve::UnconfiguredAction{0});
    return &schedule;
}

StorageResult<void> insert_pending_reservations(Database& db, const std::string& skill_id,
                                                const core::ProgramSchedule& schedule) {
    OSTREL_TRY(insert, db.prepare("INSERT INTO program_reservations (skill_id,operation,due_at,state) "
                                  "VALUES (?1,?2,?3,'pending')"));
    // Start stands before close, so its row is inserted first when both times are set.
    const std::pair<std::string_view, std::optional<std::int64_t>> times[] = {
        {kReservationStart, schedule.start_at}, {kReservationClose, schedule.close_at}};
    for (const auto& [operation, due_at] : times) {
        if (!due_at) continue;
        // SQLite takes no new parameters on a statement that has run until it is reset. All three
        // are bound again on each turn, so nothing carries over from the row before.
        insert.reset();
        insert.bind(1, skill_id).bind(2, operation).bind(3, *due_at);
        OSTREL_TRY_VOID(insert.run());
    }
    return {};
}

}  // namespace

StorageResult<std::optional<AppBindingRecord>> load_app_binding(Database& db, std::string_view binding_id) {
    using Found = std::optional<AppBindingRecord>;
    OSTREL_TRY(select,
               db.prepare("SELECT display_name, kind, target FROM app_bindings WHERE binding_id = ?1"));
    select.bind(1, binding_id);
    OSTREL_TRY(row, select.step());
    if (!row) return Found{};
    OSTREL_TRY(display_name, select.text_column(0));
    OSTREL_TRY(kind_text, select.text_view_column(1));
    const auto kind = kind_from_text(kind_text);
    // The caller gets the same empty result as for a missing row, not an error.
    if (!kind) return Found{};
    OSTREL_TRY(target, select.text_column(2));
    return Found{
        AppBindingRecord{std::string(binding_id), std::move(display_name), *kind, std::move(target)}};
}

StorageResult<std::vector<AppBindingRecord>> load_app_bindings(Database& db) {
    // Names that differ only in ASCII case compare as equal here, and nothing fixes the order
    // between them.
    OSTREL_TRY(select, db.prepare("SELECT binding_id, display_name, kind, target FROM app_bindings "
                                  "ORDER BY display_name COLLATE NOCASE"));
    std::vector<AppBindingRecord> bindings;
    for (;;) {
        OSTREL_TRY(row, select.step());
        if (!row) return bindings;
        OSTREL_TRY(binding_id, select.text_column(0));
        OSTREL_TRY(display_name, select.text_column(1));
        OSTREL_TRY(kind_text, select.text_view_column(2));
        OSTREL_TRY(target, select.text_column(3));
        // An unknown kind drops only its own row, while a failed read of a step or column ends the
        // whole load with an error.
        if (const auto kind = kind_from_text(kind_text))
            bindings.push_back(
                AppBindingRecord{std::move(binding_id), std::move(display_name), *kind, std::move(target)});
    }
}

StorageResult<void> upsert_app_binding(Database& db, const AppBindingRecord& binding) {
    // `created_at` is left out of the update list, so the time bound as ?5 counts only when the
    // row is new.
    OSTREL_TRY(upsert,
               db.prepare("INSERT INTO app_bindings (binding_id, display_name, kind, target, created_at) "
                          "VALUES (?1, ?2, ?3, ?4, ?5) "
                          "ON CONFLICT(binding_id) DO UPDATE SET display_name = excluded.display_name, "
                          "kind = excluded.kind, target = excluded.target"));
    return upsert.bind(1, binding.binding_id)
        .bind(2, binding.display_name)
        .bind(3, core::name_of(binding.kind))
        .bind(4, binding.target)
        .bind(5, db.now_unix_ms())
        .run();
}

StorageResult<void> save_skill_setup_records(Database& db, const core::Skill& skill,
                                             std::string_view settings_key, std::string_view settings_value,
                                             const std::optional<AppBindingRecord>& binding,
                                             std::int64_t now_s) {
    // `schedule` points into `skill`, which outlives this call, so it can still be used for the
    // last step.
    OSTREL_TRY(schedule, setup_schedule(skill, now_s));
    OSTREL_TRY(tx, db.begin());
    if (binding) OSTREL_TRY_VOID(insert_app_binding(db, *binding));
    OSTREL_TRY_VOID(upsert_skill_rows(tx, skill));
    OSTREL_TRY_VOID(write_setting(db, settings_key, settings_value));
    // Old reservations go first, whatever their state, so that a time no longer set leaves no row
    // behind.
    OSTREL_TRY_VOID(delete_skill_reservations(db, skill.id));
    OSTREL_TRY_VOID(insert_pending_reservations(db, core::to_string(skill.id), *schedule));
    return tx.commit();
}

StorageResult<void> apply_skill_setup_changes(Database& db, const core::Uuid& skill_id,
                                              const std::optional<core::Skill>& skill,
                                              std::string_view settings_key,
                                              std::optional<std::string_view> settings_value,
                                              const std::optional<AppBindingRecord>& add_binding,
                                              std::optional<std::string_view> remove_binding_id) {
    // With a skill given, the row written goes by that skill's own id; `skill_id` matters only for
    // the delete. No reservations are inserted here, even for a program-schedule skill.
    OSTREL_TRY(tx, db.begin());
    if (add_binding) OSTREL_TRY_VOID(insert_app_binding(db, *add_binding));
    if (skill)
        OSTREL_TRY_VOID(upsert_skill_rows(tx, *skill));
    else
        OSTREL_TRY_VOID(delete_skill_and_deck_entry(tx, skill_id));
    if (settings_value)
        OSTREL_TRY_VOID(write_setting(db, settings_key, *settings_value));
    else
        OSTREL_TRY_VOID(delete_setting(db, settings_key));
    // The removal comes after the insert, so one call cannot swap a stored binding for a new one
    // under the same id: the insert fails on the old row first. An id that matches no row deletes
    // nothing.
    if (remove_binding_id) {
        OSTREL_TRY(remove, db.prepare("DELETE FROM app_bindings WHERE binding_id = ?1"));
        remove.bind(1, *remove_binding_id);
        OSTREL_TRY_VOID(remove.run());
    }
    return tx.commit();
}

}  // namespace ostrel::storage

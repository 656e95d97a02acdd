/*
 * Carries out single commands on stored skills. Those that take an id parse it first and stop
 * there when it is no UUID. Renaming and deleting then refuse built-in ids and take the
 * exclusive-action slot before they write. The database rows change first, and what hangs on a
 * skill elsewhere, such as the active mode's name, the starts and the appearance entry, follows
 * only once that has worked.
 */
#include "library/skills.hpp"

#include "codecs/mode_records.hpp"
#include "library/events.hpp"
#include "library/kept.hpp"
#include "library/texts.hpp"
#include "library/visible.hpp"
#include "ostrel-core/json/document.hpp"
#include "ostrel-core/support/try.hpp"
#include "ostrel-core/text/unicode.hpp"
#include "ostrel-core/validation/skill_validation.hpp"
#include "ostrel-storage/events.hpp"
#include "ostrel-storage/settings.hpp"
#include "ostrel-storage/skills.hpp"
#include "runs/appearances.hpp"
#include "runs/modes.hpp"
#include "runs/start_methods.hpp"
#include "runs/templates.hpp"
#include "runs/texts.hpp"

namespace ostrel::desktop::library {
namespace {

// The parser's own error is dropped: malformed text and an unknown skill look the same to the
// caller.
std::expected<core::Uuid, UiError> read_id(std::string_view id) {
    auto parsed = core::parse_uuid(id);
    if (!parsed) return std::unexpected(skill_not_found_error());
    return *parsed;
}

// Drops the skill's entry from the appearance map and writes the map back, announcing the change;
// nothing happens when the map holds no entry for it.
std::expected<void, UiError> remove_appearance_entry(shell::Shell& shell, storage::Database& db,
                                                     ButtonAppearances appearances, const std::string& key,
                                                     LogSink& log) {
    // The map came by value, so the erase touches only this copy until it is written. The write
    // replaces the whole setting, so the caller has to hold the storage lock from reading the map
    // until this returns, or an entry saved in between would be lost.
    if (appearances.erase(key) == 0) return {};
    OSTREL_TRY_MAP_VOID(
        from_storage(log),
        storage::write_setting(db, runs::kButtonAppearancesKey, write_button_appearances_json(appearances)));
    (void)shell.emit_all(runs::kButtonAppearancesChangedEvent, "null");
    return {};
}

}  // namespace

std::expected<std::optional<core::Skill>, UiError> get_skill(core::NamedLock<storage::Database>& storage,
                                                             std::string_view id, LogSink& log) {
    OSTREL_TRY(skill_id, read_id(id));
    // The lock is a temporary of this statement, so it is held until resolve_skill has returned.
    return resolve_skill(*take_lock(storage), skill_id, log);
}

std::expected<std::uint64_t, UiError> count_hidden_buttons(AppState& state, LogSink& log) {
    Reader reader(state);
    OSTREL_TRY_MAP(db, from_storage(log), reader.db());
    OSTREL_TRY(hidden, collect_hidden_skill_ids(*db, log));
    return hidden.size();
}

std::expected<core::Skill, UiError> duplicate_skill(core::NamedLock<storage::Database>& storage,
                                                    std::string_view id, core::UuidSource& ids,
                                                    LogSink& log) {
    OSTREL_TRY(skill_id, read_id(id));
    // Held to the end of the method, so the load, the store and the event are not interleaved with
    // another holder's changes.
    auto db = take_lock(storage);
    OSTREL_TRY_MAP(stored, from_storage(log), storage::load_skill(*db, skill_id));
    if (!stored) return refuse(row_of(runs::texts::kTextRows, runs::texts::kSkillMissing));

    // The whole skill is taken over, and only its id and name are changed below.
    core::Skill copy = std::move(*stored);
    copy.id = ids.new_v4();
    // "Focus" becomes "Focus 사본", and a copy of that copy "Focus 사본 사본". The name grows each time,
    // which is why the copy is validated after this line and before it is stored.
    copy.name += " " + std::string(runs::texts::kCopySuffix);
    OSTREL_TRY_MAP_VOID(validation_error_message, core::validate_skill(copy));
    OSTREL_TRY_MAP_VOID(from_storage(log), storage::store_skill(*db, copy));
    OSTREL_TRY_MAP_VOID(from_storage(log),
                        storage::record_execution_event(*db, storage::ExecutionEventType::SkillCreated,
                                                        copy.id, std::nullopt));
    return copy;
}

std::expected<void, UiError> rename_skill(shell::Shell& shell, AppState& state, runs::ModeSlots& modes,
                                          std::string_view id, std::string_view name, LogSink& log) {
    OSTREL_TRY(skill_id, read_id(id));
    OSTREL_TRY_VOID(runs::refuse_builtin_id(skill_id));
    OSTREL_TRY(guard, begin_exclusive_action(state.active_run));

    // Trimmed once, so the stored row and the active mode get the same text. It is a view into
    // name and owns nothing.
    const std::string_view trimmed = core::trim_white_space(name);
    {
        OSTREL_TRY_MAP(renamed, from_storage(log),
                       storage::rename_skill_row(*take_lock(*state.storage), skill_id, trimmed));
        // No row had this id; returning here also keeps the active mode's name as it was.
        if (!renamed) return refuse(row_of(texts::kTextRows, texts::kRenameTargetMissing));
    }
    // Comes after the stored rename, so a storage error leaves the mode alone. The mode state is
    // announced below even when the renamed skill is not the active mode.
    runs::rename_active_mode(modes, skill_id, trimmed);
    (void)shell.emit_all(kLibraryChangedEvent, "null");
    (void)shell.emit_all(kModeStateChangedEvent,
                         core::json::write_json_document_as(runs::current_active_mode(modes)));
    return {};
}

std::expected<bool, UiError> delete_skill(const runs::StartShortcuts& shortcuts, std::string_view id,
                                          LogSink& log) {
    OSTREL_TRY(skill_id, read_id(id));
    OSTREL_TRY_VOID(runs::refuse_builtin_id(skill_id));
    OSTREL_TRY(guard, begin_exclusive_action(shortcuts.state.active_run));

    // Declared outside the block because the answer is needed after the storage lock is let go;
    // both paths below take that lock again.
    bool deleted = false;
    {
        auto db = take_lock(*shortcuts.state.storage);
        OSTREL_TRY_MAP(removed, from_storage(log), storage::delete_skill_rows(*db, skill_id));
        deleted = removed;
        // The event is recorded only for a real deletion, so a repeated delete adds no second one.
        if (deleted)
            OSTREL_TRY_MAP_VOID(from_storage(log),
                                storage::record_execution_event(
                                    *db, storage::ExecutionEventType::SkillDeleted, skill_id, std::nullopt));
    }

    const std::string key = core::to_string(skill_id);
    if (!deleted) {
        // Nothing was stored under the id: the answer is false whatever the settings hold. A delete
        // that failed after its transaction leaves the skill's starts and look behind, and its retry
        // comes here; so what can be read is still cleared, and a value that cannot be read is left
        // as it is rather than failing a delete that had nothing to delete.
        if (auto starts = runs::load_start_methods(shortcuts.state, log);
            starts && starts->contains(runs::start_key(key)))
            OSTREL_TRY_VOID(runs::remove_skill_starts(shortcuts, log, key));
        auto db = take_lock(*shortcuts.state.storage);
        if (auto appearances = runs::load_button_appearances(*db, log); appearances)
            OSTREL_TRY_VOID(remove_appearance_entry(shortcuts.shell, *db, std::move(*appearances), key, log));
        return false;
    }

    // From here on the rows are already gone, so an error does not mean that the skill still
    // exists. A retry finds nothing to delete, takes the branch above and answers false.
    OSTREL_TRY_VOID(runs::remove_skill_starts(shortcuts, log, key));
    auto db = take_lock(*shortcuts.state.storage);
    // Unlike in the branch above, an appearance setting that cannot be read is an error here.
    OSTREL_TRY(appearances, runs::load_button_appearances(*db, log));
    OSTREL_TRY_VOID(remove_appearance_entry(shortcuts.shell, *db, std::move(appearances), key, log));
    (void)shortcuts.shell.emit_all(kLibraryChangedEvent, "null");
    return true;
}

}  // namespace ostrel::desktop::library

/*
 * Writes a skill to the library, either alone or together with its look, starts and picked
 * program. Both entry points refuse bad input first, then take the exclusive-action slot, and only
 * then touch storage. A full setup splits on the kind of skill: a program schedule has its starts
 * removed and then goes through one storage transaction, while any other skill is stored first,
 * given its starts next and recorded as an event last. Because those steps commit apart, the
 * button path keeps the earlier state and works backwards from it on failure. Pages are told of a
 * change only after the writes have succeeded.
 */
#include "library/saves.hpp"

#include <algorithm>

#include "app/reservation_watcher.hpp"
#include "library/events.hpp"
#include "library/texts.hpp"
#include "ostrel-core/support/try.hpp"
#include "ostrel-core/text/unicode.hpp"
#include "ostrel-core/validation/skill_validation.hpp"
#include "ostrel-storage/events.hpp"
#include "ostrel-storage/skills.hpp"
#include "runs/appearances.hpp"
#include "runs/call_graph.hpp"
#include "runs/run_body.hpp"
#include "runs/start_methods.hpp"
#include "runs/templates.hpp"

namespace ostrel::desktop::library {
namespace {

using storage::ExecutionEventType;

// What a setup save puts back when a later step fails.
struct SetupUndo {
    // Taken from what the store step hands back: the skill and the appearance text as they were
    // before the write.
    runs::StoredAppearance before;
    // Set only when check_pending_app gave a binding to store; none tells the undo that there is
    // no binding to take out.
    std::optional<std::string> inserted_binding_id;
    // True for an edit, false for a new skill. This picks the event type, and whether an undo
    // saves the old starts or removes the new ones.
    bool existed() const { return before.previous_skill.has_value(); }
};

// The refusals that need no slot and no storage: an invalid skill, then a built-in template's id.
std::expected<void, UiError> check_skill_to_save(const core::Skill& skill) {
    OSTREL_TRY_MAP_VOID(validation_error_message, core::validate_skill(skill));
    return runs::refuse_builtin_id(skill.id);
}

std::expected<void, UiError> record_event(core::NamedLock<storage::Database>& storage,
                                          ExecutionEventType type, const core::Uuid& id, LogSink& log) {
    OSTREL_TRY_MAP_VOID(from_storage(log),
                        storage::record_execution_event(*take_lock(storage), type, id, std::nullopt));
    return {};
}

ExecutionEventType save_event(bool existed) {
    return existed ? ExecutionEventType::SkillEdited : ExecutionEventType::SkillCreated;
}

// One shortcut start from the keys, or starts that are off.
Starts starts_from_shortcut(const std::optional<std::string>& keys) {
    if (!keys) return Starts{};
    return Starts{true, {start_method::Shortcut{*keys}}};
}

// Puts back the skill, the appearance setting and the inserted binding in one transaction.
std::expected<void, UiError> restore_setup_state(core::NamedLock<storage::Database>& storage,
                                                 const core::Uuid& id, const SetupUndo& undo, LogSink& log) {
    // The views passed below borrow the strings held in undo, so undo has to live until the call
    // returns. A missing appearance text is passed on as none, not as an empty text.
    const auto& previous_text = undo.before.previous_appearances;
    OSTREL_TRY_MAP_VOID(
        from_storage(log),
        storage::apply_skill_setup_changes(
            *take_lock(storage), id, undo.before.previous_skill, runs::kButtonAppearancesKey,
            previous_text ? std::optional<std::string_view>(*previous_text) : std::nullopt, std::nullopt,
            undo.inserted_binding_id ? std::optional<std::string_view>(*undo.inserted_binding_id)
                                     : std::nullopt));
    return {};
}

// A schedule time that is set must lie after the current second; a clock before 1970 reads as 0.
bool schedule_times_ahead(const core::action::ProgramSchedule& schedule, std::int64_t now_s) {
    // With now_s at 100, a time of 100 is refused and 101 passes; an unset time passes too.
    const auto ahead = [&](const std::optional<std::int64_t>& at) { return !at || *at > now_s; };
    return ahead(schedule.params.start_at) && ahead(schedule.params.close_at);
}

// The skill, its look, the picked program and its reservations, in one transaction.
std::expected<void, UiError> save_scheduled_setup(AppState& state, const core::Skill& skill,
                                                  const ButtonAppearance& appearance,
                                                  const std::optional<storage::AppBindingRecord>& pending_app,
                                                  std::int64_t now_s, LogSink& log) {
    // One hold of the lock covers the binding check, the read of the appearance map and the write.
    // The map is written back whole, so an entry added by another writer in between would be lost.
    auto db = take_lock(*state.storage);
    OSTREL_TRY(binding, runs::check_pending_app(state, *db, skill, pending_app, log));
    OSTREL_TRY(appearances, runs::load_button_appearances(*db, log));
    appearances.insert_or_assign(core::to_string(skill.id), appearance);
    OSTREL_TRY_MAP_VOID(from_storage(log), storage::save_skill_setup_records(
                                               *db, skill, runs::kButtonAppearancesKey,
                                               write_button_appearances_json(appearances), binding, now_s));
    return {};
}

std::expected<void, UiError> save_schedule(const runs::StartShortcuts& shortcuts, const core::Skill& skill,
                                           const core::action::ProgramSchedule& schedule,
                                           const ButtonAppearance& appearance, bool has_shortcut,
                                           const std::optional<storage::AppBindingRecord>& pending_app,
                                           LogSink& log) {
    // One reading of the clock serves both the check here and the records written later, so the
    // two cannot disagree about the current second.
    const std::int64_t now_s = std::max<std::int64_t>(shortcuts.state.clock.wall_s(), 0);
    // Both refusals stand before the starts are removed, so a refused schedule leaves them
    // untouched.
    if (!schedule_times_ahead(schedule, now_s))
        return refuse(row_of(texts::kTextRows, texts::kScheduleInThePast));
    if (has_shortcut) return refuse(row_of(texts::kTextRows, texts::kScheduleWithShortcut));

    const std::string key = core::to_string(skill.id);
    OSTREL_TRY(starts, runs::load_start_methods(shortcuts.state, log));
    const auto previous = starts.find(key);
    OSTREL_TRY_VOID(runs::remove_skill_starts(shortcuts, log, key));

    if (auto saved = save_scheduled_setup(shortcuts.state, skill, appearance, pending_app, now_s, log);
        !saved) {
        if (previous != starts.end())
            if (auto restored = runs::save_skill_starts(shortcuts, log, key, previous->second); !restored)
                return restored;
        return saved;
    }
    (void)shortcuts.shell.emit_all(kLibraryChangedEvent, "null");
    (void)shortcuts.shell.emit_all(kReservationsChangedEvent, "null");
    return {};
}

std::expected<void, UiError> save_button(const runs::StartShortcuts& shortcuts, const core::Skill& skill,
                                         const ButtonAppearance& appearance,
                                         const std::optional<std::string>& shortcut,
                                         const std::optional<storage::AppBindingRecord>& pending_app,
                                         LogSink& log) {
    const std::string key = core::to_string(skill.id);
    OSTREL_TRY(starts, runs::load_start_methods(shortcuts.state, log));
    // Read before anything is written: the undo needs the starts as they were, and the save below
    // replaces them.
    const Starts previous_starts = runs::starts_of(starts, key);

    SetupUndo undo;
    {
        // The block lets go of the storage lock before the starts are saved. restore_setup_state
        // and record_event take that lock themselves, so this method must not still hold it when
        // it calls them.
        auto db = take_lock(*shortcuts.state.storage);
        OSTREL_TRY(binding, runs::check_pending_app(shortcuts.state, *db, skill, pending_app, log));
        OSTREL_TRY(stored, runs::store_skill_with_appearance(*db, log, skill, appearance, binding));
        undo.before = std::move(stored);
        if (binding) undo.inserted_binding_id = binding->binding_id;
    }

    if (auto saved = runs::save_skill_starts(shortcuts, log, key, starts_from_shortcut(shortcut)); !saved) {
        // The starts put their old registration back themselves.
        if (auto undone = restore_setup_state(*shortcuts.state.storage, skill.id, undo, log); !undone)
            return undone;
        // The storage is back as it was, so the caller gets the error of the starts; had the undo
        // failed, its error would have gone out instead.
        return saved;
    }
    if (auto recorded = record_event(*shortcuts.state.storage, save_event(undo.existed()), skill.id, log);
        !recorded) {
        // Both undo steps run before either result is looked at, so a failure to restore the
        // storage does not keep the starts from being dealt with.
        auto undone = restore_setup_state(*shortcuts.state.storage, skill.id, undo, log);
        auto restarted = undo.existed() ? runs::save_skill_starts(shortcuts, log, key, previous_starts)
                                        : runs::remove_skill_starts(shortcuts, log, key);
        // An undo error outranks the event error. If the event fails, the storage is restored but
        // the starts are not, the caller sees the error of the starts.
        if (!undone) return undone;
        if (!restarted) return restarted;
        return recorded;
    }
    (void)shortcuts.shell.emit_all(runs::kButtonAppearancesChangedEvent, "null");
    (void)shortcuts.shell.emit_all(kLibraryChangedEvent, "null");
    return {};
}

}  // namespace

std::expected<void, UiError> save_skill(shell::Shell& shell, AppState& state, const core::Skill& skill,
                                        LogSink& log) {
    OSTREL_TRY_VOID(check_skill_to_save(skill));
    // The guard is not used by name; it keeps the slot until the method returns, so it has to stay
    // in the outer scope.
    OSTREL_TRY(guard, begin_exclusive_action(state.active_run));
    {
        // The call check, the load, the store and the event share one hold of the lock, so no
        // other holder can change the stored skills between the check and the write.
        auto db = take_lock(*state.storage);
        OSTREL_TRY_VOID(runs::check_skill_call_graph(*db, skill, log));
        // Loaded before the store, since afterwards the id would be found every time and a new
        // skill would be recorded as an edit.
        OSTREL_TRY_MAP(previous, from_storage(log), storage::load_skill(*db, skill.id));
        OSTREL_TRY_MAP_VOID(from_storage(log), storage::store_skill(*db, skill));
        OSTREL_TRY_MAP_VOID(
            from_storage(log),
            storage::record_execution_event(*db, save_event(previous.has_value()), skill.id, std::nullopt));
    }
    (void)shell.emit_all(kLibraryChangedEvent, "null");
    return {};
}

// Settles the input, takes the slot once for both paths and hands over. save_schedule and
// save_button rely on the slot being held and do not take it themselves.
std::expected<void, UiError> save_skill_setup(const runs::StartShortcuts& shortcuts, const core::Skill& skill,
                                              const ButtonAppearance& appearance,
                                              const std::optional<std::string>& shortcut,
                                              const std::optional<storage::AppBindingRecord>& pending_app,
                                              LogSink& log) {
    OSTREL_TRY_VOID(check_skill_to_save(skill));
    if (!runs::is_valid_button_appearance(appearance))
        return refuse(row_of(runs::texts::kTextRows, runs::kCheckAppearance));
    // Blank text counts as no shortcut: " Ctrl+K " gives "Ctrl+K", while three spaces leave keys
    // unset and so do not get a schedule refused for having a shortcut.
    std::optional<std::string> keys;
    if (shortcut)
        if (const std::string_view trimmed = core::trim_white_space(*shortcut); !trimmed.empty())
            keys = std::string(trimmed);
    OSTREL_TRY(guard, begin_exclusive_action(shortcuts.state.active_run));

    // The test has to come first: std::get throws on another action type, and actions[0] on an
    // empty list is undefined.
    if (runs::is_program_schedule(skill))
        return save_schedule(shortcuts, skill, std::get<core::action::ProgramSchedule>(skill.actions[0]),
                             appearance, keys.has_value(), pending_app, log);
    return save_button(shortcuts, skill, appearance, keys, pending_app, log);
}

}  // namespace ostrel::desktop::library

/*
 * Keeps three things in step as shortcuts change: the stored map of starts, the chords the shell
 * holds and the status texts of failures. Saving, removing, the start-up pass and the retry take
 * the registration lock before they read the map, so their changes cannot interleave. The map of
 * registered accelerators tells which skills have live chords; an entry there blocks a second
 * registration and signals that there is something to give back. Chords are compared in parsed
 * form, not as text. Helpers that read the library take the storage lock themselves, so they must
 * be called without it.
 */
#include "runs/start_methods.hpp"

#include <algorithm>
#include <set>

#include "app_keys/app_keys.hpp"
#include "ostrel-core/model/skill_predicates.hpp"
#include "ostrel-core/packs/packs.hpp"
#include "ostrel-core/support/try.hpp"
#include "ostrel-core/support/uuid.hpp"
#include "ostrel-storage/settings.hpp"
#include "ostrel-storage/skills.hpp"
#include "process/log.hpp"
#include "process/ui_locale.hpp"
#include "runs/call_graph.hpp"
#include "runs/start_shortcuts.hpp"
#include "runs/start_texts.hpp"

namespace ostrel::desktop::runs {
namespace {

namespace t = start_texts;
using Registered = std::map<std::string, std::vector<std::string>>;

bool english(core::NamedLock<storage::Database>& storage) { return read_ui_locale(storage) == "en"; }

// ---- The rules a save checks ----

// No control character: nothing below U+0020 and nothing from U+007F to U+009F (C2 80 to C2 9F).
bool has_control_character(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x20 || byte == 0x7f) return true;
        // In UTF-8 these controls take two bytes, so the second one decides: C2 85 is refused
        // while C2 A0, the no-break space, passes. The length test keeps a C2 at the very end from
        // reading past the text.
        if (byte == 0xc2 && i + 1 < text.size()) {
            const auto next = static_cast<unsigned char>(text[i + 1]);
            if (next >= 0x80 && next <= 0x9f) return true;
        }
    }
    return false;
}

// The limit counts bytes, not characters: a Hangul syllable in UTF-8 uses three of the 512.
bool fits_reference(std::string_view text) { return !text.empty() && text.size() <= kMaxStartReferenceBytes; }

bool method_follows_rules(const StartMethod& method) {
    return std::visit(
        [](const auto& m) {
            using M = std::decay_t<decltype(m)>;
            if constexpr (std::is_same_v<M, start_method::Shortcut>) {
                // The size is tested first, so an overlong text never reaches the parser.
                return m.keys.size() <= kMaxShortcutKeysBytes && parse_shortcut_keys(m.keys).has_value();
            } else if constexpr (std::is_same_v<M, start_method::App>) {
                return fits_reference(m.app.binding_id);
            } else if constexpr (std::is_same_v<M, start_method::Device>) {
                return fits_reference(m.id) && !has_control_character(m.id);
            } else {
                if (m.days.empty() || m.days.size() > 7 || m.hour > 23 || m.minute > 59) return false;
                // Each day may appear once, as 0 to 6. For 1, 3, 3 the second insert of 3 reports
                // that nothing was added and the check fails; a 7 fails the range test before it
                // reaches the set.
                std::set<std::uint16_t> seen;
                return std::ranges::all_of(
                    m.days, [&](std::uint16_t day) { return day <= 6 && seen.insert(day).second; });
            }
        },
        method);
}

bool starts_follow_rules(const Starts& starts) {
    // Starts that are switched off may be empty, but enabled ones need at least one method.
    if (starts.methods.size() > kMaxStartMethods || (starts.enabled && starts.methods.empty())) return false;
    for (std::size_t i = 0; i < starts.methods.size(); ++i) {
        if (!method_follows_rules(starts.methods[i])) return false;
        // Searches the methods before position i, so a method is never compared with itself; at i
        // = 0 the range is empty and the search returns its own end. With the limit of 8 methods
        // this is at most 28 comparisons.
        if (std::find(starts.methods.begin(), starts.methods.begin() + static_cast<std::ptrdiff_t>(i),
                      starts.methods[i]) != starts.methods.begin() + static_cast<std::ptrdiff_t>(i))
            return false;
    }
    return true;
}

bool is_shortcut(const StartMethod& method) { return std::holds_alternative<start_method::Shortcut>(method); }

// ---- Run input ----

bool action_needs_run_input(const core::Action& action) {
    // A kind of action that is not listed here answers false. One that takes run input has to be
    // added, or save_skill_starts would accept a shortcut for a skill whose input is still open.
    if (const auto* open = std::get_if<core::action::OpenDocument>(&action))
        return std::holds_alternative<core::document_source::Input>(open->params.source);
    if (const auto* link = std::get_if<core::action::OpenLink>(&action))
        return std::holds_alternative<core::link_source::Input>(link->params.source);
    if (const auto* text = std::get_if<core::action::TypeText>(&action))
        return std::holds_alternative<core::text_source::Input>(text->params.source);
    // One open slot is enough; a flow without targets needs nothing, since any_of over an empty
    // list is false.
    if (const auto* compose = std::get_if<core::action::Compose>(&action))
        return std::ranges::any_of(compose->params.targets, [](const auto& slot) { return !slot.fixed; });
    return false;
}

// ---- The registration ----

// The chord of each shortcut method of enabled starts given back to the shell; texts that no longer
// parse and chords the shell no longer holds are passed over.
void unregister_starts(shell::Shell& shell, const Starts& starts) {
    // Starts that are off never had chords registered, because register_skill_shortcut returns
    // early for them.
    if (!starts.enabled) return;
    for (const auto& method : starts.methods)
        if (const auto* shortcut = std::get_if<start_method::Shortcut>(&method))
            if (auto chord = parse_shortcut_keys(shortcut->keys))
                (void)shell.unregister_shortcut(chord->accelerator);
}

// Works from accelerators the caller has just registered, so no key text is parsed again, unlike
// unregister_starts.
void unregister_all(shell::Shell& shell, const std::vector<std::string>& accelerators) {
    for (const auto& accelerator : accelerators) (void)shell.unregister_shortcut(accelerator);
}

// The skill a start names: a built-in template's first, then the stored one.
storage::StorageResult<std::optional<core::Skill>> find_start_skill(
    core::NamedLock<storage::Database>& storage, const core::Uuid& id) {
    if (auto builtin = core::find_builtin_skill(id)) return builtin;
    return storage::load_skill(*take_lock(storage), id);
}

// The old starts registered again after a failed change; the skill's status tells how that went.
void restore_registration(const StartShortcuts& shortcuts, LogSink& log, const std::string& key,
                          const Starts& old, Registered& registered) {
    // The caller must have removed the key from `registered` first. For a key still noted,
    // register_skill_shortcut returns an empty list at once, and the old chords would stay
    // unregistered while the status was cleared.
    auto again = register_skill_shortcut(shortcuts, log, key, old, registered);
    set_shortcut_status(shortcuts.shell, shortcuts.starts, log, key,
                        again ? std::nullopt : std::optional<std::string>(again.error().message));
}

// The first skill other than `except` whose enabled starts hold a shortcut of that chord.
std::optional<std::string> find_shortcut_owner_id(const StartMethodsMap& map, const Chord& chord,
                                                  std::string_view except) {
    for (const auto& [id, starts] : map) {
        // A skill that is switched off does not own its chords, so another skill may use the same
        // one meanwhile.
        if (id == except || !starts.enabled) continue;
        for (const auto& method : starts.methods)
            if (const auto* shortcut = std::get_if<start_method::Shortcut>(&method))
                if (auto parsed = parse_shortcut_keys(shortcut->keys); parsed && *parsed == chord) return id;
    }
    return std::nullopt;
}

// The event carries no data, so a listener has to ask for the status itself.
void announce_status(shell::Shell& shell) { (void)shell.emit_all(kShortcutStatusChangedEvent, "null"); }

}  // namespace

bool is_program_schedule(const core::Skill& skill) {
    return skill.actions.size() == 1 &&
           std::holds_alternative<core::action::ProgramSchedule>(skill.actions[0]);
}

std::string start_key(std::string_view id) {
    if (auto uuid = core::parse_uuid(id)) return core::to_string(*uuid);
    return std::string(id);
}

std::expected<StartMethodsMap, UiError> read_start_methods(storage::Database& db, LogSink& log) {
    OSTREL_TRY_MAP(text, from_storage(log), storage::read_setting(db, kStartMethodsKey));
    if (!text) return StartMethodsMap{};
    auto map = parse_skill_starts_json(*text);
    // Refusing, instead of going on with an empty map, also stops save_skill_starts and
    // remove_skill_starts before their write, which would replace the unreadable setting and lose
    // its entries.
    if (!map) return refuse(row_of(t::kTextRows, t::kStartsUnreadable));
    // Keys the program wrote are canonical already; one in another form joins them, in id order.
    StartMethodsMap canonical;
    // Two text forms of one id fall on the same key here, and the one later in the map's order
    // replaces the earlier.
    for (auto& [id, starts] : *map) canonical.insert_or_assign(start_key(id), std::move(starts));
    return canonical;
}

std::expected<StartMethodsMap, UiError> load_start_methods(AppState& state, LogSink& log) {
    return read_start_methods(*take_lock(*state.storage), log);
}

Starts starts_of(const StartMethodsMap& map, std::string_view id) {
    const auto entry = map.find(start_key(id));
    return entry == map.end() ? Starts{} : entry->second;
}

std::expected<std::vector<std::pair<std::string, Chord>>, UiError> collect_shortcut_chords(
    const std::vector<StartMethod>& methods) {
    std::vector<std::pair<std::string, Chord>> chords;
    for (const auto& method : methods) {
        const auto* shortcut = std::get_if<start_method::Shortcut>(&method);
        if (!shortcut) continue;
        OSTREL_TRY(chord, parse_shortcut_keys(shortcut->keys));
        // The original text stays beside the chord because register_skill_shortcut hands it to the
        // shortcut's handler.
        chords.emplace_back(shortcut->keys, std::move(chord));
    }
    return chords;
}

bool skill_needs_run_input(const core::Skill& skill) {
    return std::ranges::any_of(skill.actions, action_needs_run_input) ||
           std::ranges::any_of(skill.off_actions, action_needs_run_input);
}

bool has_unset_run_input(const engine::CallableSkills& skills) {
    return std::ranges::any_of(skills, [](const auto& entry) { return skill_needs_run_input(entry.second); });
}

std::expected<std::vector<std::string>, UiError> register_skill_shortcut(const StartShortcuts& shortcuts,
                                                                         LogSink& log, const std::string& key,
                                                                         const Starts& starts,
                                                                         Registered& registered) {
    // The early returns give an empty list, not an error, so callers see a skill with nothing to
    // register as a success and store no failure for it.
    if (registered.contains(key) || !starts.enabled) return std::vector<std::string>{};
    const auto id = core::parse_uuid(key);
    if (!id) return std::vector<std::string>{};
    OSTREL_TRY_MAP(skill, from_storage(log), find_start_skill(*shortcuts.state.storage, *id));
    if (!skill || !core::is_offered_skill(*skill) || is_program_schedule(*skill))
        return std::vector<std::string>{};

    OSTREL_TRY(chords, collect_shortcut_chords(starts.methods));
    const StartPress press{shortcuts.shell, shortcuts.state, shortcuts.captures};
    std::vector<std::string> done;
    for (const auto& [keys, chord] : chords) {
        // The shell is asked first, so registration is not attempted for a chord that is already
        // held, even by an earlier method of this skill. Take chords A, B and C with B held: A is
        // registered and noted in `done`, B fails, A is given back and C is never tried.
        if (shortcuts.shell.is_shortcut_registered(chord.accelerator) ||
            !shortcuts.shell.register_shortcut(chord.accelerator, start_shortcut_handler(press, keys, key))) {
            unregister_all(shortcuts.shell, done);
            return std::unexpected(shortcut_conflict(shortcuts.state, shortcuts.key_states, log, key, chord));
        }
        done.push_back(chord.accelerator);
    }
    // Noted only once the whole list has gone through, so a failed call leaves no entry. A skill
    // without chords gets none either, which lets save_skill_starts and remove_skill_starts read
    // the result of erase as "there are chords to release".
    if (!done.empty()) registered[key] = done;
    return done;
}

std::expected<void, UiError> save_skill_starts(const StartShortcuts& shortcuts, LogSink& log,
                                               std::string_view id, const Starts& starts) {
    AppState& state = shortcuts.state;
    // Held until the function returns, over the checks, the swap and the write. A second save
    // waits here and then reads the map this one stored.
    auto registered = take_lock(shortcuts.starts.registered);
    if (!starts_follow_rules(starts)) return refuse(row_of(t::kTextRows, t::kCheckStarts));
    if (starts.enabled && !std::ranges::all_of(starts.methods, is_shortcut))
        return refuse(row_of(t::kTextRows, t::kOnlyShortcutsStart));
    const auto uuid = core::parse_uuid(id);
    if (!uuid) return std::unexpected(skill_not_found_error());
    const std::string key = core::to_string(*uuid);

    core::Skill skill;
    {
        // The storage lock is taken in short scopes because load_start_methods and
        // register_skill_shortcut, called further down, take it themselves.
        auto db = take_lock(*state.storage);
        // Looks in storage alone, unlike find_start_skill, so a built-in template with no stored
        // skill under its id is refused here.
        OSTREL_TRY_MAP(loaded, from_storage(log), storage::load_skill(*db, *uuid));
        if (!loaded) return refuse(row_of(t::kTextRows, t::kSaveSkillFirst));
        skill = std::move(*loaded);
    }
    if (starts.enabled) {
        auto db = take_lock(*state.storage);
        OSTREL_TRY(called, check_skill_call_graph(*db, skill, log));
        // One open input is enough to refuse, whether in the skill itself or in one that the call
        // graph check returned.
        if (skill_needs_run_input(skill) || has_unset_run_input(called))
            return refuse(row_of(t::kTextRows, t::kShortcutNeedsPresetTarget));
    }

    OSTREL_TRY(map, load_start_methods(state, log));
    if (starts.enabled) {
        OSTREL_TRY(chords, collect_shortcut_chords(starts.methods));
        // Checked while the old chords are still registered, so a conflict found here leaves the
        // shell untouched. The skill's own key is passed as the exception, so saving it again with
        // its present chord is no conflict with itself.
        for (const auto& [keys, chord] : chords)
            if (find_shortcut_owner_id(map, chord, key) ||
                find_app_key_by_hotkey(shortcuts.key_states, chord))
                return std::unexpected(shortcut_conflict(state, shortcuts.key_states, log, key, chord));
    }

    // Taken as a copy before map[key] is overwritten, because both failure paths below register
    // these starts again.
    const Starts old = starts_of(map, key);
    // The old chords must go before the new ones are registered. A skill moving from chord A to A
    // and B would otherwise find A held, by itself. The erase matters as well: while the key is
    // noted, register_skill_shortcut does nothing.
    if (registered->erase(key) > 0) unregister_starts(shortcuts.shell, old);
    auto now_registered = register_skill_shortcut(shortcuts, log, key, starts, *registered);
    if (!now_registered) {
        // The setting has not been written at this point, so bringing back the old chords is all
        // there is to undo.
        restore_registration(shortcuts, log, key, old, *registered);
        return std::unexpected(std::move(now_registered.error()));
    }

    map[key] = starts;
    const std::string text = write_skill_starts_json(map);
    // Written after the shell has accepted the chords, so a set of starts the shell refuses never
    // reaches the setting. Starts that are off are stored too, which keeps their methods for
    // later.
    auto written = storage::write_setting(*take_lock(*state.storage), kStartMethodsKey, text);
    if (!written) {
        // The order of these three steps matters. With the key still noted, the restore would
        // register nothing; with the new chords still held, an old chord that is also among the
        // new ones would be refused.
        registered->erase(key);
        unregister_all(shortcuts.shell, *now_registered);
        restore_registration(shortcuts, log, key, old, *registered);
        return storage_failure(std::move(written.error()), log);
    }
    // Clears a failure left from an earlier attempt, since the skill's chords are now registered
    // or no longer wanted.
    set_shortcut_status(shortcuts.shell, shortcuts.starts, log, key, std::nullopt);
    return {};
}

std::expected<void, UiError> remove_skill_starts(const StartShortcuts& shortcuts, LogSink& log,
                                                 std::string_view id) {
    auto registered = take_lock(shortcuts.starts.registered);
    OSTREL_TRY(map, load_start_methods(shortcuts.state, log));
    const std::string key = start_key(id);
    const auto entry = map.find(key);
    if (entry == map.end()) return {};
    // Moved out before the erase destroys the entry, because the chords to release are read from
    // it afterwards.
    const Starts removed = std::move(entry->second);
    map.erase(entry);
    if (registered->erase(key) > 0) unregister_starts(shortcuts.shell, removed);

    OSTREL_TRY_MAP_VOID(from_storage(log),
                        storage::write_setting(*take_lock(*shortcuts.state.storage), kStartMethodsKey,
                                               write_skill_starts_json(map)));
    set_shortcut_status(shortcuts.shell, shortcuts.starts, log, key, std::nullopt);
    return {};
}

std::optional<std::string> StoredShortcutOwner::owner_of(std::string_view keys,
                                                         std::string_view except) const {
    return find_shortcut_owner(state_, log_, keys, except);
}

std::optional<std::string> find_shortcut_owner(AppState& state, LogSink& log, std::string_view keys,
                                               std::string_view except) {
    // Each failure on the way, from keys that do not parse to a skill that cannot be loaded, ends
    // as no name. An empty answer therefore does not prove that the chord is free;
    // save_skill_starts decides with find_shortcut_owner_id on a map it has loaded itself.
    auto chord = parse_shortcut_keys(keys);
    if (!chord) return std::nullopt;
    auto map = load_start_methods(state, log);
    if (!map) return std::nullopt;
    auto owner = find_shortcut_owner_id(*map, *chord, start_key(except));
    if (!owner) return std::nullopt;
    const auto id = core::parse_uuid(*owner);
    if (!id) return std::nullopt;
    // The storage lock is taken a second time here; load_start_methods has released its own by
    // now.
    auto skill = storage::load_skill(*take_lock(*state.storage), *id);
    if (!skill || !*skill) return std::nullopt;
    return std::move((*skill)->name);
}

std::expected<std::optional<std::string>, UiError> shortcut_owner(AppState& state, AppKeyStates& key_states,
                                                                  LogSink& log, std::string_view keys,
                                                                  std::string_view except) {
    OSTREL_TRY(chord, parse_shortcut_keys(keys));
    // `except` serves both lookups, as an app key's row id here and as a skill id below. If it is
    // "bar" and the chord is the bar's own, this test is passed over and the skills are searched.
    if (auto app_key = find_app_key_by_hotkey(key_states, chord);
        app_key && app_key_row(*app_key).id != except)
        return std::optional<std::string>(app_key_label(*state.storage, *app_key));
    return find_shortcut_owner(state, log, keys, except);
}

UiError shortcut_conflict(AppState& state, AppKeyStates& key_states, LogSink& log, std::string_view id,
                          const Chord& chord) {
    // This and the lookups below go to the library through its lock, so the caller must not hold
    // the storage lock.
    const bool in_english = english(*state.storage);
    if (auto app_key = find_app_key_by_hotkey(key_states, chord))
        return app_key_conflict(*state.storage, *app_key);
    // The accelerator goes in as key text and is parsed again, so it has to be a form
    // parse_shortcut_keys accepts; otherwise the owner goes unnamed and the last sentence is used.
    if (auto name = find_shortcut_owner(state, log, chord.accelerator, id))
        return plain_ui_error(t::kHeldBySkill, in_english, {text_arg("name", std::move(*name))});
    return plain_ui_error(t::kHeldElsewhere, in_english);
}

void set_shortcut_status(shell::Shell& shell, StartShortcutState& starts, LogSink& log, std::string_view id,
                         std::optional<std::string> message) {
    {
        // This lock ends before the event goes out, so a listener that responds by asking for the
        // snapshot does not meet a lock held here.
        auto status = take_lock(starts.status);
        if (message) {
            // Logging has to come before the next statement, which moves the message away.
            log.write_log_line("shortcut", std::string(id) + ": " + *message);
            status->insert_or_assign(std::string(id), std::move(*message));
        } else {
            // Erasing an id without a status is harmless, and the change is announced all the
            // same.
            status->erase(std::string(id));
        }
    }
    announce_status(shell);
}

std::vector<ShortcutStatus> shortcut_status_snapshot(StartShortcutState& starts) {
    auto status = take_lock(starts.status);
    std::vector<ShortcutStatus> list;
    list.reserve(status->size());
    for (const auto& [id, message] : *status) list.push_back({id, message});
    return list;
}

void register_start_shortcuts(const StartShortcuts& shortcuts, std::stop_token) {
    FileLog log;
    // Held for the whole pass, so a save that arrives during start-up waits until every stored
    // skill has had its turn.
    auto registered = take_lock(shortcuts.starts.registered);
    auto map = load_start_methods(shortcuts.state, log);
    if (!map)
        return set_shortcut_status(shortcuts.shell, shortcuts.starts, log, "",
                                   std::move(map.error().message));
    for (const auto& [id, starts] : *map) {
        // A failure becomes that skill's status and the loop goes on, so one held chord does not
        // keep the other skills from registering.
        auto done = register_skill_shortcut(shortcuts, log, id, starts, *registered);
        if (!done)
            set_shortcut_status(shortcuts.shell, shortcuts.starts, log, id, std::move(done.error().message));
    }
}

std::expected<std::vector<ShortcutStatus>, UiError> retry_failed_shortcuts(const StartShortcuts& shortcuts,
                                                                           LogSink& log) {
    // While another exclusive action runs, the retry is refused here, before it takes the
    // registration lock or touches a chord.
    OSTREL_TRY(guard, begin_exclusive_action(shortcuts.state.active_run));
    auto registered = take_lock(shortcuts.starts.registered);
    OSTREL_TRY(map, load_start_methods(shortcuts.state, log));

    std::set<std::string> ids;
    // Ids are taken from the status as well as from the map, because a status can outlast its
    // entry. The empty id from an unreadable setting is one: once the map loads, it has no starts
    // to register and its status is cleared.
    for (const auto& entry : shortcut_status_snapshot(shortcuts.starts)) ids.insert(entry.id);
    for (const auto& [id, starts] : map) ids.insert(id);
    const Registered before = *registered;

    std::vector<std::pair<std::string, std::optional<std::string>>> outcomes;
    for (const auto& id : ids) {
        std::optional<std::string> outcome;
        const auto entry = map.find(id);
        // Say A is registered, B is enabled but failed earlier, and C has a status but no entry.
        // Only B is tried; A and C keep an empty outcome, which clears whatever status they had.
        if (entry != map.end() && entry->second.enabled && !before.contains(id)) {
            auto done = register_skill_shortcut(shortcuts, log, id, entry->second, *registered);
            if (!done) outcome = std::move(done.error().message);
        }
        outcomes.emplace_back(id, std::move(outcome));
    }
    // Statuses are set after all the attempts, and each call announces its own change, so three
    // ids send three events.
    for (auto& [id, outcome] : outcomes)
        set_shortcut_status(shortcuts.shell, shortcuts.starts, log, id, std::move(outcome));
    return shortcut_status_snapshot(shortcuts.starts);
}

}  // namespace ostrel::desktop::runs

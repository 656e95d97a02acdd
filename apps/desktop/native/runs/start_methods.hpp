#pragma once
// Start methods: the ways to start a skill other than its button, kept per skill in the setting
// `skill_start_methods_v1`. In this version only a global shortcut takes effect; app, device and time
// methods are stored only while a skill's starts are switched off.
//
// Each enabled skill's shortcut chords are registered with the shell's global shortcuts, at start-up
// (`register_start_shortcuts`) and whenever its starts change. What failed to register is kept in the
// shortcut status (by skill id, with the person's sentence; the empty id when the setting could not be
// read at start-up), announced by `ostrel://shortcut-status-changed` after every change.
//
// Locks: "shortcut registration lock" (the registered accelerators by skill id) is taken first and held
// for a whole change; inside it "storage lock", "app key lock" and "shortcut status lock" are taken one
// at a time.
//
// Ids: every map and registration key is the skill id's canonical text, whichever of its text forms
// came in; an id that is no UUID stays as it came (it can never be registered).
#include <expected>
#include <map>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/app_state.hpp"
#include "app_keys/app_keys.hpp"
#include "codecs/log_sink.hpp"
#include "codecs/shortcut_status.hpp"
#include "codecs/start_records.hpp"
#include "ostrel-core/model/skill.hpp"
#include "ostrel-core/support/named_lock.hpp"
#include "ostrel-engine/flow.hpp"
#include "ostrel-storage/database.hpp"
#include "shell/shell.hpp"
#include "shortcuts/shortcut_capture.hpp"
#include "shortcuts/shortcut_keys.hpp"

namespace ostrel::desktop::runs {

inline constexpr std::string_view kStartMethodsKey = "skill_start_methods_v1";
inline constexpr std::string_view kShortcutStatusChangedEvent = "ostrel://shortcut-status-changed";
inline constexpr std::size_t kMaxStartMethods = 8;
inline constexpr std::size_t kMaxShortcutKeysBytes = 80;
inline constexpr std::size_t kMaxStartReferenceBytes = 512;

// What the start shortcuts keep for the life of the process, by skill id, each behind its own lock: the
// shell accelerators registered for each skill's start shortcuts, and the skills whose start shortcut
// failed to register, with the reason. The program makes one (program/feature_states.hpp).
struct StartShortcutState {
    core::NamedLock<std::map<std::string, std::vector<std::string>>> registered{"shortcut registration lock"};
    core::NamedLock<std::map<std::string, std::string>> status{"shortcut status lock"};
};

// What the start shortcuts work with: the shell that registers their chords, the state (the library,
// the exclusive-action slot), their own state, the app keys' state (whose keys no start may take) and
// the shortcut capture every press is offered first. Everything it names outlives the program's
// threads; a copy is what a chord's handler takes with it.
struct StartShortcuts {
    shell::Shell& shell;
    AppState& state;
    StartShortcutState& starts;
    AppKeyStates& key_states;
    ShortcutCaptureSlot& captures;
};

// The runs' answer to the app keys: the skill whose enabled starts hold a chord, from the library.
class StoredShortcutOwner final : public SkillShortcutOwner {
public:
    StoredShortcutOwner(AppState& state, LogSink& log) : state_(state), log_(log) {}
    std::optional<std::string> owner_of(std::string_view keys, std::string_view except) const override;

private:
    AppState& state_;
    LogSink& log_;
};

// The key a skill's starts are kept under.
std::string start_key(std::string_view id);

// The setting through the caller's connection (the caller holds "storage lock"): absent is the empty
// map; a storage failure its sentence (logged); a text that does not read "시작 방법을 읽지 못했습니다".
std::expected<StartMethodsMap, UiError> read_start_methods(storage::Database& db, LogSink& log);
// The same under "storage lock".
std::expected<StartMethodsMap, UiError> load_start_methods(AppState& state, LogSink& log);

// The skill's starts in the map; off with no methods when it has none.
Starts starts_of(const StartMethodsMap& map, std::string_view id);

// The shortcut starts of a list of methods as (text, chord), in order; the first text that does not
// parse ends it with that refusal.
std::expected<std::vector<std::pair<std::string, Chord>>, UiError> collect_shortcut_chords(
    const std::vector<StartMethod>& methods);

// True for a skill of exactly one program_schedule action: its starts are its reservations.
bool is_program_schedule(const core::Skill& skill);

// True when the skill takes something from the person at run time: an open_document, open_link or
// type_text action (on either side) whose source is the run's input, or a compose flow with a target
// slot that has no fixed value.
bool skill_needs_run_input(const core::Skill& skill);
// The same over every skill a start would reach through its calls.
bool has_unset_run_input(const engine::CallableSkills& skills);

// The body of `set_starts`: checks the starts (limits, only shortcuts while enabled, a stored skill
// whose calls need no input, no chord another skill or an app key holds), then moves the skill's
// registration from its old starts to the new ones and stores them. Where registering or writing
// fails, the old registration is put back as far as the shell allows and the outcome goes into the
// status.
std::expected<void, UiError> save_skill_starts(const StartShortcuts& shortcuts, LogSink& log,
                                               std::string_view id, const Starts& starts);
// Removes the skill's starts and unregisters them; nothing is written or announced when it had none.
std::expected<void, UiError> remove_skill_starts(const StartShortcuts& shortcuts, LogSink& log,
                                                 std::string_view id);

// The name of the stored skill, other than `except`, whose enabled starts hold the chord of `keys`.
std::optional<std::string> find_shortcut_owner(AppState& state, LogSink& log, std::string_view keys,
                                               std::string_view except);
// The body of `shortcut_owner`: an app key's label (unless it is `except`, "bar" or "pad"), else the
// owning skill's name, else none; keys that do not parse are refused.
std::expected<std::optional<std::string>, UiError> shortcut_owner(AppState& state, AppKeyStates& key_states,
                                                                  LogSink& log, std::string_view keys,
                                                                  std::string_view except);
// Why the chord cannot be the skill `id`'s, in the interface language: the app key's, the owning
// skill's, or the sentence for a chord held outside the program, with the key of its row.
UiError shortcut_conflict(AppState& state, AppKeyStates& key_states, LogSink& log, std::string_view id,
                          const Chord& chord);

// Registers the chords of an enabled, offered skill's shortcut starts and notes them under `key` in
// `registered` (the caller holds its lock); nothing for a key noted already, starts that are off, an id that
// is no UUID, a skill that no template and no stored skill has, one this version does not offer or a program
// schedule. A chord the shell refuses undoes this call's chords and gives its conflict sentence; a storage
// failure while the skill is looked up gives its sentence (logged).
std::expected<std::vector<std::string>, UiError> register_skill_shortcut(
    const StartShortcuts& shortcuts, LogSink& log, const std::string& key, const Starts& starts,
    std::map<std::string, std::vector<std::string>>& registered);

// Stores (and logs under "shortcut") or clears the skill's status, then announces the change.
void set_shortcut_status(shell::Shell& shell, StartShortcutState& starts, LogSink& log, std::string_view id,
                         std::optional<std::string> message);
// The status in id order.
std::vector<ShortcutStatus> shortcut_status_snapshot(StartShortcutState& starts);

// The start-up pass: every skill's shortcuts registered, each failure kept as its status; a setting
// that cannot be read is the empty id's status.
void register_start_shortcuts(const StartShortcuts& shortcuts, std::stop_token stop);

// The body of `retry_failed_shortcuts`: under the exclusive-action slot, registers again every skill
// with a status or enabled starts that is not registered, sets each one's status from the outcome and
// answers the status afterwards.
std::expected<std::vector<ShortcutStatus>, UiError> retry_failed_shortcuts(const StartShortcuts& shortcuts,
                                                                           LogSink& log);

}  // namespace ostrel::desktop::runs

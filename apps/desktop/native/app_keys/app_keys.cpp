/*
 * Keeps two global shortcuts in step across the shell's registration, the settings and an
 * AppKeyState behind a lock per key. Start-up goes from setting to state to shell. A change is
 * first checked against both keys and the skills, then moves registration, setting and state
 * within one hold of that key's lock, and is announced afterwards. The callback handed to the
 * shell leads back to handle_app_key_event, so presses return here with the text they were
 * registered from.
 */
#include "app_keys/app_keys.hpp"

#include "app/texts.hpp"
#include "bar/bar.hpp"
#include "ostrel-core/support/try.hpp"
#include "ostrel-core/text/unicode.hpp"
#include "ostrel-storage/settings.hpp"
#include "pad_entry/pad_entry.hpp"
#include "process/locks.hpp"
#include "process/log.hpp"
#include "process/ui_locale.hpp"
#include "shell/shell.hpp"
#include "shortcuts/shortcut_capture.hpp"

namespace ostrel::desktop {
namespace {

constexpr AppKeyRow kBarKey{
    .key = AppKey::Bar,
    .id = "bar",
    .setting_key = "bar_hotkey",
    .label = app_texts::kBarKeyLabel,
    .conflict = app_texts::kHeldByBarRow,
    .changed_event = kBarHotkeyChangedEvent,
    .log_target = "bar-hotkey",
    .default_keys = "Alt+Space",
};

constexpr AppKeyRow kPadKey{
    .key = AppKey::Pad,
    .id = "pad",
    .setting_key = "pad_hotkey",
    .label = app_texts::kPadKeyLabel,
    .conflict = app_texts::kHeldByPadRow,
    .changed_event = kPadHotkeyChangedEvent,
    .log_target = "pad-hotkey",
    .default_keys = "Alt+Shift+Space",
};

// Any answer but "en" counts as not English.
bool english(core::NamedLock<storage::Database>& storage) { return read_ui_locale(storage) == "en"; }

// Blank text is no keys.
std::optional<std::string> trimmed_keys(std::string_view text) {
    const std::string_view keys = core::trim_white_space(text);
    // Because of this, AppKeyState::keys never holds blank text: "  Alt+K " becomes "Alt+K", while
    // "" and "   " become nullopt.
    if (keys.empty()) return std::nullopt;
    return std::string(keys);
}

// Registers the keys with the shell, the handler keeping its own copy of the text.
std::expected<Chord, UiError> bind_app_hotkey(const AppKeys& app_keys, AppKey key, const std::string& keys) {
    OSTREL_TRY(chord, parse_shortcut_keys(keys));
    // The callback copies app_keys, but its states and captures members are references, so the
    // objects behind them must outlive the registration. Parsing comes first, so text that is no
    // chord never reaches the shell.
    auto registered = app_keys.surfaces.shell.register_shortcut(
        chord.accelerator, [app_keys, keys, key](std::string_view, shell::ShortcutState state) {
            handle_app_key_event(app_keys, keys, key, state);
        });
    // Callers hold the key's lock here, so going on to the storage for the language keeps the lock
    // order.
    if (!registered) return refuse(kKeysHeldElsewhere, english(app_keys.surfaces.storage));
    return chord;
}

// After a refused or failed change: the keys in use, registered again when they had been.
void bind_again(const AppKeys& app_keys, AppKey key, AppKeyState& state, bool had_registration) {
    // The caller has already emptied state.registered, so the flag carries whether there was a
    // registration. A key that was not registered before the change is not tried again here. If
    // binding fails, registered stays empty while keys still names the old text.
    if (!had_registration || !state.keys) return;
    if (auto again = bind_app_hotkey(app_keys, key, *state.keys)) state.registered = std::move(*again);
}

struct Change {
    HotkeyState answer;
    bool stored = false;
};

// Under the key's lock: moves the registration to the new keys and stores them, or puts the old keys
// back and answers why not.
std::expected<Change, UiError> change_app_hotkey(const AppKeys& app_keys, AppKey key,
                                                 const std::optional<std::string>& keys, LogSink& log) {
    auto state = take_lock(app_key_state(app_keys.states, key));
    // The comparison is by text. Choosing "Alt+Space" again after it failed at start passes this
    // test because error is set, so the same keys get another try.
    if (keys == state->keys && !state->error) return Change{HotkeyState{state->keys, std::nullopt}};

    // The old chord goes first: if the new text parses to the same chord, the shell would
    // otherwise be asked for an accelerator this key still holds.
    const std::optional<Chord> old = std::exchange(state->registered, std::nullopt);
    if (old)
        (void)app_keys.surfaces.shell.unregister_shortcut(
            old->accelerator);  // a failure there changes nothing
    std::optional<Chord> bound;
    if (keys) {
        auto chord = bind_app_hotkey(app_keys, key, *keys);
        if (!chord) {
            bind_again(app_keys, key, *state, old.has_value());
            return std::unexpected(std::move(chord.error()));
        }
        bound = std::move(*chord);
    }

    const AppKeyRow& row = app_key_row(key);
    // The storage guard is a temporary that ends with this statement, so bind_again below can
    // reach the storage again for a message. Switched off is written as "", which
    // register_app_hotkey tells apart from a missing row; a missing row would bring the default
    // keys back.
    auto written = storage::write_setting(*take_lock(app_keys.surfaces.storage), row.setting_key,
                                          keys.value_or(std::string()));
    if (!written) {
        // Without this the new chord would stay live although neither the setting nor the state
        // names it.
        if (bound) (void)app_keys.surfaces.shell.unregister_shortcut(bound->accelerator);
        bind_again(app_keys, key, *state, old.has_value());
        return storage_failure(std::move(written.error()), log);
    }
    // The state's keys and error change only after both the shell and the settings have accepted,
    // so the early returns above leave them as they were.
    state->keys = keys;
    state->registered = std::move(bound);
    state->error.reset();
    return Change{HotkeyState{keys, std::nullopt}, true};
}

}  // namespace

// Whatever is not Bar counts as Pad, here and in app_key_state. A new AppKey value needs its own
// case in both, and a place in the list that find_app_key_by_hotkey walks.
const AppKeyRow& app_key_row(AppKey key) { return key == AppKey::Bar ? kBarKey : kPadKey; }

core::NamedLock<AppKeyState>& app_key_state(AppKeyStates& states, AppKey key) {
    return key == AppKey::Bar ? states.bar_key : states.pad_key;
}

std::string_view app_key_label(core::NamedLock<storage::Database>& storage, AppKey key) {
    return in_language(app_key_row(key).label, english(storage));
}

UiError app_key_conflict(core::NamedLock<storage::Database>& storage, AppKey key) {
    return plain_ui_error(app_key_row(key).conflict, english(storage));
}

void register_app_hotkey(const AppKeys& app_keys, AppKey key) {
    const AppKeyRow& row = app_key_row(key);
    std::optional<std::string> keys(row.default_keys);
    {
        // A setting that cannot be read leaves the default keys.
        auto stored = storage::read_setting(*take_lock(app_keys.surfaces.storage), row.setting_key);
        // The outer test is for a read that worked, the inner for a row that exists. A stored ""
        // passes both and replaces the default with nullopt, so the key stays switched off.
        if (stored && *stored) keys = trimmed_keys(**stored);
    }
    auto state = take_lock(app_key_state(app_keys.states, key));
    state->keys = keys;
    // Forgets the chord without telling the shell, so this must run before the key has a live
    // registration.
    state->registered.reset();
    state->error.reset();
    if (!keys) return;
    auto bound = bind_app_hotkey(app_keys, key, *keys);
    if (bound) {
        state->registered = std::move(*bound);
        return;
    }
    // The keys stay, so the settings page shows them beside the reason they do not work.
    write_log_line(row.log_target, bound.error().message);
    state->error = std::move(bound.error().message);
}

HotkeyState read_app_hotkey(AppKeyStates& states, AppKey key) {
    auto state = take_lock(app_key_state(states, key));
    return HotkeyState{state->keys, state->error};
}

std::optional<AppKey> find_app_key_by_hotkey(AppKeyStates& states, const Chord& chord) {
    // Each lock is let go at the end of its own comparison, so the two are not held together. An
    // empty registered equals no chord: keys that are switched off or failed to register block
    // nobody.
    for (AppKey key : {AppKey::Bar, AppKey::Pad})
        if (take_lock(app_key_state(states, key))->registered == chord) return key;
    return std::nullopt;
}

std::expected<HotkeyState, UiError> set_app_hotkey(const AppKeys& app_keys, AppKey key,
                                                   std::optional<std::string_view> keys_argument,
                                                   const SkillShortcutOwner& skill_owner, LogSink& log) {
    const AppKeyRow& row = app_key_row(key);
    const std::optional<std::string> keys = keys_argument ? trimmed_keys(*keys_argument) : std::nullopt;

    // Checked before this key's lock is taken: each check takes the other locks it needs.
    if (keys) {
        OSTREL_TRY(chord, parse_shortcut_keys(*keys));
        // A match with the key being changed is let through, so a key can be given its own chord
        // again.
        if (auto holder = find_app_key_by_hotkey(app_keys.states, chord); holder && *holder != key)
            return std::unexpected(app_key_conflict(app_keys.surfaces.storage, *holder));
        if (auto skill = skill_owner.owner_of(*keys, row.id)) {
            // The skill's name goes between the quotes.
            return refuse(app_texts::kHeldBySkillForAppKey, english(app_keys.surfaces.storage),
                          {text_arg("name", *skill)});
        }
    }

    // A refusal returns here and is not announced. Keys already in use come back with stored false
    // and send no event either.
    OSTREL_TRY(changed, change_app_hotkey(app_keys, key, keys, log));
    // The event goes out once the key's lock is let go.
    if (changed.stored) (void)app_keys.surfaces.shell.emit_all(row.changed_event, "null");
    return std::move(changed.answer);
}

void handle_app_key_event(const AppKeys& app_keys, std::string_view keys, AppKey key,
                          shell::ShortcutState state) {
    // The capture must stay the left operand below: with !pressed first, releases would never
    // reach it. One press and release of a chord acts once at most.
    const bool pressed = state == shell::ShortcutState::Pressed;
    // The capture wants releases as well as presses.
    if (feed_shortcut_capture(app_keys.surfaces.shell, app_keys.captures, keys, pressed) || !pressed) return;
    if (key == AppKey::Pad)
        toggle_popup_pad(app_keys.surfaces, true);
    else
        summon_or_collapse_bar(app_keys.surfaces);
}

}  // namespace ostrel::desktop

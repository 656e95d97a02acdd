#pragma once
// The program's two global keys of its own, beside the start shortcuts of skills: the bar key summons
// the quick-access bar from anywhere or collapses it, the pad key slides the drawer out into the corner
// or asks it to close. Each is kept in the settings as the chord text the person gave (`bar_hotkey`,
// `pad_hotkey`): absent means the default keys (never written), the empty text means switched off.
//
// Each key's live state (the keys in use, why they failed to register at start, the chord registered
// with the shell) sits behind its own "app key lock". The order is an app key lock before the storage
// lock; the two app key locks are never held together, so the checks that compare against both keys
// are made before a change takes its own key's lock.
//
// A refused or failed change leaves the old keys registered and working; only a failed registration of
// the old keys again after that loses them, until the next change or start.
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "app/texts.hpp"
#include "codecs/bar_records.hpp"
#include "codecs/log_sink.hpp"
#include "ostrel-core/support/named_lock.hpp"
#include "shell/shell_types.hpp"
#include "shortcuts/shortcut_capture.hpp"
#include "shortcuts/shortcut_keys.hpp"
#include "surfaces/surface_state.hpp"

namespace ostrel::desktop {

// Every window hears that a key was changed.
inline constexpr std::string_view kBarHotkeyChangedEvent = "ostrel://bar-hotkey-changed";
inline constexpr std::string_view kPadHotkeyChangedEvent = "ostrel://pad-hotkey-changed";

inline constexpr const TextRow& kKeysHeldElsewhere = app_texts::kHeldElsewhereRow;

// The two app keys: the quick-access bar's and the pad's.
enum class AppKey : std::uint8_t { Bar, Pad };

// One app key's keys in use (none: switched off), why they failed to register at start, and the chord
// registered with the shell now.
struct AppKeyState {
    std::optional<std::string> keys;
    std::optional<std::string> error;
    std::optional<Chord> registered;
};

// The two keys' live state, each behind its own "app key lock".
class AppKeyStates {
public:
    core::NamedLock<AppKeyState> bar_key{"app key lock"};
    core::NamedLock<AppKeyState> pad_key{"app key lock"};
};

// What the app keys' operations work with: the surfaces (the shell, the settings, and the bar and the
// drawer a key opens), the keys' state and the shortcut capture every press is offered first.
struct AppKeys {
    Surfaces surfaces;
    AppKeyStates& states;
    ShortcutCaptureSlot& captures;
};

// What never changes about one app key.
struct AppKeyRow {
    AppKey key;
    std::string_view id;           // "bar", "pad": what the shortcut-owner checks except
    std::string_view setting_key;  // where its keys are kept
    TextRow label;                 // the key's name
    TextRow conflict;              // why another shortcut cannot have its keys
    std::string_view changed_event;
    std::string_view log_target;
    std::string_view default_keys;
};

const AppKeyRow& app_key_row(AppKey key);

// The state behind one key's lock.
core::NamedLock<AppKeyState>& app_key_state(AppKeyStates& states, AppKey key);

// The key's name, and what its conflict says, in the interface language.
std::string_view app_key_label(core::NamedLock<storage::Database>& storage, AppKey key);
UiError app_key_conflict(core::NamedLock<storage::Database>& storage, AppKey key);

// At start, for the bar key and then the pad key: the stored keys (the default when none is stored or
// the setting cannot be read) registered; a refusal is kept as the key's error and logged under its
// log target.
void register_app_hotkey(const AppKeys& app_keys, AppKey key);

// {keys, error} as they stand.
HotkeyState read_app_hotkey(AppKeyStates& states, AppKey key);

// The app key whose registered chord is `chord`, the bar key first; none for a key registered as
// nothing.
std::optional<AppKey> find_app_key_by_hotkey(AppKeyStates& states, const Chord& chord);

// Who among the skills' start shortcuts holds a chord: the app keys ask before they take keys, and
// the runs answer from the library (runs/start_methods.hpp).
class SkillShortcutOwner {
public:
    virtual ~SkillShortcutOwner() = default;
    // The name of the skill, other than the one excepted, whose start shortcut uses the keys.
    virtual std::optional<std::string> owner_of(std::string_view keys, std::string_view except) const = 0;
};

// The body of set_bar_hotkey and set_pad_hotkey. The keys are trimmed; none or blank switches the key
// off. New keys must parse, and neither the other app key nor a skill may hold them. Keys equal to the
// ones in use with no error answer at once, changing nothing. Otherwise the old chord is let go, the
// new one registered and the setting written; a refusal or a failed write registers the old keys
// again and answers why. A stored change is announced by the key's changed event.
std::expected<HotkeyState, UiError> set_app_hotkey(const AppKeys& app_keys, AppKey key,
                                                   std::optional<std::string_view> keys,
                                                   const SkillShortcutOwner& skill_owner, LogSink& log);

// What the shell calls on each press and release of an app key's chord, `keys` being the chord text it
// was registered from: the shortcut capture is offered both; a press it leaves summons or collapses
// the bar, or opens or closes the drawer from the pad key.
void handle_app_key_event(const AppKeys& app_keys, std::string_view keys, AppKey key,
                          shell::ShortcutState state);

}  // namespace ostrel::desktop

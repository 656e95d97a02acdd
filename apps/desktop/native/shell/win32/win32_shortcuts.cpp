/*
 * Registers global shortcuts with the system and reports each as pressed and then released. An
 * accelerator is brought to its canonical form, which keys registered_, and hot_key() turns that
 * into modifier flags and a virtual key. All use of registered_ happens on the message thread,
 * through call() or in message(), so it needs no lock; RegisterHotKey also has to run on the
 * thread that owns the window. Handlers are not run there but posted to the main io_context.
 */
#include "shell/win32/win32_shortcuts.hpp"

#include <array>
#include <boost/asio/post.hpp>

#include "shell/accelerator.hpp"
#include "shell/win32/wide_text.hpp"

namespace ostrel::desktop::shell::win32 {

namespace {

// How often a held shortcut's key is asked whether it is up.
constexpr UINT kReleasePollMs = 20;
// Timers of the message window for held shortcuts: this plus the shortcut's number.
constexpr UINT_PTR kReleaseTimerBase = 0x5300;

struct NamedKey {
    std::string_view name;
    UINT key;
};
// The canonical names of accelerator.hpp with their virtual keys.
constexpr auto kNamedKeys = std::to_array<NamedKey>({
    {"Backquote", VK_OEM_3},
    {"Backslash", VK_OEM_5},
    {"BracketLeft", VK_OEM_4},
    {"BracketRight", VK_OEM_6},
    {"Comma", VK_OEM_COMMA},
    {"Equal", VK_OEM_PLUS},
    {"Minus", VK_OEM_MINUS},
    {"Period", VK_OEM_PERIOD},
    {"Quote", VK_OEM_7},
    {"Semicolon", VK_OEM_1},
    {"Slash", VK_OEM_2},
    {"IntlBackslash", VK_OEM_102},
    {"Backspace", VK_BACK},
    {"CapsLock", VK_CAPITAL},
    {"Enter", VK_RETURN},
    {"Space", VK_SPACE},
    {"Tab", VK_TAB},
    {"Escape", VK_ESCAPE},
    {"Delete", VK_DELETE},
    {"End", VK_END},
    {"Home", VK_HOME},
    {"Insert", VK_INSERT},
    {"PageDown", VK_NEXT},
    {"PageUp", VK_PRIOR},
    {"PrintScreen", VK_SNAPSHOT},
    {"ScrollLock", VK_SCROLL},
    {"Pause", VK_PAUSE},
    {"ContextMenu", VK_APPS},
    {"ArrowDown", VK_DOWN},
    {"ArrowLeft", VK_LEFT},
    {"ArrowRight", VK_RIGHT},
    {"ArrowUp", VK_UP},
    {"NumLock", VK_NUMLOCK},
    {"NumpadAdd", VK_ADD},
    {"NumpadDecimal", VK_DECIMAL},
    {"NumpadDivide", VK_DIVIDE},
    // The number pad's Enter and equals sign are the main keys' codes with the extended flag, which
    // RegisterHotKey does not take apart.
    {"NumpadEnter", VK_RETURN},
    {"NumpadEqual", VK_OEM_NEC_EQUAL},
    {"NumpadMultiply", VK_MULTIPLY},
    {"NumpadSubtract", VK_SUBTRACT},
    {"NumpadComma", VK_SEPARATOR},
    {"AudioVolumeDown", VK_VOLUME_DOWN},
    {"AudioVolumeUp", VK_VOLUME_UP},
    {"AudioVolumeMute", VK_VOLUME_MUTE},
    {"MediaPlay", VK_MEDIA_PLAY_PAUSE},  // Windows has one key for both
    {"MediaPause", VK_MEDIA_PLAY_PAUSE},
    {"MediaPlayPause", VK_MEDIA_PLAY_PAUSE},
    {"MediaStop", VK_MEDIA_STOP},
    {"MediaTrackNext", VK_MEDIA_NEXT_TRACK},
    {"MediaTrackPrevious", VK_MEDIA_PREV_TRACK},
    {"MediaSelect", VK_LAUNCH_MEDIA_SELECT},
    {"LaunchMail", VK_LAUNCH_MAIL},
    {"LaunchApp1", VK_LAUNCH_APP1},
    {"LaunchApp2", VK_LAUNCH_APP2},
    {"BrowserBack", VK_BROWSER_BACK},
    {"BrowserForward", VK_BROWSER_FORWARD},
    {"BrowserHome", VK_BROWSER_HOME},
    {"BrowserRefresh", VK_BROWSER_REFRESH},
    {"BrowserSearch", VK_BROWSER_SEARCH},
    {"BrowserStop", VK_BROWSER_STOP},
    {"BrowserFavorites", VK_BROWSER_FAVORITES},
});

std::optional<UINT> key_code(std::string_view name) {
    // The virtual keys of the letters and digits are their upper-case ASCII codes: "K" gives 0x4B.
    // Lower-case letters are not taken.
    if (name.size() == 1 && ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= '0' && name[0] <= '9')))
        return static_cast<UINT>(name[0]);
    // "F" alone was taken as the letter above. "F12" gives 12 and so VK_F1 + 11, which is VK_F12;
    // "F25" and "F1x" give none.
    if (name.size() >= 2 && name[0] == 'F' && name[1] >= '1' && name[1] <= '9') {
        int number = 0;
        for (char c : name.substr(1)) {
            if (c < '0' || c > '9') return std::nullopt;
            number = number * 10 + (c - '0');
        }
        if (number >= 1 && number <= 24) return static_cast<UINT>(VK_F1 + number - 1);
        return std::nullopt;
    }
    // "Numpad7" gives VK_NUMPAD0 + 7. Longer names such as "NumpadAdd" are left to the table.
    if (name.size() == 7 && name.starts_with("Numpad") && name[6] >= '0' && name[6] <= '9')
        return static_cast<UINT>(VK_NUMPAD0 + (name[6] - '0'));
    for (const NamedKey& named : kNamedKeys)
        if (named.name == name) return named.key;
    return std::nullopt;
}

}  // namespace

// Takes the modifiers off the front one at a time; what follows the last plus sign is the key.
// "Ctrl+Shift+F5" sets MOD_CONTROL, then MOD_SHIFT, and ends with VK_F5. An unknown modifier or
// key gives none, and a key without modifiers is accepted.
std::optional<HotKey> hot_key(std::string_view canonical) {
    HotKey hot;
    while (true) {
        const auto plus = canonical.find('+');
        if (plus == std::string_view::npos) break;
        const std::string_view modifier = canonical.substr(0, plus);
        if (modifier == "Ctrl")
            hot.modifiers |= MOD_CONTROL;
        else if (modifier == "Alt")
            hot.modifiers |= MOD_ALT;
        else if (modifier == "Shift")
            hot.modifiers |= MOD_SHIFT;
        else if (modifier == "Super")
            hot.modifiers |= MOD_WIN;
        else
            return std::nullopt;
        canonical.remove_prefix(plus + 1);
    }
    const auto key = key_code(canonical);
    if (!key) return std::nullopt;
    hot.key = *key;
    return hot;
}

Win32Shortcuts::Win32Shortcuts(boost::asio::io_context& main, std::shared_ptr<MessageThread> thread)
    : main_(main), thread_(std::move(thread)) {
    // The handler list belongs to the message thread, so the handler is added there.
    thread_->call(
        [this] { thread_->add_handler([this](UINT m, WPARAM w, LPARAM l) { return message(m, w, l); }); });
}

Win32Shortcuts::~Win32Shortcuts() {
    thread_->call([this] {
        for (const auto& [key, shortcut] : registered_) {
            UnregisterHotKey(thread_->window(), shortcut.number);
            KillTimer(thread_->window(), kReleaseTimerBase + shortcut.number);
        }
        registered_.clear();
    });
}

ShellResult<void> Win32Shortcuts::register_shortcut(std::string_view accelerator, ShortcutHandler handler) {
    // Spellings with the same canonical form share one entry, so the check for a shortcut
    // registered already finds them all.
    auto key = canonical_accelerator(accelerator);
    if (!key)
        return std::unexpected(
            ShellError(shell_error::Refused{"invalid shortcut " + std::string(accelerator)}));
    // A canonical name can still lack a virtual key in the table above, and is then refused in the
    // same way.
    const auto hot = hot_key(*key);
    if (!hot)
        return std::unexpected(
            ShellError(shell_error::Refused{"invalid shortcut " + std::string(accelerator)}));
    // Begins as the failure that holds when call() cannot run the work; every path inside the work
    // sets its own result.
    ShellResult<void> result =
        std::unexpected(ShellError(shell_error::Refused{"the shortcuts' message thread is not running"}));
    thread_->call([&] {
        if (registered_.contains(*key)) {
            result = std::unexpected(ShellError(shell_error::Refused{*key + " is registered already"}));
            return;
        }
        // The number identifies the shortcut in WM_HOTKEY and in its timer. It is used up even
        // when registering fails and is not handed out again on unregistering, so a message still
        // queued for an old shortcut cannot reach a newer one.
        const int number = next_number_++;
        // Held down, a key repeats; the shortcut is pressed once.
        if (!RegisterHotKey(thread_->window(), number, hot->modifiers | MOD_NOREPEAT, hot->key)) {
            const DWORD error = GetLastError();
            result = std::unexpected(
                error == ERROR_HOTKEY_ALREADY_REGISTERED
                    ? ShellError(shell_error::Refused{*key + " is in use by another program"})
                    : ShellError(shell_error::Refused{system_error_text("cannot register " + *key, error)}));
            return;
        }
        // Entered only after the system has accepted the shortcut, so each entry stands for a
        // registration that has to be undone.
        registered_.emplace(
            *key, Registered{number, *hot, std::make_shared<ShortcutHandler>(std::move(handler)), false});
        result = {};
    });
    return result;
}

ShellResult<void> Win32Shortcuts::unregister_shortcut(std::string_view accelerator) {
    auto key = canonical_accelerator(accelerator);
    if (!key)
        return std::unexpected(
            ShellError(shell_error::Refused{"invalid shortcut " + std::string(accelerator)}));
    // Also the answer when the message thread is not there, since nothing can be registered then.
    ShellResult<void> result = std::unexpected(ShellError(shell_error::Refused{*key + " is not registered"}));
    thread_->call([&] {
        auto it = registered_.find(*key);
        if (it == registered_.end()) return;
        UnregisterHotKey(thread_->window(), it->second.number);
        // A shortcut unregistered while held loses its release timer, so no Released follows its
        // Pressed.
        KillTimer(thread_->window(), kReleaseTimerBase + it->second.number);
        registered_.erase(it);
        result = {};
    });
    return result;
}

// Waits for the message thread, where registered_ may be read. An invalid accelerator counts as
// not registered.
bool Win32Shortcuts::is_shortcut_registered(std::string_view accelerator) const {
    auto key = canonical_accelerator(accelerator);
    if (!key) return false;
    bool found = false;
    thread_->call([&] { found = registered_.contains(*key); });
    return found;
}

std::optional<LRESULT> Win32Shortcuts::message(UINT message, WPARAM wparam, LPARAM /*lparam*/) {
    const auto post = [this](const std::string& key, const Registered& shortcut, ShortcutState state) {
        // Posted, not called, because the main thread may be waiting in call() at this moment. The
        // closure shares ownership of the handler, which therefore outlives an unregistering that
        // comes before the post is run.
        boost::asio::post(main_, [handler = shortcut.handler, key, state] { (*handler)(key, state); });
    };
    if (message == WM_HOTKEY) {
        for (auto& [key, shortcut] : registered_) {
            // While the shortcut is held, another press of it is passed over until the timer has
            // seen the key up.
            if (shortcut.number != static_cast<int>(wparam) || shortcut.held) continue;
            shortcut.held = true;
            post(key, shortcut, ShortcutState::Pressed);
            // WM_HOTKEY tells of the press only, so the release is found by asking every 20 ms.
            // Shortcut number 3 uses timer 0x5303.
            SetTimer(thread_->window(), kReleaseTimerBase + shortcut.number, kReleasePollMs, nullptr);
        }
        // Answered even when no entry matches, as for a press still queued when its shortcut was
        // unregistered.
        return 0;
    }
    if (message == WM_TIMER && wparam > kReleaseTimerBase) {
        for (auto& [key, shortcut] : registered_) {
            if (kReleaseTimerBase + shortcut.number != wparam) continue;
            // The high bit means the key is down now, so the timer runs on. Only the main key is
            // asked: for Ctrl+K, letting go of Ctrl while K stays down is not yet a release.
            if (GetAsyncKeyState(static_cast<int>(shortcut.key.key)) & 0x8000) return 0;
            KillTimer(thread_->window(), wparam);
            shortcut.held = false;
            post(key, shortcut, ShortcutState::Released);
            return 0;
        }
    }
    // Other messages, and timers that match no shortcut, are left to the handlers after this one
    // and to the window's default handling.
    return std::nullopt;
}

}  // namespace ostrel::desktop::shell::win32

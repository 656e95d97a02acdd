#pragma once
// The home window `main`: built on demand from its definition, fitted to its screen, shown, and told
// where to open (an intent). While its page is still loading the intent is kept; the page takes it once
// with `take_main_intent` when its listeners are in place, and later intents reach it as events.
//
// Every road to the home (setup, the tray, a second start, the page commands) goes through
// `open_main_window_with_intent`, which runs the whole sequence on the main thread: two roads that both
// find no window can then never both build one.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "codecs/main_intent.hpp"
#include "config/app_config.hpp"
#include "ostrel-core/support/named_lock.hpp"
#include "ostrel-storage/database.hpp"
#include "shell/shell.hpp"

namespace ostrel::desktop {

// The events that announce the intents, by variant index.
inline constexpr std::array<std::string_view, 6> kMainIntentEvents{
    "ostrel://open-home",   "ostrel://open-settings", "ostrel://open-pad-editor",
    "ostrel://open-create", "ostrel://open-editor",   "ostrel://open-quickbar",
};

// "home", "settings", "pad-editor", "create", "editor", "quickbar".
std::string_view main_intent_kind(const MainIntent& intent);
// The event that announces it: "ostrel://open-home", …
std::string_view main_intent_event(const MainIntent& intent);
// Its payload: null; "open" or null for create; the skill id for editor.
std::string main_intent_payload_json(const MainIntent& intent);

struct HomeWindowState {
    std::optional<MainIntent> pending;  // at most one: a newer intent replaces an older one
    bool ready = false;                 // the current page has taken its start intent
};

// The home window's module state, behind "home window state", held only while the two fields are read
// or changed.
class HomeWindow {
public:
    core::NamedLock<HomeWindowState> state{"home window state"};
};

class PlatformServices;

// What the home window's operations reach: the shell, the window's own state, the library (for the
// theme a new window takes) and the system (for its icons). Everything it names outlives it; a copy
// is what a call posted to the main thread takes with it.
struct Home {
    shell::Shell& shell;
    HomeWindow& window;
    core::NamedLock<storage::Database>& storage;
    const PlatformServices& platform;
};

// Where a new home window goes on its monitor: every size in physical pixels.
struct HomeWindowFit {
    shell::PhysicalSize min_inner;
    shell::PhysicalSize inner;
    shell::PhysicalPosition position;
    friend bool operator==(const HomeWindowFit&, const HomeWindowFit&) = default;
};

// The definition's size and minimum width scaled by the monitor's factor, cut to the work area less
// the frame (never below 1), centred in the work area. The minimum height is the height it opens with.
HomeWindowFit fit_home_window(const config::WindowDefinition& definition, const shell::MonitorInfo& monitor,
                              shell::PhysicalSize inner, shell::PhysicalSize outer);

// Shows the home window, building it when missing, and delivers the intent. Runs on the main thread
// (posted there when called from elsewhere); every failure is handled inside.
void open_main_window_with_intent(const Home& home, std::optional<MainIntent> intent = std::nullopt);

// Marks the page ready and hands out the kept intent, leaving none.
std::optional<MainIntent> take_pending_main_intent(HomeWindow& home);

// Takes the home window down (no close request is raised); the kept intent stays. On the main thread.
void dismiss_main_window(const Home& home);

// Sets the window's icons for its scale factor (1 when it cannot be read); nothing without a handle.
void apply_window_icons(const Home& home, std::string_view label);

// A later start's command line: opens the home window unless it was a start at sign-in.
void on_second_instance(const Home& home, const std::vector<std::string>& argv, const std::string& cwd);

}  // namespace ostrel::desktop

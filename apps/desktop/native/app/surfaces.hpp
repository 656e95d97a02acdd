#pragma once
// The floating surfaces (the windows "bar", "panel" and "popup"): filling their registry at setup, the
// two watchers, the outside-pointer test of the window events, the styles a surface window is given
// before it is shown, the bar's pinning as the window events read it, and whether the pointer is on
// the tray icon.
//
// The surface watcher passes every 20 ms: it lets the mouse through a surface outside the rectangle
// its page reported (unless it is held), tells the page when the pointer enters or leaves that
// rectangle, dismisses surfaces on a new press outside them, and after 30 s without activity lowers
// the web views' memory use. The full-screen watcher passes every 500 ms: it notes whether a
// full-screen program is in front, updates the edge handle when that changes, and keeps the panel just
// above the desktop. A pass works on a copy of the registry: no Windows call, sleep or event is made
// under the surface lock.
#include <chrono>
#include <cstdint>
#include <map>
#include <stop_token>
#include <string>
#include <string_view>

#include "app/app.hpp"

namespace ostrel::desktop {

inline constexpr std::string_view kQuickbarPinnedKey = "quickbar_pinned_v1";
inline constexpr std::string_view kSurfacePointerEvent = "ostrel://surface-pointer";
inline constexpr std::chrono::milliseconds kSurfacePollPeriod{20};
inline constexpr std::chrono::milliseconds kFullScreenPollPeriod{500};
inline constexpr std::chrono::seconds kIdleBeforeLowMemory{30};

// Empties the registry, then adds "bar", "panel" and "popup", in this order, for each window that
// exists and has a native handle: not grabbed, no hit rectangle, not held.
void register_surface_windows(const App& app);

// False only when `quickbar_pinned_v1` holds exactly "off"; a failed read counts as pinned.
bool load_quickbar_pinned(const App& app);

// True when the pointer lies on the tray icon "ostrel"; false when the icon or its place is unknown.
bool cursor_on_tray_icon(const App& app);

// The state of the surface watcher's thread between passes.
class SurfaceWatcher {
public:
    explicit SurfaceWatcher(std::chrono::steady_clock::time_point started) : last_active_(started) {}
    // One pass, at `now`.
    void pass(const App& app, std::chrono::steady_clock::time_point now);

private:
    std::map<std::string, bool, std::less<>> pointer_inside_;  // as last told to each surface
    std::uint32_t buttons_ = 0;                                // down in the last completed pass
    bool idle_ = false;
    std::chrono::steady_clock::time_point last_active_;
};

// The watchers' threads: a pass after every period until a stop is asked.
void watch_surfaces(const App& app, std::stop_token stop);
void watch_fullscreen_front(const App& app, std::stop_token stop);
// One pass of the full-screen watcher.
void watch_fullscreen_once(const App& app);

// Puts the panel back just above the desktop when it is shown and not held.
void keep_panel_above_desktop(const App& app);

// Whether a press or another window took the pointer away from the surface: false inside its hit
// rectangle on its own window; true while a mouse button is down; otherwise whether the window under
// the pointer is the one in front. False for a surface that is not registered.
bool pointer_outside_surface(const App& app, std::string_view label);

// Tool window, no system backdrop, topmost for the bar and the drawer, non-activating except the
// drawer, and for the panel just above the desktop.
void prepare_surface_window(const App& app, std::string_view label);
void apply_tool_window_style(const App& app, std::string_view label);
void clear_system_backdrop(const App& app, std::string_view label);
void set_no_activate(const App& app, std::string_view label);

}  // namespace ostrel::desktop

#pragma once
// The floating surfaces (the windows "bar", "panel" and "popup"): filling their registry at setup, the
// two watchers, the outside-pointer test of the window events, the styles a surface window is given
// before it is shown, and the bar's pinning as the window events read it.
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

#include "ostrel-core/support/clock.hpp"
#include "surfaces/surface_settings.hpp"
#include "surfaces/surface_state.hpp"

namespace ostrel::desktop {

inline constexpr std::string_view kSurfaceCloseRequestedEvent = "ostrel://surface-close-requested";
inline constexpr std::string_view kSurfaceDismissEvent = "ostrel://surface-dismiss";
inline constexpr std::string_view kSurfacePointerEvent = "ostrel://surface-pointer";
inline constexpr std::chrono::milliseconds kSurfacePollPeriod{20};
inline constexpr std::chrono::milliseconds kFullScreenPollPeriod{500};
inline constexpr std::chrono::seconds kIdleBeforeLowMemory{30};

// Empties the registry, then adds "bar", "panel" and "popup", in this order, for each window that
// exists and has a native handle: not grabbed, no hit rectangle, not held.
void register_surface_windows(const Surfaces& surfaces);

// False only when `quickbar_pinned_v1` holds exactly "off"; a failed read counts as pinned.
bool load_quickbar_pinned(const Surfaces& surfaces);

// The state of the surface watcher's thread between passes.
class SurfaceWatcher {
public:
    explicit SurfaceWatcher(std::chrono::steady_clock::time_point started) : last_active_(started) {}
    // One pass, at `now`.
    void pass(const Surfaces& surfaces, std::chrono::steady_clock::time_point now);

private:
    std::map<std::string, bool, std::less<>> pointer_inside_;  // as last told to each surface
    std::uint32_t buttons_ = 0;                                // down in the last completed pass
    bool idle_ = false;
    std::chrono::steady_clock::time_point last_active_;
};

// The watchers' threads: a pass after every period until a stop is asked.
void watch_surfaces(const Surfaces& surfaces, const core::Clock& clock, std::stop_token stop);
void watch_fullscreen_front(const Surfaces& surfaces, std::stop_token stop);
// One pass of the full-screen watcher.
void watch_fullscreen_once(const Surfaces& surfaces);

// Puts the panel back just above the desktop when it is switched on and not held; the second form
// takes the switch from a record already read.
void keep_panel_above_desktop(const Surfaces& surfaces);
void keep_panel_above_desktop(const Surfaces& surfaces, const SurfaceSettings& settings);

// Whether a press or another window took the pointer away from the surface: false inside its hit
// rectangle on its own window; true while a mouse button is down; otherwise whether the window under
// the pointer is the one in front. False for a surface that is not registered.
bool pointer_outside_surface(const Surfaces& surfaces, std::string_view label);

// Tool window, no system backdrop, topmost for the bar and the drawer, non-activating except the
// drawer, and for the panel just above the desktop.
void prepare_surface_window(const Surfaces& surfaces, std::string_view label);
void apply_tool_window_style(const Surfaces& surfaces, std::string_view label);
void clear_system_backdrop(const Surfaces& surfaces, std::string_view label);
void set_no_activate(const Surfaces& surfaces, std::string_view label);

}  // namespace ostrel::desktop

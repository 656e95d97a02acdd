#pragma once
// The floating surfaces' part that the frame of the program needs: filling the surface registry at
// setup, the quick-access bar's pinning as the window events read it, and whether the pointer is on
// the tray icon.
#include <string_view>

#include "app/app.hpp"

namespace ostrel::desktop {

inline constexpr std::string_view kQuickbarPinnedKey = "quickbar_pinned_v1";

// Empties the registry, then adds "bar", "panel" and "popup", in this order, for each window that
// exists and has a native handle: not grabbed, no hit rectangle, not held.
void register_surface_windows(const App& app);

// False only when `quickbar_pinned_v1` holds exactly "off"; a failed read counts as pinned.
bool load_quickbar_pinned(const App& app);

// True when the pointer lies on the tray icon "ostrel"; false when the icon or its place is unknown.
bool cursor_on_tray_icon(const App& app);

}  // namespace ostrel::desktop

#pragma once
// Where the floating windows go on this desktop: their remembered spots in the settings, the monitor
// under a point, the top-left of a window for its spot, the drawer's place, moving the windows there,
// the spot a drop stores, the window's place during a drag, and resetting the spots. The arithmetic is
// app/placement's; this part reads the settings, the monitors and the pointer, and moves the windows.
// Each lock (storage, surface, bar body) is taken for its own read or write, and no window call is made
// under any of them.
#include <optional>
#include <string>
#include <string_view>

#include "app/app.hpp"
#include "app/placement.hpp"

namespace ostrel::desktop {

inline constexpr std::string_view kBarPlacementKey = "bar_placement";
// The label followed by "_spot".
std::string spot_key(std::string_view label);

// The monitor whose bounds hold the point, else the primary; none without monitors.
std::optional<shell::MonitorInfo> monitor_at_or_primary(const App& app, shell::PhysicalPosition point);
// The pointer in physical screen pixels; none when it cannot be read.
std::optional<shell::PhysicalPosition> read_cursor(const App& app);

// The remembered spot: a free bar is snapped to its monitor's nearest side, a panel is always free,
// and an absent or unreadable spot is the default (the bar at the right, or the top when
// `bar_placement` is "top", half-way across; anything else three quarters across; both vertically
// centred on the primary monitor's work area, or at 0, 0 without one).
Spot load_spot(const App& app, std::string_view label);

// The top-left of a `width` × `height` window of `label` on its spot (the drawer: its own place), with
// the bar's body, or the panel's hit rectangle unless it is held, kept inside the work area.
std::optional<shell::PhysicalPosition> surface_position(const App& app, std::string_view label,
                                                        std::int32_t width, std::int32_t height);
// The drawer beside the bar when the edge handle is on (unless the pad key opened it), else on the
// bar's edge of the monitor under the pointer, or in its corner for the pad key.
DrawerPlacement drawer_position(const App& app, std::int32_t width, std::int32_t height);

// Moves the window to its place for its size, and again when its size changed on the way.
void place_surface(const App& app, std::string_view label);
// The bar about to be shown: on its spot when its position is locked, else moved to the monitor under
// the pointer when its spot lies on another.
void place_bar_for_show(const App& app);
// Stores the spot of a surface dropped with its middle at the point (`width` × `height`: its drawn
// size) and places it; the bar docks to the nearest side. None, storing nothing, without monitors.
Edge save_dropped_spot(const App& app, std::string_view label, std::int32_t x, std::int32_t y,
                       std::int32_t width, std::int32_t height);
// The top-left that keeps the grabbed point of the window under the pointer; none without a grab or
// a pointer.
std::optional<shell::PhysicalPosition> drag_position(const App& app, std::string_view label,
                                                     std::uint32_t width, std::uint32_t height);
// Empties both spots, sets the bar's default edge back to the right, and places the bar and the panel.
void reset_surface_spots(const App& app);

}  // namespace ostrel::desktop

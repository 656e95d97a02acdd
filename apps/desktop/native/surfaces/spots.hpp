#pragma once
// Where the floating windows go on this desktop: their remembered spots in the settings, the monitor
// under a point, the top-left of a window for its spot, the drawer's place, moving the windows there,
// the spot a drop stores, the window's place during a drag, and resetting the spots. The arithmetic is
// surfaces/placement's; this part reads the monitors and the pointer, and moves the windows. The
// settings come as one record (surface_settings), read once per operation; each lock (storage,
// surface, bar body) is taken for its own read or write, and no window call is made under any of them.
#include <optional>
#include <string>
#include <string_view>

#include "surfaces/placement.hpp"
#include "surfaces/surface_settings.hpp"
#include "surfaces/surface_state.hpp"

namespace ostrel::desktop {

// The monitor whose bounds hold the point, else the primary; none without monitors.
std::optional<shell::MonitorInfo> monitor_at_or_primary(const Surfaces& surfaces,
                                                        shell::PhysicalPosition point);
// The pointer in physical screen pixels; none when it cannot be read.
std::optional<shell::PhysicalPosition> read_cursor(const Surfaces& surfaces);

// The remembered spot: a free bar is snapped to its monitor's nearest side, a panel is always free,
// and an absent or unreadable spot is the default (the bar at the right, or the top when
// `bar_placement` is "top", half-way across; anything else three quarters across; both vertically
// centred on the primary monitor's work area, or at 0, 0 without one).
Spot load_spot(const Surfaces& surfaces, std::string_view label);
Spot load_spot(const Surfaces& surfaces, const SurfaceSettings& settings, std::string_view label);

// The top-left of a `width` × `height` window of `label` on its spot (the drawer: its own place), with
// the bar's body, or the panel's hit rectangle unless it is held, kept inside the work area.
std::optional<shell::PhysicalPosition> surface_position(const Surfaces& surfaces, std::string_view label,
                                                        std::int32_t width, std::int32_t height);
std::optional<shell::PhysicalPosition> surface_position(const Surfaces& surfaces,
                                                        const SurfaceSettings& settings,
                                                        std::string_view label, std::int32_t width,
                                                        std::int32_t height);
// The drawer beside the bar when the edge handle is on (unless the pad key opened it), else on the
// bar's edge of the monitor under the pointer, or in its corner for the pad key.
DrawerPlacement drawer_position(const Surfaces& surfaces, std::int32_t width, std::int32_t height);
DrawerPlacement drawer_position(const Surfaces& surfaces, const SurfaceSettings& settings, std::int32_t width,
                                std::int32_t height);

// Moves the window to its place for its size, and again when its size changed on the way. Without a
// record, the settings are read once for the whole move.
void place_surface(const Surfaces& surfaces, std::string_view label);
void place_surface(const Surfaces& surfaces, const SurfaceSettings& settings, std::string_view label);
// The bar about to be shown: on its spot when its position is locked, else moved to the monitor under
// the pointer when its spot lies on another.
void place_bar_for_show(const Surfaces& surfaces, bool position_locked);
// Stores the spot of a surface dropped with its middle at the point (`width` × `height`: its drawn
// size) and places it; the bar docks to the nearest side. None, storing nothing, without monitors.
Edge save_dropped_spot(const Surfaces& surfaces, std::string_view label, std::int32_t x, std::int32_t y,
                       std::int32_t width, std::int32_t height);
// The top-left that keeps the grabbed point of the window under the pointer; none without a grab or
// a pointer.
std::optional<shell::PhysicalPosition> drag_position(const Surfaces& surfaces, std::string_view label,
                                                     std::uint32_t width, std::uint32_t height);
// Empties both spots, sets the bar's default edge back to the right, and places the bar and the panel.
void reset_surface_spots(const Surfaces& surfaces);

}  // namespace ostrel::desktop

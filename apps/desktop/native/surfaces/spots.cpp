/*
 * Works out where each floating window belongs from the stored settings, the monitors and the
 * pointer, then moves it there. A placement runs from one settings record to a spot, from the spot
 * to the monitor under it, and from there through the arithmetic to a top-left, which is applied
 * for the window's current size. A drop runs the other way: the point becomes a spot, the spot is
 * stored, and the window is placed from the updated record. Locks on shared state are released
 * before a window is moved, so values are copied out first.
 */
#include "surfaces/spots.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "ostrel-storage/settings.hpp"
#include "process/locks.hpp"
#include "process/log.hpp"
#include "shell/pixels.hpp"
#include "shell/shell.hpp"

namespace ostrel::desktop {
namespace {

using Wide = std::int64_t;
using shell::saturate_i32;

// NaN is caught first because clamping lets it through and casting it to an integer is undefined.
// Clamping before the cast keeps huge values and infinities at the 32-bit bounds. Halves go away
// from zero: 2.5 gives 3 and -2.5 gives -3.
std::int32_t rounded(double value) {
    if (std::isnan(value)) return 0;
    constexpr double kLow = std::numeric_limits<std::int32_t>::min();
    constexpr double kHigh = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::clamp(std::round(value), kLow, kHigh));
}

// Window sizes arrive unsigned while the placement arithmetic is signed; anything above 2147483647
// is capped there instead of turning negative.
std::int32_t signed_size(std::uint32_t value) {
    return static_cast<std::int32_t>(
        std::min<std::uint32_t>(value, std::numeric_limits<std::int32_t>::max()));
}

// Without a primary monitor the point stays at 0, 0, but a bar still gets its default edge, since
// that is set before the monitor is asked for.
Spot default_spot(const Surfaces& surfaces, const SurfaceSettings& settings, std::string_view label) {
    Spot spot;
    if (label == "bar") spot.edge = settings.bar_default_edge;
    const auto primary = surfaces.shell.primary_monitor();
    if (!primary) return spot;
    const shell::ScreenRect& area = primary->work_area;
    // Widened before multiplying so that a large width cannot overflow. On a work area 1920 wide
    // starting at 0, the bar lands at 960 and any other label at 1440.
    const Wide across = label == "bar" ? Wide{area.width} * 2 / 4 : Wide{area.width} * 3 / 4;
    spot.x = saturate_i32(Wide{area.left} + across);
    spot.y = saturate_i32(Wide{area.top} + Wide{area.height} / 2);
    return spot;
}

// The panel's hit rectangle when it is not held.
std::optional<HitRect> unheld_panel_rect(const Surfaces& surfaces) {
    // The lock is kept until the rectangle has been copied into the result. An unregistered panel
    // and a held one both give none, which makes the caller skip the body clamp.
    auto registry = take_lock(surfaces.state.surfaces);
    auto it = std::ranges::find(*registry, std::string_view("panel"), &SurfaceEntry::label);
    if (it == registry->end() || it->held) return std::nullopt;
    return it->hit_rect;
}

std::optional<HitRect> bar_body(const Surfaces& surfaces) { return *take_lock(surfaces.state.bar_body); }

void move_to(const Surfaces& surfaces, std::string_view label, shell::PhysicalPosition position) {
    (void)surfaces.shell.set_outer_position(label, position);
}

// Sets the position for the size, and again when the size changed on the way there.
template <class Position>
void place_for_size(const Surfaces& surfaces, std::string_view label, shell::PhysicalSize size,
                    Position position_for) {
    // The callback may run twice, so it has to work out the position from the size it is given.
    // With a right edge at 1920, a width of 100 gives x 1820; if the move leaves the window 150
    // wide, the second pass gives 1770. There is no third pass, so a size that keeps changing
    // cannot loop.
    const auto position = position_for(size);
    if (!position) return;
    move_to(surfaces, label, *position);
    const auto after = surfaces.shell.outer_size(label);
    if (!after || *after == size) return;
    if (const auto again = position_for(*after)) move_to(surfaces, label, *again);
}

}  // namespace

std::optional<shell::MonitorInfo> monitor_at_or_primary(const Surfaces& surfaces,
                                                        shell::PhysicalPosition point) {
    // Tested against the full bounds, not the work area, so a point on a strip reserved by the
    // system still finds its monitor. The first match wins.
    for (auto& monitor : surfaces.shell.available_monitors())
        if (monitor.bounds.contains(point)) return monitor;
    return surfaces.shell.primary_monitor();
}

std::optional<shell::PhysicalPosition> read_cursor(const Surfaces& surfaces) {
    // Once this source is set it alone decides: when it has no point, the shell's pointer is not
    // tried.
    const auto& windows = surfaces.state.windows;
    if (!windows) return surfaces.shell.cursor_position();
    const auto point = windows->cursor();
    if (!point) return std::nullopt;
    return shell::PhysicalPosition{point->x, point->y};
}

Spot load_spot(const Surfaces& surfaces, std::string_view label) {
    return load_spot(surfaces, load_surface_settings(surfaces), label);
}

Spot load_spot(const Surfaces& surfaces, const SurfaceSettings& settings, std::string_view label) {
    const auto spot = stored_spot(surfaces, settings, label);
    if (!spot) return default_spot(surfaces, settings, label);
    if (label == "panel") return Spot{spot->x, spot->y, Edge::None};
    // A point of 300, 400 on a 1920 × 1040 work area is 300 from the left and 400 from the top, so
    // it becomes 0, 400, left. With no monitor to snap to, the edge stays none.
    if (label == "bar" && spot->edge == Edge::None) {
        const shell::PhysicalPosition point{spot->x, spot->y};
        const auto monitor = monitor_at_or_primary(surfaces, point);
        if (!monitor) return *spot;
        return snap_to_nearest_edge(point, monitor->work_area);
    }
    return *spot;
}

std::optional<shell::PhysicalPosition> surface_position(const Surfaces& surfaces, std::string_view label,
                                                        std::int32_t width, std::int32_t height) {
    return surface_position(surfaces, load_surface_settings(surfaces), label, width, height);
}

std::optional<shell::PhysicalPosition> surface_position(const Surfaces& surfaces,
                                                        const SurfaceSettings& settings,
                                                        std::string_view label, std::int32_t width,
                                                        std::int32_t height) {
    // The drawer follows the bar or the pointer, so it leaves before a spot is loaded for it.
    if (label == "popup") {
        const DrawerPlacement drawer = drawer_position(surfaces, settings, width, height);
        return shell::PhysicalPosition{drawer.x, drawer.y};
    }
    const Spot spot = load_spot(surfaces, settings, label);
    const auto monitor = monitor_at_or_primary(surfaces, {spot.x, spot.y});
    if (!monitor) return std::nullopt;
    auto position = position_for_spot(spot, monitor->work_area, width, height);
    std::optional<HitRect> body;
    if (label == "bar") body = bar_body(surfaces);
    if (label == "panel") body = unheld_panel_rect(surfaces);
    // The clamp comes last because docking works on the whole window, which can be larger than its
    // visible body. A 640 × 520 panel centred on 1910, 520 starts at x 1590; with a body 400 wide
    // at its left side it is pulled back to 1520.
    if (body) position = clamp_body(position, monitor->work_area, *body);
    return position;
}

DrawerPlacement drawer_position(const Surfaces& surfaces, std::int32_t width, std::int32_t height) {
    return drawer_position(surfaces, load_surface_settings(surfaces), width, height);
}

DrawerPlacement drawer_position(const Surfaces& surfaces, const SurfaceSettings& settings, std::int32_t width,
                                std::int32_t height) {
    const Spot bar = load_spot(surfaces, settings, "bar");
    const Edge edge = bar.edge == Edge::None ? Edge::Right : bar.edge;
    // Loaded once, so both tests below see the same value even if the flag changes meanwhile.
    const bool from_hotkey = surfaces.state.drawer_from_hotkey.load();
    if (settings.edge_handle && !from_hotkey) {
        const auto monitor = monitor_at_or_primary(surfaces, {bar.x, bar.y});
        if (!monitor) return {};
        // The anchor is the bar's coordinate along its docked side. For a bar at 0, 300 on the
        // left, a drawer 520 high starts at y 40 with its anchor at 260.
        return drawer_on_edge(monitor->work_area, edge, is_upright(edge) ? bar.y : bar.x, width, height);
    }
    const auto cursor = read_cursor(surfaces);
    // An unreadable pointer gives no monitor here, not the primary one, and the result is then the
    // default placement at 0, 0.
    const auto monitor = cursor ? monitor_at_or_primary(surfaces, *cursor) : std::nullopt;
    if (!monitor) return {};
    const shell::ScreenRect& area = monitor->work_area;
    if (from_hotkey) return drawer_in_corner(area, width, height);
    const Wide middle =
        is_upright(edge) ? Wide{area.top} + Wide{area.height} / 2 : Wide{area.left} + Wide{area.width} / 2;
    return drawer_on_edge(area, edge, saturate_i32(middle), width, height);
}

void place_surface(const Surfaces& surfaces, std::string_view label) {
    // Checked here as well so that the settings are not read for a window that does not exist.
    if (!surfaces.shell.has_window(label)) return;
    place_surface(surfaces, load_surface_settings(surfaces), label);
}

void place_surface(const Surfaces& surfaces, const SurfaceSettings& settings, std::string_view label) {
    if (!surfaces.shell.has_window(label)) return;
    const auto size = surfaces.shell.outer_size(label);
    if (!size) return;
    place_for_size(surfaces, label, *size, [&](shell::PhysicalSize s) {
        return surface_position(surfaces, settings, label, signed_size(s.width), signed_size(s.height));
    });
}

void place_bar_for_show(const Surfaces& surfaces, bool position_locked) {
    if (!surfaces.shell.has_window("bar")) return;
    const SurfaceSettings settings = load_surface_settings(surfaces);
    if (position_locked) return place_surface(surfaces, settings, "bar");
    const auto size = surfaces.shell.outer_size("bar");
    if (!size) return;
    Spot spot = load_spot(surfaces, settings, "bar");
    if (const auto cursor = read_cursor(surfaces)) {
        const auto cursor_monitor = monitor_at_or_primary(surfaces, *cursor);
        const auto spot_monitor = monitor_at_or_primary(surfaces, {spot.x, spot.y});
        // Monitors are told apart by their bounds. Only the point changes, to the middle of the
        // pointer's work area; the edge is kept, so the bar docks to the same side there. On a
        // work area at 1920, 0 of 1280 × 984 the point becomes 2560, 492. The moved spot is not
        // stored.
        if (cursor_monitor && (!spot_monitor || spot_monitor->bounds != cursor_monitor->bounds)) {
            const shell::ScreenRect& area = cursor_monitor->work_area;
            spot.x = saturate_i32(Wide{area.left} + Wide{area.width} / 2);
            spot.y = saturate_i32(Wide{area.top} + Wide{area.height} / 2);
        }
    }
    const auto monitor = monitor_at_or_primary(surfaces, {spot.x, spot.y});
    if (!monitor) return;
    place_for_size(
        surfaces, "bar", *size, [&](shell::PhysicalSize s) -> std::optional<shell::PhysicalPosition> {
            auto position =
                position_for_spot(spot, monitor->work_area, signed_size(s.width), signed_size(s.height));
            if (const auto body = bar_body(surfaces))
                position = clamp_body(position, monitor->work_area, *body);
            return position;
        });
}

Edge save_dropped_spot(const Surfaces& surfaces, std::string_view label, std::int32_t x, std::int32_t y,
                       std::int32_t width, std::int32_t height) {
    const shell::PhysicalPosition point{x, y};
    const auto monitor = monitor_at_or_primary(surfaces, point);
    if (!monitor) return Edge::None;
    SurfaceSettings settings = load_surface_settings(surfaces);
    // The bar's previous edge tells whether the drawn size must be turned. A bar of 72 × 560
    // docked right and dropped at 1500, 10 goes to the top, counts as 560 × 72, and is stored as
    // 1500, 36, top.
    const Spot spot = label == "bar"
                          ? dropped_bar_spot(point, monitor->work_area,
                                             load_spot(surfaces, settings, "bar").edge, width, height)
                          : dropped_free_spot(point, monitor->work_area, width, height);
    {
        auto db = take_lock(surfaces.storage);
        // The record takes the new spot only after a successful write; after a failed one it still
        // holds the old spot, and the placement below uses that.
        if (auto written = storage::write_setting(*db, spot_key(label), format_spot(spot)); !written) {
            write_log_line("spot", written.error());
        } else if (label == "bar") {
            settings.bar_spot = spot;
        } else if (label == "panel") {
            settings.panel_spot = spot;
        } else if (label == "popup") {
            settings.popup_spot = spot;
        }
    }
    // The stored text reads back as the spot itself, so the record stands for the library again.
    place_surface(surfaces, settings, label);
    return spot.edge;
}

std::optional<shell::PhysicalPosition> drag_position(const Surfaces& surfaces, std::string_view label,
                                                     std::uint32_t width, std::uint32_t height) {
    const auto entry = surfaces.state.entry(label);
    const std::optional<GrabOrigin> origin = entry ? entry->grab_origin : std::nullopt;
    if (!origin) return std::nullopt;
    const auto cursor = read_cursor(surfaces);
    if (!cursor) return std::nullopt;
    // The grab is a fraction of the window's size, so it stays valid if the size changes during
    // the drag. Grabbed at 0.25, 0.5 in a 560 × 72 window with the pointer at 1000, 500, the
    // offset is 140, 36 and the top-left 860, 464.
    return shell::PhysicalPosition{rounded(cursor->x - origin->x * width),
                                   rounded(cursor->y - origin->y * height)};
}

void reset_surface_spots(const Surfaces& surfaces) {
    SurfaceSettings settings;
    {
        auto db = take_lock(surfaces.storage);
        // Each write stands alone: a failure is logged and the remaining ones still run.
        for (std::string_view label : {"bar", "panel"})
            if (auto written = storage::write_setting(*db, spot_key(label), ""); !written)
                write_log_line("spot", written.error());
        if (auto written = storage::write_setting(*db, kBarPlacementKey, "right"); !written)
            write_log_line("spot", written.error());
        // Read back under the same lock as the writes, so the windows are placed by what the
        // storage really holds, even where a write failed.
        settings = read_surface_settings(*db);
    }
    place_surface(surfaces, settings, "bar");
    place_surface(surfaces, settings, "panel");
}

}  // namespace ostrel::desktop

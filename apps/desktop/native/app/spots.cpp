/*
 * Decides where the bar, panel and popup windows stand and moves them there. A place is kept in
 * the settings as a spot, a point with an edge; load_spot reads it or falls back to a default,
 * surface_position turns it into a window position for a given size, and place_surface applies
 * that. A drop saves its spot first and then places the window from the saved one. The popup is
 * placed from the bar's edge, the cursor or a corner instead. Storage and registry locks are held
 * for short blocks only, since placing takes them again.
 */
#include "app/spots.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/bar.hpp"
#include "app/log.hpp"
#include "app/panel_visibility.hpp"
#include "ostrel-storage/settings.hpp"
#include "shell/pixels.hpp"

namespace ostrel::desktop {
namespace {

using Wide = std::int64_t;
using shell::saturate_i32;

// Clamps before the cast, because casting a double outside the range of the target integer is
// undefined. NaN would pass through the clamp, so it is turned into 0 first.
std::int32_t rounded(double value) {
    if (std::isnan(value)) return 0;
    constexpr double kLow = std::numeric_limits<std::int32_t>::min();
    constexpr double kHigh = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::clamp(std::round(value), kLow, kHigh));
}

// Caps a size at 2147483647; a plain cast of a larger value would come out negative.
std::int32_t signed_size(std::uint32_t value) {
    return static_cast<std::int32_t>(
        std::min<std::uint32_t>(value, std::numeric_limits<std::int32_t>::max()));
}

// A failed read and a setting that was never written look the same to the caller: no text.
std::optional<std::string> read_text(const App& app, std::string_view key) {
    auto value = storage::read_setting(*take_lock(*app.state.storage), key);
    if (!value) return std::nullopt;
    return std::move(*value);
}

// The bar starts halfway across the work area and other windows three quarters across, both at
// half height. With an area at 0,0 of 1920 by 1040, the bar gets 960,520 and the panel 1440,520.
// The sums are done in 64 bits, so large coordinates cannot overflow before they are saturated.
// Without a primary monitor the point keeps its initial value.
Spot default_spot(const App& app, std::string_view label) {
    Spot spot;
    if (label == "bar") spot.edge = read_text(app, kBarPlacementKey) == "top" ? Edge::Top : Edge::Right;
    const auto primary = app.shell.primary_monitor();
    if (!primary) return spot;
    const shell::ScreenRect& area = primary->work_area;
    const Wide across = label == "bar" ? Wide{area.width} * 2 / 4 : Wide{area.width} * 3 / 4;
    spot.x = saturate_i32(Wide{area.left} + across);
    spot.y = saturate_i32(Wide{area.top} + Wide{area.height} / 2);
    return spot;
}

// The panel's hit rectangle when it is not held.
std::optional<HitRect> unheld_panel_rect(const App& app) {
    auto registry = take_lock(app.state.surfaces);
    auto it = std::ranges::find(*registry, std::string_view("panel"), &SurfaceEntry::label);
    // A held panel gives no rectangle, so its position is not clamped to the work area.
    if (it == registry->end() || it->held) return std::nullopt;
    return it->hit_rect;
}

std::optional<HitRect> bar_body(const App& app) { return *take_lock(app.state.floating.bar_body); }

void move_to(const App& app, std::string_view label, shell::PhysicalPosition position) {
    (void)app.shell.set_outer_position(label, position);
}

// Sets the position for the size, and again when the size changed on the way there.
template <class Position>
void place_for_size(const App& app, std::string_view label, shell::PhysicalSize size, Position position_for) {
    // Moving to another monitor can change the window's size, which makes the first position
    // wrong. It is corrected once only, so two monitors that each change the size cannot send the
    // window back and forth.
    const auto position = position_for(size);
    if (!position) return;
    move_to(app, label, *position);
    const auto after = app.shell.outer_size(label);
    if (!after || *after == size) return;
    if (const auto again = position_for(*after)) move_to(app, label, *again);
}

}  // namespace

std::string spot_key(std::string_view label) { return std::string(label) + "_spot"; }

// Tests the whole monitor, not its work area, so a point over a taskbar still finds its own
// monitor. A point on no monitor, as after one is unplugged, falls back to the primary.
std::optional<shell::MonitorInfo> monitor_at_or_primary(const App& app, shell::PhysicalPosition point) {
    for (auto& monitor : app.shell.available_monitors())
        if (monitor.bounds.contains(point)) return monitor;
    return app.shell.primary_monitor();
}

// The floating state's own window services answer when they are set, and the shell only when they
// are not; a failure of the former does not fall back to the latter.
std::optional<shell::PhysicalPosition> read_cursor(const App& app) {
    const auto& windows = app.state.floating.windows;
    if (!windows) return app.shell.cursor_position();
    const auto point = windows->cursor();
    if (!point) return std::nullopt;
    return shell::PhysicalPosition{point->x, point->y};
}

// Text that is missing or does not parse gives the default. The panel never keeps an edge, and a
// bar stored without one is snapped to the nearest edge of its monitor, so callers nearly always
// get a bar with an edge; only a missing monitor leaves it without.
Spot load_spot(const App& app, std::string_view label) {
    const auto stored = read_text(app, spot_key(label));
    const auto spot = stored ? parse_spot(*stored) : std::nullopt;
    if (!spot) return default_spot(app, label);
    if (label == "panel") return Spot{spot->x, spot->y, Edge::None};
    if (label == "bar" && spot->edge == Edge::None) {
        const shell::PhysicalPosition point{spot->x, spot->y};
        const auto monitor = monitor_at_or_primary(app, point);
        if (!monitor) return *spot;
        return snap_to_nearest_edge(point, monitor->work_area);
    }
    return *spot;
}

// Gives no position when no monitor is found, and the caller then leaves the window where it is.
// The body is the part of the window that is clamped to the work area; without one the position
// from the spot stands.
std::optional<shell::PhysicalPosition> surface_position(const App& app, std::string_view label,
                                                        std::int32_t width, std::int32_t height) {
    if (label == "popup") {
        const DrawerPlacement drawer = drawer_position(app, width, height);
        return shell::PhysicalPosition{drawer.x, drawer.y};
    }
    const Spot spot = load_spot(app, label);
    const auto monitor = monitor_at_or_primary(app, {spot.x, spot.y});
    if (!monitor) return std::nullopt;
    auto position = position_for_spot(spot, monitor->work_area, width, height);
    std::optional<HitRect> body;
    if (label == "bar") body = bar_body(app);
    if (label == "panel") body = unheld_panel_rect(app);
    if (body) position = clamp_body(position, monitor->work_area, *body);
    return position;
}

// Three cases. With the edge handle on and no hotkey, the drawer opens on the bar's monitor, level
// with the bar. Opened by the hotkey, it goes to a corner of the cursor's monitor. Otherwise it
// sits at the middle of the bar's edge on the cursor's monitor: for an upright edge and an area
// with top 0 and height 1040, at 520. Without a monitor the result is an empty placement.
DrawerPlacement drawer_position(const App& app, std::int32_t width, std::int32_t height) {
    const Spot bar = load_spot(app, "bar");
    const Edge edge = bar.edge == Edge::None ? Edge::Right : bar.edge;
    const bool from_hotkey = app.state.floating.drawer_from_hotkey.load();
    if (load_edge_handle(app) && !from_hotkey) {
        const auto monitor = monitor_at_or_primary(app, {bar.x, bar.y});
        if (!monitor) return {};
        // Along an upright edge the bar's place is its y, along the others its x.
        return drawer_on_edge(monitor->work_area, edge, is_upright(edge) ? bar.y : bar.x, width, height);
    }
    const auto cursor = read_cursor(app);
    const auto monitor = cursor ? monitor_at_or_primary(app, *cursor) : std::nullopt;
    if (!monitor) return {};
    const shell::ScreenRect& area = monitor->work_area;
    if (from_hotkey) return drawer_in_corner(area, width, height);
    const Wide middle =
        is_upright(edge) ? Wide{area.top} + Wide{area.height} / 2 : Wide{area.left} + Wide{area.width} / 2;
    return drawer_on_edge(area, edge, saturate_i32(middle), width, height);
}

void place_surface(const App& app, std::string_view label) {
    if (!app.shell.has_window(label)) return;
    const auto size = app.shell.outer_size(label);
    if (!size) return;
    place_for_size(app, label, *size, [&](shell::PhysicalSize s) {
        return surface_position(app, label, signed_size(s.width), signed_size(s.height));
    });
}

// A locked bar returns to its spot. An unlocked one follows the cursor to another monitor for this
// showing; the moved spot is not saved, so the stored place stays as it was.
void place_bar_for_show(const App& app) {
    if (load_quickbar_position_locked(app)) return place_surface(app, "bar");
    if (!app.shell.has_window("bar")) return;
    const auto size = app.shell.outer_size("bar");
    if (!size) return;
    Spot spot = load_spot(app, "bar");
    if (const auto cursor = read_cursor(app)) {
        const auto cursor_monitor = monitor_at_or_primary(app, *cursor);
        const auto spot_monitor = monitor_at_or_primary(app, {spot.x, spot.y});
        // Bounds tell the monitors apart. The new point is the centre of the cursor's work area,
        // for example x 2880 for a left of 1920 and a width of 1920, while the edge is kept.
        if (cursor_monitor && (!spot_monitor || spot_monitor->bounds != cursor_monitor->bounds)) {
            const shell::ScreenRect& area = cursor_monitor->work_area;
            spot.x = saturate_i32(Wide{area.left} + Wide{area.width} / 2);
            spot.y = saturate_i32(Wide{area.top} + Wide{area.height} / 2);
        }
    }
    // Looked up again because the spot may have moved, and then fixed for both tries of the
    // placement.
    const auto monitor = monitor_at_or_primary(app, {spot.x, spot.y});
    if (!monitor) return;
    place_for_size(app, "bar", *size, [&](shell::PhysicalSize s) -> std::optional<shell::PhysicalPosition> {
        auto position =
            position_for_spot(spot, monitor->work_area, signed_size(s.width), signed_size(s.height));
        if (const auto body = bar_body(app)) position = clamp_body(position, monitor->work_area, *body);
        return position;
    });
}

// The bar's drop also takes its present edge into account, so that edge is loaded before the new
// spot is written. With no monitor nothing is saved or moved.
Edge save_dropped_spot(const App& app, std::string_view label, std::int32_t x, std::int32_t y,
                       std::int32_t width, std::int32_t height) {
    const shell::PhysicalPosition point{x, y};
    const auto monitor = monitor_at_or_primary(app, point);
    if (!monitor) return Edge::None;
    const Spot spot = label == "bar" ? dropped_bar_spot(point, monitor->work_area, load_spot(app, "bar").edge,
                                                        width, height)
                                     : dropped_free_spot(point, monitor->work_area, width, height);
    {
        // The block ends the lock before the placement below, which reads the settings through the
        // same lock.
        auto db = take_lock(*app.state.storage);
        if (auto written = storage::write_setting(*db, spot_key(label), format_spot(spot)); !written)
            write_log_line("spot", written.error());
    }
    place_surface(app, label);
    return spot.edge;
}

// The grab origin is a share of the window's size, so the grabbed point stays under the cursor
// even when the size changes during a drag. With the cursor at x 1000, an origin of 0.25 and a
// width of 400, the window goes to 900. No grab or no cursor gives no position.
std::optional<shell::PhysicalPosition> drag_position(const App& app, std::string_view label,
                                                     std::uint32_t width, std::uint32_t height) {
    std::optional<GrabOrigin> origin;
    {
        auto registry = take_lock(app.state.surfaces);
        auto it = std::ranges::find(*registry, label, &SurfaceEntry::label);
        if (it != registry->end()) origin = it->grab_origin;
    }
    if (!origin) return std::nullopt;
    const auto cursor = read_cursor(app);
    if (!cursor) return std::nullopt;
    return shell::PhysicalPosition{rounded(cursor->x - origin->x * width),
                                   rounded(cursor->y - origin->y * height)};
}

void reset_surface_spots(const App& app) {
    {
        // All three settings are written under one lock, so another reader of the storage cannot
        // see a half-done reset. A failed write is logged and the others still go ahead.
        auto db = take_lock(*app.state.storage);
        for (std::string_view label : {"bar", "panel"})
            if (auto written = storage::write_setting(*db, spot_key(label), ""); !written)
                write_log_line("spot", written.error());
        if (auto written = storage::write_setting(*db, kBarPlacementKey, "right"); !written)
            write_log_line("spot", written.error());
    }
    place_surface(app, "bar");
    place_surface(app, "panel");
}

}  // namespace ostrel::desktop

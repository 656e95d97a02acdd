#pragma once
// Where the floating windows go, as arithmetic on physical screen pixels: the remembered spot of the
// bar and the panel (their middle point and, for the bar, the edge it is docked to), the window's
// top-left for a spot, the clamp that keeps a window's visible body inside the work area, the drawer
// flush with an edge, and the spot a dropped bar is stored with. Halving is signed 32-bit division,
// truncating toward zero; sums are taken in 64 bits and the results saturated to 32 bits.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "shell/shell_types.hpp"
#include "surfaces/surface_state.hpp"

namespace ostrel::desktop {

enum class Edge : std::uint8_t { Top, Bottom, Left, Right, None };
inline constexpr std::array<std::string_view, 5> kEdgeNames{"top", "bottom", "left", "right", "none"};
inline std::string_view edge_name(Edge edge) { return kEdgeNames[static_cast<std::size_t>(edge)]; }
// Left and right make the bar stand upright.
inline bool is_upright(Edge edge) { return edge == Edge::Left || edge == Edge::Right; }

struct Spot {
    std::int32_t x = 0;
    std::int32_t y = 0;
    Edge edge = Edge::None;
    friend bool operator==(const Spot&, const Spot&) = default;
};

// "x,y[,edge][,…]": x and y trimmed, signed 32-bit decimals with an optional sign; a third piece that
// is not exactly top, bottom, left or right (trimmed), or none at all, is edge none; later pieces are
// ignored. None when x or y does not read.
std::optional<Spot> parse_spot(std::string_view text);
// The stored form: "x,y,edge".
std::string format_spot(const Spot& spot);

// The point moved onto the side of `area` it is nearest to (ties: top, bottom, left, right), clamped
// into the area first.
Spot snap_to_nearest_edge(shell::PhysicalPosition point, const shell::ScreenRect& area);

// The top-left of a `width` × `height` window whose middle is the spot's point, kept inside the work
// area by its middle, then flush with the spot's edge.
shell::PhysicalPosition position_for_spot(const Spot& spot, const shell::ScreenRect& area, std::int32_t width,
                                          std::int32_t height);

// Keeps the visible body (relative to the window) inside the work area; its left or top side wins
// when it cannot fit. An empty or inverted body leaves the position as it is.
shell::PhysicalPosition clamp_body(shell::PhysicalPosition position, const shell::ScreenRect& area,
                                   const HitRect& body);

struct DrawerPlacement {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t anchor = 0;  // along the docked side, from the drawer's top (left, right) or left edge
    Edge edge = Edge::Right;
    friend bool operator==(const DrawerPlacement&, const DrawerPlacement&) = default;
};

// A drawer flush with `edge` (none counts as right), centred on `anchor` (a screen y for left and
// right, an x for top and bottom) as far as the work area allows.
DrawerPlacement drawer_on_edge(const shell::ScreenRect& area, Edge edge, std::int32_t anchor,
                               std::int32_t width, std::int32_t height);
// The pad key's drawer: the bottom-right corner, the anchor at the work area's vertical middle.
DrawerPlacement drawer_in_corner(const shell::ScreenRect& area, std::int32_t width, std::int32_t height);

// The spot a bar dropped with its middle at `point` is stored with: docked to the nearest side, its
// size turned when it changes between flat and upright, kept inside the work area by its size.
Spot dropped_bar_spot(shell::PhysicalPosition point, const shell::ScreenRect& area, Edge current,
                      std::int32_t width, std::int32_t height);

// The spot of a dropped panel or drawer: its middle kept inside the work area by its size, edge none.
Spot dropped_free_spot(shell::PhysicalPosition point, const shell::ScreenRect& area, std::int32_t width,
                       std::int32_t height);

}  // namespace ostrel::desktop

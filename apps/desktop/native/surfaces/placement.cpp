/*
 * Works out where surfaces sit on a screen area, from its arguments alone and with no shared
 * state. Stored text becomes a `Spot` through `parse_spot`, `position_for_spot` turns that into a
 * window's top-left corner, and the drop functions turn a released point back into a `Spot` for
 * `format_spot`. Sums run in 64 bits and are saturated to 32 only in the result, so coordinates
 * near the limits do not overflow on the way.
 */
#include "surfaces/placement.hpp"

#include <algorithm>
#include <charconv>
#include <utility>

#include "ostrel-core/text/unicode.hpp"
#include "shell/pixels.hpp"

namespace ostrel::desktop {
namespace {

using Wide = std::int64_t;
using shell::saturate_i32;

// Never handed an empty range: `low` above `high` takes `low`.
Wide clamp_wide(Wide value, Wide low, Wide high) { return std::max(std::min(value, high), low); }

// Reads one whole decimal number: " +7 " gives 7, while "12px", an empty piece or a value beyond
// 32 bits gives nothing.
std::optional<std::int32_t> parse_coordinate(std::string_view piece) {
    piece = core::trim_white_space(piece);
    // `from_chars` takes no leading plus, so it is removed here. The check for a minus behind it
    // keeps "+-5" from being read as -5.
    if (piece.starts_with('+')) {
        piece.remove_prefix(1);
        if (piece.starts_with('-')) return std::nullopt;
    }
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    if (piece.empty() || error != std::errc{} || end != piece.data() + piece.size()) return std::nullopt;
    return value;
}

Edge parse_edge(std::string_view piece) {
    piece = core::trim_white_space(piece);
    for (Edge edge : {Edge::Top, Edge::Bottom, Edge::Left, Edge::Right})
        if (piece == edge_name(edge)) return edge;
    return Edge::None;
}

// The far side is one past the last pixel: left 0 and width 1920 give 1920. Widening comes before
// the addition.
Wide right_of(const shell::ScreenRect& area) { return Wide{area.left} + area.width; }
Wide bottom_of(const shell::ScreenRect& area) { return Wide{area.top} + area.height; }
// Division drops the fraction, so half of 5 is 2; the same rounding must be used when a middle is
// made and when it is turned back into a corner.
std::int32_t half(std::int32_t value) { return value / 2; }
std::int32_t half(std::uint32_t value) { return static_cast<std::int32_t>(value) / 2; }

// The first nearest side, in the order top, bottom, left, right.
Edge nearest_side(shell::PhysicalPosition point, const shell::ScreenRect& area) {
    const Wide distances[] = {std::abs(Wide{point.y} - area.top), std::abs(bottom_of(area) - point.y),
                              std::abs(Wide{point.x} - area.left), std::abs(right_of(area) - point.x)};
    // The index is cast straight to `Edge`, so the distances must stand in the order of its
    // enumerators. In a 1920 × 1040 area at the origin, point (1900, 500) gives 500, 540, 1900 and
    // 20, hence index 3, right.
    return static_cast<Edge>(std::ranges::min_element(distances) - std::begin(distances));
}

// The middle of a `width` × `height` window kept inside the area; the upper bound first, so a window
// larger than the area ends at the lower one.
std::pair<Wide, Wide> middle_inside(shell::PhysicalPosition point, const shell::ScreenRect& area,
                                    std::int32_t width, std::int32_t height) {
    return {std::max(std::min<Wide>(point.x, right_of(area) - half(width)), Wide{area.left} + half(width)),
            std::max(std::min<Wide>(point.y, bottom_of(area) - half(height)), Wide{area.top} + half(height))};
}

}  // namespace

std::optional<Spot> parse_spot(std::string_view text) {
    const std::size_t first = text.find(',');
    if (first == std::string_view::npos) return std::nullopt;
    const std::string_view rest = text.substr(first + 1);
    const std::size_t second = rest.find(',');
    const auto x = parse_coordinate(text.substr(0, first));
    const auto y = parse_coordinate(rest.substr(0, second));
    // A bad coordinate discards the spot, whereas a missing or unknown edge only becomes `None`:
    // "100,200" is still a spot.
    if (!x || !y) return std::nullopt;
    Edge edge = Edge::None;
    if (second != std::string_view::npos) {
        const std::string_view tail = rest.substr(second + 1);
        // Anything after a third comma is ignored.
        edge = parse_edge(tail.substr(0, tail.find(',')));
    }
    return Spot{*x, *y, edge};
}

std::string format_spot(const Spot& spot) {
    return std::to_string(spot.x) + "," + std::to_string(spot.y) + "," + std::string(edge_name(spot.edge));
}

Spot snap_to_nearest_edge(shell::PhysicalPosition point, const shell::ScreenRect& area) {
    const Edge edge = nearest_side(point, area);
    // Both axes are clamped first, then the edge's axis is overwritten, so the point keeps its
    // place along the edge: (1900, 500) in a 1920 × 1040 area becomes (1920, 500) on the right.
    Wide x = clamp_wide(point.x, area.left, right_of(area));
    Wide y = clamp_wide(point.y, area.top, bottom_of(area));
    switch (edge) {
        case Edge::Top:
            y = area.top;
            break;
        case Edge::Bottom:
            y = bottom_of(area);
            break;
        case Edge::Left:
            x = area.left;
            break;
        case Edge::Right:
            x = right_of(area);
            break;
        case Edge::None:
            break;
    }
    return Spot{saturate_i32(x), saturate_i32(y), edge};
}

shell::PhysicalPosition position_for_spot(const Spot& spot, const shell::ScreenRect& area, std::int32_t width,
                                          std::int32_t height) {
    // The spot is the window's middle. Clamping keeps that middle inside the area, so a window
    // without an edge may hang half outside. An edge then sets its own axis flush: spot (1920,
    // 520) on the right with a 560 × 72 window in a 1920 × 1040 area gives (1360, 484).
    Wide x =
        clamp_wide(Wide{spot.x} - half(width), Wide{area.left} - half(width), right_of(area) - half(width));
    Wide y = clamp_wide(Wide{spot.y} - half(height), Wide{area.top} - half(height),
                        bottom_of(area) - half(height));
    switch (spot.edge) {
        case Edge::Top:
            y = area.top;
            break;
        case Edge::Bottom:
            y = bottom_of(area) - height;
            break;
        case Edge::Left:
            x = area.left;
            break;
        case Edge::Right:
            x = right_of(area) - width;
            break;
        case Edge::None:
            break;
    }
    return {saturate_i32(x), saturate_i32(y)};
}

shell::PhysicalPosition clamp_body(shell::PhysicalPosition position, const shell::ScreenRect& area,
                                   const HitRect& body) {
    // The body is measured from the window's corner, and it alone must stay inside; the rest of
    // the window may stick out. With an area from 0 to 1920 and a body from 100 to 300, x may run
    // from -100 to 1620. A body larger than the area keeps its left and top sides inside.
    if (body.is_empty()) return position;
    const Wide x =
        std::max(std::min<Wide>(position.x, right_of(area) - body.right), Wide{area.left} - body.left);
    const Wide y =
        std::max(std::min<Wide>(position.y, bottom_of(area) - body.bottom), Wide{area.top} - body.top);
    return {saturate_i32(x), saturate_i32(y)};
}

DrawerPlacement drawer_on_edge(const shell::ScreenRect& area, Edge edge, std::int32_t anchor,
                               std::int32_t width, std::int32_t height) {
    if (edge == Edge::None) edge = Edge::Right;
    DrawerPlacement placement;
    placement.edge = edge;
    if (is_upright(edge)) {
        const Wide x = edge == Edge::Left ? Wide{area.left} : right_of(area) - width;
        // For a drawer taller than the area this lies above the top, so the two bounds are sorted
        // before clamping. The drawer then still covers the area's full height.
        const Wide far = bottom_of(area) - height;
        const Wide y = clamp_wide(Wide{anchor} - half(height), std::min<Wide>(area.top, far),
                                  std::max<Wide>(area.top, far));
        placement.x = saturate_i32(x);
        placement.y = saturate_i32(y);
        // The anchor is returned relative to the drawer, so it still marks the same screen point
        // after clamping: anchor 900 with height 600 in a 1040 high area gives y 440 and anchor
        // 460.
        placement.anchor = saturate_i32(Wide{anchor} - y);
    } else {
        const Wide y = edge == Edge::Top ? Wide{area.top} : bottom_of(area) - height;
        const Wide far = right_of(area) - width;
        const Wide x = clamp_wide(Wide{anchor} - half(width), std::min<Wide>(area.left, far),
                                  std::max<Wide>(area.left, far));
        placement.x = saturate_i32(x);
        placement.y = saturate_i32(y);
        placement.anchor = saturate_i32(Wide{anchor} - x);
    }
    return placement;
}

DrawerPlacement drawer_in_corner(const shell::ScreenRect& area, std::int32_t width, std::int32_t height) {
    const Wide x = right_of(area) - width;
    const Wide y = bottom_of(area) - height;
    // The anchor is the area's vertical middle seen from the drawer's top: height 600 of 1040
    // gives 520 - 440 = 80.
    return DrawerPlacement{saturate_i32(x), saturate_i32(y),
                           saturate_i32(Wide{area.top} + half(area.height) - y), Edge::Right};
}

Spot dropped_bar_spot(shell::PhysicalPosition point, const shell::ScreenRect& area, Edge current,
                      std::int32_t width, std::int32_t height) {
    const Edge edge = nearest_side(point, area);
    // The size passed in is that on the current edge. Moving between an upright and a level edge
    // turns the bar, so its sides swap before they are used below.
    if (is_upright(current) != is_upright(edge)) std::swap(width, height);
    auto [x, y] = middle_inside(point, area, width, height);
    // The middle goes half the bar's thickness in from the edge, which leaves the bar flush. A 72
    // × 560 bar dropped from the right at (100, 10) becomes 560 × 72 with its middle at (280, 36)
    // on top.
    switch (edge) {
        case Edge::Top:
            y = Wide{area.top} + half(height);
            break;
        case Edge::Bottom:
            y = bottom_of(area) - half(height);
            break;
        case Edge::Left:
            x = Wide{area.left} + half(width);
            break;
        case Edge::Right:
            x = right_of(area) - half(width);
            break;
        case Edge::None:
            break;
    }
    return Spot{saturate_i32(x), saturate_i32(y), edge};
}

Spot dropped_free_spot(shell::PhysicalPosition point, const shell::ScreenRect& area, std::int32_t width,
                       std::int32_t height) {
    // Keeps the whole window inside where it fits, not just its middle, and attaches it to no
    // edge.
    const auto [x, y] = middle_inside(point, area, width, height);
    return Spot{saturate_i32(x), saturate_i32(y), Edge::None};
}

}  // namespace ostrel::desktop

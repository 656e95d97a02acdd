// The placement arithmetic: spot texts, snapping to the nearest side, the window for a spot, the body
// clamp, the drawer on an edge and in the corner, and the spot of a dropped bar.
#include "surfaces/placement.hpp"

#include <gtest/gtest.h>

namespace ostrel::desktop {
namespace {

using shell::PhysicalPosition;
using shell::ScreenRect;

const ScreenRect kArea{0, 0, 1920, 1040};

TEST(SpotText, TwoNumbersAndAnOptionalEdge) {
    struct Case {
        std::string_view text;
        std::optional<Spot> spot;
    };
    const Case cases[] = {
        {"300,400,left", Spot{300, 400, Edge::Left}},
        {" 300 , -400 , top ,extra", Spot{300, -400, Edge::Top}},
        {"+5,6", Spot{5, 6, Edge::None}},
        {"5,6,Top", Spot{5, 6, Edge::None}},
        {"5,6,none", Spot{5, 6, Edge::None}},
        {"2147483647,-2147483648,right", Spot{2147483647, -2147483648, Edge::Right}},
        {"2147483648,0", std::nullopt},
        {"5;6;top", std::nullopt},
        {"5,x", std::nullopt},
        {"5,", std::nullopt},
        {"-,6", std::nullopt},
        {"+-5,6", std::nullopt},
        {"5", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(parse_spot(c.text), c.spot) << c.text;
    EXPECT_EQ(format_spot(Spot{-3, 40, Edge::Bottom}), "-3,40,bottom");
}

TEST(SnapToNearestEdge, TheFirstNearestSide) {
    EXPECT_EQ(snap_to_nearest_edge({300, 400}, kArea), (Spot{0, 400, Edge::Left}));
    EXPECT_EQ(snap_to_nearest_edge({500, 400}, kArea), (Spot{500, 0, Edge::Top}));
    EXPECT_EQ(snap_to_nearest_edge({100, 100}, kArea), (Spot{100, 0, Edge::Top}));  // a tie goes to the top
    EXPECT_EQ(snap_to_nearest_edge({1900, 1000}, kArea), (Spot{1920, 1000, Edge::Right}));
    EXPECT_EQ(snap_to_nearest_edge({900, 1000}, kArea), (Spot{900, 1040, Edge::Bottom}));
    // A point off the area is clamped onto it first.
    EXPECT_EQ(snap_to_nearest_edge({2000, 520}, kArea), (Spot{1920, 520, Edge::Right}));
}

TEST(PositionForSpot, TheMiddleInsideTheAreaThenFlushWithTheEdge) {
    EXPECT_EQ(position_for_spot({960, 520, Edge::None}, kArea, 200, 100), (PhysicalPosition{860, 470}));
    // A free window may overhang by up to half its size.
    EXPECT_EQ(position_for_spot({-500, 5000, Edge::None}, kArea, 200, 100), (PhysicalPosition{-100, 990}));
    EXPECT_EQ(position_for_spot({960, 300, Edge::Right}, kArea, 48, 400), (PhysicalPosition{1872, 100}));
    EXPECT_EQ(position_for_spot({960, 300, Edge::Left}, kArea, 48, 400), (PhysicalPosition{0, 100}));
    EXPECT_EQ(position_for_spot({500, 9, Edge::Top}, kArea, 400, 48), (PhysicalPosition{300, 0}));
    EXPECT_EQ(position_for_spot({500, 9, Edge::Bottom}, kArea, 400, 48), (PhysicalPosition{300, 992}));
    // Odd sizes halve toward zero.
    EXPECT_EQ(position_for_spot({10, 10, Edge::None}, kArea, 5, 5), (PhysicalPosition{8, 8}));
    // Far coordinates saturate instead of wrapping.
    const ScreenRect far{2147483000, 0, 1000, 100};
    EXPECT_EQ(position_for_spot({2147483647, 50, Edge::Right}, far, 10, 10).x, 2147483647);
}

TEST(ClampBody, TheVisibleBodyStaysInsideAndItsLeftOrTopWins) {
    const HitRect body{100, 50, 300, 150};  // 200 × 100 inside a larger window
    EXPECT_EQ(clamp_body({-150, -60}, kArea, body), (PhysicalPosition{-100, -50}));
    EXPECT_EQ(clamp_body({1800, 1000}, kArea, body), (PhysicalPosition{1620, 890}));
    EXPECT_EQ(clamp_body({500, 500}, kArea, body), (PhysicalPosition{500, 500}));
    // A body larger than the area: its left and top sides stay on the area.
    EXPECT_EQ(clamp_body({500, 500}, ScreenRect{0, 0, 100, 50}, body), (PhysicalPosition{-100, -50}));
    // An empty or inverted body changes nothing.
    EXPECT_EQ(clamp_body({-900, -900}, kArea, HitRect{}), (PhysicalPosition{-900, -900}));
    EXPECT_EQ(clamp_body({-900, -900}, kArea, HitRect{10, 10, 5, 20}), (PhysicalPosition{-900, -900}));
}

TEST(Drawer, FlushWithTheEdgeAndCentredOnTheAnchor) {
    // A bar docked at the left at y 300: the drawer's middle at 300.
    EXPECT_EQ(drawer_on_edge(kArea, Edge::Left, 300, 400, 200), (DrawerPlacement{0, 200, 100, Edge::Left}));
    // Taller than the room above 300: clamped, and the anchor says where 300 falls inside it.
    EXPECT_EQ(drawer_on_edge(kArea, Edge::Right, 300, 400, 800),
              (DrawerPlacement{1520, 0, 300, Edge::Right}));
    // Taller than the whole area: centred as far as the range between its two flush places allows.
    EXPECT_EQ(drawer_on_edge(kArea, Edge::Left, 300, 400, 2000),
              (DrawerPlacement{0, -700, 1000, Edge::Left}));
    EXPECT_EQ(drawer_on_edge(kArea, Edge::None, 520, 400, 200),
              (DrawerPlacement{1520, 420, 100, Edge::Right}));
    EXPECT_EQ(drawer_on_edge(kArea, Edge::Bottom, 1900, 400, 200),
              (DrawerPlacement{1520, 840, 380, Edge::Bottom}));
    EXPECT_EQ(drawer_on_edge(kArea, Edge::Top, 100, 400, 200), (DrawerPlacement{0, 0, 100, Edge::Top}));
    // The pad key's corner, on a second monitor.
    EXPECT_EQ(drawer_in_corner(ScreenRect{1920, 0, 1280, 984}, 400, 300),
              (DrawerPlacement{2800, 684, -192, Edge::Right}));
}

TEST(DroppedBarSpot, DockedToTheNearestSideWithItsSizeTurned) {
    // An upright bar (48 × 400) dropped near the top becomes flat: 400 × 48 for the clamp.
    EXPECT_EQ(dropped_bar_spot({1800, 30}, kArea, Edge::Right, 48, 400), (Spot{1720, 24, Edge::Top}));
    // Still upright: the size stays.
    EXPECT_EQ(dropped_bar_spot({1900, 10}, kArea, Edge::Right, 48, 400).edge, Edge::Top);
    EXPECT_EQ(dropped_bar_spot({1910, 500}, kArea, Edge::Right, 48, 400), (Spot{1896, 500, Edge::Right}));
    EXPECT_EQ(dropped_bar_spot({100, 1030}, kArea, Edge::None, 400, 48), (Spot{200, 1016, Edge::Bottom}));
    // A bar larger than the area ends at the lower bound.
    EXPECT_EQ(dropped_bar_spot({500, 10}, ScreenRect{0, 0, 300, 1040}, Edge::Top, 400, 48),
              (Spot{200, 24, Edge::Top}));
}

}  // namespace
}  // namespace ostrel::desktop

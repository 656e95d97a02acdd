// The floating windows on this desktop: spots read with their defaults, windows placed on them, the
// body clamp, the drawer beside the bar or in its corner, a drop stored and placed, the reset, and the
// window's place during a drag.
#include "surfaces/spots.hpp"

#include <gtest/gtest.h>

#include "app/testing/app_testing.hpp"
#include "surfaces/panel_visibility.hpp"
#include "surfaces/surfaces.hpp"

namespace ostrel::desktop {
namespace {

using shell::PhysicalPosition;
using testing::AppHarness;

// The shell's desktop: one 1920 × 1080 monitor whose work area is 1920 × 1040.
class SpotsTest : public ::testing::Test {
protected:
    PhysicalPosition position(std::string_view label) { return h.shell.window_state(label)->position; }
    AppHarness h;
};

TEST_F(SpotsTest, StoredSpotsAndTheirDefaults) {
    struct Case {
        std::string_view label;
        std::optional<std::string_view> stored;
        Spot spot;
    };
    const Case cases[] = {
        {"bar", std::nullopt, {960, 520, Edge::Right}}, {"panel", std::nullopt, {1440, 520, Edge::None}},
        {"bar", " 300 , 400 ", {0, 400, Edge::Left}},  // free: snapped to the nearest side
        {"bar", "500,400", {500, 0, Edge::Top}},        {"bar", "500,400,bottom", {500, 400, Edge::Bottom}},
        {"bar", "500;400", {960, 520, Edge::Right}},    {"bar", "500,x,top", {960, 520, Edge::Right}},
        {"bar", "", {960, 520, Edge::Right}},           {"panel", "10,20,right", {10, 20, Edge::None}},
        {"popup", "10,20,left", {10, 20, Edge::Left}},
    };
    for (const Case& c : cases) {
        h.set_setting(spot_key(c.label), c.stored);
        EXPECT_EQ(load_spot(h.surfaces(), c.label), c.spot) << c.label << " " << c.stored.value_or("(none)");
    }
    h.set_setting("bar_spot", std::nullopt);
    h.set_setting(kBarPlacementKey, "top");
    EXPECT_EQ(load_spot(h.surfaces(), "bar"), (Spot{960, 520, Edge::Top}));
}

TEST_F(SpotsTest, TheBarsBodyAndThePanelsRectangleStayInsideTheWorkArea) {
    h.set_setting("bar_spot", "0,1040,none");  // the bottom-left corner: snapped to the bottom
    place_surface(h.surfaces(), "bar");
    // A free window may overhang by half its size.
    EXPECT_EQ(position("bar"), (PhysicalPosition{-280, 1040 - 72}));
    *h.surface_state.bar_body.lock().value() = HitRect{100, 10, 300, 60};
    place_surface(h.surfaces(), "bar");
    EXPECT_EQ(position("bar"), (PhysicalPosition{-100, 1040 - 72}));

    register_surface_windows(h.surfaces());
    h.set_setting("panel_spot", "1910,520");
    (void)h.surface_state.record_surface_hit_rect("panel", {0, 0, 400, 300});
    EXPECT_EQ(surface_position(h.surfaces(), "panel", 640, 520), (PhysicalPosition{1920 - 400, 260}));
    // A held panel is placed by its middle alone.
    h.surface_state.mark_surface_held("panel");
    EXPECT_EQ(surface_position(h.surfaces(), "panel", 640, 520), (PhysicalPosition{1910 - 320, 260}));
}

TEST_F(SpotsTest, TheDrawerBesideTheBarNearThePointerOrInTheCorner) {
    h.set_setting(kEdgeHandleKey, "on");
    h.set_setting("bar_spot", "0,300,left");
    EXPECT_EQ(drawer_position(h.surfaces(), 640, 520), (DrawerPlacement{0, 40, 260, Edge::Left}));
    // Taller than the space: clamped into the work area, the anchor showing where 300 falls.
    EXPECT_EQ(drawer_position(h.surfaces(), 640, 1200), (DrawerPlacement{0, -160, 460, Edge::Left}));

    h.set_setting(kEdgeHandleKey, "off");
    EXPECT_EQ(drawer_position(h.surfaces(), 640, 520), (DrawerPlacement{0, 260, 260, Edge::Left}));
    h.surface_state.drawer_from_hotkey = true;
    EXPECT_EQ(drawer_position(h.surfaces(), 640, 520), (DrawerPlacement{1280, 520, 0, Edge::Right}));
    // The pad key wins over the handle.
    h.set_setting(kEdgeHandleKey, "on");
    EXPECT_EQ(drawer_position(h.surfaces(), 640, 520), (DrawerPlacement{1280, 520, 0, Edge::Right}));
}

TEST_F(SpotsTest, ADroppedBarDocksToTheNearestSideAndIsPlacedThere) {
    h.set_setting("bar_spot", "1920,520,right");
    // An upright bar (72 wide, 560 tall as drawn) dropped near the top turns flat.
    EXPECT_EQ(save_dropped_spot(h.surfaces(), "bar", 1500, 10, 72, 560), Edge::Top);
    EXPECT_EQ(h.setting("bar_spot"), "1500,36,top");
    EXPECT_EQ(position("bar"), (PhysicalPosition{1500 - 280, 0}));
    EXPECT_EQ(save_dropped_spot(h.surfaces(), "panel", 5, 5, 400, 300), Edge::None);
    EXPECT_EQ(h.setting("panel_spot"), "200,150,none");
}

TEST_F(SpotsTest, ResetEmptiesBothSpotsAndPlacesTheWindowsOnTheirDefaults) {
    h.set_setting("bar_spot", "0,300,left");
    h.set_setting("panel_spot", "10,10");
    h.set_setting(kBarPlacementKey, "top");
    reset_surface_spots(h.surfaces());
    EXPECT_EQ(h.setting("bar_spot"), "");
    EXPECT_EQ(h.setting("panel_spot"), "");
    EXPECT_EQ(h.setting(kBarPlacementKey), "right");
    EXPECT_EQ(position("bar"), (PhysicalPosition{1920 - 560, 520 - 36}));
    EXPECT_EQ(position("panel"), (PhysicalPosition{1440 - 320, 520 - 260}));
}

TEST_F(SpotsTest, TheDragKeepsTheGrabbedPointUnderThePointer) {
    register_surface_windows(h.surfaces());
    EXPECT_EQ(drag_position(h.surfaces(), "bar", 560, 72), std::nullopt);  // no grab
    h.surface_state.grab_surface("bar", {0.25, 0.5});
    h.shell.set_cursor_position({1000, 500});
    EXPECT_EQ(drag_position(h.surfaces(), "bar", 560, 72), (PhysicalPosition{860, 464}));
    h.surface_state.release_surface("bar");
    EXPECT_EQ(drag_position(h.surfaces(), "bar", 560, 72), std::nullopt);
}

}  // namespace
}  // namespace ostrel::desktop

// The panel's and the edge handle's switches: exact readings, the window following them, events only
// on a change, the handle over a full-screen program, and the bar left alone while summoned.
#include "surfaces/panel_visibility.hpp"

#include <gtest/gtest.h>

#include "app/testing/app_testing.hpp"
#include "surfaces/surfaces.hpp"

namespace ostrel::desktop {
namespace {

using testing::AppHarness;
using Strings = std::vector<std::string>;

class PanelVisibilityTest : public ::testing::Test {
protected:
    Strings told() {
        h.shell.drain();
        Strings out;
        for (const auto& e : h.shell.events())
            out.push_back(e.target.value_or("*") + " " + e.event + " " + e.payload);
        h.shell.clear_events();
        return out;
    }
    bool visible(std::string_view label) { return *h.shell.is_visible(label); }
    AppHarness h;
};

TEST_F(PanelVisibilityTest, OnlyTheExactOffHidesThePanel) {
    for (std::optional<std::string_view> stored :
         {std::optional<std::string_view>{}, std::optional<std::string_view>{"OFF"},
          std::optional<std::string_view>{"no"}, std::optional<std::string_view>{""}}) {
        h.set_setting(kPanelVisibleKey, stored);
        EXPECT_TRUE(load_panel_visible(h.surfaces()));
    }
    h.set_setting(kPanelVisibleKey, "off");
    EXPECT_FALSE(load_panel_visible(h.surfaces()));
    for (std::string_view stored : {"ON", "1", "", "on "}) {
        h.set_setting(kEdgeHandleKey, stored);
        EXPECT_FALSE(load_edge_handle(h.surfaces()));
    }
    h.set_setting(kEdgeHandleKey, "on");
    EXPECT_TRUE(load_edge_handle(h.surfaces()));
}

TEST_F(PanelVisibilityTest, ThePanelIsShownPlacedAndStyledAndTellsOnlyOnAChange) {
    apply_panel_visibility(h.surfaces());
    EXPECT_EQ(told(), (Strings{"* ostrel://panel-visibility true"}));
    EXPECT_TRUE(visible("panel"));
    // Three quarters across the work area, vertically centred, not topmost, non-activating.
    const auto panel = *h.shell.window_state("panel");
    EXPECT_EQ(panel.position, (shell::PhysicalPosition{1440 - 320, 520 - 260}));
    EXPECT_FALSE(panel.always_on_top);
    EXPECT_NE(h.shell.desktop().window(panel.handle)->ex_style & platform::win::ex_style::kNoActivate, 0u);

    apply_panel_visibility(h.surfaces());
    EXPECT_TRUE(told().empty());
    h.set_setting(kPanelVisibleKey, "off");
    apply_panel_visibility(h.surfaces());
    EXPECT_EQ(told(), (Strings{"* ostrel://panel-visibility false"}));
    EXPECT_FALSE(visible("panel"));
    const auto log = h.log();
    EXPECT_EQ(log.back(), "[panel] wanted=false visible=true -> show=false");
}

TEST_F(PanelVisibilityTest, TheHandleHidesOverAFullScreenProgramUnlessPinned) {
    // Off: nothing is shown, hidden or told.
    update_edge_handle(h.surfaces());
    EXPECT_TRUE(told().empty());
    EXPECT_FALSE(visible("bar"));

    h.set_setting(kEdgeHandleKey, "on");
    update_edge_handle(h.surfaces());
    EXPECT_EQ(told(), (Strings{"bar ostrel://handle-shown true"}));
    EXPECT_TRUE(visible("bar"));
    // At the right edge of the work area, vertically centred.
    EXPECT_EQ(h.shell.window_state("bar")->position, (shell::PhysicalPosition{1920 - 560, 520 - 36}));

    h.set_setting(kQuickbarPinnedKey, "off");
    h.surface_state.fullscreen_in_front = true;
    update_edge_handle(h.surfaces());
    EXPECT_EQ(told(), (Strings{"bar ostrel://handle-shown false"}));
    EXPECT_FALSE(visible("bar"));
    EXPECT_EQ(h.log().back(), "[handle] fullscreen=true visible=true -> show=false");

    h.set_setting(kQuickbarPinnedKey, std::nullopt);  // pinned
    update_edge_handle(h.surfaces());
    EXPECT_EQ(told(), (Strings{"bar ostrel://handle-shown true"}));
    EXPECT_TRUE(visible("bar"));

    // Summoned or collapsed by the person: the handle stands aside.
    h.set_setting(kQuickbarPinnedKey, "off");
    for (auto* flag : {&h.surface_state.bar_summoned, &h.surface_state.bar_collapsed}) {
        *flag = true;
        update_edge_handle(h.surfaces());
        EXPECT_TRUE(told().empty());
        EXPECT_TRUE(visible("bar"));
        *flag = false;
    }
}

}  // namespace
}  // namespace ostrel::desktop

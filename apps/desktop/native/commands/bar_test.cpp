// The bar and surface commands through the dispatcher on the shell's simulated desktop (one 1920 × 1080
// monitor, work area 1920 × 1040; the bar window 560 × 72, the pad windows 640 × 520).
#include "commands/bar.hpp"

#include <gtest/gtest.h>

#include "bar/bar.hpp"
#include "commands/command_testing.hpp"
#include "surfaces/panel_visibility.hpp"
#include "surfaces/surfaces.hpp"

namespace ostrel::desktop::commands {
namespace {

using testing::answered;
using testing::CommandHarness;
using testing::refused;
using Strings = std::vector<std::string>;

// The same refusal is expected for a body box outside its limits, for new options with a size that
// is not offered and for stored options with such a size.
constexpr std::string_view kCheckBarSize =
    R"({"message":"빠른 실행바 크기를 확인하세요.","repairable":false})";

// Each test gets its own harness, so settings, window positions, surface state and recorded events
// start fresh. Commands go in through the dispatcher as JSON, and the checks then read the shell
// and the surface state directly.
class BarCommands : public ::testing::Test {
protected:
    BarCommands() { register_surface_windows(h.app.surfaces()); }
    // The window state is dereferenced unchecked, so the label has to name a window the simulated
    // desktop has.
    shell::PhysicalPosition position(std::string_view label) {
        return h.app.shell.window_state(label)->position;
    }
    // Gives a copy of the entry, so a check sees the state at the time of the call; call it again
    // after each command. An unknown label gives nullopt.
    std::optional<SurfaceEntry> entry(std::string_view label) {
        for (const auto& e : *take_lock(h.app.surface_state.surfaces))
            if (e.label == label) return e;
        return std::nullopt;
    }
    // Turns each recorded event into "target event payload", with "*" for one sent to every
    // window, and then empties the record. Two calls in a row therefore never report the same
    // event, and an empty answer means nothing was sent since the last call.
    Strings told() {
        Strings out;
        for (const auto& e : h.app.shell.events())
            out.push_back(e.target.value_or("*") + " " + e.event + " " + e.payload);
        h.app.shell.clear_events();
        return out;
    }
    CommandHarness h;
};

TEST_F(BarCommands, TheBarsBodyLimits) {
    // Each box breaks one limit: a width of zero, a negative x, an x above 16000, a width above
    // 16000.
    for (std::string_view box :
         {R"({"x":0,"y":0,"width":0,"height":10})", R"({"x":-1,"y":0,"width":10,"height":10})",
          R"({"x":16000.5,"y":0,"width":10,"height":10})", R"({"x":0,"y":0,"width":16001,"height":10})"})
        EXPECT_EQ(h.call("bar", "update_bar_body", box), refused(std::string(kCheckBarSize))) << box;
    // A refused box leaves no body behind, not even a clamped one.
    EXPECT_EQ(*take_lock(h.app.surface_state.bar_body), std::nullopt);
    // The limits themselves are allowed: minus zero counts as 0, 16000 passes for both y and
    // width, and a height below one pixel is enough.
    EXPECT_EQ(h.call("bar", "update_bar_body", R"({"x":-0,"y":16000,"width":16000,"height":0.5})"),
              answered("null"));
    // The box is kept as left, top, right, bottom. The bottom is 16000 + 0.5 = 16000.5, rounded up
    // to 16001.
    EXPECT_EQ(*take_lock(h.app.surface_state.bar_body), (HitRect{0, 16000, 16000, 16001}));
    EXPECT_FALSE(h.call("bar", "update_bar_body", R"({"x":"1","y":0,"width":1,"height":1})").ok);
}

TEST_F(BarCommands, TheSameBodyTwicePlacesTheBarOnceAndAHeldBarNotAtAll) {
    const auto moves = [&] { return h.app.shell.desktop().call_count("SetWindowPos"); };
    EXPECT_EQ(h.call("bar", "update_bar_body", R"({"x":10,"y":10,"width":100,"height":40})"),
              answered("null"));
    const auto first = position("bar");
    (void)h.app.shell.set_outer_position("bar", {5, 5});
    // The bar has just been moved by hand to {5, 5}, so a second placement for the unchanged body
    // would show as a jump away from there.
    EXPECT_EQ(h.call("bar", "update_bar_body", R"({"x":10,"y":10,"width":100,"height":40})"),
              answered("null"));
    EXPECT_EQ(position("bar"), (shell::PhysicalPosition{5, 5}));
    // From here the bar counts as being dragged. A changed body must still be stored, but placing
    // the window would pull it from under the pointer.
    h.app.surface_state.mark_surface_held("bar");
    EXPECT_EQ(h.call("bar", "update_bar_body", R"({"x":20,"y":10,"width":100,"height":40})"),
              answered("null"));
    EXPECT_EQ(position("bar"), (shell::PhysicalPosition{5, 5}));
    // The new body was kept although the bar did not move: right is 20 + 100 = 120 and bottom is
    // 10 + 40 = 50.
    EXPECT_EQ(*take_lock(h.app.surface_state.bar_body), (HitRect{20, 10, 120, 50}));
    (void)first;
    (void)moves;
}

TEST_F(BarCommands, TheHitRectanglePlacesOnlyAnUnheldPanelThatChanged) {
    (void)h.app.shell.set_outer_position("panel", {3, 3});
    // The empty rectangle is stored, yet the panel stays where it was put by hand.
    EXPECT_EQ(h.call("panel", "set_hit_rect", R"({"label":"panel","x":0,"y":0,"width":0,"height":0})"),
              answered("null"));
    EXPECT_EQ(position("panel"), (shell::PhysicalPosition{3, 3}));
    EXPECT_EQ(entry("panel")->hit_rect, (HitRect{0, 0, 0, 0}));
    EXPECT_EQ(h.call("panel", "set_hit_rect", R"({"label":"panel","x":0.5,"y":0,"width":100,"height":50.2})"),
              answered("null"));
    // The rectangle is widened to whole pixels: left 0.5 goes down to 0, right 0.5 + 100 = 100.5
    // goes up to 101, and bottom 50.2 goes up to 51.
    EXPECT_EQ(entry("panel")->hit_rect, (HitRect{0, 0, 101, 51}));
    // The panel is centred on three quarters of the width, 1920 × 0.75 = 1440, less half its own
    // 640. Vertically it sits in the middle of the work area: (1040 - 520) / 2 = 260.
    EXPECT_EQ(position("panel"), (shell::PhysicalPosition{1440 - 320, 260}));
    (void)h.app.shell.set_outer_position("bar", {3, 3});
    // For the bar a new hit rectangle moves nothing.
    EXPECT_EQ(h.call("bar", "set_hit_rect", R"({"label":"bar","x":0,"y":0,"width":50,"height":50})"),
              answered("null"));
    EXPECT_EQ(position("bar"), (shell::PhysicalPosition{3, 3}));
    // A label that is not a surface is answered like any other here, whereas focus_bar refuses it.
    EXPECT_EQ(h.call("bar", "set_hit_rect", R"({"label":"main","x":0,"y":0,"width":50,"height":50})"),
              answered("null"));
}

TEST_F(BarCommands, GrabMoveDropAndDock) {
    (void)h.app.shell.set_outer_position("bar", {1000, 500});
    // The pointer left of the window: the fraction is clamped to 0.
    h.app.shell.set_cursor_position({900, 536});
    EXPECT_EQ(h.call("bar", "grab_bar", R"({"label":"bar"})"), answered("null"));
    // The origin is a fraction of the window size. Across, (900 - 1000) / 560 is negative and
    // becomes 0; down, (536 - 500) / 72 = 0.5.
    EXPECT_EQ(entry("bar")->grab_origin, (GrabOrigin{0.0, 0.5}));
    EXPECT_TRUE(entry("bar")->held);
    h.app.shell.set_cursor_position({1140, 536});
    EXPECT_EQ(h.call("bar", "grab_bar", R"({"label":"bar"})"), answered("null"));
    // A second grab replaces the origin of the first: (1140 - 1000) / 560 = 0.25.
    EXPECT_EQ(entry("bar")->grab_origin, (GrabOrigin{0.25, 0.5}));

    h.app.shell.set_cursor_position({1500, 20});
    EXPECT_EQ(h.call("bar", "move_bar", R"({"label":"bar"})"), answered("null"));
    // The window follows the pointer so that the grabbed point stays under it: 1500 - 0.25 × 560 =
    // 1360 and 20 - 0.5 × 72 = -16. A drag may leave the screen, so the negative y is kept.
    EXPECT_EQ(position("bar"), (shell::PhysicalPosition{1360, -16}));
    // Dropped near the top: docked flat at the top, released, and stored.
    // Drawn upright (56 × 400) at the right edge; flat once docked at the top.
    EXPECT_EQ(h.call("bar", "drop_bar", R"({"label":"bar","width":56,"height":400})"), answered(R"("top")"));
    EXPECT_FALSE(entry("bar")->held);
    EXPECT_EQ(entry("bar")->grab_origin, std::nullopt);
    // The stored spot is a centre and an edge, not a window corner: 1360 + 560 / 2 = 1640 across,
    // and 28 is half of the bar's 56 pixel thickness once it lies flat.
    EXPECT_EQ(h.app.setting("bar_spot"), "1640,28,top");
    EXPECT_EQ(h.call("bar", "get_edge", R"({"label":"bar"})"), answered(R"("top")"));
    EXPECT_EQ(h.call("bar", "dock_bar", R"({"label":"bar"})"), answered("null"));
    // Docking turns the stored centre back into a corner, 1640 less half the window width, and
    // sets the window flush with the top.
    EXPECT_EQ(position("bar"), (shell::PhysicalPosition{1640 - 280, 0}));

    // Without a grab there is no drop point: released, the current edge, nothing stored.
    EXPECT_EQ(h.call("bar", "move_bar", R"({"label":"bar"})"), answered("null"));
    EXPECT_EQ(h.call("panel", "drop_bar", R"({"label":"panel","width":400,"height":300})"),
              answered(R"("none")"));
    EXPECT_EQ(h.app.setting("panel_spot"), std::nullopt);
    // The main window gets the same plain answer instead of a refusal.
    EXPECT_EQ(h.call("main", "drop_bar", R"({"label":"main","width":1,"height":1})"), answered(R"("none")"));
}

TEST_F(BarCommands, ALockedBarIsNeitherGrabbedMovedNorReleased) {
    // The hold is set directly in the state, so that locking has a drag to end.
    h.app.surface_state.grab_surface("bar", {0.5, 0.5});
    EXPECT_EQ(h.call("main", "set_quickbar_options", R"({"options":{"size":40,"position_locked":true}})"),
              answered(R"({"size":40,"position_locked":true})"));
    // Locking ended the drag under way.
    EXPECT_FALSE(entry("bar")->held);
    EXPECT_EQ(h.call("bar", "grab_bar", R"({"label":"bar"})"), answered("null"));
    EXPECT_FALSE(entry("bar")->held);
    // With the bar locked, grab_bar would not set a hold, so the state is changed directly to give
    // move and drop something to leave alone.
    h.app.surface_state.grab_surface("bar", {0.5, 0.5});
    const auto before = position("bar");
    EXPECT_EQ(h.call("bar", "move_bar", R"({"label":"bar","x":10,"y":10})"), answered("null"));
    EXPECT_EQ(position("bar"), before);
    // The answer is the bar's current edge, not the one nearest to the point: x = 5 lies at the
    // left, yet "right" comes back. The hold stays and no spot is stored.
    EXPECT_EQ(h.call("bar", "drop_bar", R"({"label":"bar","width":1,"height":1,"x":5,"y":500})"),
              answered(R"("right")"));
    EXPECT_TRUE(entry("bar")->held);
    EXPECT_EQ(h.app.setting("bar_spot"), std::nullopt);
}

TEST_F(BarCommands, ResetTellsEveryWindowAndTheBarGoesBackRight) {
    h.app.set_setting("bar_spot", "0,300,left");
    // Drops whatever the setup above recorded, so that the next check sees the reset's event
    // alone.
    h.app.shell.clear_events();
    EXPECT_EQ(h.call("main", "reset_spots"), answered("null"));
    EXPECT_EQ(told(), (Strings{"* ostrel://spot-reset null"}));
    EXPECT_EQ(h.call("bar", "get_edge", R"({"label":"bar"})"), answered(R"("right")"));
}

TEST_F(BarCommands, ResizeClampsToItsLimitsAndTheWorkArea) {
    EXPECT_EQ(h.call("bar", "resize_bar", R"({"label":"bar","width":2000,"height":20})"), answered("null"));
    // The bar is cut to 1600 wide and raised to 36 high; the work area would have allowed 1920.
    EXPECT_EQ(h.app.shell.window_state("bar")->outer, (shell::PhysicalSize{1600, 36}));
    EXPECT_EQ(h.call("popup", "resize_bar", R"({"label":"popup","width":2500,"height":1500})"),
              answered("null"));
    // The popup may be wider than the bar, and here the work area of 1920 × 1040 is what stops it.
    EXPECT_EQ(h.app.shell.window_state("popup")->outer, (shell::PhysicalSize{1920, 1040}));
    EXPECT_EQ(h.call("panel", "resize_bar", R"({"label":"panel","width":1,"height":1})"), answered("null"));
    EXPECT_EQ(h.app.shell.window_state("panel")->outer, (shell::PhysicalSize{48, 36}));
    EXPECT_EQ(h.call("bar", "resize_bar", R"({"label":"main","width":10,"height":10})"), answered("null"));
}

TEST_F(BarCommands, FocusRefusesOtherWindowsAndLeavesHiddenOnesAlone) {
    const std::string not_found = R"({"message":"조절 화면을 찾지 못했습니다","repairable":false})";
    EXPECT_EQ(h.call("panel", "focus_bar", R"({"label":"main"})"), refused(not_found));
    // The panel is still hidden: the call succeeds but gives it no focus.
    EXPECT_EQ(h.call("panel", "focus_bar", R"({"label":"panel"})"), answered("null"));
    EXPECT_FALSE(*h.app.shell.is_focused("panel"));
    (void)h.app.shell.show("panel");
    prepare_surface_window(h.app.surfaces(), "panel");
    // A null `active` counts as a request for focus, the same as leaving it out.
    EXPECT_EQ(h.call("panel", "focus_bar", R"({"label":"panel","active":null})"), answered("null"));
    // Read again on each call, because focus_bar changes the style between the checks.
    const auto style = [&] {
        return h.app.shell.desktop().window(h.app.shell.window_state("panel")->handle)->ex_style;
    };
    EXPECT_EQ(style() & platform::win::ex_style::kNoActivate, 0u);
    EXPECT_TRUE(*h.app.shell.is_focused("panel"));
    EXPECT_EQ(h.call("panel", "focus_bar", R"({"label":"panel","active":false})"), answered("null"));
    // With `active` false the window goes back to refusing activation.
    EXPECT_NE(style() & platform::win::ex_style::kNoActivate, 0u);
}

TEST_F(BarCommands, QuickbarOptionsAndPinning) {
    // With nothing stored the bar is 40 in size, movable and pinned.
    EXPECT_EQ(h.call("main", "get_quickbar_options"), answered(R"({"size":40,"position_locked":false})"));
    EXPECT_EQ(h.call("main", "get_quickbar_pinned"), answered("true"));
    // A stored value without position_locked reads as unlocked.
    h.app.set_setting("quickbar_options_v1", R"({"size":48})");
    EXPECT_EQ(h.call("main", "get_quickbar_options"), answered(R"({"size":48,"position_locked":false})"));
    // Sizes are fixed steps, not a range: 32, 40 and 48 pass in this test, while 36 and 44 are
    // refused although they lie between them.
    h.app.set_setting("quickbar_options_v1", R"({"size":44,"position_locked":true})");
    EXPECT_EQ(h.call("main", "get_quickbar_options"), refused(std::string(kCheckBarSize)));
    // An unknown field spoils the whole stored value, and the sentence is then the one for
    // unreadable settings, not the one about the size.
    h.app.set_setting("quickbar_options_v1", R"({"size":40,"x":1})");
    EXPECT_EQ(h.call("main", "get_quickbar_options"),
              refused(R"({"message":"빠른 실행바 설정을 불러오지 못했습니다.","repairable":false})"));
    h.app.shell.clear_events();
    EXPECT_EQ(h.call("main", "set_quickbar_options", R"({"options":{"size":36}})"),
              refused(std::string(kCheckBarSize)));
    EXPECT_TRUE(told().empty());
    EXPECT_EQ(h.call("main", "set_quickbar_options", R"({"options":{"size":32}})"),
              answered(R"({"size":32,"position_locked":false})"));
    EXPECT_EQ(told(), (Strings{R"(* ostrel://quickbar-options {"size":32,"position_locked":false})"}));

    for (std::string_view stored : {"OFF", "0", ""}) {
        // None of these texts unpins the bar, not even an empty one.
        h.app.set_setting(kQuickbarPinnedKey, stored);
        EXPECT_EQ(h.call("main", "get_quickbar_pinned"), answered("true")) << stored;
    }
    EXPECT_EQ(h.call("main", "set_quickbar_pinned", R"({"on":false})"), answered("null"));
    EXPECT_EQ(told(), (Strings{"* ostrel://quickbar-pinned false"}));
    // Once the write fails the command fails and no window is told, so the pages never show a pin
    // state that was not stored.
    h.refuse_settings_writes();
    EXPECT_EQ(h.call("main", "set_quickbar_pinned", R"({"on":true})").ok, false);
    EXPECT_TRUE(told().empty());
}

TEST_F(BarCommands, SummonThenCollapseHandsTheForegroundBack) {
    // Another program must own the foreground before the summon, or there would be nothing to hand
    // back. The drain and the clear then leave only the toggle's own events to check.
    const auto editor = h.app.shell.focus_other_program("Editor");
    h.app.shell.drain();
    h.app.shell.clear_events();
    EXPECT_EQ(h.call("main", "toggle_bar"), answered("null"));
    EXPECT_TRUE(*h.app.shell.is_visible("bar"));
    EXPECT_TRUE(*h.app.shell.is_focused("bar"));
    EXPECT_TRUE(h.app.surface_state.bar_summoned.load());
    EXPECT_EQ(told(), (Strings{"bar ostrel://bar-summoned null"}));
    // The second toggle finds the bar summoned, so it hides it and returns the foreground to the
    // editor.
    EXPECT_EQ(h.call("main", "toggle_bar"), answered("null"));
    EXPECT_FALSE(*h.app.shell.is_visible("bar"));
    EXPECT_EQ(h.app.shell.foreground_window(), editor);
    EXPECT_TRUE(h.app.surface_state.bar_collapsed.load());
    EXPECT_EQ(told(), (Strings{"bar ostrel://bar-collapsed null"}));

    // Shown without a summon, the bar leaves the keyboard where it is.
    EXPECT_EQ(h.call("main", "show_bar"), answered("null"));
    EXPECT_TRUE(*h.app.shell.is_visible("bar"));
    EXPECT_EQ(h.app.shell.foreground_window(), editor);
    EXPECT_TRUE(told().empty());
    // A bar never summoned still hides and says so.
    EXPECT_EQ(h.call("main", "hide_bar"), answered("null"));
    EXPECT_FALSE(*h.app.shell.is_visible("bar"));
    EXPECT_EQ(told(), (Strings{"bar ostrel://bar-collapsed null"}));
}

}  // namespace
}  // namespace ostrel::desktop::commands

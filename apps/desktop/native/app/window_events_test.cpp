// The window events: closes refused and handed to the page, surfaces told when the person turned
// elsewhere, a key capture ended with its window's attention, the home window's icons on a new scale.
#include "app/window_events.hpp"

#include <gtest/gtest.h>

#include "app/testing/app_testing.hpp"
#include "app/tray.hpp"
#include "shortcuts/shortcut_capture.hpp"
#include "surfaces/surfaces.hpp"

namespace ostrel::desktop {
namespace {

using testing::AppHarness;

class WindowEventsTest : public ::testing::Test {
protected:
    WindowEventsTest() {
        h.shell.set_window_event_handler([this](std::string_view label, shell::WindowEvent& e) {
            on_window_event(h.app().home(), h.surfaces(), h.captures, label, e);
        });
        open_main_window_with_intent(h.app().home());
        h.shell.drain();
        h.shell.clear_events();
    }
    // Shows a window and gives it the focus, then lets another program take the front.
    void lose_to_other_program(std::string_view label) {
        (void)h.shell.show(label);
        (void)h.shell.set_focus(label);
        h.shell.drain();
        h.shell.clear_events();
        h.shell.focus_other_program("Editor");
        h.shell.drain();
    }
    // The events of the program's own kinds that each window heard, window first.
    std::vector<std::string> told() {
        std::vector<std::string> out;
        for (const auto& e : h.shell.events())
            out.push_back(e.target.value_or("*") + " " + e.event + " " + e.payload);
        return out;
    }

    AppHarness h;
};

TEST_F(WindowEventsTest, ClosesOfMainPanelAndPopupAreRefusedAndHandedToTheirPage) {
    struct Case {
        std::string_view label;
        std::vector<std::string> told;
        bool stays;
    };
    const Case cases[] = {
        {"main", {"main ostrel://main-close-requested null"}, true},
        {"panel", {"panel ostrel://surface-close-requested null"}, true},
        {"popup", {"popup ostrel://surface-close-requested null"}, true},
        {"bar", {}, false},  // not intercepted: it closes
    };
    for (const auto& c : cases) {
        h.shell.clear_events();
        ASSERT_TRUE(h.shell.request_close(c.label));
        h.shell.drain();
        EXPECT_EQ(told(), c.told) << c.label;
        EXPECT_EQ(h.shell.has_window(c.label), c.stays) << c.label;
    }
}

TEST_F(WindowEventsTest, TheBarIsDismissedOnlyWhenNotPinned) {
    struct Case {
        std::optional<std::string_view> pinned;
        bool dismissed;
    };
    const Case cases[] = {{std::nullopt, false}, {"on", false}, {"Off", false}, {"off", true}};
    for (const auto& c : cases) {
        h.set_setting(kQuickbarPinnedKey, c.pinned);
        lose_to_other_program("bar");
        EXPECT_EQ(told() == std::vector<std::string>{"bar ostrel://surface-dismiss null"}, c.dismissed)
            << c.pinned.value_or("absent");
    }
    // Hidden: nothing to put away.
    (void)h.shell.hide("bar");
    h.shell.drain();
    h.shell.clear_events();
    shell::WindowEvent lost = shell::WindowEvent::focused(false);
    on_window_event(h.app().home(), h.surfaces(), h.captures, "bar", lost);
    EXPECT_TRUE(told().empty());
}

TEST_F(WindowEventsTest, ThePanelIsDismissedWhenVisibleAndTheDrawerByWhereThePointerIs) {
    lose_to_other_program("panel");
    EXPECT_EQ(told(), (std::vector<std::string>{"panel ostrel://surface-dismiss null"}));

    register_surface_windows(h.surfaces());
    ASSERT_TRUE(h.shell.create_tray(
        {std::string(kTrayId), "KESTOVAN", config::default_window_icon(), {}, false, {}, {}}));
    // The pointer on the tray icon: that click's own handler closes the drawer.
    const auto tray = *h.shell.tray_rect(kTrayId);
    h.shell.set_cursor_position({tray.left + 1, tray.top + 1});
    lose_to_other_program("popup");
    EXPECT_TRUE(told().empty());
    // Over the program that took the front, off the drawer: dismissed.
    (void)h.shell.set_outer_position("popup", {1200, 500});
    h.shell.set_cursor_position({150, 150});
    lose_to_other_program("popup");
    EXPECT_EQ(told(), (std::vector<std::string>{"popup ostrel://surface-dismiss null"}));
}

TEST_F(WindowEventsTest, ACaptureEndsWithItsWindowsAttention) {
    const std::string cancelled = R"(* ostrel://shortcut-capture-cancelled {"window":"main","session":"s1"})";
    // Lost to another program.
    (void)h.captures.begin_shortcut_capture("main", "s1");
    lose_to_other_program("main");
    EXPECT_EQ(told(), (std::vector<std::string>{cancelled}));
    EXPECT_EQ(h.captures.current_shortcut_capture(), std::nullopt);

    // A focus loss after which the window is still in front is no loss.
    (void)h.shell.set_focus("main");
    h.shell.drain();
    (void)h.captures.begin_shortcut_capture("main", "s1");
    h.shell.clear_events();
    shell::WindowEvent still_in_front = shell::WindowEvent::focused(false);
    on_window_event(h.app().home(), h.surfaces(), h.captures, "main", still_in_front);
    EXPECT_EQ(h.captures.current_shortcut_capture(), (ShortcutCapture{"main", "s1"}));
    EXPECT_TRUE(told().empty());

    // The close button ends it too, and the close still goes to the page.
    ASSERT_TRUE(h.shell.request_close("main"));
    h.shell.drain();
    EXPECT_EQ(told(), (std::vector<std::string>{cancelled, "main ostrel://main-close-requested null"}));

    // A capture of another window stays.
    (void)h.captures.begin_shortcut_capture("panel", "s2");
    lose_to_other_program("main");
    EXPECT_EQ(h.captures.current_shortcut_capture(), (ShortcutCapture{"panel", "s2"}));
}

TEST_F(WindowEventsTest, TheHomeWindowTakesItsIconsAgainOnANewScale) {
    const config::RgbaImage other = *config::program_icon(24);
    ASSERT_TRUE(h.shell.set_icons("main", other, other));
    shell::WindowEvent scaled = shell::WindowEvent::scale_factor_changed(2.0);
    on_window_event(h.app().home(), h.surfaces(), h.captures, "main", scaled);
    EXPECT_EQ(h.shell.window_state("main")->settings.small_icon, 16u);  // for the window's own scale, 1
    EXPECT_EQ(h.shell.window_state("main")->settings.big_icon, 32u);
    // Another window's scale change sets nothing.
    ASSERT_TRUE(h.shell.set_icons("bar", other, other));
    on_window_event(h.app().home(), h.surfaces(), h.captures, "bar", scaled);
    EXPECT_EQ(h.shell.window_state("bar")->settings.small_icon, 24u);
}

}  // namespace
}  // namespace ostrel::desktop

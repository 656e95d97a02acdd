// The surfaces' switch commands and the home window's close, through the dispatcher: exact replies,
// the windows following the switches, the events, a switch that cannot be written (the storage
// failure and no event), and the one-time background notice.
#include "commands/surfaces.hpp"

#include <gtest/gtest.h>

#include "bar/bar.hpp"
#include "commands/command_testing.hpp"
#include "ostrel-platform-windows/utf16.hpp"
#include "shortcuts/shortcut_capture.hpp"
#include "surfaces/panel_visibility.hpp"

namespace ostrel::desktop::commands {
namespace {

using testing::answered;
using testing::CommandHarness;
using testing::kStorageUnavailable;
using testing::refused;
using Strings = std::vector<std::string>;

// Drains the shell's recorded events into lines of target, event and payload, in sending order. An
// event without a target, sent by emit_all, gets * in its place.
Strings told(CommandHarness& h) {
    Strings out;
    for (const auto& e : h.app.shell.events())
        out.push_back(e.target.value_or("*") + " " + e.event + " " + e.payload);
    // Clearing here means each call reports only what was sent since the one before, so the checks
    // below can compare whole lists.
    h.app.shell.clear_events();
    return out;
}

TEST(SurfaceCommands, TheSwitchesReadExactly) {
    CommandHarness h;
    EXPECT_EQ(h.call("panel", "get_panel"), answered("true"));
    EXPECT_EQ(h.call("panel", "get_edge_handle"), answered("false"));
    // The match is case-sensitive: OFF is not the stored form of the switch, so the panel still
    // reads as shown.
    h.app.set_setting(kPanelVisibleKey, "OFF");
    EXPECT_EQ(h.call("panel", "get_panel"), answered("true"));
    h.app.set_setting(kPanelVisibleKey, "off");
    EXPECT_EQ(h.call("panel", "get_panel"), answered("false"));
    h.app.set_setting(kEdgeHandleKey, "on");
    EXPECT_EQ(h.call("bar", "get_edge_handle"), answered("true"));
    // Unreadable: the defaults.
    h.break_settings_table();
    EXPECT_EQ(h.call("panel", "get_panel"), answered("true"));
    EXPECT_EQ(h.call("panel", "get_edge_handle"), answered("false"));
}

TEST(SurfaceCommands, SetPanelShowsOrHidesThePanelAndTellsEveryWindow) {
    CommandHarness h;
    EXPECT_EQ(h.call("main", "set_panel", R"({"on":false})"), answered("null"));
    // The panel was hidden already: only the switch's own event.
    EXPECT_EQ(told(h), (Strings{"* ostrel://panel-changed false"}));
    EXPECT_EQ(h.app.setting(kPanelVisibleKey), "off");
    EXPECT_EQ(h.call("main", "set_panel", R"({"on":true})"), answered("null"));
    // The visibility event comes first because the window is brought in line before the switch's
    // new value is broadcast.
    EXPECT_EQ(told(h), (Strings{"* ostrel://panel-visibility true", "* ostrel://panel-changed true"}));
    EXPECT_TRUE(*h.app.shell.is_visible("panel"));
    EXPECT_EQ(h.call("main", "set_panel", R"({"on":true})"), answered("null"));
    // The panel is already visible, so no visibility event is sent, yet panel-changed goes out
    // even when the value stays the same.
    EXPECT_EQ(told(h), (Strings{"* ostrel://panel-changed true"}));
    // A string is not taken for a boolean. Only the refusal is checked here, not its wording.
    EXPECT_EQ(h.call("main", "set_panel", R"({"on":"yes"})").ok, false);
}

TEST(SurfaceCommands, ASwitchThatCannotBeWrittenAnswersTheStorageFailureAndSendsNothing) {
    for (std::string_view name : {"set_panel", "set_edge_handle"}) {
        // A fresh harness for each switch keeps the log count and the window states of one pass
        // out of the next.
        CommandHarness h;
        h.refuse_settings_writes();
        h.app.shell.clear_events();
        EXPECT_EQ(h.call("main", name, R"({"on":true})"), refused(std::string(kStorageUnavailable))) << name;
        EXPECT_TRUE(told(h).empty()) << name;
        // The call asked for on, so a window that is still hidden proves the handler stopped at
        // the failed write.
        EXPECT_FALSE(*h.app.shell.is_visible("panel"));
        EXPECT_FALSE(*h.app.shell.is_visible("bar"));
        // An assertion rather than an expectation, since the next line indexes the first entry.
        // One failed write logs exactly one line.
        ASSERT_EQ(h.log.lines().size(), 1u);
        EXPECT_EQ(h.log.lines()[0].target, "storage");
    }
}

TEST(SurfaceCommands, TheEdgeHandleOnShowsTheBarAndOffCollapsesIt) {
    CommandHarness h;
    EXPECT_EQ(h.call("main", "set_edge_handle", R"({"on":true})"), answered("null"));
    // handle-shown goes to the bar alone and tells whether the handle is on screen; handle-changed
    // goes to every window and carries the switch.
    EXPECT_EQ(told(h), (Strings{"bar ostrel://handle-shown true", "* ostrel://handle-changed true"}));
    EXPECT_TRUE(*h.app.shell.is_visible("bar"));

    // Off while the bar is summoned: collapsed, then told it is not shown.
    h.app.surface_state.bar_summoned = true;
    EXPECT_EQ(h.call("main", "set_edge_handle", R"({"on":false})"), answered("null"));
    // The order follows the off branch: collapse_bar sends its own event, then the handler tells
    // the bar, then everyone.
    EXPECT_EQ(told(h), (Strings{"bar ostrel://bar-collapsed null", "bar ostrel://handle-shown false",
                                "* ostrel://handle-changed false"}));
    EXPECT_FALSE(*h.app.shell.is_visible("bar"));
    EXPECT_FALSE(h.app.surface_state.bar_summoned.load());
    EXPECT_TRUE(h.app.surface_state.bar_collapsed.load());

    // On again right after the collapse shows the handle, unless a full-screen program is in front.
    h.app.surface_state.fullscreen_in_front = true;
    h.app.set_setting("quickbar_pinned_v1", "off");
    EXPECT_EQ(h.call("main", "set_edge_handle", R"({"on":true})"), answered("null"));
    // The two values differ on purpose: the switch is on, but the handle stays hidden behind the
    // full-screen program. The collapse mark is cleared all the same.
    EXPECT_EQ(told(h), (Strings{"bar ostrel://handle-shown false", "* ostrel://handle-changed true"}));
    EXPECT_FALSE(h.app.surface_state.bar_collapsed.load());
    h.app.surface_state.fullscreen_in_front = false;
    // Same switch value as before; repeating the command works out the bar's visibility again, and
    // now nothing holds it back.
    EXPECT_EQ(h.call("main", "set_edge_handle", R"({"on":true})"), answered("null"));
    EXPECT_TRUE(*h.app.shell.is_visible("bar"));
}

TEST(SurfaceCommands, ClosingTheHomeEndsItsCaptureAndShowsTheNoticeOnce) {
    CommandHarness h;
    // With the panel off, background_notice picks the text that does not mention the pad; no
    // locale is set, so it comes in Korean.
    h.app.set_setting(kPanelVisibleKey, "off");
    EXPECT_EQ(h.call("panel", "open_main_window"), answered("null"));
    (void)h.app.captures.begin_shortcut_capture("main", "s1");
    h.app.shell.clear_events();
    EXPECT_EQ(h.call("main", "close_main_window"), answered("null"));
    EXPECT_FALSE(h.app.shell.has_window("main"));
    // The capture begun for main must not outlive its window; close_main_window cancels it before
    // dismissing the home.
    EXPECT_EQ(h.app.captures.current_shortcut_capture(), std::nullopt);
    EXPECT_EQ(h.app.setting("close_hint_shown"), "1");
    // The notice is posted to the blocking executor but read here without waiting, so the test
    // relies on that work having run once the call returns.
    const auto shown = h.sim.sims.toasts.shown();
    ASSERT_EQ(shown.size(), 1u);
    // The toast holds UTF-16, so it is converted back before being compared with the UTF-8
    // literal.
    EXPECT_EQ(platform::from_utf16(shown[0].title), "KESTOVAN");
    EXPECT_EQ(platform::from_utf16(shown[0].text),
              "KESTOVAN은 백그라운드에서 계속 실행됩니다. 알림 영역에서 다시 열거나 종료할 수 있습니다.");

    EXPECT_EQ(h.call("panel", "open_main_window"), answered("null"));
    EXPECT_EQ(h.call("main", "close_main_window"), answered("null"));
    // The list still holds the first toast, so a count of one means the second close added none.
    EXPECT_EQ(h.sim.sims.toasts.shown().size(), 1u);
}

TEST(SurfaceCommands, TheNoticeSpeaksEnglishAndNamesThePadWhenItIsShown) {
    CommandHarness h;
    // The panel switch is left unset and reads as shown, so this takes the other branch on both
    // choices: English, and the text with the pad.
    h.app.set_setting("ui_locale_v1", "en");
    EXPECT_EQ(h.call("main", "close_main_window"), answered("null"));
    const auto shown = h.sim.sims.toasts.shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(platform::from_utf16(shown[0].text),
              "KESTOVAN keeps running in the background. Your pad is on the desktop. Reopen or quit it from "
              "the notification area.");
}

TEST(SurfaceCommands, QuitEndsTheProgramWithCodeZero) {
    CommandHarness h;
    // Checked first so that the zero below can only come from quit_app, not from a code that was
    // there from the start.
    EXPECT_EQ(h.app.shell.exit_code(), std::nullopt);
    EXPECT_EQ(h.call("main", "quit_app"), answered("null"));
    EXPECT_EQ(h.app.shell.exit_code(), 0);
}

}  // namespace
}  // namespace ostrel::desktop::commands

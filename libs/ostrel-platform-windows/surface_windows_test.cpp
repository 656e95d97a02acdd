/*
 * Checks SurfaceWindows against the simulated desktop rather than a real one. Tests set up windows
 * or pointer state there, call through `windows`, then read the outcome back from the simulation,
 * or count its calls where a repeated request must write nothing. Steps within a test build on
 * each other, so their order matters.
 */
#include <gtest/gtest.h>

#include "ostrel-platform-windows/surface_windows.hpp"
#include "ostrel-platform-windows/testing/sim_platform.hpp"

namespace ostrel::platform {
namespace {

using win::Hwnd;
namespace call = sim::call;
namespace style = win::ex_style;

// `s` comes before `windows` because members are built in order and SurfaceWindows keeps
// references to the simulated systems that `s` holds.
struct Surfaces : ::testing::Test {
    Surfaces() { s.standard_desktop(); }
    testing::SimPlatform s;
    SurfaceWindows windows{s.systems()};
    std::uint32_t style_of(Hwnd h) { return s.desktop.window(h)->ex_style; }
};

TEST_F(Surfaces, TheWindowUnderThePointerPassesOverOnesThatLetTheMouseThrough) {
    const Hwnd below = s.desktop.add_app_window({.image_path = u"C:\\a.exe"}, {.rect = {0, 0, 800, 600}});
    const Hwnd bar = s.desktop.create_window({.title = u"bar", .rect = {100, 100, 300, 200}});
    // The two windows overlap here and the bar, made later, is on top; at (50, 50) only the app
    // window is left.
    EXPECT_EQ(windows.root_window_at({150, 150}), bar);
    EXPECT_EQ(windows.root_window_at({50, 50}), below);
    // Right and bottom edges are outside.
    EXPECT_EQ(windows.root_window_at({300, 150}), below);

    EXPECT_TRUE(windows.set_click_through(bar, true));
    EXPECT_EQ(style_of(bar) & (style::kLayered | style::kTransparent), style::kLayered | style::kTransparent);
    EXPECT_EQ(windows.root_window_at({150, 150}), below);
    // Written only on a change.
    const auto writes = s.desktop.call_count(call::kSetWindowLongPtr);
    EXPECT_FALSE(windows.set_click_through(bar, true));
    EXPECT_EQ(s.desktop.call_count(call::kSetWindowLongPtr), writes);
    EXPECT_TRUE(windows.set_click_through(bar, false));
    EXPECT_EQ(style_of(bar) & (style::kLayered | style::kTransparent), 0u);
    EXPECT_EQ(windows.root_window_at({150, 150}), bar);

    // One of the two bits alone still takes the mouse, and is made whole.
    (void)s.sims.surfaces.set_ex_style(bar, style_of(bar) | style::kLayered);
    // Layered without transparent still catches the pointer, yet the style is not as wanted, so
    // the next call writes and answers true.
    EXPECT_EQ(windows.root_window_at({150, 150}), bar);
    EXPECT_TRUE(windows.set_click_through(bar, true));
}

TEST_F(Surfaces, MouseButtonsAreReadFromTheHighBit) {
    s.desktop.move_cursor({5, 6});
    EXPECT_EQ(windows.cursor(), (win::Point{5, 6}));
    EXPECT_EQ(windows.mouse_buttons(), 0u);
    s.desktop.set_mouse_buttons(sim::mouse_button::kLeft | sim::mouse_button::kMiddle);
    // The simulation's button constants are separate from the ones answered; left and middle
    // together must give 0x1 | 0x4 = 0x5.
    EXPECT_EQ(windows.mouse_buttons(), mouse::kLeft | mouse::kMiddle);
    s.desktop.set_mouse_buttons(sim::mouse_button::kRight);
    EXPECT_EQ(windows.mouse_buttons(), mouse::kRight);
}

TEST_F(Surfaces, ToolWindowStyleIsWrittenWhileHiddenAndOnlyOnAChange) {
    // Starts with the taskbar's style, so the first call has a bit to clear as well as one to set.
    const Hwnd pad = s.desktop.create_window({.title = u"pad", .ex_style = style::kAppWindow});
    windows.apply_tool_window_style(pad);
    EXPECT_EQ(style_of(pad) & (style::kAppWindow | style::kToolWindow), style::kToolWindow);
    EXPECT_TRUE(s.desktop.window(pad)->visible);
    // Emptied so that anything the second call writes would show; the style is already right by
    // now.
    s.desktop.clear_journal();
    windows.apply_tool_window_style(pad);
    EXPECT_TRUE(s.desktop.journal().empty());

    // Topmost survives a style write, as on Windows; it changes through SetWindowPos.
    windows.set_topmost(pad, true);
    windows.set_no_activate(pad);
    EXPECT_TRUE(s.desktop.window(pad)->topmost);
    EXPECT_NE(style_of(pad) & style::kNoActivate, 0u);
    windows.clear_no_activate(pad);
    EXPECT_EQ(style_of(pad) & style::kNoActivate, 0u);
    EXPECT_TRUE(s.desktop.window(pad)->topmost);

    windows.clear_system_backdrop(pad);
    EXPECT_EQ(s.sims.surfaces.backdrop(pad), win::SystemBackdrop::None);
}

TEST_F(Surfaces, OtherProgramWindowsAreLiveVisibleUncloakedAndNotOurs) {
    const Hwnd other = s.desktop.add_app_window({.image_path = u"C:\\a.exe"}, {.title = u"a"});
    const Hwnd hidden = s.desktop.add_app_window({.image_path = u"C:\\b.exe"}, {.visible = false});
    const Hwnd cloaked = s.desktop.add_app_window({.image_path = u"C:\\c.exe"}, {.cloaked = 1});
    const Hwnd ours = s.desktop.create_window({.title = u"main"});
    EXPECT_TRUE(windows.is_other_program_window(other));
    // Each fails one condition: no window, the zero handle, hidden, cloaked, this program's own,
    // and a handle this test never made.
    for (const auto h : {std::optional<Hwnd>{}, std::optional<Hwnd>{0}, std::optional<Hwnd>{hidden},
                         std::optional<Hwnd>{cloaked}, std::optional<Hwnd>{ours}, std::optional<Hwnd>{0x999}})
        EXPECT_FALSE(windows.is_other_program_window(h));
}

TEST_F(Surfaces, BoundsInOneCall) {
    const Hwnd bar = s.desktop.create_window({.title = u"bar"});
    EXPECT_TRUE(windows.set_window_bounds(bar, 10, 20, 300, 40));
    // The rectangle holds edges, not sizes: 10 + 300 = 310 and 20 + 40 = 60.
    EXPECT_EQ(s.desktop.window(bar)->outer, (win::Rect{10, 20, 310, 60}));
    s.desktop.fail(call::kSetWindowPos);
    // A failed SetWindowPos comes back as false rather than being dropped.
    EXPECT_FALSE(windows.set_window_bounds(bar, 0, 0, 1, 1));
}

}  // namespace
}  // namespace ostrel::platform

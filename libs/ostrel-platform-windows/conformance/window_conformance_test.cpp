/*
 * Checks the promises of a window system: what a window answers about itself, z-order, moving,
 * show states, the foreground, lookup by class, and monitors. Windows are arranged through the
 * fixture's world and then queried and changed through windows(), so what the one makes the other
 * has to report. Where a change of size, show state or foreground is read back, the world settles
 * first so that waiting messages are handled. Order is compared through place(), where a smaller
 * number is nearer the top.
 */
#include <gmock/gmock.h>

#include <algorithm>

#include "ostrel-platform-windows/conformance/backend.hpp"
#include "ostrel-platform-windows/conformance/window_world.hpp"

namespace ostrel::platform::conformance {
namespace {

using ::testing::Contains;
using ::testing::Not;

// GoogleTest builds a new fixture for each case, so each has its own world, and the windows a case
// leaves open are closed when it ends.
class WindowSystemConformance : public ConformanceTest {
protected:
    const win::WindowSystem& windows() const { return systems().windows; }
    // The position of a window in the z-order EnumWindows reports, topmost first.
    std::ptrdiff_t place(win::Hwnd window) const {
        // -1 stands for a failed enumeration as well as for a window that is not listed.
        const auto all = windows().enum_windows();
        if (!all) return -1;
        const auto at = std::find(all->begin(), all->end(), window);
        return at == all->end() ? -1 : at - all->begin();
    }
    WindowWorld world{backend};
};

TEST_F(WindowSystemConformance, AWindowAnswersWhatItWasMadeWith) {
    const win::Rect rect{120, 140, 620, 540};
    const win::Hwnd window =
        world.make_window({.class_name = u"OstrelConformanceNote", .title = u"메모 — Notes", .rect = rect});

    EXPECT_TRUE(windows().is_window(window));
    EXPECT_TRUE(windows().is_window_visible(window));
    EXPECT_FALSE(windows().is_iconic(window));
    EXPECT_FALSE(windows().is_zoomed(window));
    EXPECT_THAT(windows().enum_windows().value(), Contains(window));
    // The length counts UTF-16 units without the nul: two syllables, a space, the dash, a space
    // and five letters make 10.
    EXPECT_EQ(windows().window_text_length(window), 10);
    EXPECT_EQ(windows().window_text(window, 64), u"메모 — Notes");
    EXPECT_EQ(windows().class_name(window, 64), u"OstrelConformanceNote");
    EXPECT_EQ(windows().window_process_id(window), world.own_process_id());
    // The window has no frame, so the outer rectangle is exactly the one asked for.
    EXPECT_EQ(windows().window_rect(window), rect);
    EXPECT_EQ(windows().ex_style(window) & win::ex_style::kTopmost, 0u);
}

TEST_F(WindowSystemConformance, TextAndClassAreCutToTheBufferWithItsNul) {
    const win::Hwnd window = world.make_window({.class_name = u"OstrelConformanceNote", .title = u"abcdef"});
    struct Case {
        std::int32_t capacity;
        std::u16string title;
        std::u16string class_name;
    };
    // The capacity includes the nul: 7 leaves six units, which holds the whole title but cuts the
    // class name to "Ostrel", and 4 leaves three. With 1 there is room for the nul alone and with
    // 0 for nothing; both answer empty text.
    const Case cases[] = {
        {7, u"abcdef", u"Ostrel"},
        {4, u"abc", u"Ost"},
        {1, u"", u""},
        {0, u"", u""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(windows().window_text(window, c.capacity), c.title) << c.capacity;
        EXPECT_EQ(windows().class_name(window, c.capacity), c.class_name) << c.capacity;
    }
}

TEST_F(WindowSystemConformance, AClosedWindowAnswersNothing) {
    // The handle is kept after closing, to show that it answers false, zero, empty text or nothing
    // instead of what the window last held. Only set_window_pos, at the end, is held to a
    // particular error code.
    const win::Hwnd window = world.make_window({.title = u"gone soon"});
    world.close_window(window);

    EXPECT_FALSE(windows().is_window(window));
    EXPECT_FALSE(windows().is_window_visible(window));
    EXPECT_THAT(windows().enum_windows().value(), Not(Contains(window)));
    EXPECT_EQ(windows().window_text_length(window), 0);
    EXPECT_EQ(windows().window_text(window, 64), u"");
    EXPECT_EQ(windows().class_name(window, 64), u"");
    EXPECT_EQ(windows().window_process_id(window), 0u);
    EXPECT_EQ(windows().window_rect(window), std::nullopt);
    EXPECT_EQ(windows().dwm_extended_frame_bounds(window), std::nullopt);
    EXPECT_FALSE(windows().set_foreground_window(window));
    // ERROR_INVALID_WINDOW_HANDLE.
    EXPECT_EQ(windows().set_window_pos(window, win::kHwndTop, 0, 0, 10, 10, 0), std::unexpected(1400u));
}

TEST_F(WindowSystemConformance, NewWindowsComeOnTopAndEnumWindowsListsTopmostFirst) {
    const win::Hwnd below = world.make_window({.title = u"below"});
    const win::Hwnd above = world.make_window({.title = u"above"});
    // A window that is not listed would give -1, so this tells a missing window from a wrong
    // order.
    ASSERT_GE(place(below), 0);
    EXPECT_LT(place(above), place(below));
    // get_window is stricter than place(): the two must be direct neighbours, with Next going down
    // the order and Previous going up.
    EXPECT_EQ(windows().get_window(above, win::WindowRelation::Next), below);
    EXPECT_EQ(windows().get_window(below, win::WindowRelation::Previous), above);

    // The flags keep position and size, so the four zeros are ignored and the call changes the
    // z-order alone.
    ASSERT_TRUE(windows().set_window_pos(below, win::kHwndTop, 0, 0, 0, 0,
                                         win::swp::kNoMove | win::swp::kNoSize | win::swp::kNoActivate));
    EXPECT_LT(place(below), place(above));

    // Behind a given window.
    ASSERT_TRUE(windows().set_window_pos(below, above, 0, 0, 0, 0,
                                         win::swp::kNoMove | win::swp::kNoSize | win::swp::kNoActivate));
    // Asks for the direct neighbour, since comparing places would also pass with other windows in
    // between.
    EXPECT_EQ(windows().get_window(above, win::WindowRelation::Next), below);
}

TEST_F(WindowSystemConformance, TopmostWindowsStayAboveTheOthers) {
    const win::Hwnd pinned = world.make_window({.title = u"pinned", .ex_style = win::ex_style::kTopmost});
    // Made later, yet it must land below `pinned`: a new window comes on top of its own band only,
    // and the topmost band lies above the ordinary one.
    const win::Hwnd plain = world.make_window({.title = u"plain"});
    EXPECT_NE(windows().ex_style(pinned) & win::ex_style::kTopmost, 0u);
    EXPECT_LT(place(pinned), place(plain));

    const std::uint32_t keep = win::swp::kNoMove | win::swp::kNoSize | win::swp::kNoActivate;
    // kHwndTop raises a window within its band and does not lift it into the topmost one.
    ASSERT_TRUE(windows().set_window_pos(plain, win::kHwndTop, 0, 0, 0, 0, keep));
    EXPECT_LT(place(pinned), place(plain));

    // kHwndTopmost changes the band: the extended style gains the topmost bit and the window goes
    // above `pinned`, which was there before it.
    ASSERT_TRUE(windows().set_window_pos(plain, win::kHwndTopmost, 0, 0, 0, 0, keep));
    EXPECT_NE(windows().ex_style(plain) & win::ex_style::kTopmost, 0u);
    EXPECT_LT(place(plain), place(pinned));

    // kHwndNoTopmost clears the bit again and puts the window at the head of the ordinary band, so
    // `pinned` is back above it.
    ASSERT_TRUE(windows().set_window_pos(plain, win::kHwndNoTopmost, 0, 0, 0, 0, keep));
    EXPECT_EQ(windows().ex_style(plain) & win::ex_style::kTopmost, 0u);
    EXPECT_LT(place(pinned), place(plain));
}

TEST_F(WindowSystemConformance, SetWindowPosMovesAndSizesUnlessTold) {
    const win::Hwnd window = world.make_window({.rect = {100, 100, 500, 400}});
    // With kNoZOrder the kHwndTop passed below has no effect; the cases are about position and
    // size alone.
    const std::uint32_t no_z = win::swp::kNoZOrder | win::swp::kNoActivate;
    struct Case {
        std::int32_t x, y, width, height;
        std::uint32_t flags;
        win::Rect after;
    };
    // One window goes through all the rows, so each starts from the last one's result and their
    // order matters. The first gives 10 + 300 = 310 and 20 + 200 = 220. The second ignores 999 and
    // keeps 300 by 200, ending at 350, 260. The third keeps 50, 60 and ends at 450, 160. The last
    // shows that negative positions are kept: -200 + 150 = -50 and -100 + 120 = 20.
    const Case cases[] = {
        {10, 20, 300, 200, no_z, {10, 20, 310, 220}},
        {50, 60, 999, 999, no_z | win::swp::kNoSize, {50, 60, 350, 260}},
        {999, 999, 400, 100, no_z | win::swp::kNoMove, {50, 60, 450, 160}},
        {-200, -100, 150, 120, no_z, {-200, -100, -50, 20}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(windows().set_window_pos(window, win::kHwndTop, c.x, c.y, c.width, c.height, c.flags));
        world.settle();
        EXPECT_EQ(windows().window_rect(window), c.after) << c.x << "," << c.y;
    }
}

TEST_F(WindowSystemConformance, ShowWindowAnswersWhetherItWasVisible) {
    const win::Hwnd window = world.make_window({.rect = {100, 100, 500, 400}, .visible = false});
    EXPECT_FALSE(windows().is_window_visible(window));
    // The answer is the visibility before the call, not success: showing a hidden window answers
    // false, hiding a shown one true, and hiding it again false.
    EXPECT_FALSE(windows().show_window(window, win::ShowCommand::ShowNoActivate));
    EXPECT_TRUE(windows().is_window_visible(window));
    EXPECT_TRUE(windows().show_window(window, win::ShowCommand::Hide));
    EXPECT_FALSE(windows().is_window_visible(window));
    EXPECT_FALSE(windows().show_window(window, win::ShowCommand::Hide));
}

TEST_F(WindowSystemConformance, MinimiseMaximiseAndRestore) {
    const win::Rect rect{100, 100, 500, 400};
    const win::Hwnd window = world.make_window({.rect = rect});

    windows().show_window(window, win::ShowCommand::Minimize);
    world.settle();
    EXPECT_TRUE(windows().is_iconic(window));
    EXPECT_FALSE(windows().is_zoomed(window));

    windows().show_window(window, win::ShowCommand::Restore);
    world.settle();
    EXPECT_FALSE(windows().is_iconic(window));
    // The rectangle from before minimising has to be remembered by the system and come back
    // unchanged.
    EXPECT_EQ(windows().window_rect(window), rect);

    windows().show_window(window, win::ShowCommand::Maximize);
    world.settle();
    EXPECT_TRUE(windows().is_zoomed(window));
    // The monitor is asked for by window, so the bounds below are those of the monitor it was
    // maximised on.
    const auto monitor = windows().monitor_from_window(window);
    ASSERT_TRUE(monitor);
    const auto info = windows().monitor_info(*monitor);
    ASSERT_TRUE(info);
    // A maximised window covers the work area at least, and a window without a frame overhangs no
    // edge of its monitor.
    const auto maximised = windows().window_rect(window);
    ASSERT_TRUE(maximised);
    // Each edge may lie anywhere between the work area's and the monitor's. On a 1920 by 1080
    // monitor with a work area 1040 high, a bottom edge from 1040 to 1080 passes.
    EXPECT_LE(maximised->left, info->work.left);
    EXPECT_LE(maximised->top, info->work.top);
    EXPECT_GE(maximised->right, info->work.right);
    EXPECT_GE(maximised->bottom, info->work.bottom);
    EXPECT_GE(maximised->left, info->monitor.left);
    EXPECT_GE(maximised->top, info->monitor.top);
    EXPECT_LE(maximised->right, info->monitor.right);
    EXPECT_LE(maximised->bottom, info->monitor.bottom);

    windows().show_window(window, win::ShowCommand::Restore);
    world.settle();
    EXPECT_FALSE(windows().is_zoomed(window));
    EXPECT_EQ(windows().window_rect(window), rect);
}

TEST_F(WindowSystemConformance, AWindowAcceptedForTheForegroundIsInFront) {
    const win::Hwnd first = world.make_window({.title = u"first"});
    const win::Hwnd second = world.make_window({.title = u"second"});
    // `second` was made last and lies on top, so the first round already has to change the order;
    // the third returns to a window that has lost the foreground.
    for (win::Hwnd window : {first, second, first}) {
        EXPECT_TRUE(windows().set_foreground_window(window));
        world.settle();
        EXPECT_EQ(windows().foreground_window(), window);
    }
}

TEST_F(WindowSystemConformance, FindWindowTakesTheFirstOfItsClassInZOrder) {
    const win::Hwnd older = world.make_window({.class_name = u"OstrelConformanceFind", .title = u"older"});
    const win::Hwnd newer = world.make_window({.class_name = u"OstrelConformanceFind",
                                               .title = u"newer",
                                               .child_classes = {u"OstrelChildA", u"OstrelChildB"}});
    // Both windows share the class, and `newer` is found because it was made last and so lies on
    // top.
    EXPECT_EQ(windows().find_window(u"OstrelConformanceFind"), newer);
    EXPECT_EQ(windows().find_window(u"OstrelConformanceNoSuchClass"), std::nullopt);

    const auto child = windows().find_child_window(newer, u"OstrelChildB");
    ASSERT_TRUE(child);
    EXPECT_NE(*child, newer);
    // A child is no top-level window.
    EXPECT_THAT(windows().enum_windows().value(), Not(Contains(*child)));
    // Both children have the same parent, so only the class can tell them apart.
    EXPECT_NE(windows().find_child_window(newer, u"OstrelChildA"), child);
    // `older` has no children; the child of that class under `newer` must not be found from here.
    EXPECT_EQ(windows().find_child_window(older, u"OstrelChildB"), std::nullopt);
    EXPECT_EQ(windows().find_child_window(newer, u"OstrelConformanceNoSuchClass"), std::nullopt);
}

TEST_F(WindowSystemConformance, MonitorsHaveOnePrimaryAndTheirWorkAreaInside) {
    const auto monitors = windows().enum_display_monitors();
    ASSERT_TRUE(monitors);
    ASSERT_FALSE(monitors->empty());
    int primaries = 0;
    for (win::Hmonitor monitor : *monitors) {
        const auto info = windows().monitor_info(monitor);
        ASSERT_TRUE(info) << monitor;
        if (info->flags & win::kMonitorInfoPrimary) {
            ++primaries;
            // The primary monitor's top left corner is the origin of the virtual screen.
            EXPECT_EQ(info->monitor.left, 0);
            EXPECT_EQ(info->monitor.top, 0);
        }
        EXPECT_LT(info->monitor.left, info->monitor.right);
        EXPECT_LT(info->monitor.top, info->monitor.bottom);
        // The bounds may be equal: where nothing reserves an edge, the work area is the whole
        // monitor.
        EXPECT_GE(info->work.left, info->monitor.left);
        EXPECT_GE(info->work.top, info->monitor.top);
        EXPECT_LE(info->work.right, info->monitor.right);
        EXPECT_LE(info->work.bottom, info->monitor.bottom);
        EXPECT_TRUE(info->device.starts_with(u"\\\\.\\DISPLAY")) << info->device.size();
    }
    // Counted over all monitors, so neither a missing primary nor a second one passes.
    EXPECT_EQ(primaries, 1);
}

TEST_F(WindowSystemConformance, MonitorFromWindowTakesTheNearestMonitor) {
    const std::vector<win::Hmonitor> monitors = windows().enum_display_monitors().value();
    const win::Hwnd on_primary = world.make_window({.rect = {10, 10, 110, 110}});
    // So far out that it overlaps no monitor of an ordinary desktop; a monitor must be answered
    // all the same, and one that the enumeration lists.
    const win::Hwnd far_away = world.make_window({.rect = {-30000, -30000, -29900, -29900}});
    for (win::Hwnd window : {on_primary, far_away}) {
        const auto monitor = windows().monitor_from_window(window);
        ASSERT_TRUE(monitor);
        EXPECT_THAT(monitors, Contains(*monitor));
    }
    // The primary monitor starts at 0, 0, so a window from 10, 10 to 110, 110 lies on it.
    const auto info = windows().monitor_info(windows().monitor_from_window(on_primary).value());
    ASSERT_TRUE(info);
    EXPECT_NE(info->flags & win::kMonitorInfoPrimary, 0u);
}

TEST_F(WindowSystemConformance, AFramelessWindowsVisibleFrameIsItsRectangle) {
    OSTREL_WINE_CANNOT("DwmGetWindowAttribute(DWMWA_EXTENDED_FRAME_BOUNDS) answers E_NOTIMPL");
    const win::Rect rect{200, 150, 640, 480};
    const win::Hwnd window = world.make_window({.rect = rect});
    // A sizing frame has invisible borders that make these two rectangles differ; without a frame
    // they must be equal.
    EXPECT_EQ(windows().dwm_extended_frame_bounds(window), rect);
}

TEST_F(WindowSystemConformance, AShownWindowIsNotCloaked) {
    OSTREL_WINE_CANNOT("DwmGetWindowAttribute(DWMWA_CLOAKED) answers E_NOTIMPL");
    const win::Hwnd window = world.make_window({});
    // Zero means not cloaked; other values are flags that tell who cloaked the window.
    EXPECT_EQ(windows().dwm_cloaked(window), 0u);
}

}  // namespace
}  // namespace ostrel::platform::conformance

/*
 * Runs the layout functions against a simulated desktop and checks where windows end up, their
 * z-order and the journal of calls made. Most tests go through the platform object, while the
 * clamping arithmetic is called directly. Journals are cleared after setup so that exact
 * comparisons see only the calls under test. Faults are injected per call, sometimes for one
 * window or a set number of times, to reach the error paths.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

#include "ostrel-platform-windows/layout.hpp"
#include "ostrel-platform-windows/testing/sim_platform.hpp"

namespace ostrel::platform {
namespace {

using ::testing::ElementsAre;
namespace call = sim::call;
namespace at = engine::app_target;
using win::Hwnd;
using win::Rect;

// The simulated processes and kNotepadApp share this path, which is how place_window finds the
// windows as the app's own.
constexpr std::u16string_view kNotepad = u"C:\\Windows\\notepad.exe";
const engine::ResolvedApp kNotepadApp{"n", "notepad", at::Path{"C:\\Windows\\notepad.exe"}};

// The offset is relative to the work area of the monitor with the given index. The app reference
// is the same throughout, since placements are paired with windows by position in the list.
core::WindowPlacement placement(std::uint8_t monitor, std::int32_t x, std::int32_t y, std::int32_t w,
                                std::int32_t h, bool maximized = false) {
    return core::WindowPlacement{core::AppRef{"n", "notepad"}, monitor, x, y, w, h, maximized};
}

TEST(ClampPlacement, KeepsFittingWindowsCutsLargeOnesAndPushesOthersBackInside) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    struct Case {
        engine::MonitorRect area;
        core::WindowPlacement placement;
        AbsoluteRect rect;
    };
    // The last four numbers are x, y, width and height; the lower 40 pixels of a 1080 screen are
    // left out.
    const engine::MonitorRect work{0, true, 0, 0, 1920, 1040};
    // Offsets are pushed back to the area less the window: 1920 - 800 = 1120 and 1040 - 600 = 440.
    // A window cut to the full area has only the corner left. In the last case the furthest
    // position is kMax - 10 + 100 - 50 = kMax + 40, which is past the range and ends at kMax.
    const Case cases[] = {
        {work, placement(0, 100, 100, 800, 600), {100, 100, 800, 600}},
        {work, placement(0, 100, 100, 5000, 5000), {0, 0, 1920, 1040}},
        {work, placement(0, 1800, 1000, 800, 600), {1120, 440, 800, 600}},
        {work, placement(0, -50, -70, 800, 600), {0, 0, 800, 600}},
        {work, placement(0, 10, 10, 0, 600), {10, 10, 1, 600}},
        {work, placement(0, 10, 10, -5, -5), {10, 10, 1, 1}},
        {{1, false, 1920, 0, 1920, 1040}, placement(1, 100, 100, 800, 600), {2020, 100, 800, 600}},
        // A work area under one pixel leaves no room: the window sits at its corner, one pixel large.
        {{0, true, 10, 10, 0, 0}, placement(0, 5, 5, 100, 100), {10, 10, 1, 1}},
        {{0, true, 10, 10, -20, -20}, placement(0, 5, 5, 100, 100), {10, 10, 1, 1}},
        // Sums past the 32-bit range are worked out wide and end at its edge.
        {{0, true, kMax - 10, 0, 100, 100}, placement(0, kMax, 0, 50, 50), {kMax, 0, 50, 50}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(clamp_placement(c.area, c.placement), c.rect) << c.placement.x << "," << c.placement.width;
}

// One app with two windows and a desktop of two monitors side by side, so pairing, order and the
// choice of monitor can all be seen.
struct PlaceWindows : ::testing::Test {
    testing::SimPlatform s;
    Hwnd first = 0, second = 0;
    void SetUp() override {
        s.standard_desktop();
        // Has index 1 in the placements below. Its work area is also 1040 high, as the maximised
        // case shows.
        s.desktop.add_monitor({.bounds = {1920, 0, 3840, 1080}});
        const std::uint32_t pid = s.desktop.add_process({.image_path = std::u16string(kNotepad)});
        // Added before `first` because a newer window lands on top: `first` must be the upper one
        // to be paired with the first placement.
        second = s.desktop.add_window({.title = u"second", .pid = pid, .rect = {0, 0, 400, 300}});
        first = s.desktop.add_window({.title = u"first", .pid = pid, .rect = {0, 0, 400, 300}});
        // Drops the calls recorded while building the desktop.
        s.desktop.clear_journal();
    }
    // Turns both success and failure into text, so one comparison covers either outcome.
    std::string place(std::vector<core::WindowPlacement> list) {
        auto counts = s.platform.place_window(kNotepadApp, list);
        if (!counts) return counts.error().debug();
        return fmt::format("moved {} missing {}", counts->moved, counts->missing);
    }
    // Builds the expected journal line from where the window is now, so it must be called after
    // the move. The journal has width and height, the rectangle has edges, hence the subtractions.
    std::string pos(Hwnd h, std::string_view flags = "SWP_NOACTIVATE") const {
        const Rect r = s.desktop.window(h)->outer;
        return fmt::format("SetWindowPos({:#x}, HWND_TOP, {}, {}, {}, {}, {})", h, r.left, r.top,
                           r.right - r.left, r.bottom - r.top, flags);
    }
};

TEST_F(PlaceWindows, PairsInZOrderAndPlacesTheFirstPairLast) {
    // Three placements for two windows: the third has no partner and is the one missing.
    EXPECT_EQ(
        place({placement(0, 10, 10, 800, 600), placement(1, 20, 20, 700, 500), placement(0, 0, 0, 1, 1)}),
        "moved 2 missing 1");
    EXPECT_EQ(s.desktop.window(first)->outer, (Rect{10, 10, 810, 610}));
    // The offset counts from the second monitor's left edge: 1920 + 20 = 1940, and 1940 + 700 =
    // 2640.
    EXPECT_EQ(s.desktop.window(second)->outer, (Rect{1940, 20, 2640, 520}));
    // The journal keeps call order, so this shows the second pair going before the first.
    EXPECT_THAT(s.desktop.journal(), ElementsAre(pos(second), pos(first)));
    EXPECT_EQ(s.desktop.z_order()[1], first);  // on top of the others, under the taskbar

    s.desktop.clear_journal();
    // With a single placement only the upper window is moved, and the journal has nothing for the
    // other.
    EXPECT_EQ(place({placement(0, 30, 30, 800, 600)}), "moved 1 missing 0");
    EXPECT_THAT(s.desktop.journal(), ElementsAre(pos(first)));
}

TEST_F(PlaceWindows, AnUnknownMonitorMeansTheFirstOfTheList) {
    // No monitor has index 3, so the offset is taken from the first monitor's corner at 0, 0.
    EXPECT_EQ(place({placement(3, 10, 10, 800, 600)}), "moved 1 missing 0");
    EXPECT_EQ(s.desktop.window(first)->outer, (Rect{10, 10, 810, 610}));
}

TEST_F(PlaceWindows, AWindowMaximisedWhereItShouldBeIsLeftAlone) {
    s.desktop.maximize(first);
    s.desktop.clear_journal();
    // The saved 800 by 600 plays no part, since the window is already maximised on the right
    // monitor.
    EXPECT_EQ(place({placement(0, 0, 0, 800, 600, true)}), "moved 1 missing 0");
    // Counted as moved, yet no call was made.
    EXPECT_TRUE(s.desktop.journal().empty());

    // Not maximised in the placement: restored without activating, then placed.
    EXPECT_EQ(place({placement(0, 50, 60, 800, 600)}), "moved 1 missing 0");
    EXPECT_THAT(s.desktop.journal(),
                ElementsAre(fmt::format("ShowWindow({:#x}, SW_SHOWNOACTIVATE)", first), pos(first)));
    EXPECT_FALSE(s.desktop.window(first)->maximized);

    // Maximised on the other monitor: moved over and maximised there.
    s.desktop.clear_journal();
    // The step before left the window in its normal state, so no SW_SHOWNOACTIVATE comes first.
    // The move uses the whole work area, 1920 by 1040, in place of the saved size.
    EXPECT_EQ(place({placement(1, 0, 0, 800, 600, true)}), "moved 1 missing 0");
    EXPECT_THAT(
        s.desktop.journal(),
        ElementsAre(fmt::format("SetWindowPos({:#x}, HWND_TOP, 1920, 0, 1920, 1040, SWP_NOACTIVATE)", first),
                    fmt::format("ShowWindow({:#x}, SW_MAXIMIZE)", first)));
    EXPECT_TRUE(s.desktop.window(first)->maximized);
    // Confirms that maximising happened on the monitor the window was moved to.
    EXPECT_EQ(s.desktop.monitor_of(first)->bounds, (Rect{1920, 0, 3840, 1080}));
}

TEST_F(PlaceWindows, AMinimisedWindowComesBackWithoutActivation) {
    s.desktop.minimize(first);
    s.desktop.clear_journal();
    EXPECT_EQ(place({placement(0, 10, 10, 800, 600)}), "moved 1 missing 0");
    // Only the first call is checked: the window has to be shown before it is moved.
    EXPECT_EQ(s.desktop.journal().front(), fmt::format("ShowWindow({:#x}, SW_SHOWNOACTIVATE)", first));
    EXPECT_FALSE(s.desktop.window(first)->minimized);
    EXPECT_EQ(s.desktop.window(first)->outer, (Rect{10, 10, 810, 610}));
}

TEST_F(PlaceWindows, AMoveThatFailsWithACodeStopsAndOneWithoutCountsAsDone) {
    // The fault is tied to `first`, which is placed last, so the move of `second` succeeds before
    // the error stops the loop.
    s.desktop.fail(call::kSetWindowPos, {.code = 5, .subject = first});
    EXPECT_EQ(place({placement(0, 10, 10, 800, 600), placement(0, 20, 20, 800, 600)}),
              R"(PermissionDenied { operation: "창 배치" })");
    EXPECT_EQ(s.desktop.window(second)->outer, (Rect{20, 20, 820, 620}));  // placed before the failure; stays

    s.desktop.clear_faults();
    // Code 0 means the call failed without an error code, which moved_or_error accepts as done.
    s.desktop.fail(call::kSetWindowPos, {.code = 0});
    EXPECT_EQ(place({placement(0, 10, 10, 800, 600)}), "moved 1 missing 0");
}

TEST(PlaceWindow, AWindowFoundOnlyByItsTitleIsNotPlaced) {
    // find_window accepts a title match, but placing collects an app's windows by path or app id only:
    // nothing is moved and every placement is reported missing.
    testing::SimPlatform s;
    s.standard_desktop();
    s.desktop.add_app_window({.image_path = u"C:\\Browser\\browser.exe"}, {.title = u"Mail - Inbox"});
    const engine::ResolvedApp mail{"m", "Mail", at::AppsFolder{"Mail!App"}};
    // Shows that the title match does exist, so the count of zero below comes from how windows are
    // collected and not from a missing window.
    EXPECT_TRUE(s.platform.find_window(mail).value());
    std::vector<core::WindowPlacement> list = {placement(0, 0, 0, 800, 600)};
    EXPECT_EQ(s.platform.place_window(mail, list), (engine::PlacementCounts{0, 1}));
}

TEST(PlaceWindow, NoMonitorIsNotSupported) {
    testing::SimPlatform s;
    // No monitor was added to this desktop, so the call ends before any window is looked for.
    std::vector<core::WindowPlacement> list = {placement(0, 0, 0, 10, 10)};
    EXPECT_EQ(s.platform.place_window(kNotepadApp, list).error().debug(),
              R"(NotSupported { operation: "창 배치" })");
}

TEST(ApplyWindowPreset, EachPresetOnAnOddWorkAreaGivesTheRemainderToTheRightAndBottom) {
    testing::SimPlatform s;
    // Both sides of the work area are odd: 1921 splits into 960 and 961, and 1041 into 520 and
    // 521.
    s.desktop.add_monitor({.bounds = {0, 0, 1921, 1081}, .work = Rect{0, 0, 1921, 1041}, .primary = true});
    // This work area starts at y 40, so a preset that ignored the area's own corner would show up.
    // Its lower half starts at 40 + 520 = 560.
    s.desktop.add_monitor({.bounds = {1921, 0, 3841, 1080}, .work = Rect{1921, 40, 3841, 1080}});
    const Hwnd w = s.desktop.add_app_window({.image_path = std::u16string(kNotepad)}, {.title = u"w"});
    const Hwnd right = s.desktop.add_app_window({.image_path = std::u16string(kNotepad)},
                                                {.title = u"r", .rect = {2000, 100, 2400, 400}});
    struct Case {
        core::WindowPreset preset;
        Rect rect;
        Rect on_right;
    };
    using P = core::WindowPreset;
    // Rectangles are left, top, right and bottom edges, so neighbouring parts share a number: the
    // left half ends at 960 and the right half starts there.
    const Case cases[] = {
        {P::Full, {0, 0, 1921, 1041}, {1921, 40, 3841, 1080}},
        {P::LeftHalf, {0, 0, 960, 1041}, {1921, 40, 2881, 1080}},
        {P::RightHalf, {960, 0, 1921, 1041}, {2881, 40, 3841, 1080}},
        {P::TopLeft, {0, 0, 960, 520}, {1921, 40, 2881, 560}},
        {P::TopRight, {960, 0, 1921, 520}, {2881, 40, 3841, 560}},
        {P::BottomLeft, {0, 520, 960, 1041}, {1921, 560, 2881, 1080}},
        {P::BottomRight, {960, 520, 1921, 1041}, {2881, 560, 3841, 1080}},
    };
    for (const Case& c : cases) {
        // The monitor index is accepted and not used: the area is that of the window's own monitor.
        ASSERT_TRUE(s.platform.apply_window_preset(w, c.preset, 1));
        ASSERT_TRUE(s.platform.apply_window_preset(right, c.preset, std::nullopt));
        EXPECT_EQ(s.desktop.window(w)->outer, c.rect) << core::name_of(c.preset);
        EXPECT_EQ(s.desktop.window(right)->outer, c.on_right) << core::name_of(c.preset);
    }
    // The last call was BottomRight for the right-hand window: 3841 - 2881 = 960 wide and 1080 -
    // 560 = 520 high. SWP_NOZORDER shows that presets leave the stacking alone.
    EXPECT_EQ(s.desktop.journal().back(),
              fmt::format("SetWindowPos({:#x}, HWND_TOP, 2881, 560, 960, 520, SWP_NOZORDER|SWP_NOACTIVATE)",
                          right));
}

TEST(ApplyWindowPreset, RestoresAMinimisedWindowButSizesAMaximisedOneAsItIs) {
    testing::SimPlatform s;
    s.standard_desktop();
    const Hwnd minimised = s.desktop.add_app_window({.image_path = std::u16string(kNotepad)},
                                                    {.title = u"m", .minimized = true});
    const Hwnd maximised = s.desktop.add_app_window({.image_path = std::u16string(kNotepad)},
                                                    {.title = u"x", .maximized = true});
    s.desktop.clear_journal();
    ASSERT_TRUE(s.platform.apply_window_preset(minimised, core::WindowPreset::LeftHalf, std::nullopt));
    ASSERT_TRUE(s.platform.apply_window_preset(maximised, core::WindowPreset::LeftHalf, std::nullopt));
    // The minimised window gets a restore and a move, the maximised one a move only.
    EXPECT_THAT(
        s.desktop.journal(),
        ElementsAre(fmt::format("ShowWindow({:#x}, SW_RESTORE)", minimised),
                    fmt::format("SetWindowPos({:#x}, HWND_TOP, 0, 0, 960, 1040, SWP_NOZORDER|SWP_NOACTIVATE)",
                                minimised),
                    fmt::format("SetWindowPos({:#x}, HWND_TOP, 0, 0, 960, 1040, SWP_NOZORDER|SWP_NOACTIVATE)",
                                maximised)));
    EXPECT_EQ(s.desktop.window(minimised)->outer, (Rect{0, 0, 960, 1040}));

    // Limited to one call, so it does not affect the next step. A failure with a code is reported
    // under the arranging operation.
    s.desktop.fail(call::kSetWindowPos, {.code = 1223, .times = 1});
    EXPECT_EQ(
        s.platform.apply_window_preset(maximised, core::WindowPreset::Full, std::nullopt).error().debug(),
        R"(PermissionDenied { operation: "창 정리하기" })");
    s.desktop.fail(call::kSetWindowPos, {.code = 0, .times = 1});
    EXPECT_TRUE(s.platform.apply_window_preset(maximised, core::WindowPreset::Full, std::nullopt));
    // Without monitor info there is no area to work from, so the error names the reading of the
    // display layout and not the arranging.
    s.desktop.fail(call::kGetMonitorInfo, {});
    EXPECT_EQ(
        s.platform.apply_window_preset(maximised, core::WindowPreset::Full, std::nullopt).error().debug(),
        R"(NotSupported { operation: "화면 배치 읽기" })");
}

// A desktop with the taskbar, Progman holding the icons, and one ordinary app window between them.
struct AboveDesktop : ::testing::Test {
    testing::SimPlatform s;
    Hwnd app = 0;
    void SetUp() override {
        s.desktop.add_monitor({.primary = true});
        s.desktop.add_shell_windows();
        app = s.desktop.add_app_window({.image_path = std::u16string(kNotepad)}, {.title = u"app"});
    }
    // The defaults pass all the checks in place_above_desktop. Each parameter can break one of
    // them.
    Hwnd pad(std::uint32_t ex_style = win::ex_style::kNoActivate, bool visible = true,
             std::uint32_t cloaked = 0) {
        return s.desktop.create_window(
            {.title = u"pad", .ex_style = ex_style, .visible = visible, .cloaked = cloaked});
    }
    // Lists the windows from top to bottom. Those of the simulator's own class are named by title,
    // shell windows by class, so an expected order reads plainly.
    std::vector<std::u16string> order() {
        std::vector<std::u16string> out;
        for (Hwnd h : s.desktop.z_order())
            out.push_back(s.desktop.window(h)->class_name == u"SimWindow" ? s.desktop.window(h)->title
                                                                          : s.desktop.window(h)->class_name);
        return out;
    }
};

TEST_F(AboveDesktop, ANonActivatingPadGoesDirectlyAboveTheDesktopHost) {
    // Starts out topmost and minimised, so the call has to undo both before the pad can sit above
    // the icons.
    const Hwnd p = pad(win::ex_style::kNoActivate | win::ex_style::kTopmost);
    s.desktop.minimize(p);
    s.platform.place_above_desktop(p);
    EXPECT_THAT(order(), ElementsAre(u"Shell_TrayWnd", u"app", u"pad", u"Progman"));
    EXPECT_FALSE(s.desktop.window(p)->topmost);
    EXPECT_FALSE(s.desktop.window(p)->minimized);
    // Already in place: nothing more is asked of Windows.
    s.desktop.clear_journal();
    // The window above the host is now the pad itself, so the function returns before asking for a
    // move.
    s.platform.place_above_desktop(p);
    EXPECT_TRUE(s.desktop.journal().empty());
}

// The pads each miss one condition in turn: not marked as non-activating, not visible, and
// cloaked.
TEST_F(AboveDesktop, HiddenCloakedOrActivatingWindowsAreLeftAlone) {
    for (const Hwnd p :
         {pad(0), pad(win::ex_style::kNoActivate, false), pad(win::ex_style::kNoActivate, true, 1)}) {
        // Creating the pads may itself be recorded, so the journal is emptied before each call.
        s.desktop.clear_journal();
        s.platform.place_above_desktop(p);
        EXPECT_TRUE(s.desktop.journal().empty());
    }
}

TEST_F(AboveDesktop, AWorkerWHostAndNoHostAtAll) {
    const Hwnd p = pad();
    // The icons moved to a WorkerW: Progman is there without them.
    const Hwnd progman = s.desktop.z_order().back();
    s.desktop.destroy_window(progman);
    // Both windows are added at the bottom, so Progman, added second, ends up below the WorkerW.
    s.desktop.add_window(
        {.class_name = u"WorkerW", .child_classes = {u"SHELLDLL_DefView"}, .at_bottom = true});
    // Progman has to exist even without the icons, because find_desktop_host gives up when there
    // is none.
    s.desktop.add_window({.class_name = u"Progman", .at_bottom = true});
    s.platform.place_above_desktop(p);
    EXPECT_THAT(order(), ElementsAre(u"Shell_TrayWnd", u"app", u"pad", u"WorkerW", u"Progman"));

    // Without a host the pad goes to the bottom.
    for (const Hwnd h : s.desktop.z_order())
        if (s.desktop.window(h)->class_name != u"SimWindow") s.desktop.destroy_window(h);
    // Only the app and the pad are left, so the search for a host finds nothing and the fallback
    // applies.
    s.platform.place_above_desktop(p);
    EXPECT_THAT(order(), ElementsAre(u"app", u"pad"));
}

// The shell windows cover the whole monitor and are still refused by class name. The Video window
// that overhangs by 10 pixels on each side counts as covering.
TEST(ReadForegroundWindow, TrueOnlyForAWindowCoveringItsWholeMonitor) {
    struct Case {
        std::u16string class_name;
        Rect rect;
        bool maximized;
        bool answer;
    };
    const Case cases[] = {
        {u"Video", {0, 0, 1920, 1080}, false, true},     {u"Video", {-10, -10, 1930, 1090}, false, true},
        {u"Editor", {0, 0, 1920, 1040}, true, false},  // maximised: it ends at the taskbar
        {u"Editor", {100, 100, 900, 700}, false, false}, {u"Progman", {0, 0, 1920, 1080}, false, false},
        {u"WorkerW", {0, 0, 1920, 1080}, false, false},  {u"Shell_TrayWnd", {0, 0, 1920, 1080}, false, false},
    };
    for (const Case& c : cases) {
        // A new desktop for each case leaves the window under test as the only one that can be in
        // front.
        testing::SimPlatform s;
        s.desktop.add_monitor({.primary = true});
        s.desktop.add_window({.class_name = c.class_name,
                              .title = u"w",
                              .rect = c.rect,
                              .maximized = c.maximized,
                              .activate = true});
        EXPECT_EQ(s.platform.read_foreground_window(), c.answer) << from_utf16(c.class_name);
    }
    // With no windows at all there is no foreground window, and the answer is false.
    testing::SimPlatform empty;
    EXPECT_FALSE(empty.platform.read_foreground_window());
}

TEST(BringWindowToFront, RestoresAMinimisedWindowAndReportsARefusal) {
    testing::SimPlatform s;
    s.standard_desktop();
    const Hwnd w = s.desktop.add_app_window({.image_path = std::u16string(kNotepad)},
                                            {.title = u"w", .minimized = true});
    s.desktop.clear_journal();
    ASSERT_TRUE(s.platform.bring_window_to_front(w));
    // The restore has to come before the request for the foreground.
    EXPECT_THAT(s.desktop.journal(), ElementsAre(fmt::format("ShowWindow({:#x}, SW_RESTORE)", w),
                                                 fmt::format("SetForegroundWindow({:#x})", w)));
    EXPECT_EQ(s.desktop.foreground(), w);
    // The window is no longer minimised here, so the refusal is the only thing that decides the
    // result.
    s.desktop.set_foreground_rule(w, sim::ForegroundRule::Refuse);
    EXPECT_EQ(s.platform.bring_window_to_front(w).error().debug(),
              R"(PermissionDenied { operation: "bring window to front" })");
}

}  // namespace
}  // namespace ostrel::platform

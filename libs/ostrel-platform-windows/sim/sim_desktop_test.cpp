/*
 * Drives the simulated desktop both directly and through the window, process and input adapters
 * laid over it, and checks that a change made on one side shows on the other. Each test builds a
 * fresh Desk, so handles, journal, faults and listeners do not carry over. Time comes from a fake
 * clock that the tests advance by hand, which lets delays be checked to the millisecond. Several
 * tests walk a table of steps over one desktop, where a row starts from the state the row before
 * it left, so those rows cannot be reordered alone.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "ostrel-engine/testing/fake_platform.hpp"
#include "ostrel-platform-windows/sim/sim_desktop.hpp"
#include "ostrel-platform-windows/sim/sim_input.hpp"
#include "ostrel-platform-windows/sim/sim_process_system.hpp"
#include "ostrel-platform-windows/sim/sim_window_system.hpp"

namespace ostrel::platform::sim {
namespace {

using ::testing::ElementsAre;
using namespace std::chrono_literals;
using win::Rect;

// Members are constructed from top to bottom: the desktop is built from the clock and the three
// adapters from the desktop, so the declaration order must stay as it is. Destruction runs the
// other way and takes the desktop down after its adapters.
struct Desk {
    engine::testing::FakeClock clock;
    SimDesktop desktop{clock};
    SimWindowSystem windows{desktop};
    SimProcessSystem processes{desktop};
    SimInput input{desktop};

    // Expected rectangles further down, such as the maximised one, are worked out from this single
    // 1920 by 1080 monitor at the origin.
    Desk() { desktop.add_monitor({.bounds = {0, 0, 1920, 1080}, .primary = true}); }
    Hwnd window(std::u16string title, std::uint32_t ex_style = 0) {
        return desktop.add_window({.title = std::move(title), .ex_style = ex_style});
    }
    // Lists titles from the front window to the back one. The result of window(h) is dereferenced
    // unchecked, which relies on z_order naming windows that still exist.
    std::vector<std::u16string> titles_in_z_order() const {
        std::vector<std::u16string> out;
        for (Hwnd h : desktop.z_order()) out.push_back(desktop.window(h)->title);
        return out;
    }
};

TEST(SimDesktopZOrder, TopmostBandStaysAboveAndSetWindowPosMovesWithinIt) {
    Desk d;
    const Hwnd a = d.window(u"a");
    const Hwnd b = d.window(u"b");
    const Hwnd pinned = d.window(u"pinned", win::ex_style::kTopmost);
    const Hwnd c = d.window(u"c");
    // A new window goes to the front of its own band: c is added after pinned, yet lands below it
    // because pinned is topmost.
    EXPECT_THAT(d.titles_in_z_order(), ElementsAre(u"pinned", u"c", u"b", u"a"));

    struct Case {
        Hwnd window;
        Hwnd insert_after;
        std::vector<std::u16string> order;
    };
    // The rows run in sequence on one desktop. An ordinary handle as insert_after puts the window
    // directly behind that one, so a after b turns pinned, a, c, b into pinned, c, b, a. In the
    // last row b goes to the front of the ordinary band, which by then holds all four windows, so
    // the order stays the same and just the flag changes.
    const Case cases[] = {
        {a, win::kHwndTop, {u"pinned", u"a", u"c", u"b"}},
        {a, b, {u"pinned", u"c", u"b", u"a"}},
        {pinned, win::kHwndBottom, {u"c", u"b", u"a", u"pinned"}},  // and it is no longer topmost
        {pinned, win::kHwndTop, {u"pinned", u"c", u"b", u"a"}},
        {b, win::kHwndTopmost, {u"b", u"pinned", u"c", u"a"}},
        {b, win::kHwndNoTopmost, {u"b", u"pinned", u"c", u"a"}},
    };
    // Inside the loop c is the case and hides the window handle c; the get_window checks after the
    // loop mean the handle again.
    for (const Case& c : cases) {
        // The two flags make the call ignore the zero position and size, so it changes the
        // stacking alone.
        ASSERT_TRUE(d.windows.set_window_pos(c.window, c.insert_after, 0, 0, 0, 0,
                                             win::swp::kNoMove | win::swp::kNoSize));
        EXPECT_EQ(d.titles_in_z_order(), c.order) << d.desktop.journal().back();
    }
    // kHwndBottom took the topmost flag from pinned, and the later kHwndTop raised it without
    // giving the flag back.
    EXPECT_FALSE(d.desktop.window(pinned)->topmost);
    EXPECT_FALSE(d.desktop.window(b)->topmost);
    // The final order is b, pinned, c, a. Previous steps towards the front and Next towards the
    // back, so the rearmost window has no Next.
    EXPECT_EQ(d.windows.get_window(c, win::WindowRelation::Previous), pinned);
    EXPECT_EQ(d.windows.get_window(c, win::WindowRelation::Next), a);
    EXPECT_EQ(d.windows.get_window(a, win::WindowRelation::Next), std::nullopt);
}

TEST(SimDesktopWindows, ShowCommandsMoveBetweenNormalMaximisedAndMinimised) {
    Desk d;
    const Hwnd w =
        d.desktop.add_window({.title = u"w", .rect = {100, 100, 900, 700}, .frame = {8, 31, 8, 8}});
    const Rect normal{100, 100, 900, 700};
    // The work area is 0, 0, 1920, 1040, and the frame is 8 left, 31 top, 8 right and 8 bottom: 0
    // - 8 = -8, 0 - 31 = -31, 1920 + 8 = 1928, 1040 + 8 = 1048.
    const Rect maximised{-8, -31, 1928, 1048};  // the work area, and the frame past it
    struct Step {
        win::ShowCommand command;
        bool iconic;
        bool zoomed;
        Rect reported;
    };
    using win::ShowCommand;
    // State carries from row to row. Minimising a maximised window remembers that it was
    // maximised, so the first Restore returns there and the second one reaches the normal
    // rectangle. ShowNoActivate leaves the maximised state for good, which is why the last
    // Minimize and Restore end at the normal rectangle.
    const Step steps[] = {
        {ShowCommand::Maximize, false, true, maximised},
        {ShowCommand::Minimize, true, false, kMinimisedRect},
        {ShowCommand::Restore, false, true, maximised},  // back to maximised, as it was
        {ShowCommand::Restore, false, false, normal},
        {ShowCommand::Maximize, false, true, maximised},
        {ShowCommand::ShowNoActivate, false, false, normal},
        {ShowCommand::Minimize, true, false, kMinimisedRect},
        {ShowCommand::Restore, false, false, normal},
    };
    for (const Step& s : steps) {
        d.windows.show_window(w, s.command);
        EXPECT_EQ(d.windows.is_iconic(w), s.iconic) << static_cast<int>(s.command);
        EXPECT_EQ(d.windows.is_zoomed(w), s.zoomed) << static_cast<int>(s.command);
        EXPECT_EQ(d.windows.window_rect(w), s.reported) << static_cast<int>(s.command);
    }
}

TEST(SimDesktopWindows, MovingAMinimisedWindowSetsWhereItComesBack) {
    Desk d;
    const Hwnd w = d.desktop.add_window({.rect = {0, 0, 400, 300}, .minimized = true});
    // The call takes a position and a size, while Rect holds edges: 50 + 500 = 550 and 60 + 400 =
    // 460. While the window is minimised the new rectangle is stored for the restore, and the
    // reported one stays kMinimisedRect.
    ASSERT_TRUE(d.windows.set_window_pos(w, win::kHwndTop, 50, 60, 500, 400, win::swp::kNoActivate));
    EXPECT_EQ(d.windows.window_rect(w), kMinimisedRect);
    d.windows.show_window(w, win::ShowCommand::Restore);
    EXPECT_EQ(d.windows.window_rect(w), (Rect{50, 60, 550, 460}));
}

TEST(SimDesktopForeground, EachRuleAnswersAndMovesTheForegroundAsScripted) {
    struct Case {
        ForegroundRule rule;
        bool answer;
        bool in_front_at_once;
        bool in_front_after_delay;
    };
    // Delay and Ignore give the same answer and the same first reading, so a caller cannot tell
    // them apart from the return value; it has to look at the foreground again later.
    const Case cases[] = {
        {ForegroundRule::Accept, true, true, true},
        {ForegroundRule::Delay, true, false, true},
        {ForegroundRule::Ignore, true, false, false},
        {ForegroundRule::Refuse, false, false, false},
    };
    for (const Case& c : cases) {
        // A new desktop for each rule puts pad back in front and starts the 120 ms delay from an
        // unused clock.
        Desk d;
        const Hwnd pad = d.desktop.create_window({.title = u"pad", .activate = true});
        const Hwnd app =
            d.desktop.add_window({.title = u"app", .foreground_rule = c.rule, .foreground_delay = 120ms});
        EXPECT_EQ(d.windows.set_foreground_window(app), c.answer);
        EXPECT_EQ(d.windows.foreground_window() == app, c.in_front_at_once);
        // Stopping at 119 ms and then adding one pins the boundary: the change is not there a
        // millisecond early and is there at exactly 120 ms.
        d.clock.advance(119ms);
        EXPECT_EQ(d.windows.foreground_window() == app, c.in_front_at_once);
        d.clock.advance(1ms);
        EXPECT_EQ(d.windows.foreground_window() == app, c.in_front_after_delay);
        // The foreground stays with pad until app takes it, so there is no moment here with
        // neither in front.
        EXPECT_EQ(d.windows.foreground_window() == pad, !c.in_front_after_delay);
    }
}

TEST(SimDesktopForeground, HidingMinimisingOrClosingTheFrontWindowHandsTheForegroundOn) {
    Desk d;
    const Hwnd below = d.window(u"below");
    const Hwnd front = d.desktop.add_window({.title = u"front", .activate = true});
    d.desktop.minimize(front);
    EXPECT_EQ(d.desktop.foreground(), below);
    // Restoring is followed by an explicit focus, so that the hiding below is again done to the
    // front window.
    d.desktop.restore(front);
    d.desktop.focus(front);
    d.desktop.set_visible(front, false);
    EXPECT_EQ(d.desktop.foreground(), below);
    // With below destroyed and front still hidden, no window is left that could take the
    // foreground, so the answer is empty.
    d.desktop.destroy_window(below);
    EXPECT_EQ(d.desktop.foreground(), std::nullopt);
}

TEST(SimDesktopMonitors, NearestMonitorAndScaleChanges) {
    Desk d;
    const Hmonitor right = d.desktop.add_monitor({.bounds = {1920, 0, 3840, 1080}, .scale = 1.5});
    std::vector<WindowEvent> events;
    // Subscribed before the window is created, yet the expected list starts with a move: creating
    // the window sends this listener nothing.
    d.desktop.subscribe([&](const WindowEvent& e) { events.push_back(e); });
    const Hwnd w = d.desktop.create_window({.rect = {100, 100, 500, 400}});
    EXPECT_EQ(d.desktop.monitor_of(w)->scale, 1.0);

    // Mostly on the right monitor: it counts as there.
    d.desktop.set_outer_rect(w, {1800, 100, 2200, 400});
    // Of the window's 400 columns, 1800 to 1920 lie on the first monitor and 1920 to 2200 on the
    // right one, so it is 120 against 280.
    EXPECT_EQ(d.windows.monitor_from_window(w), right);
    // Off every monitor: the nearest one.
    d.desktop.set_outer_rect(w, {5000, 5000, 5100, 5100});
    EXPECT_EQ(d.windows.monitor_from_window(w), right);
    // The window lies outside both monitors but is counted on the right one, so that monitor's
    // change of scale still reaches it.
    d.desktop.set_monitor_scale(right, 2.0);

    // A move across monitors reports Moved first and ScaleChanged after it. The second move stays
    // with the same monitor and so brings no scale event; the last event comes from the monitor's
    // own change to 2.0.
    EXPECT_THAT(
        events,
        ElementsAre(
            WindowEvent{.kind = WindowEventKind::Moved, .window = w, .rect = {1800, 100, 2200, 400}},
            WindowEvent{.kind = WindowEventKind::ScaleChanged, .window = w, .scale = 1.5},
            WindowEvent{.kind = WindowEventKind::Moved, .window = w, .rect = {5000, 5000, 5100, 5100}},
            WindowEvent{.kind = WindowEventKind::ScaleChanged, .window = w, .scale = 2.0}));
    const auto info = d.windows.monitor_info(right);
    ASSERT_TRUE(info);
    // The second monitor was given no work area, and gets one 40 rows shorter than its bounds:
    // 1080 - 40 = 1040. Its device number follows the order of adding, and the zero flags mark it
    // as not primary.
    EXPECT_EQ(info->work, (Rect{1920, 0, 3840, 1040}));
    EXPECT_EQ(info->device, u"\\\\.\\DISPLAY2");
    EXPECT_EQ(info->flags, 0u);
}

TEST(SimDesktopEvents, ListenersHearEventsInOrderAndChangesTheyMakeComeAfter) {
    Desk d;
    const Hwnd bar = d.desktop.create_window({.title = u"bar"});
    const Hwnd panel = d.desktop.create_window({.title = u"panel"});
    std::vector<std::string> heard;
    d.desktop.subscribe([&](const WindowEvent& e) {
        heard.push_back(fmt::format("{} {:#x} {}", static_cast<int>(e.kind), e.window, e.focused));
        // The bar follows the panel's focus by hiding itself: a change made from inside a listener.
        if (e.kind == WindowEventKind::FocusChanged && e.window == panel && e.focused)
            d.desktop.destroy_window(bar);
    });
    // The listener changes the desktop while an event is being delivered, so delivery has to allow
    // calls back into it. The bar's event is queued behind the current one and is heard before the
    // close request that follows.
    d.desktop.focus(panel);
    d.desktop.request_close(panel);
    EXPECT_THAT(heard, ElementsAre(fmt::format("2 {:#x} true", panel), fmt::format("1 {:#x} false", bar),
                                   fmt::format("0 {:#x} false", panel)));
    EXPECT_FALSE(d.desktop.window(bar));
    EXPECT_TRUE(d.desktop.window(panel));  // asking to close leaves the window to its owner
}

TEST(SimDesktopEvents, UnsubscribedListenersHearNothingMore) {
    Desk d;
    const Hwnd w = d.desktop.create_window({});
    int heard = 0;
    const ListenerId id = d.desktop.subscribe([&](const WindowEvent&) { ++heard; });
    // The listener needs its own id, which exists only once subscribe has returned. It captures
    // self by reference and reads it at delivery, by which time the assignment is done.
    ListenerId self = 0;
    self = d.desktop.subscribe([&](const WindowEvent&) { d.desktop.unsubscribe(self); });
    // Both listeners are subscribed here, and the second removes itself during the delivery, which
    // must not disturb the first.
    d.desktop.focus(w);
    d.desktop.unsubscribe(id);
    d.desktop.request_close(w);
    // The focus change counted once; the close request came after the first listener had been
    // removed.
    EXPECT_EQ(heard, 1);
}

TEST(SimDesktopFaults, SkipTimesAndSubjectLimitWhichCallsFail) {
    Desk d;
    const Hwnd a = d.window(u"a");
    const Hwnd b = d.window(u"b");
    // With skip 1 and times 2, b's first read works, the second and third fail, and the fourth and
    // fifth work again. The reads of a in between do not use up the skip, because the subject
    // limits the fault to b.
    d.desktop.fail(call::kGetWindowRect, {.subject = b, .skip = 1, .times = 2});
    std::vector<bool> a_reads, b_reads;
    for (int i = 0; i < 5; ++i) {
        a_reads.push_back(d.windows.window_rect(a).has_value());
        b_reads.push_back(d.windows.window_rect(b).has_value());
    }
    EXPECT_THAT(a_reads, ElementsAre(true, true, true, true, true));
    EXPECT_THAT(b_reads, ElementsAre(true, false, false, true, true));
    // Five rounds of two reads make 10: calls that fail by a fault are counted as well.
    EXPECT_EQ(d.desktop.call_count(call::kGetWindowRect), 10u);

    // No times is given, so the fault is still in force on the second call and ends with
    // clear_faults.
    d.desktop.fail(call::kSetWindowPos, {.code = win::kErrorAccessDenied});
    EXPECT_EQ(d.windows.set_window_pos(a, win::kHwndTop, 0, 0, 10, 10, 0),
              std::unexpected(win::kErrorAccessDenied));
    EXPECT_EQ(d.windows.set_window_pos(a, win::kHwndTop, 0, 0, 10, 10, 0),
              std::unexpected(win::kErrorAccessDenied));
    d.desktop.clear_faults();
    EXPECT_TRUE(d.windows.set_window_pos(a, win::kHwndTop, 0, 0, 10, 10, 0));
}

TEST(SimDesktopProcesses, ImagePathAndAppIdAnswerAsWindowsDoes) {
    Desk d;
    const std::uint32_t notepad = d.desktop.add_process({.image_path = u"C:\\Windows\\notepad.exe"});
    const std::uint32_t store =
        d.desktop.add_process({.image_path = u"C:\\Apps\\calc.exe", .app_user_model_id = u"Calc!App"});
    const std::uint32_t locked = d.desktop.add_process({.image_path = u"C:\\x.exe", .openable = false});

    EXPECT_FALSE(d.processes.open_process(locked));
    EXPECT_FALSE(d.processes.open_process(99999));
    const auto h = d.processes.open_process(notepad);
    ASSERT_TRUE(h);
    EXPECT_EQ(d.processes.query_full_process_image_name(*h, 512), u"C:\\Windows\\notepad.exe");
    // The path is 22 characters long, and a buffer of 22 leaves no room for the terminating null,
    // so the call fails.
    EXPECT_EQ(d.processes.query_full_process_image_name(*h, 22),
              std::unexpected(win::kErrorInsufficientBuffer));
    std::uint32_t length = 0;
    EXPECT_EQ(d.processes.application_user_model_id(*h, length, {}), win::kAppModelErrorNoApplication);

    const auto s = d.processes.open_process(store);
    ASSERT_TRUE(s);
    // The usual two calls: an empty buffer yields the needed length, 8 characters plus the null,
    // and a buffer of that length is then filled.
    EXPECT_EQ(d.processes.application_user_model_id(*s, length, {}), win::kErrorInsufficientBuffer);
    EXPECT_EQ(length, 9u);
    // Filled with x so that the null expected at the end must have been written by the call.
    std::u16string buffer(length, u'x');
    EXPECT_EQ(d.processes.application_user_model_id(*s, length, buffer), win::kErrorSuccess);
    // The length is passed because a string built from the literal alone would stop at the null.
    EXPECT_EQ(buffer, std::u16string(u"Calc!App\0", 9));

    // The two refused opens left no handle behind, so just h and s are counted.
    EXPECT_EQ(d.desktop.open_process_handles(), 2u);
    EXPECT_TRUE(d.processes.close_handle(*h));
    EXPECT_FALSE(d.processes.close_handle(*h));
    EXPECT_EQ(d.processes.query_full_process_image_name(*h, 512), std::unexpected(win::kErrorInvalidHandle));
    EXPECT_EQ(d.processes.current_process_id(), d.desktop.own_pid());
    EXPECT_EQ(d.processes.own_module_file_name(), u"C:\\Program Files\\KESTOVAN\\ostrel-desktop.exe");
}

TEST(SimDesktopProcesses, AProgramEndsWhenThePersonClosesItsLastWindow) {
    Desk d;
    const std::uint32_t editor = d.desktop.add_process({.image_path = u"C:\\Apps\\editor.exe"});
    const Hwnd first = d.desktop.add_window({.title = u"a.txt", .pid = editor, .activate = true});
    const Hwnd second = d.desktop.add_window({.title = u"b.txt", .pid = editor});
    const Hwnd own = d.desktop.create_window({.title = u"KESTOVAN"});

    // Added without a pid, so it belongs to no program that could be closed through its window.
    const Hwnd shell = d.desktop.add_window({.title = u"Program Manager"});
    EXPECT_FALSE(d.desktop.close_program_window(own));  // the program's own close goes through its owner
    EXPECT_FALSE(d.desktop.close_program_window(shell));
    EXPECT_TRUE(d.desktop.window(own));
    EXPECT_TRUE(d.desktop.close_program_window(first));
    EXPECT_FALSE(d.desktop.window(first));
    // The two are the program itself and the editor; the shell window brought no process with it.
    EXPECT_EQ(d.desktop.processes().size(), 2u);  // its other window keeps it running
    EXPECT_TRUE(d.desktop.close_program_window(second));
    EXPECT_FALSE(d.desktop.close_program_window(second));
    // An ASSERT, because the next line indexes the list.
    ASSERT_EQ(d.desktop.processes().size(), 1u);
    EXPECT_EQ(d.desktop.processes()[0].pid, d.desktop.own_pid());
}

TEST(SimDesktopInput, KeysGoToTheForegroundWindowAndIntoTheJournal) {
    Desk d;
    const Hwnd editor = d.desktop.add_window({.title = u"editor", .activate = true});
    using win::KeyboardInput;
    namespace kf = win::key_flag;
    // Unicode events carry the character in scan, while the Enter key goes by its virtual key code
    // and arrives as a newline. Key releases add no text, so these six events type three
    // characters.
    const std::vector<KeyboardInput> keys = {
        {.scan = u'h', .flags = kf::kUnicode},
        {.scan = u'h', .flags = kf::kUnicode | kf::kKeyUp},
        {.virtual_key = 0x0D},
        {.virtual_key = 0x0D, .flags = kf::kKeyUp},
        {.scan = u'i', .flags = kf::kUnicode},
        {.scan = u'i', .flags = kf::kUnicode | kf::kKeyUp},
    };
    EXPECT_EQ(d.input.send_input(keys), 6u);
    // For this call the fault's code is the number of events inserted before it stops, not an
    // error: with 2, the press and release of h get through.
    d.desktop.fail(call::kSendInput, {.code = 2, .times = 1});
    EXPECT_EQ(d.input.send_input(keys), 2u);
    // The full batch gives h, newline, i, and the shortened one adds a second h.
    EXPECT_EQ(d.desktop.received_text(editor), u"h\nih");
    EXPECT_THAT(d.desktop.journal(), ElementsAre("SendInput(6 events)", "SendInput(6 events, 2 inserted)"));
    const auto batches = d.desktop.input_journal();
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_EQ(batches[0], keys);
    EXPECT_EQ(batches[1], std::vector<KeyboardInput>(keys.begin(), keys.begin() + 2));
}

TEST(SimDesktopSchedule, ChangesHappenWhenTheInjectedClockReachesThem) {
    Desk d;
    std::vector<int> done;
    // The times are out of order on purpose. Changes run by due time, and the two due at 300 ms
    // run in the order they were scheduled.
    d.desktop.schedule(300ms, [&](SimModel&) { done.push_back(2); });
    d.desktop.schedule(100ms, [&](SimModel&) { done.push_back(1); });
    d.desktop.schedule(300ms, [&](SimModel&) { done.push_back(3); });
    d.clock.advance(99ms);
    // Called for the access alone, its result dropped: due changes are run when the desktop is
    // next used.
    d.desktop.foreground();
    EXPECT_TRUE(done.empty());
    d.clock.advance(1ms);
    d.desktop.foreground();
    EXPECT_THAT(done, ElementsAre(1));
    d.clock.advance(1s);
    d.desktop.foreground();
    EXPECT_THAT(done, ElementsAre(1, 2, 3));
}

TEST(SimDesktopThreads, ManyThreadsChangeOneDesktopAndEveryEventIsHeardOnce) {
    Desk d;
    // Atomic because the listener may run on whichever thread is delivering at the time.
    std::atomic<int> moves{0};
    d.desktop.subscribe([&](const WindowEvent& e) {
        if (e.kind == WindowEventKind::Moved) ++moves;
    });
    constexpr int kThreads = 4;
    constexpr int kMoves = 200;
    std::vector<std::thread> threads;
    // Each thread moves its own window one row down per step, so each call is a real change and
    // the total must be 4 * 200 = 800.
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            const Hwnd w = d.desktop.create_window({.title = u"w"});
            for (int i = 1; i <= kMoves; ++i) {
                d.desktop.set_outer_rect(w, {t, i, t + 100, i + 100});
                d.windows.set_foreground_window(w);
                (void)d.windows.enum_windows();
            }
        });
    for (auto& t : threads) t.join();
    d.desktop.foreground();  // a last access delivers whatever a thread left to another's delivery
    EXPECT_EQ(moves.load(), kThreads * kMoves);
    EXPECT_EQ(d.desktop.z_order().size(), static_cast<std::size_t>(kThreads));
}

}  // namespace
}  // namespace ostrel::platform::sim

// The surface watcher's passes on fake time: click-through written only on a change, the pointer
// event only on a change, one dismiss per press with the bar and tray exemptions of the drawer, hidden
// surfaces told once, the idle memory target; the full-screen watcher and the outside-pointer test.
// Every case also watches each Windows call it causes: none may be made while the surface lock or the
// bar body lock is held.
#include "surfaces/surfaces.hpp"

#include <gtest/gtest.h>

#include <thread>

#include "app/testing/app_testing.hpp"
#include "app/tray.hpp"
#include "app/window_events.hpp"
#include "bar/bar.hpp"
#include "pad_entry/pad_entry.hpp"
#include "surfaces/panel_visibility.hpp"
#include "surfaces/spots.hpp"

namespace ostrel::desktop {
namespace {

using testing::AppHarness;
using Strings = std::vector<std::string>;
namespace style = platform::win::ex_style;
namespace buttons = platform::sim::mouse_button;

constexpr std::uint32_t kClickThrough = style::kLayered | style::kTransparent;

class SurfaceWatcherTest : public ::testing::Test {
protected:
    SurfaceWatcherTest() {
        h.platform_services.serve(memory_targets);
        h.shell.desktop().watch_calls([this](std::string_view call) {
            ++calls_watched;
            if (surface_locks_held()) calls_under_lock.emplace_back(call);
        });
        register_surface_windows(h.surfaces());
    }
    ~SurfaceWatcherTest() override {
        h.shell.desktop().watch_calls({});
        EXPECT_EQ(calls_under_lock, Strings{}) << "Windows calls made under the surface or bar body lock";
    }
    // Asked from a thread of its own: the one making the call may be the holder.
    bool surface_locks_held() {
        bool held = false;
        std::thread([&] {
            held = h.surface_state.surfaces.is_held() || h.surface_state.bar_body.is_held();
        }).join();
        return held;
    }
    void show(std::string_view label) {
        (void)h.shell.show(label);
        h.shell.drain();
    }
    shell::WindowSnapshot window(std::string_view label) { return *h.shell.window_state(label); }
    // The pointer at a point of the window, relative to its top-left.
    void point_at(std::string_view label, std::int32_t x, std::int32_t y) {
        const auto w = window(label);
        h.shell.set_cursor_position({w.position.x + x, w.position.y + y});
    }
    void hit_rect(std::string_view label, HitRect rect) {
        (void)h.surface_state.record_surface_hit_rect(label, rect);
    }
    void pass() {
        watcher.pass(h.surfaces(), h.clock.now());
        h.shell.drain();
    }
    // What the pass told the surfaces, then forgets it.
    Strings told() {
        Strings out;
        for (const auto& e : h.shell.events())
            out.push_back(e.target.value_or("*") + " " + e.event + " " + e.payload);
        h.shell.clear_events();
        return out;
    }
    std::uint32_t style_of(std::string_view label) {
        return h.shell.desktop().window(window(label).handle)->ex_style;
    }
    std::uint64_t style_writes() {
        return h.shell.desktop().call_count(platform::sim::call::kSetWindowLongPtr);
    }

    // The web views' memory targets the surfaces set, in order; before the harness, whose threads
    // may set one until it goes.
    Strings memory;
    struct MemoryTargets : DesktopPlatformServices {
        explicit MemoryTargets(Strings& memory) : memory(memory) {}
        void set_webview_memory_target(bool low) const override { memory.push_back(low ? "low" : "normal"); }
        Strings& memory;
    } memory_targets{memory};
    AppHarness h;
    SurfaceWatcher watcher{h.clock.now()};
    std::uint64_t calls_watched = 0;
    Strings calls_under_lock;
};

TEST_F(SurfaceWatcherTest, TheLockWatchSeesACallMadeUnderTheLockAndNoneFromTheSurfaceOperations) {
    show("bar");
    {
        auto registry = take_lock(h.surface_state.surfaces);
        (void)h.sim_surfaces.async_key_state(platform::win::kVkLButton);
    }
    EXPECT_EQ(calls_under_lock, (Strings{std::string(platform::sim::call::kGetAsyncKeyState)}));
    calls_under_lock.clear();

    // Placing, summoning and collapsing the bar, the drawer, the panel and the handle, besides the
    // watchers' passes of the other cases.
    calls_watched = 0;
    *take_lock(h.surface_state.bar_body) = HitRect{10, 10, 400, 60};
    for (std::string_view label : {"bar", "panel", "popup"}) place_surface(h.surfaces(), label);
    summon_or_collapse_bar(h.surfaces());
    summon_or_collapse_bar(h.surfaces());
    show_bar_window(h.surfaces());
    apply_panel_visibility(h.surfaces());
    update_edge_handle(h.surfaces());
    keep_panel_above_desktop(h.surfaces());
    ASSERT_TRUE(open_popup_pad(h.surfaces(), true));
    h.shell.drain();
    toggle_popup_pad(h.surfaces(), false);
    h.shell.drain();
    (void)pointer_outside_surface(h.surfaces(), "popup");
    watch_fullscreen_once(h.surfaces());
    pass();
    EXPECT_GT(calls_watched, 20u);
}

TEST_F(SurfaceWatcherTest, ASurfaceWithoutAHitRectangleLetsEveryClickThroughAndIsToldOnce) {
    show("panel");
    h.shell.clear_events();
    point_at("panel", 10, 10);
    pass();
    EXPECT_EQ(told(), (Strings{"panel ostrel://surface-pointer false"}));
    EXPECT_EQ(style_of("panel") & kClickThrough, kClickThrough);
    const auto writes = style_writes();
    pass();
    EXPECT_TRUE(told().empty());
    EXPECT_EQ(style_writes(), writes);
}

TEST_F(SurfaceWatcherTest, ThePointerEventAndTheClickThroughFollowTheHitRectangle) {
    show("panel");
    hit_rect("panel", {100, 100, 300, 200});
    point_at("panel", 150, 150);
    pass();
    h.shell.clear_events();
    EXPECT_EQ(style_of("panel") & kClickThrough, 0u);
    point_at("panel", 50, 50);
    pass();
    EXPECT_EQ(told(), (Strings{"panel ostrel://surface-pointer false"}));
    EXPECT_EQ(style_of("panel") & kClickThrough, kClickThrough);
    // Right and bottom edges are outside; left and top inside.
    point_at("panel", 300, 150);
    pass();
    EXPECT_TRUE(told().empty());
    point_at("panel", 100, 100);
    pass();
    EXPECT_EQ(told(), (Strings{"panel ostrel://surface-pointer true"}));

    // A held surface stays clickable off its rectangle, and a new press outside still dismisses it.
    h.surface_state.mark_surface_held("panel");
    point_at("panel", 5, 5);
    pass();
    EXPECT_EQ(told(), (Strings{"panel ostrel://surface-pointer false"}));
    EXPECT_EQ(style_of("panel") & kClickThrough, 0u);
    h.shell.desktop().set_mouse_buttons(buttons::kLeft);
    pass();
    EXPECT_EQ(told(), (Strings{"panel ostrel://surface-dismiss null"}));
}

TEST_F(SurfaceWatcherTest, AHeldButtonDismissesOnceAndAPressInsideItsOwnRectangleNotAtAll) {
    show("panel");
    hit_rect("panel", {100, 100, 300, 200});
    point_at("panel", 150, 150);
    pass();
    h.shell.clear_events();
    h.shell.desktop().set_mouse_buttons(buttons::kRight);
    pass();
    EXPECT_TRUE(told().empty());

    point_at("panel", 10, 10);
    h.shell.desktop().set_mouse_buttons(0);
    pass();
    told();
    h.shell.desktop().set_mouse_buttons(buttons::kLeft);
    pass();
    pass();
    pass();
    EXPECT_EQ(told(), (Strings{"panel ostrel://surface-dismiss null"}));
    // A second button going down while the first is held is a new press.
    h.shell.desktop().set_mouse_buttons(buttons::kLeft | buttons::kMiddle);
    pass();
    EXPECT_EQ(told(), (Strings{"panel ostrel://surface-dismiss null"}));
}

TEST_F(SurfaceWatcherTest, APressInsideTheRectangleOfACoveredPanelDismissesIt) {
    show("panel");
    hit_rect("panel", {100, 100, 300, 200});
    const auto w = window("panel");
    h.shell.desktop().add_app_window(
        {.image_path = u"C:\\editor.exe"},
        {.rect = {w.position.x, w.position.y, w.position.x + 400, w.position.y + 400}, .activate = true});
    point_at("panel", 150, 150);
    pass();
    told();
    h.shell.desktop().set_mouse_buttons(buttons::kLeft);
    pass();
    EXPECT_EQ(told(), (Strings{"panel ostrel://surface-dismiss null"}));
}

TEST_F(SurfaceWatcherTest, TheDrawerStaysOpenForAPressOnTheBarOrTheTrayIcon) {
    show("bar");
    show("popup");
    hit_rect("bar", {0, 0, 560, 72});
    ASSERT_TRUE(h.shell.create_tray(
        {std::string(kTrayId), "KESTOVAN", config::default_window_icon(), {}, false, {}, {}}));
    const auto press_at = [&](shell::PhysicalPosition p) {
        h.shell.desktop().set_mouse_buttons(0);
        h.shell.set_cursor_position(p);
        pass();
        told();
        h.shell.desktop().set_mouse_buttons(buttons::kLeft);
        pass();
        return told();
    };
    const auto bar = window("bar");
    EXPECT_EQ(press_at({bar.position.x + 10, bar.position.y + 10}), Strings{});
    const auto tray = *h.shell.tray_rect(kTrayId);
    EXPECT_EQ(press_at({tray.left + 1, tray.top + 1}), (Strings{"bar ostrel://surface-dismiss null"}));
    // Anywhere else: the bar and the drawer both.
    const auto popup = window("popup");
    EXPECT_EQ(press_at({popup.position.x - 5, popup.position.y - 5}),
              (Strings{"bar ostrel://surface-dismiss null", "popup ostrel://surface-dismiss null"}));
}

TEST_F(SurfaceWatcherTest, AHiddenSurfaceIsDismissedOnceAndOnlyWhenItHadBeenTold) {
    show("panel");
    pass();
    told();
    (void)h.shell.hide("panel");
    h.shell.drain();
    pass();
    EXPECT_EQ(told(), (Strings{"panel ostrel://surface-dismiss null"}));
    pass();
    EXPECT_TRUE(told().empty());
    // Shown again: told afresh.
    show("panel");
    h.shell.clear_events();
    pass();
    EXPECT_EQ(told(), (Strings{"panel ostrel://surface-pointer false"}));
}

TEST_F(SurfaceWatcherTest, ThirtyIdleSecondsLowerTheMemoryTargetOnceAndActivityRaisesIt) {
    // No home window, no drawer, no pointer over a surface.
    pass();
    h.clock.advance(std::chrono::milliseconds(29'999));
    pass();
    EXPECT_TRUE(memory.empty());
    h.clock.advance(std::chrono::milliseconds(1));
    pass();
    h.clock.advance(std::chrono::seconds(60));
    pass();
    EXPECT_EQ(memory, (Strings{"low"}));
    // An open drawer is activity.
    show("popup");
    pass();
    pass();
    EXPECT_EQ(memory, (Strings{"low", "normal"}));
    // So is a home window, shown or not.
    (void)h.shell.hide("popup");
    open_main_window_with_intent(h.app().home());
    h.shell.drain();
    (void)h.shell.hide("main");
    h.clock.advance(std::chrono::seconds(60));
    pass();
    EXPECT_EQ(memory, (Strings{"low", "normal"}));
}

TEST_F(SurfaceWatcherTest, AnUnreadablePointerSkipsThePass) {
    show("panel");
    h.shell.clear_events();
    h.shell.desktop().fail(platform::sim::call::kGetCursorPos, {.times = 1});
    pass();
    EXPECT_TRUE(told().empty());
    pass();
    EXPECT_EQ(told(), (Strings{"panel ostrel://surface-pointer false"}));
}

TEST_F(SurfaceWatcherTest, TheFullScreenWatcherUpdatesTheHandleOnAChangeAndKeepsThePanelDown) {
    // With the handle on, each update of it leaves its line in the log.
    h.set_setting(kEdgeHandleKey, "on");
    const auto updates = [&] {
        Strings out;
        for (const auto& line : h.log())
            if (line.starts_with("[handle] fullscreen=")) out.push_back("update");
        return out;
    };
    show("panel");
    prepare_surface_window(h.surfaces(), "panel");
    watch_fullscreen_once(h.surfaces());
    EXPECT_TRUE(updates().empty());
    const auto video = h.shell.desktop().add_app_window(
        {.image_path = u"C:\\video.exe"},
        {.class_name = u"Video", .rect = {0, 0, 1920, 1080}, .activate = true});
    watch_fullscreen_once(h.surfaces());
    watch_fullscreen_once(h.surfaces());
    EXPECT_EQ(updates(), (Strings{"update"}));
    EXPECT_TRUE(h.surface_state.fullscreen_in_front.load());
    // The panel went back below the video, to the bottom of this desktop that has no icons' host.
    EXPECT_EQ(h.shell.desktop().z_order().back(), window("panel").handle);
    h.shell.desktop().destroy_window(video);
    watch_fullscreen_once(h.surfaces());
    EXPECT_EQ(updates(), (Strings{"update", "update"}));
    const auto log = h.log();
    EXPECT_EQ(std::count(log.begin(), log.end(), "[handle] full-screen program in front: true"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "[handle] full-screen program in front: false"), 1);
}

TEST_F(SurfaceWatcherTest, PreparingAWindowStylesItForItsLabel) {
    for (std::string_view label : {"bar", "panel", "popup"}) {
        show(label);
        prepare_surface_window(h.surfaces(), label);
        const auto state = h.shell.desktop().window(window(label).handle);
        EXPECT_NE(state->ex_style & style::kToolWindow, 0u) << label;
        EXPECT_EQ(state->topmost, label != "panel") << label;
        EXPECT_EQ((state->ex_style & style::kNoActivate) != 0, label != "popup") << label;
        EXPECT_EQ(h.sim_surfaces.backdrop(window(label).handle), platform::win::SystemBackdrop::None);
    }
}

TEST_F(SurfaceWatcherTest, TheOutsidePointerTest) {
    show("popup");
    hit_rect("popup", {0, 0, 640, 520});
    point_at("popup", 10, 10);
    EXPECT_FALSE(pointer_outside_surface(h.surfaces(), "popup"));
    EXPECT_FALSE(pointer_outside_surface(h.surfaces(), "main"));  // not a surface
    const auto other = h.shell.desktop().add_app_window({.image_path = u"C:\\editor.exe"},
                                                        {.rect = {1200, 600, 1900, 1000}, .activate = true});
    h.shell.set_cursor_position({1300, 700});
    EXPECT_TRUE(pointer_outside_surface(h.surfaces(), "popup"));  // the window in front is under it
    h.shell.desktop().focus(window("popup").handle);
    EXPECT_FALSE(pointer_outside_surface(h.surfaces(), "popup"));
    h.shell.desktop().set_mouse_buttons(buttons::kLeft);
    EXPECT_TRUE(pointer_outside_surface(h.surfaces(), "popup"));  // a press anywhere off the drawer
    (void)other;
}

}  // namespace
}  // namespace ostrel::desktop

// The shortcut capture: begin, finish and take, and the quiet period on a set clock.
#include "shortcuts/shortcut_capture.hpp"

#include <gtest/gtest.h>

#include "ostrel-engine/testing/fake_platform.hpp"

namespace ostrel::desktop {
namespace {

using namespace std::chrono_literals;

TEST(ShortcutCapture, BeginFinishTakeAndTheQuietPeriod) {
    engine::testing::FakeClock clock;
    ShortcutCaptureSlot s(clock);
    EXPECT_FALSE(s.is_shortcut_capture_active());

    EXPECT_EQ(s.begin_shortcut_capture("main", "s1"), std::nullopt);
    EXPECT_EQ(s.begin_shortcut_capture("main", "s1"), std::nullopt);  // the same again: kept
    EXPECT_EQ(s.current_shortcut_capture(), (ShortcutCapture{"main", "s1"}));
    // Another session replaces it, and the caller learns which one to tell.
    EXPECT_EQ(s.begin_shortcut_capture("main", "s2"), (ShortcutCapture{"main", "s1"}));
    EXPECT_EQ(s.begin_shortcut_capture("panel", "s2"), (ShortcutCapture{"main", "s2"}));

    // The right window with another session finishes nothing.
    s.finish_shortcut_capture("panel", "s1");
    EXPECT_EQ(s.current_shortcut_capture(), (ShortcutCapture{"panel", "s2"}));
    EXPECT_TRUE(s.is_shortcut_capture_active());

    s.finish_shortcut_capture("panel", "s2");
    EXPECT_EQ(s.current_shortcut_capture(), std::nullopt);
    EXPECT_TRUE(s.is_shortcut_capture_active());  // quiet for 200 ms
    clock.advance(199ms);
    EXPECT_TRUE(s.is_shortcut_capture_active());
    clock.advance(1ms);
    EXPECT_FALSE(s.is_shortcut_capture_active());

    // Taking goes by window alone, whatever the session, and starts the quiet period too.
    EXPECT_EQ(s.begin_shortcut_capture("popup", "x"), std::nullopt);
    EXPECT_EQ(s.take_shortcut_capture("main"), std::nullopt);
    EXPECT_EQ(s.take_shortcut_capture("popup"), (ShortcutCapture{"popup", "x"}));
    EXPECT_EQ(s.take_shortcut_capture("popup"), std::nullopt);
    clock.advance(100ms);
    EXPECT_TRUE(s.is_shortcut_capture_active());

    // A capture begun inside the quiet period ends it: once that one is taken the period starts anew.
    EXPECT_EQ(s.begin_shortcut_capture("main", "y"), std::nullopt);
    clock.advance(150ms);
    EXPECT_TRUE(s.is_shortcut_capture_active());  // pending
    s.finish_shortcut_capture("main", "y");
    clock.advance(199ms);
    EXPECT_TRUE(s.is_shortcut_capture_active());
    clock.advance(1ms);
    EXPECT_FALSE(s.is_shortcut_capture_active());
}

}  // namespace
}  // namespace ostrel::desktop

// What the floating windows' calls promise: the mouse buttons' state, the window under a point (passing
// over a window that lets the mouse through) and its root, the extended style written with the old one
// answered and the topmost bit left alone, and the system backdrop; a window that is gone has none of
// them.
#include <gtest/gtest.h>

#include "ostrel-platform-windows/conformance/window_world.hpp"

namespace ostrel::platform::conformance {
namespace {

using SurfaceSystem = ConformanceTest;
namespace ex = win::ex_style;

// Both bits are needed: on Windows a layered window that is also transparent lets the mouse
// through to what lies beneath it.
constexpr std::uint32_t kClickThrough = ex::kLayered | ex::kTransparent;

TEST_F(SurfaceSystem, NoMouseButtonIsDownWhileNoneIsHeld) {
    // Bit 0x8000 says the button is down now. The mask drops the lowest bit, which can tell of a
    // press since an earlier call.
    for (const std::int32_t button : {win::kVkLButton, win::kVkRButton, win::kVkMButton})
        EXPECT_EQ(systems().surfaces.async_key_state(button) & 0x8000, 0) << button;
}

TEST_F(SurfaceSystem, TheWindowUnderAPointIsTheTopmostOneThereAndItsOwnRoot) {
    WindowWorld world(backend);
    const win::Hwnd below = world.make_window({.title = u"Below", .rect = {200, 200, 600, 500}});
    // Made second, so it lies on top. The two share the area from (400, 300) to (600, 500).
    const win::Hwnd above = world.make_window({.title = u"Above", .rect = {400, 300, 800, 600}});
    world.settle();
    const win::SurfaceSystem& surfaces = systems().surfaces;
    // The hit may be a child of the window that was made, so the root is what gets compared. No
    // hit becomes none, which fails the comparison instead of dereferencing an empty result.
    const auto root_at = [&](win::Point p) -> std::optional<win::Hwnd> {
        const auto hit = surfaces.window_from_point(p);
        if (!hit) return std::nullopt;
        return surfaces.root_ancestor(*hit);
    };
    EXPECT_EQ(root_at({450, 350}), above);  // where both are
    EXPECT_EQ(root_at({250, 250}), below);  // only the lower one
    // Asked of a top-level window itself, the root is that same window.
    EXPECT_EQ(surfaces.root_ancestor(above), above);
}

TEST_F(SurfaceSystem, AWindowThatLetsTheMouseThroughIsPassedOver) {
    WindowWorld world(backend);
    const win::Hwnd below = world.make_window({.title = u"Below", .rect = {200, 200, 600, 500}});
    // Covers the same rectangle and is made later, so any point inside would hit it first if it
    // took the mouse. Its handle is not kept here; the world destroys it.
    world.make_window({.title = u"Glass", .rect = {200, 200, 600, 500}, .ex_style = kClickThrough});
    world.settle();
    const auto hit = systems().surfaces.window_from_point({300, 300});
    ASSERT_TRUE(hit);
    EXPECT_EQ(systems().surfaces.root_ancestor(*hit), below);
}

TEST_F(SurfaceSystem, TheExtendedStyleIsWrittenAndTheOldOneAnsweredButTopmostStays) {
    WindowWorld world(backend);
    const win::Hwnd window = world.make_window({.title = u"Pad", .ex_style = ex::kToolWindow});
    const win::SurfaceSystem& surfaces = systems().surfaces;
    const std::uint32_t before =
        surfaces.set_ex_style(window, ex::kToolWindow | ex::kNoActivate | kClickThrough);
    // Masked to the three styles in play, as the system may set other bits of its own. Of these,
    // only the tool window bit was there before the write.
    EXPECT_EQ(before & (ex::kToolWindow | ex::kNoActivate | kClickThrough), ex::kToolWindow);
    EXPECT_EQ(systems().windows.ex_style(window) & (ex::kNoActivate | kClickThrough),
              ex::kNoActivate | kClickThrough);

    // Leaves out the click-through bits and asks for topmost, to show what a write replaces and
    // what it does not touch.
    const std::uint32_t middle = surfaces.set_ex_style(window, ex::kToolWindow | ex::kTopmost);
    EXPECT_EQ(middle & kClickThrough, kClickThrough);
    // Zero for both parts: the click-through bits are gone because the write replaces the style
    // instead of adding to it, and the topmost bit it asked for was not taken.
    EXPECT_EQ(systems().windows.ex_style(window) & (ex::kTopmost | kClickThrough), 0u);
}

TEST_F(SurfaceSystem, AWindowThatIsGoneHasNoRootAndNoStyle) {
    WindowWorld world(backend);
    const win::Hwnd window = world.make_window({.title = u"Gone"});
    // Only the handle's value is left after this. The world also drops it from its list, so it is
    // not destroyed again at the end.
    world.close_window(window);
    const win::SurfaceSystem& surfaces = systems().surfaces;
    EXPECT_FALSE(surfaces.root_ancestor(window));
    // With no window there is no old style to answer, and zero stands for the failure.
    EXPECT_EQ(surfaces.set_ex_style(window, ex::kToolWindow), 0u);
}

TEST_F(SurfaceSystem, AWindowTakesASystemBackdropAndOneThatIsGoneDoesNot) {
    WindowWorld world(backend);
    OSTREL_WINE_CANNOT("its DWM answers every window attribute with success, system backdrops included");
    const win::Hwnd window = world.make_window({.title = u"Pad"});
    EXPECT_TRUE(systems().surfaces.set_system_backdrop(window, win::SystemBackdrop::TransientWindow));
    // The same call with the same arguments follows, so the closed window is all that differs
    // between the two answers.
    world.close_window(window);
    EXPECT_FALSE(systems().surfaces.set_system_backdrop(window, win::SystemBackdrop::TransientWindow));
}

}  // namespace
}  // namespace ostrel::platform::conformance

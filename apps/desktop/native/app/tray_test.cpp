// The tray icon: its size by the primary monitor's scale, its labels by the interface language, its
// clicks and menu items.
#include "app/tray.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "app/home_window.hpp"
#include "app/testing/app_testing.hpp"
#include "process/ui_locale.hpp"

namespace ostrel::desktop {
namespace {

using testing::AppHarness;

// Flattens the menu into "id=label" texts in menu order, so one comparison checks ids, labels and
// order together.
std::vector<std::string> labels(const shell::TraySnapshot& tray) {
    std::vector<std::string> out;
    for (const auto& item : tray.menu) out.push_back(item.id + "=" + item.label);
    return out;
}

const std::vector<std::string> kKorean{"open=열기", "settings=설정", "pad=임시 패드", "quit=종료"};
const std::vector<std::string> kEnglish{"open=Open", "settings=Settings", "pad=Temporary pad", "quit=Quit"};

TEST(TrayIcon, SizedByThePrimaryMonitorsScale) {
    // Only the scale differs between the cases; tray_icon_size reads no other field of the
    // monitor.
    auto monitor = [](double scale) { return std::optional<shell::MonitorInfo>({"", {}, {}, scale}); };
    EXPECT_EQ(tray_icon_size(std::nullopt), 16u);
    EXPECT_EQ(tray_icon_size(monitor(1.0)), 16u);
    // Without the lower limit of 1 this would be 0.5 × 16 = 8.
    EXPECT_EQ(tray_icon_size(monitor(0.5)), 16u);
    EXPECT_EQ(tray_icon_size(monitor(1.25)), 20u);
    EXPECT_EQ(tray_icon_size(monitor(1.5)), 24u);
    EXPECT_EQ(tray_icon_size(monitor(2.0)), 32u);
    // A monitor is present in this case and the next, so it is the finite check, not the missing
    // monitor, that gives 16.
    EXPECT_EQ(tray_icon_size(monitor(std::nan(""))), 16u);
    EXPECT_EQ(tray_icon_size(monitor(INFINITY)), 16u);
}

// The menu turns English only when the locale read back equals "en", so a missing row, another
// letter case and another language all expect the Korean list.
TEST(TrayMenu, LabelledInEnglishOnlyForExactlyEn) {
    struct Case {
        std::optional<std::string_view> stored;
        const std::vector<std::string>& labels;
    };
    const Case cases[] = {
        {"en", kEnglish}, {"ko", kKorean}, {std::nullopt, kKorean}, {"EN", kKorean}, {"fr", kKorean},
    };
    for (const auto& c : cases) {
        // Each case gets its own harness, so no stored language or tray icon carries over from the
        // case before.
        AppHarness h;
        h.set_setting(kUiLocaleKey, c.stored);
        ASSERT_TRUE(build_tray(h.app().home(), h.surfaces()));
        const auto tray = h.shell.tray_state(kTrayId);
        ASSERT_TRUE(tray);
        EXPECT_EQ(labels(*tray), c.labels) << c.stored.value_or("absent");
        EXPECT_EQ(tray->tooltip, "KESTOVAN");
        EXPECT_FALSE(tray->show_menu_on_left_click);
        // The size tray_icon_size gives for a primary monitor at scale 1.
        EXPECT_EQ(tray->icon_width, 16u);
    }
}

TEST(TrayMenu, RelabelledInPlaceWhenTheLanguageChanges) {
    AppHarness h;
    EXPECT_TRUE(relabel_tray(h.shell, *h.state->storage));  // no icon yet: nothing to do
    ASSERT_TRUE(build_tray(h.app().home(), h.surfaces()));
    // The language is stored after the icon was built with Korean labels, so the English ones
    // checked below can come only from relabel_tray.
    h.set_setting(kUiLocaleKey, "en");
    ASSERT_TRUE(relabel_tray(h.shell, *h.state->storage));
    EXPECT_EQ(labels(*h.shell.tray_state(kTrayId)), kEnglish);
    // The same ids and handlers: Quit still ends the program.
    ASSERT_TRUE(h.shell.choose_tray_item(kTrayId, "quit"));
    h.shell.drain();
    EXPECT_EQ(h.shell.exit_code(), 0);
}

TEST(TrayHandlers, ClicksAndItems) {
    AppHarness h;
    ASSERT_TRUE(build_tray(h.app().home(), h.surfaces()));
    auto click = [&](shell::MouseButton button, shell::ButtonState state,
                     shell::TrayEventKind kind = shell::TrayEventKind::Click) {
        // Clearing first means the checks after a click see only the events that click caused.
        h.shell.clear_events();
        // A failed ASSERT_TRUE returns from this lambda only; the test body carries on with its
        // next step.
        ASSERT_TRUE(h.shell.click_tray(kTrayId, {kind, button, state, {}}));
        h.shell.drain();
    };
    // Only the left button's release does anything.
    click(shell::MouseButton::Left, shell::ButtonState::Down);
    click(shell::MouseButton::Right, shell::ButtonState::Up);
    click(shell::MouseButton::Middle, shell::ButtonState::Up);
    // Button and state are the ones that open the home, so this case rests on the event kind
    // alone.
    click(shell::MouseButton::Left, shell::ButtonState::Up, shell::TrayEventKind::DoubleClick);
    // The harness starts with the bar, panel and popup but no main window, so its absence shows
    // that none of the four clicks opened the home.
    EXPECT_FALSE(h.shell.has_window("main"));
    EXPECT_TRUE(h.shell.events().empty());

    // The drawer is asked to close first, then the home opens on its home page.
    click(shell::MouseButton::Left, shell::ButtonState::Up);
    EXPECT_EQ(h.heard("popup"), (std::vector<std::string>{"ostrel://surface-close-requested null"}));
    EXPECT_TRUE(h.shell.is_visible("main").value_or(false));
    // Taking the waiting intent plays the part of the loaded page. The next step depends on it:
    // Settings is then expected as an event, not as another waiting intent.
    EXPECT_EQ(take_pending_main_intent(h.home_window), (MainIntent{intent::Home{}}));

    // The page is ready now: Settings goes to it as its event.
    h.shell.clear_events();
    ASSERT_TRUE(h.shell.choose_tray_item(kTrayId, "settings"));
    h.shell.drain();
    EXPECT_EQ(h.heard("main"), (std::vector<std::string>{"ostrel://open-settings null"}));

    ASSERT_TRUE(h.shell.choose_tray_item(kTrayId, "pad"));
    h.shell.drain();
    EXPECT_TRUE(h.shell.is_visible("popup").value_or(false));
    EXPECT_TRUE(h.shell.is_focused("popup").value_or(false));

    // The handler is called directly because the menu has no item with this id. An unknown id
    // matches no branch, so the program must still be running afterwards.
    on_tray_menu_event(h.app().home(), h.surfaces(), "nothing");
    h.shell.drain();
    EXPECT_EQ(h.shell.exit_code(), std::nullopt);
    // Quit comes last because the check before it needs a program that has not yet been told to
    // exit.
    ASSERT_TRUE(h.shell.choose_tray_item(kTrayId, "quit"));
    h.shell.drain();
    EXPECT_EQ(h.shell.exit_code(), 0);
}

}  // namespace
}  // namespace ostrel::desktop

// The home window: its fit to the screen, its intents kept until the page takes them once, then sent
// as events, its dismissal, and a second start.
#include "app/home_window.hpp"

#include <gtest/gtest.h>

#include "app/testing/app_testing.hpp"
#include "app/theme.hpp"

namespace ostrel::desktop {
namespace {

using shell::MonitorInfo;
using shell::PhysicalPosition;
using shell::PhysicalSize;
using testing::AppHarness;

const config::WindowDefinition& main_definition() { return *config::find_window_definition("main"); }

TEST(HomeWindowFit, ScaledCutToTheWorkAreaAndCentred) {
    config::WindowDefinition odd = main_definition();
    odd.size = {3, 5};
    odd.min_size = config::LogicalSize{1, 5};
    struct Case {
        std::string_view name;
        const config::WindowDefinition& definition;
        MonitorInfo monitor;
        PhysicalSize frame;  // what the outer size adds to the inner one
        HomeWindowFit fit;
    };
    const Case cases[] = {
        // The height 1080 is cut to the available 1032 − 39; the window starts on the work area's top.
        {"scale 1.5 on 1920 x 1032",
         main_definition(),
         {"", {}, {0, 0, 1920, 1032}, 1.5},
         {16, 39},
         {{1590, 993}, {1680, 993}, {112, 0}}},
        {"scale 1 on a work area away from the origin",
         main_definition(),
         {"", {}, {100, 50, 1920, 1040}, 1.0},
         {0, 0},
         {{1060, 720}, {1120, 720}, {500, 210}}},
        {"scale 1.25",
         main_definition(),
         {"", {}, {0, 0, 2560, 1400}, 1.25},
         {2, 32},
         {{1325, 900}, {1400, 900}, {579, 234}}},
        {"a monitor left of the primary",
         main_definition(),
         {"", {}, {-1920, 0, 1920, 1040}, 1.0},
         {16, 39},
         {{1060, 720}, {1120, 720}, {-1528, 140}}},
        // Smaller than the frame: the available size is 1, never 0, and the window sits at the corner.
        {"a work area smaller than the frame",
         main_definition(),
         {"", {}, {10, 20, 10, 10}, 1.0},
         {16, 39},
         {{1, 1}, {1, 1}, {10, 20}}},
        // Halves round away from zero: 1.5 → 2, 2.5 → 3, 0.5 → 1.
        {"halves", odd, {"", {}, {0, 0, 100, 100}, 0.5}, {0, 0}, {{1, 3}, {2, 3}, {49, 48}}},
    };
    for (const auto& c : cases) {
        const PhysicalSize inner{800, 600};
        const PhysicalSize outer{inner.width + c.frame.width, inner.height + c.frame.height};
        EXPECT_EQ(fit_home_window(c.definition, c.monitor, inner, outer), c.fit) << c.name;
    }
    // An outer size that reads smaller than the inner one counts as no frame.
    EXPECT_EQ(fit_home_window(main_definition(), {"", {}, {0, 0, 1920, 1040}, 1.0}, {800, 600}, {700, 500}),
              (HomeWindowFit{{1060, 720}, {1120, 720}, {400, 160}}));
}

TEST(MainIntentEvents, EachIntentHasItsEventAndPayload) {
    struct Case {
        MainIntent intent;
        std::string_view kind;
        std::string_view event;
        std::string_view payload;
    };
    const Case cases[] = {
        {intent::Home{}, "home", "ostrel://open-home", "null"},
        {intent::Settings{}, "settings", "ostrel://open-settings", "null"},
        {intent::PadEditor{}, "pad-editor", "ostrel://open-pad-editor", "null"},
        {intent::Create{true}, "create", "ostrel://open-create", R"("open")"},
        {intent::Create{false}, "create", "ostrel://open-create", "null"},
        {intent::Editor{"id \"1\""}, "editor", "ostrel://open-editor", R"("id \"1\"")"},
        {intent::Quickbar{}, "quickbar", "ostrel://open-quickbar", "null"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(main_intent_kind(c.intent), c.kind);
        EXPECT_EQ(main_intent_event(c.intent), c.event);
        EXPECT_EQ(main_intent_payload_json(c.intent), c.payload) << c.event;
    }
}

class HomeWindowTest : public ::testing::Test {
protected:
    void open(std::optional<MainIntent> intent = std::nullopt) {
        open_main_window_with_intent(h.app().home(), std::move(intent));
        h.shell.drain();
    }
    std::vector<std::string> opened_events() {
        std::vector<std::string> out;
        for (const auto& e : h.shell.events())
            if (e.event.starts_with("ostrel://open-")) out.push_back(e.event + " " + e.payload);
        return out;
    }
    AppHarness h;
};

TEST_F(HomeWindowTest, BuiltFittedThemedAndShownWhenMissing) {
    h.set_setting(kThemeKey, "dark");
    EXPECT_FALSE(h.shell.has_window("main"));
    open();
    const auto main = h.shell.window_state("main");
    ASSERT_TRUE(main);
    EXPECT_TRUE(main->visible);
    EXPECT_TRUE(main->focused);
    // The standard monitor: 1920 × 1040 of work area, a framed window of 16 × 39.
    EXPECT_EQ(main->inner, (PhysicalSize{1120, 720}));
    EXPECT_EQ(main->settings.min_inner, (PhysicalSize{1060, 720}));
    EXPECT_EQ(main->position, (PhysicalPosition{392, 140}));
    EXPECT_EQ(main->settings.theme, shell::Theme::Dark);
    EXPECT_EQ(h.shell.window_state("bar")->settings.theme, shell::Theme::Dark);
    EXPECT_EQ(main->settings.small_icon, 16u);
    EXPECT_EQ(main->settings.big_icon, 32u);

    // Open again: the same window, its size and place kept, brought back from the minimized state.
    ASSERT_TRUE(h.shell.set_inner_size("main", {1200, 800}));
    const auto handle = main->handle;
    h.set_setting(kThemeKey, "light");
    open();
    EXPECT_EQ(h.shell.window_state("main")->handle, handle);
    EXPECT_EQ(h.shell.window_state("main")->inner, (PhysicalSize{1200, 800}));
    EXPECT_EQ(h.shell.window_state("main")->settings.theme, shell::Theme::Dark);  // themed only when built
    EXPECT_TRUE(h.log().empty());
}

TEST(HomeWindowOnAScaledMonitor, TheWorkedCase) {
    // Scale 1.5, a work area of 1920 × 1032; the framed window adds 16 × 39.
    AppHarness h(true, {{.bounds = {0, 0, 1920, 1080},
                         .work = platform::win::Rect{0, 0, 1920, 1032},
                         .primary = true,
                         .device = {},
                         .scale = 1.5}});
    open_main_window_with_intent(h.app().home());
    h.shell.drain();
    const auto main = h.shell.window_state("main");
    ASSERT_TRUE(main);
    EXPECT_EQ(main->outer.width - main->inner.width, 16u);
    EXPECT_EQ(main->inner, (PhysicalSize{1680, 993}));
    EXPECT_EQ(main->settings.min_inner, (PhysicalSize{1590, 993}));
    EXPECT_EQ(main->position, (PhysicalPosition{112, 0}));
    // Its icons for its scale: round(16 × 1.5) and round(32 × 1.5).
    EXPECT_EQ(main->settings.small_icon, 24u);
    EXPECT_EQ(main->settings.big_icon, 48u);
}

TEST_F(HomeWindowTest, AnIntentIsKeptUntilThePageTakesItOnce) {
    open(intent::Settings{});
    open(intent::Editor{"abc"});  // the newer one replaces the older
    open();                       // no intent: the kept one stays
    EXPECT_TRUE(opened_events().empty());
    EXPECT_EQ(take_pending_main_intent(h.home_window), (MainIntent{intent::Editor{"abc"}}));
    EXPECT_EQ(take_pending_main_intent(h.home_window), std::nullopt);

    // The page is ready: intents go to it as events, to every window, and nothing is kept.
    h.shell.clear_events();
    open(intent::Editor{"def"});
    open(intent::Create{false});
    EXPECT_EQ(opened_events(),
              (std::vector<std::string>{R"(ostrel://open-editor "def")", "ostrel://open-create null"}));
    EXPECT_EQ(take_pending_main_intent(h.home_window), std::nullopt);
    EXPECT_EQ(h.heard("bar").size(), 2u);
}

TEST_F(HomeWindowTest, ADismissedWindowIsBuiltAgainAndItsPageTakesItsIntentAfresh) {
    open(intent::Home{});
    EXPECT_EQ(take_pending_main_intent(h.home_window), (MainIntent{intent::Home{}}));
    dismiss_main_window(h.app().home());
    h.shell.drain();
    EXPECT_FALSE(h.shell.has_window("main"));

    // Dismissed: not ready, so a new intent is kept again; the new window's build clears any older one.
    take_lock(h.home_window.state)->pending = MainIntent{intent::Quickbar{}};
    open();
    EXPECT_TRUE(h.shell.has_window("main"));
    EXPECT_EQ(take_pending_main_intent(h.home_window), std::nullopt);
    dismiss_main_window(h.app().home());
    h.shell.drain();
    h.shell.clear_events();
    open(intent::PadEditor{});
    EXPECT_TRUE(opened_events().empty());
    EXPECT_EQ(take_pending_main_intent(h.home_window), (MainIntent{intent::PadEditor{}}));

    // Dismissing without a window does nothing.
    dismiss_main_window(h.app().home());
    dismiss_main_window(h.app().home());
    h.shell.drain();
    EXPECT_FALSE(h.shell.has_window("main"));
}

TEST_F(HomeWindowTest, ASecondStartOpensTheHomeUnlessItCameAtSignIn) {
    on_second_instance(h.app().home(), {"/opt/ostrel-desktop", "--autostart"}, "/");
    h.shell.drain();
    EXPECT_FALSE(h.shell.has_window("main"));
    on_second_instance(h.app().home(), {"/opt/ostrel-desktop", "--AUTOSTART"}, "/");
    h.shell.drain();
    EXPECT_TRUE(h.shell.has_window("main"));
    EXPECT_EQ(take_pending_main_intent(h.home_window), std::nullopt);
}

TEST(HomeWindowWithoutDefinition, NothingHappensAndNothingIsLogged) {
    config::AppContext context = *config::create_context();
    static const config::WindowDefinition kOthers[] = {*config::find_window_definition("bar")};
    context.windows = kOthers;
    AppHarness h(false);
    shell::FakeShell shell(context, nullptr);
    const App app{shell,
                  *h.state,
                  Surfaces{shell, *h.state->storage, h.surface_state, h.surface_host},
                  h.key_states,
                  h.captures,
                  h.home_window,
                  h.threads,
                  h.platform_services,
                  h.args};
    open_main_window_with_intent(app.home(), intent::Home{});
    shell.drain();
    EXPECT_FALSE(shell.has_window("main"));
    EXPECT_EQ(take_pending_main_intent(h.home_window), std::nullopt);
    EXPECT_TRUE(h.log().empty());
}

}  // namespace
}  // namespace ostrel::desktop

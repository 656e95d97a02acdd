// The setup routine: its steps in order with the system calls and features it starts, the ready line, the
// QA rule for shortcuts, "--autostart", the sign-in start upkeep, the theme, and its failures.
#include "app/setup.hpp"

#include <gtest/gtest.h>

#include <boost/asio/post.hpp>
#include <mutex>

#include "app/testing/app_testing.hpp"
#include "app/theme.hpp"
#include "app/tray.hpp"

namespace ostrel::desktop {
namespace {

using testing::AppHarness;

// Answers for the QA variable alone; a lookup of any other name reads as unset, so the rule cannot
// pass by reading a different variable.
core::EnvironmentLookup qa_variable(std::optional<std::string> value) {
    return [value](std::string_view name) -> std::optional<std::string> {
        return name == "OSTREL_QA_SHORTCUTS" ? value : std::nullopt;
    };
}

// The program's own identifier ignores the variable, even when it is "0"; the QA identifier needs
// it.
TEST(ShortcutRule, OnForTheProgramOnRequestForTheQaFlavour) {
    EXPECT_TRUE(shortcuts_enabled("com.ostrel.desktop", qa_variable(std::nullopt)));
    EXPECT_TRUE(shortcuts_enabled("com.ostrel.desktop", qa_variable("0")));
    EXPECT_TRUE(shortcuts_enabled("com.ostrel.controlsqa", qa_variable("1")));
    // Near misses of "1": the comparison is exact, with no trimming, no number parsing and no
    // words for true.
    for (const char* value : {"true", " 1", "1 ", "", "01"})
        EXPECT_FALSE(shortcuts_enabled("com.ostrel.controlsqa", qa_variable(value))) << '"' << value << '"';
    EXPECT_FALSE(shortcuts_enabled("com.ostrel.controlsqa", qa_variable(std::nullopt)));
}

// Records what setup asks of the system and of the features, threads included.
class SetupTest : public ::testing::Test {
protected:
    // Called from the main thread and from setup's threads at once, hence the lock around the
    // list.
    void note(std::string what) {
        std::lock_guard lock(mutex_);
        calls_.push_back(std::move(what));
    }

    // The system as setup finds it: no package, the program at a known path, start at sign-in on.
    struct System : DesktopPlatformServices {
        explicit System(SetupTest& test) : test(test) {}
        bool is_packaged_app() const override { return packaged; }
        // Remembers that it was asked, since this is the first question of the sign-in upkeep; a
        // flag still false shows that the upkeep was never entered.
        std::optional<std::string> current_exe_path() const override {
            asked_for_path = true;
            return exe;
        }
        engine::PlatformResult<void> migrate_legacy_autostart(std::string_view path) const override {
            test.note("migrate " + std::string(path));
            return answer();
        }
        bool is_autostart_enabled() const override {
            test.note("is enabled");
            return true;
        }
        engine::PlatformResult<void> enable_autostart(std::string_view) const override {
            test.note("enable");
            return answer();
        }
        // One answer for both changes: with a refusal set, the adoption and the repair fail alike,
        // and each should leave its own log line.
        engine::PlatformResult<void> answer() const {
            if (refusal) return std::unexpected(*refusal);
            return {};
        }

        SetupTest& test;
        bool packaged = false;
        std::optional<std::string> exe = "C:\\KESTOVAN\\ostrel-desktop.exe";
        // What the start at sign-in's changes answer; none: done.
        std::optional<engine::PlatformError> refusal;
        // Mutable because the interface's question is const.
        mutable bool asked_for_path = false;
    };

    struct Parts final : SetupParts {
        explicit Parts(SetupTest& test) : test(test) {}
        // Puts the newest log line into the note, so the expected text proves what had been logged
        // when the hotkey was registered.
        void register_app_hotkey(AppKey key) const override {
            // The ready line is written before the hotkeys.
            test.note(std::string(key == AppKey::Bar ? "bar" : "pad") + " hotkey after " +
                      test.h.log().back());
        }
        // Notes the state of the home window at the moment of the call, which pins the window's
        // opening before the panel step.
        void apply_panel_visibility() const override {
            test.note(std::string("panel, main ") + (test.h.shell.has_window("main") ? "open" : "closed"));
        }
        void update_edge_handle() const override { test.note("edge handle"); }
        void watch_reservations(std::stop_token) const override { test.note("thread reservations"); }
        void register_start_shortcuts(std::stop_token) const override { test.note("thread start shortcuts"); }
        void run_installed_apps_prefetch(std::stop_token) const override { test.note("thread prefetch"); }
        // The number of entries shows whether the registry was filled before this thread started;
        // a start placed too early could note 0.
        void watch_surfaces(std::stop_token) const override {
            test.note("thread surfaces over " +
                      std::to_string(take_lock(test.h.surface_state.surfaces)->size()) + " entries");
        }
        void watch_fullscreen_front(std::stop_token) const override { test.note("thread full-screen"); }

        SetupTest& test;
    };

    // The harness is already built when this body runs, as members are made before it, so the fake
    // system is in place before any test calls setup.
    SetupTest() { h.platform_services.serve(system); }
    // Setup as the shell runs it: on the main thread.
    shell::ShellResult<void> setup(AppHarness& on) {
        // The posted task writes to this local by reference, so the drain has to run it before the
        // function returns.
        shell::ShellResult<void> done;
        boost::asio::post(on.shell.main_context(),
                          [&] { done = setup_app(on.app(), parts, qa_variable(std::nullopt)); });
        on.shell.drain();
        return done;
    }
    // Stops the threads before copying, so that their notes are in the list. It ends the fixture's
    // threads for good, so call it only after setup.
    std::vector<std::string> calls() {
        h.threads.stop_all();
        std::lock_guard lock(mutex_);
        return calls_;
    }
    // The calls made on the main thread, threads left out.
    std::vector<std::string> steps() {
        // Keeps the order of the calls. Thread notes can land anywhere between them and would make
        // an exact comparison fail by chance.
        std::vector<std::string> out;
        for (auto& c : calls())
            if (!c.starts_with("thread ")) out.push_back(c);
        return out;
    }
    // Sorted, because the order in which the threads get to run is not fixed.
    std::vector<std::string> threads() {
        std::vector<std::string> out;
        for (auto& c : calls())
            if (c.starts_with("thread ")) out.push_back(c);
        std::ranges::sort(out);
        return out;
    }

    // What the threads note into lives longer than the harness that stops them.
    std::mutex mutex_;
    std::vector<std::string> calls_;
    System system{*this};
    Parts parts{*this};
    AppHarness h;
};

// The full pass with a stored theme and no arguments: the list of steps is compared whole, so a
// step added, dropped or moved on the main thread fails here.
TEST_F(SetupTest, ANormalStart) {
    h.set_setting(kThemeKey, "dark");
    ASSERT_TRUE(setup(h));
    h.shell.drain();
    EXPECT_EQ(steps(), (std::vector<std::string>{
                           "migrate C:\\KESTOVAN\\ostrel-desktop.exe",
                           "is enabled",
                           "enable",
                           "bar hotkey after [startup] KESTOVAN 1.3.2 ready",
                           "pad hotkey after [startup] KESTOVAN 1.3.2 ready",
                           "panel, main open",
                           "edge handle",
                       }));
    // Five threads, in alphabetical order after the sort; the three entries are the bar, the panel
    // and the popup checked below.
    EXPECT_EQ(threads(),
              (std::vector<std::string>{"thread full-screen", "thread prefetch", "thread reservations",
                                        "thread start shortcuts", "thread surfaces over 3 entries"}));
    EXPECT_TRUE(h.shell.has_tray(kTrayId));
    EXPECT_TRUE(h.shell.is_visible("main").value_or(false));
    // The theme was stored before setup, so finding it on these windows shows that setup read the
    // setting and applied it.
    EXPECT_EQ(h.shell.window_state("bar")->settings.theme, shell::Theme::Dark);
    EXPECT_EQ(h.shell.window_state("popup")->settings.theme, shell::Theme::Dark);
    EXPECT_EQ(h.log(), (std::vector<std::string>{"[startup] KESTOVAN 1.3.2 ready"}));
    // Copies the registry, so the lock is released at the end of this statement and the checks run
    // without it.
    const auto surfaces = *take_lock(h.surface_state.surfaces);
    ASSERT_EQ(surfaces.size(), 3u);
    EXPECT_EQ(surfaces[0].label, "bar");
    EXPECT_EQ(surfaces[1].label, "panel");
    EXPECT_EQ(surfaces[2].label, "popup");
    EXPECT_EQ(surfaces[1].window_handle, h.shell.native_handle("panel"));
}

// The argument leaves out the home window and nothing else: the tray, all five threads and the
// ready line are as in a normal start.
TEST_F(SetupTest, AStartAtSignInKeepsTheHomeWindowClosed) {
    h.args.push_back("--autostart");
    ASSERT_TRUE(setup(h));
    h.shell.drain();
    EXPECT_FALSE(h.shell.has_window("main"));
    EXPECT_TRUE(h.shell.has_tray(kTrayId));
    EXPECT_EQ(threads().size(), 5u);
    EXPECT_EQ(h.log(), (std::vector<std::string>{"[startup] KESTOVAN 1.3.2 ready"}));
}

TEST_F(SetupTest, TheSignInStartUpkeepLogsItsFailuresAndIsSkippedWhenPackaged) {
    // Refuses both the adoption and the repair; setup must still succeed, with two "autostart"
    // lines ahead of the ready line.
    system.refusal =
        engine::PlatformError(engine::platform_error::PermissionDenied{"로그인할 때 자동으로 시작하기"});
    ASSERT_TRUE(setup(h));
    const auto log = h.log();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_TRUE(log[0].starts_with("[autostart] legacy entry not adopted: ")) << log[0];
    EXPECT_TRUE(log[1].starts_with("[autostart] not repaired: ")) << log[1];
    EXPECT_EQ(log[2], "[startup] KESTOVAN 1.3.2 ready");

    // A second harness with its own system, so that the refusal above does not reach it. The notes
    // still go to the fixture's list.
    AppHarness packaged;
    System packaged_system{*this};
    packaged_system.packaged = true;
    packaged.platform_services.serve(packaged_system);
    ASSERT_TRUE(setup(packaged));
    // Stronger than a check for missing changes: not even the path was asked for.
    EXPECT_FALSE(packaged_system.asked_for_path);

    // A program that cannot find its own path: the upkeep returns before the adoption, so only the
    // ready line is logged.
    AppHarness lost;
    System lost_system{*this};
    lost_system.exe = std::nullopt;
    lost.platform_services.serve(lost_system);
    ASSERT_TRUE(setup(lost));
    EXPECT_EQ(lost.log(), (std::vector<std::string>{"[startup] KESTOVAN 1.3.2 ready"}));  // skipped silently
    // The fixture's calls() stops only its own harness, so these two are stopped here.
    packaged.threads.stop_all();
    lost.threads.stop_all();
}

// Renaming the table the conversion works on makes it fail. The tray is built earlier and stays;
// the hotkeys, threads and ready line come later and must be absent.
TEST_F(SetupTest, AFailedConversionEndsSetupAfterTheTray) {
    ASSERT_TRUE(take_lock(*h.state->storage)->execute("ALTER TABLE skills RENAME TO skills_elsewhere"));
    auto done = setup(h);
    ASSERT_FALSE(done);
    // The storage error's text has passed through the shell error unchanged.
    EXPECT_EQ(done.error().message(), "the local database could not be used");
    EXPECT_TRUE(h.shell.has_tray(kTrayId));
    EXPECT_TRUE(calls().empty());  // nothing after the conversion ran
    EXPECT_TRUE(h.log().empty());
}

// Follows a theme from its text to the windows: names match by exact case, and anything else,
// missing text included, gives no theme.
TEST(Theme, ExactNamesElseTheSystem) {
    EXPECT_EQ(theme_from_text("dark"), shell::Theme::Dark);
    EXPECT_EQ(theme_from_text("light"), shell::Theme::Light);
    for (std::optional<std::string_view> other :
         {std::optional<std::string_view>("Dark"), std::optional<std::string_view>(""),
          std::optional<std::string_view>()})
        EXPECT_EQ(theme_from_text(other), std::nullopt);

    AppHarness h;
    h.set_setting(kThemeKey, "light");
    EXPECT_EQ(read_stored_theme(*h.state->storage), "light");
    apply_theme_to_windows(h.shell, "light");
    for (std::string_view label : {"bar", "panel", "popup"})
        EXPECT_EQ(h.shell.window_state(label)->settings.theme, shell::Theme::Light) << label;
    // Not an exact name, so it clears the light theme set above instead of leaving it in place.
    apply_theme_to_windows(h.shell, "Dark");  // follows the system again
    EXPECT_EQ(h.shell.window_state("bar")->settings.theme, std::nullopt);
    // A value the library cannot read counts as none.
    ASSERT_TRUE(
        take_lock(*h.state->storage)->execute("UPDATE settings SET value = X'00' WHERE key = 'theme'"));
    EXPECT_EQ(read_stored_theme(*h.state->storage), std::nullopt);
}

}  // namespace
}  // namespace ostrel::desktop

/*
 * Checks how the simulated shell starts programs and opens documents, how it counts live shell
 * items, and how the clipboard numbers its changes. The fixture puts one monitor and one installed
 * program on a desktop driven by a fake clock, so a window's delay passes only when a test
 * advances that clock. Tests act through the shell, then read the outcome from its launch list,
 * the desktop's window order or the journal. The clipboard test builds its own desktop and uses no
 * fixture.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ostrel-engine/testing/fake_platform.hpp"
#include "ostrel-platform-windows/sim/sim_systems.hpp"

namespace ostrel::platform::sim {
namespace {

using ::testing::ElementsAre;
using namespace std::chrono_literals;

// Member order matters: the desktop is built on the clock and the families on the desktop, and
// destruction runs the other way round.
struct Shell : ::testing::Test {
    engine::testing::FakeClock clock;
    SimDesktop desktop{clock};
    SimSystems sims{desktop};
    void SetUp() override {
        desktop.add_monitor({.primary = true});
        sims.shell.install_app({.apps_folder_id = u"Editor!App",
                                .display_name = u"Editor",
                                .exe_path = u"C:\\Apps\\editor.exe",
                                .app_user_model_id = u"Editor!App",
                                .window = {.title = u"Editor", .activate = true},
                                .window_delay = 500ms});
    }
};

TEST_F(Shell, AStartedAppGetsAProcessAtOnceAndItsWindowAfterItsDelay) {
    EXPECT_EQ(sims.shell.shell_execute(u"shell:AppsFolder\\Editor!App"), 42);
    EXPECT_EQ(sims.shell.shell_execute(u"c:\\apps\\EDITOR.EXE"), 42);  // its program file, in any ASCII case
    const auto launches = sims.shell.launches();
    ASSERT_EQ(launches.size(), 2u);
    EXPECT_NE(launches[0].pid, launches[1].pid);
    EXPECT_EQ(desktop.z_order().size(), 0u);

    // 499 ms is one short of the 500 ms delay, so the two steps pin the window to the exact moment
    // it falls due.
    clock.advance(499ms);
    EXPECT_EQ(desktop.z_order().size(), 0u);
    clock.advance(1ms);
    const auto windows = desktop.z_order();
    ASSERT_EQ(windows.size(), 2u);
    // Both windows fall due at the same instant; the later start must end up in front.
    EXPECT_EQ(desktop.window(windows[0])->pid, launches[1].pid);
    EXPECT_EQ(desktop.foreground(), windows[0]);
}

TEST_F(Shell, AProcessThatEndsBeforeItsWindowNeverShowsOne) {
    EXPECT_EQ(sims.shell.shell_execute(u"C:\\Apps\\editor.exe"), 42);
    desktop.end_process(sims.shell.launches().back().pid);
    // One second is well past the 500 ms delay, so a window still pending would have appeared by
    // now.
    clock.advance(1s);
    EXPECT_TRUE(desktop.z_order().empty());
}

TEST_F(Shell, DocumentsAndAddressesOpenWithoutAProcessAndUnknownAppsFolderNamesAreNotFound) {
    EXPECT_EQ(sims.shell.shell_execute(u"https://example.com"), 42);
    EXPECT_EQ(sims.shell.shell_execute(u"C:\\Docs\\a.pdf"), 42);
    EXPECT_EQ(sims.shell.shell_execute(u"shell:AppsFolder\\Gone!App"), 2);
    EXPECT_THAT(desktop.journal(),
                ElementsAre("ShellExecuteW(https://example.com)", "ShellExecuteW(C:\\Docs\\a.pdf)",
                            "ShellExecuteW(shell:AppsFolder\\Gone!App)"));
    const auto launches = sims.shell.launches();
    // The journal holds three calls but only two launches: the one that was not found leaves none.
    ASSERT_EQ(launches.size(), 2u);
    EXPECT_EQ(launches[0].pid, 0u);
    EXPECT_EQ(launches[0].at, clock.now());
}

TEST_F(Shell, ItemsAndEnumeratorsAreCountedUntilReleased) {
    {
        auto folder = sims.shell.create_item_from_parsing_name(u"shell:AppsFolder");
        ASSERT_TRUE(folder && *folder);
        auto items = (*folder)->bind_to_enum_items();
        ASSERT_TRUE(items);
        auto first = (*items)->next();
        ASSERT_TRUE(first && *first);
        EXPECT_EQ((*first)->get_display_name(win::Sigdn::DesktopAbsoluteParsing), u"Editor!App");
        // The folder holds one app, so the second step succeeds with a null item, which marks the
        // end.
        EXPECT_EQ(*(*items)->next(), nullptr);
        // The folder, its enumerator and the one item; leaving the scope releases all three.
        EXPECT_EQ(sims.shell.live_objects(), 3);
    }
    EXPECT_EQ(sims.shell.live_objects(), 0);
    // The HRESULT form of Win32 error 2, file not found.
    EXPECT_EQ(sims.shell.create_item_from_parsing_name(u"shell:AppsFolder\\Gone!App").error(),
              static_cast<win::Hresult>(0x80070002));
}

TEST(SimClipboard, EachChangeMovesTheSequence) {
    engine::testing::FakeClock clock;
    SimDesktop desktop{clock};
    SimClipboard clipboard{desktop};
    EXPECT_EQ(clipboard.text(), std::nullopt);
    ASSERT_TRUE(clipboard.set_unicode_text(u"a"));
    ASSERT_TRUE(clipboard.set_unicode_text(u"b"));
    EXPECT_EQ(clipboard.text(), u"b");
    EXPECT_EQ(desktop.access([](SimModel& m) { return m.clipboard.sequence; }), 2u);
}

}  // namespace
}  // namespace ostrel::platform::sim

/*
 * Runs the utilities and the closing of apps against a simulated Windows, so nothing on the real
 * machine changes. A test first seeds the simulated registry, files, windows or session, and may
 * then plant a fault on one named Windows call. It makes the request through the platform object
 * and compares the result, turned into text by `describe`, with "ok" or the full error. The Korean
 * operation names are part of that text, so rewording one breaks these tests. Most tests then read
 * the call journal, the call counts or the simulated state, to show what was done or left alone.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ostrel-platform-windows/testing/sim_platform.hpp"
#include "ostrel-platform-windows/utilities.hpp"

namespace ostrel::platform {
namespace {

using testing::describe;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using win::Rect;
namespace call = sim::call;
namespace wu = core::windows_utility;
namespace at = engine::app_target;
using namespace std::chrono_literals;

// Gives the four bytes of a REG_DWORD as the registry stores them, lowest byte first: 7 becomes
// {7, 0, 0, 0} and 0x01020304 becomes {4, 3, 2, 1}. Each cast keeps the low eight bits of the
// shifted value.
std::vector<std::uint8_t> dword(std::uint32_t v) {
    return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
            static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)};
}

// Only Notepad and Task Manager are written to the simulated disk, so Calculator shows the
// missing-file case, where the error carries the full path that was looked for.
TEST(SystemPrograms, OpenFromTheSystemFolderAsFilesDo) {
    testing::SimPlatform s;
    const auto notepad = s.write_file("C:\\Windows\\system32\\notepad.exe");
    const auto taskmgr = s.write_file("C:\\Windows\\system32\\Taskmgr.exe");
    ASSERT_EQ(describe(s.platform.run_windows_utility(wu::Notepad{})), "ok");
    ASSERT_EQ(describe(s.platform.run_windows_utility(wu::TaskManager{})), "ok");
    EXPECT_THAT(s.desktop.journal(), ElementsAre("ShellExecuteW(" + notepad.string() + ")",
                                                 "ShellExecuteW(" + taskmgr.string() + ")"));
    EXPECT_EQ(describe(s.platform.run_windows_utility(wu::Calculator{})),
              R"(PathNotFound { path: "C:\\Windows\\system32\\calc.exe" })");
    // Code 5 is Windows' access-denied error, and it comes back as PermissionDenied under the
    // file-opening operation instead of the program-opening one. The file is still there, so the
    // refusal can come only from the launch.
    s.desktop.fail(call::kShellExecute, {.code = 5, .times = 1});
    EXPECT_EQ(describe(s.platform.run_windows_utility(wu::Notepad{})),
              R"(PermissionDenied { operation: "파일 열기" })");

    // Without a system folder no program path can be built, so the failure names the
    // program-opening operation and carries no path.
    s.desktop.fail(call::kGetSystemDirectory, {.times = 1});
    EXPECT_EQ(describe(s.platform.run_windows_utility(wu::Notepad{})),
              R"(NotSupported { operation: "프로그램 열기" })");
    // A folder that does not fit the 32768-unit buffer is refused too.
    s.sims.session.set_system_directory(u"C:\\" + std::u16string(32765, u'a'));
    // "C:\" is 3 units and the run of letters 32765, which makes 32768: the text alone fills the
    // buffer and leaves no room for the terminating NUL.
    EXPECT_EQ(describe(s.platform.run_windows_utility(wu::Calculator{})),
              R"(NotSupported { operation: "프로그램 열기" })");
}

class Theme : public ::testing::Test {
protected:
    // Seeds a value straight into the simulated registry. This does not count as a RegSetValue
    // call, so the write counts checked below cover the toggle alone.
    void put(std::u16string_view name, win::RegistryType type, const std::vector<std::uint8_t>& data) {
        s.sims.registry.put_value(kPersonalizeKey, name, type, data);
    }
    // Answers the raw bytes without their type. A missing value gives nullopt, so comparing it
    // with expected bytes fails the check instead of reading through an empty optional.
    std::optional<std::vector<std::uint8_t>> value(std::u16string_view name) const {
        auto v = s.sims.registry.value(kPersonalizeKey, name);
        if (!v) return std::nullopt;
        return v->data;
    }
    engine::PlatformResult<void> toggle() { return s.platform.run_windows_utility(wu::ToggleTheme{}); }

    testing::SimPlatform s;
};

// The apps value alone decides the new theme, and any nonzero number counts as light: 0 turns into
// 1, while 1 and 5 both turn into 0. The system value starts at 7 and still ends equal to the apps
// value, so its old number plays no part.
TEST_F(Theme, BothValuesFollowTheFlippedAppsValueAndEveryWindowIsTold) {
    const std::pair<std::uint32_t, std::uint32_t> cases[] = {{0, 1}, {1, 0}, {5, 0}};
    for (const auto& [apps, flipped] : cases) {
        put(kAppsUseLightTheme, win::RegistryType::Dword, dword(apps));
        put(kSystemUsesLightTheme, win::RegistryType::Dword, dword(7));  // only has to be there
        ASSERT_EQ(describe(toggle()), "ok") << apps;
        EXPECT_EQ(value(kAppsUseLightTheme), dword(flipped)) << apps;
        EXPECT_EQ(value(kSystemUsesLightTheme), dword(flipped)) << apps;
    }
    // Three toggles give three broadcasts, one for each successful change.
    EXPECT_THAT(s.sims.session.state().broadcasts,
                ElementsAre(u"ImmersiveColorSet", u"ImmersiveColorSet", u"ImmersiveColorSet"));
    EXPECT_EQ(s.sims.registry.open_keys(), 0u);
}

// The apps value is valid in each case, so the refusal comes from the system value alone. Both
// values must be checked before the first write, or a bad second value would leave the theme half
// changed. A bad or missing value is reported as a failed read, a missing key as a failed change.
TEST_F(Theme, AValueMissingOrNotAFourByteDwordIsRefusedWithoutAnyWrite) {
    struct Case {
        std::string name;
        win::RegistryType system_type;
        std::vector<std::uint8_t> system_data;
        bool system_present = true;
    };
    const Case cases[] = {
        {"missing", win::RegistryType::Dword, {}, false},
        {"a text", win::RegistryType::Sz, win::reg_sz_bytes(u"1")},
        {"eight bytes", win::RegistryType::Dword, {1, 0, 0, 0, 0, 0, 0, 0}},
        {"two bytes", win::RegistryType::Dword, {1, 0}},
    };
    for (const Case& c : cases) {
        // A fresh platform for each case keeps the values, call counts and broadcasts of one case
        // out of the next.
        testing::SimPlatform t;
        t.sims.registry.put_value(kPersonalizeKey, kAppsUseLightTheme, win::RegistryType::Dword, dword(0));
        if (c.system_present)
            t.sims.registry.put_value(kPersonalizeKey, kSystemUsesLightTheme, c.system_type, c.system_data);
        EXPECT_EQ(describe(t.platform.run_windows_utility(wu::ToggleTheme{})),
                  R"(NotSupported { operation: "테마 읽기" })")
            << c.name;
        EXPECT_EQ(t.desktop.call_count(call::kRegSetValue), 0u) << c.name;
        EXPECT_THAT(t.sims.session.state().broadcasts, IsEmpty()) << c.name;
        EXPECT_EQ(t.sims.registry.open_keys(), 0u) << c.name;
    }
    // Without the key at all there is nothing to change.
    EXPECT_EQ(describe(toggle()), R"(NotSupported { operation: "테마 변경" })");
}

// The apps value is written first and the system value second. If the second write fails, the
// first is undone, so the two never end up different.
TEST_F(Theme, AFailedWriteLeavesTheTwoValuesAlike) {
    put(kAppsUseLightTheme, win::RegistryType::Dword, dword(1));
    put(kSystemUsesLightTheme, win::RegistryType::Dword, dword(1));
    // The argument limits the fault to writes of this one value, and `times = 1` lets later writes
    // of it through, which the put-back in the second half depends on.
    s.desktop.fail(call::kRegSetValue,
                   {.code = 5, .argument = std::u16string(kAppsUseLightTheme), .times = 1});
    EXPECT_EQ(describe(toggle()), R"(NotSupported { operation: "테마 변경" })");
    EXPECT_EQ(value(kAppsUseLightTheme), dword(1));
    EXPECT_EQ(value(kSystemUsesLightTheme), dword(1));

    s.desktop.fail(call::kRegSetValue,
                   {.code = 5, .argument = std::u16string(kSystemUsesLightTheme), .times = 1});
    EXPECT_EQ(describe(toggle()), R"(NotSupported { operation: "테마 변경" })");
    EXPECT_EQ(value(kAppsUseLightTheme), dword(1));  // put back
    EXPECT_EQ(value(kSystemUsesLightTheme), dword(1));
    // One write in the first toggle, which stops when it fails, and three in the second: the apps
    // value, the refused system value and the apps value put back.
    EXPECT_EQ(s.desktop.call_count(call::kRegSetValue), 4u);
    // Windows are told only after both writes succeed, so neither failed toggle sends a broadcast.
    EXPECT_THAT(s.sims.session.state().broadcasts, IsEmpty());
    EXPECT_EQ(s.sims.registry.open_keys(), 0u);
}

TEST(SessionUtilities, SleepAndTheLockScreenAskWindowsOnceAndNameThemselvesWhenRefused) {
    testing::SimPlatform s;
    ASSERT_EQ(describe(s.platform.run_windows_utility(wu::Sleep{})), "ok");
    ASSERT_EQ(describe(s.platform.run_windows_utility(wu::LockScreen{})), "ok");
    // The first false asks for sleep and not hibernation. The journal must hold exactly these two
    // calls, so a repeated request would fail here.
    EXPECT_THAT(s.desktop.journal(),
                ElementsAre("SetSuspendState(false, false, false)", "LockWorkStation()"));
    s.desktop.fail(call::kSetSuspendState, {});
    s.desktop.fail(call::kLockWorkStation, {});
    EXPECT_EQ(describe(s.platform.run_windows_utility(wu::Sleep{})),
              R"(NotSupported { operation: "절전 모드" })");
    EXPECT_EQ(describe(s.platform.run_windows_utility(wu::LockScreen{})),
              R"(NotSupported { operation: "화면 잠금" })");
    // Both counters still stand at 1 from the successful calls above, as a refused request does
    // not change the session.
    EXPECT_EQ(s.sims.session.state().suspends, 1u);
    EXPECT_EQ(s.sims.session.state().locks, 1u);
}

TEST(ShutdownTimer, OneMinuteToOneDayIsScheduledWithThePrivilegeAndAnythingElseStartsNothing) {
    // These are the nearest values outside the allowed range. They are turned away before the
    // process token is opened, so no privilege is touched for a request that cannot go ahead.
    for (const std::uint16_t minutes : {std::uint16_t{0}, std::uint16_t{1441}}) {
        testing::SimPlatform s;
        EXPECT_EQ(describe(s.platform.run_windows_utility(wu::ShutdownTimer{minutes})),
                  R"(NotSupported { operation: "종료 예약" })");
        EXPECT_EQ(s.desktop.call_count(call::kOpenProcessToken), 0u);
        EXPECT_EQ(s.desktop.call_count(call::kInitiateSystemShutdown), 0u);
    }
    // Windows takes the delay in seconds, so the minutes are multiplied by 60: 1 gives 60 and 1440
    // gives 86400. The product does not fit in 16 bits, which is why the expected seconds are
    // 32-bit.
    const std::pair<std::uint16_t, std::uint32_t> accepted[] = {{1, 60}, {1440, 86400}};
    for (const auto& [minutes, seconds] : accepted) {
        testing::SimPlatform s;
        ASSERT_EQ(describe(s.platform.run_windows_utility(wu::ShutdownTimer{minutes})), "ok");
        const auto state = s.sims.session.state();
        EXPECT_EQ(state.shutdown,
                  (sim::PendingShutdown{seconds, false, false, win::kShutdownReasonFlagPlanned}));
        EXPECT_TRUE(state.tokens.empty());  // the token was closed
    }
    // Breaks each step of the sequence in turn: opening the token, looking up the privilege,
    // enabling it and starting the shutdown. Whichever one fails, the error is the same, no
    // shutdown is left pending and no token stays open.
    for (const std::string_view fault : {call::kOpenProcessToken, call::kLookupPrivilegeValue,
                                         call::kAdjustTokenPrivileges, call::kInitiateSystemShutdown}) {
        testing::SimPlatform s;
        s.desktop.fail(fault, {});
        EXPECT_EQ(describe(s.platform.run_windows_utility(wu::ShutdownTimer{30})),
                  R"(NotSupported { operation: "종료 예약" })")
            << fault;
        EXPECT_FALSE(s.sims.session.state().shutdown) << fault;
        EXPECT_TRUE(s.sims.session.state().tokens.empty()) << fault;
    }
}

TEST(ShutdownTimer, CancellingNeedsAShutdownWaitingUnlessWindowsLeavesNoError) {
    testing::SimPlatform s;
    // Nothing is scheduled yet, so the abort is refused and the utility reports that instead of
    // passing it off as success.
    EXPECT_EQ(describe(s.platform.run_windows_utility(wu::CancelShutdown{})),
              R"(NotSupported { operation: "종료 예약 취소" })");
    ASSERT_EQ(describe(s.platform.run_windows_utility(wu::ShutdownTimer{10})), "ok");
    ASSERT_EQ(describe(s.platform.run_windows_utility(wu::CancelShutdown{})), "ok");
    EXPECT_FALSE(s.sims.session.state().shutdown);
    // A failed abort whose error code is 0 counts as done, even though no shutdown is waiting at
    // this point. The result therefore follows the error code and not just the call's false
    // answer.
    s.desktop.fail(call::kAbortSystemShutdown, {.code = 0, .times = 1});
    EXPECT_EQ(describe(s.platform.run_windows_utility(wu::CancelShutdown{})), "ok");
    s.desktop.fail(call::kAdjustTokenPrivileges, {.times = 1});
    EXPECT_EQ(describe(s.platform.run_windows_utility(wu::CancelShutdown{})),
              R"(NotSupported { operation: "종료 예약 취소" })");
}

// The extension is matched without regard to letter case, so .JPG is accepted, while the path
// reaches Windows with its letters unchanged.
TEST(Wallpaper, APictureFileOfAKnownKindIsSetOnEveryMonitorByThePathAsGiven) {
    testing::SimPlatform s;
    s.write_file("C:\\Pics\\Sea.JPG", "jpeg");
    s.write_file("C:\\Pics\\cat.gif", "gif");
    s.write_file("C:\\Pics\\noext", "x");
    // A folder whose name ends like a picture's: the extension is not enough, the path must also
    // lead to a file.
    s.make_folder("C:\\Pics\\album.png");
    ASSERT_EQ(describe(s.platform.run_windows_utility(wu::Wallpaper{"C:\\Pics\\Sea.JPG"})), "ok");
    EXPECT_EQ(s.sims.session.wallpaper(), u"C:\\Pics\\Sea.JPG");
    EXPECT_THAT(s.desktop.journal(), ElementsAre("SetWallpaper(every monitor, C:\\Pics\\Sea.JPG)"));
    for (const std::string path :
         {"C:\\Pics\\cat.gif", "C:\\Pics\\noext", "C:\\Pics\\album.png", "C:\\Pics\\gone.png"})
        EXPECT_EQ(describe(s.platform.run_windows_utility(wu::Wallpaper{path})),
                  R"(NotSupported { operation: "배경화면 변경" })")
            << path;
    s.write_file("C:\\Pics\\b.bmp", "bmp");
    for (const std::string_view fault : {call::kCreateDesktopWallpaper, call::kSetWallpaper}) {
        s.desktop.fail(fault, {.times = 1});
        EXPECT_EQ(describe(s.platform.run_windows_utility(wu::Wallpaper{"C:\\Pics\\b.bmp"})),
                  R"(NotSupported { operation: "배경화면 변경" })")
            << fault;
    }
    // Neither the refused paths nor the two injected faults replaced the picture set at the start.
    EXPECT_EQ(s.sims.session.wallpaper(), u"C:\\Pics\\Sea.JPG");
}

TEST(CurrentWindow, AMaximisedWindowIsRestoredThenPlacedOnItsMonitorAndFullMaximises) {
    testing::SimPlatform s;
    s.standard_desktop();
    const win::Hwnd editor = s.desktop.add_app_window(
        {.image_path = u"C:\\Apps\\editor.exe"}, {.title = u"Editor", .maximized = true, .activate = true});
    // Drops whatever the setup recorded, so the first journal entry checked below can come only
    // from the utility.
    s.desktop.clear_journal();
    ASSERT_EQ(describe(s.platform.run_windows_utility(wu::CurrentWindow{core::WindowPreset::LeftHalf})),
              "ok");
    // The restore has to come before the move, as a window still marked maximised would not
    // properly hold a half-screen place.
    EXPECT_EQ(s.desktop.journal().front(), fmt::format("ShowWindow({:#x}, SW_RESTORE)", editor));
    EXPECT_FALSE(s.desktop.window(editor)->maximized);
    EXPECT_EQ(s.desktop.window(editor)->outer, (Rect{0, 0, 960, 1040}));

    ASSERT_EQ(describe(s.platform.run_windows_utility(wu::CurrentWindow{core::WindowPreset::Full})), "ok");
    EXPECT_TRUE(s.desktop.window(editor)->maximized);

    // With the active window gone there is no current window to place, and the request fails
    // instead of doing nothing silently.
    s.desktop.destroy_window(editor);
    EXPECT_EQ(describe(s.platform.run_windows_utility(wu::CurrentWindow{core::WindowPreset::TopLeft})),
              R"(NotSupported { operation: "현재 창 배치" })");
}

// Sets up the simulated desktop for each test and offers short ways to open an app's window, ask
// for the app to be closed and see whether a window is still there.
class CloseProgram : public ::testing::Test {
protected:
    CloseProgram() { s.standard_desktop(); }
    // An empty app id stands for an ordinary desktop program, which can then be matched only by
    // its program file.
    win::Hwnd app_window(std::u16string exe, std::u16string app_id = {}, std::u16string title = u"Doc") {
        return s.desktop.add_app_window(
            {.image_path = std::move(exe), .app_user_model_id = std::move(app_id)},
            {.title = std::move(title)});
    }
    // The display name given here is the one that WindowNotFound must carry back; matching uses
    // only the target.
    engine::PlatformResult<void> close(engine::AppTarget target) {
        return s.platform.close_program(engine::ResolvedApp{"b", "메모장", std::move(target)});
    }
    bool exists(win::Hwnd w) const { return s.desktop.window(w).has_value(); }

    testing::SimPlatform s;
};

// The two Notepad windows spell the path differently from each other and from the target, and both
// must go. Calc.exe sits in the same folder and stays, so the whole path is compared and not just
// the folder.
TEST_F(CloseProgram, APathAppClosesEveryWindowOfItsProgramFileInAnyLetterCase) {
    const win::Hwnd a = app_window(u"c:\\tools\\notepad.exe");
    const win::Hwnd b = app_window(u"C:\\Tools\\Notepad.exe", {}, u"Other");
    const win::Hwnd other = app_window(u"C:\\Tools\\calc.exe");
    ASSERT_EQ(describe(close(at::Path{"C:\\TOOLS\\NOTEPAD.EXE"})), "ok");
    EXPECT_FALSE(exists(a));
    EXPECT_FALSE(exists(b));
    EXPECT_TRUE(exists(other));
    EXPECT_TRUE(s.sleeper.sleeps.empty());  // gone at once: no wait
}

// Only the text after the last backslash is the app id: "shell:AppsFolder\Vendor.Mail_8wekyb!App"
// is compared as "Vendor.Mail_8wekyb!App", which equals the window's differently cased id. An id
// without a backslash, such as "Paint.Shortcut", is used whole.
TEST_F(CloseProgram, AnAppsFolderAppMatchesByTheAppIdAfterTheLastBackslashOrByItsShortcutsTarget) {
    const win::Hwnd store =
        app_window(u"C:\\Program Files\\WindowsApps\\host.exe", u"vendor.mail_8wekyb!APP");
    const win::Hwnd tool = app_window(u"C:\\Tools\\Paint.exe");
    ASSERT_EQ(describe(close(at::AppsFolder{"shell:AppsFolder\\Vendor.Mail_8wekyb!App"})), "ok");
    EXPECT_FALSE(exists(store));
    EXPECT_TRUE(exists(tool));

    // A Start-menu shortcut is matched by the program file it points at, when that file is there.
    s.sims.shell.install_app(
        {.apps_folder_id = u"Paint.Shortcut", .display_name = u"Paint", .exe_path = u"C:\\Tools\\Paint.exe"});
    s.sims.shell.add_apps_folder_item({u"Paint", u"Paint.Shortcut"});
    // The Paint window is open under exactly this path, yet it is not matched, because the
    // shortcut's target is not on the simulated disk. Writing that file is all that changes before
    // the same request succeeds.
    EXPECT_EQ(describe(close(at::AppsFolder{"Paint.Shortcut"})),
              R"(WindowNotFound { display_name: "메모장" })");
    s.write_file("C:\\Tools\\Paint.exe");
    ASSERT_EQ(describe(close(at::AppsFolder{"Paint.Shortcut"})), "ok");
    EXPECT_FALSE(exists(tool));
}

TEST_F(CloseProgram, AWindowThatClosesWithinTwoSecondsIsWaitedForAndOneThatStaysIsReported) {
    const win::Hwnd slow = app_window(u"C:\\Tools\\notepad.exe");
    s.sims.ui.set_close_delay(slow, 1s);
    ASSERT_EQ(describe(close(at::Path{"C:\\Tools\\notepad.exe"})), "ok");
    EXPECT_FALSE(exists(slow));
    EXPECT_EQ(s.clock.since_start(), 1000ms);
    // One second at 50 ms a look makes 20 sleeps, and the wait ends as soon as the window is gone
    // instead of using up the full 2 seconds.
    EXPECT_EQ(s.sleeper.sleeps, std::vector<std::chrono::milliseconds>(20, 50ms));

    const win::Hwnd asking = app_window(u"C:\\Tools\\notepad.exe");
    s.sims.ui.set_close_delay(asking, std::nullopt);  // its save dialog holds it open
    // The first half has already moved the simulated clock on by 1000 ms, so the second wait is
    // measured from here.
    const auto start = s.clock.since_start();
    EXPECT_EQ(
        describe(close(at::Path{"C:\\Tools\\notepad.exe"})),
        R"(Unexpected { operation: "프로그램 닫기", detail: "The app is still open; check its save dialog" })");
    EXPECT_GE(s.clock.since_start() - start, 2000ms);
    // Leaves room for one more 50 ms poll beyond the 2000 ms limit, and no more.
    EXPECT_LE(s.clock.since_start() - start, 2050ms);
    EXPECT_TRUE(exists(asking));
}

// Separates three outcomes: no matching window, a request that fails with error code 0, and one
// that fails with a real error. Only the last counts as a refused request; after code 0 the
// remaining windows are still asked and the wait decides the result.
TEST_F(CloseProgram, NoWindowOrARefusedRequestFailsAndAPostWithoutAnErrorGoesOn) {
    EXPECT_EQ(describe(close(at::Path{"C:\\Tools\\notepad.exe"})),
              R"(WindowNotFound { display_name: "메모장" })");
    const win::Hwnd first = app_window(u"C:\\Tools\\notepad.exe");
    const win::Hwnd second = app_window(u"C:\\Tools\\notepad.exe");
    const win::Hwnd third = app_window(u"C:\\Tools\\notepad.exe");
    // The second never gets the request, so it stays; the others still get theirs.
    s.desktop.fail(call::kPostMessage, {.code = 0, .subject = second, .times = 1});
    EXPECT_EQ(
        describe(close(at::Path{"C:\\Tools\\notepad.exe"})),
        R"(Unexpected { operation: "프로그램 닫기", detail: "The app is still open; check its save dialog" })");
    EXPECT_FALSE(exists(first));
    EXPECT_TRUE(exists(second));
    EXPECT_FALSE(exists(third));

    // Only the second window is left by now. The same failed post with code 5 gives NotSupported,
    // where code 0 led to the still-open error.
    s.desktop.fail(call::kPostMessage, {.code = 5, .subject = second, .times = 1});
    EXPECT_EQ(describe(close(at::Path{"C:\\Tools\\notepad.exe"})),
              R"(NotSupported { operation: "프로그램 닫기" })");
}

}  // namespace
}  // namespace ostrel::platform

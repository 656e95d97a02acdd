/*
 * Checks the window and monitor listings, the naming of apps and the searches for a window, using
 * a simulated desktop with a fake clock; the string rules are called directly. A simulated case
 * adds monitors, processes and windows to a `SimPlatform`, may set a system call to fail, and
 * compares the answer, order included. Windows added later lie higher, so expected lists read in
 * reverse order of the adding. Some cases pass `s.systems()` to the free functions of window.hpp,
 * while others go through `s.platform`, which also supplies the program's own path.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ostrel-platform-windows/testing/sim_platform.hpp"
#include "ostrel-platform-windows/window.hpp"

namespace ostrel::platform {
namespace {

using ::testing::ElementsAre;
using namespace std::chrono_literals;
namespace call = sim::call;
namespace at = engine::app_target;
using sim::NewProcess;
using sim::NewWindow;
using win::Hwnd;
using win::Rect;

// Process paths enter the simulation as UTF-16, while the listings answer in UTF-8, so the
// expected values below spell the same path as a narrow string.
constexpr std::u16string_view kNotepad = u"C:\\Windows\\notepad.exe";
// Serves only the direct calls of `app_of_window`; calls through `s.platform` read the program's
// own path from the simulated system instead.
constexpr std::string_view kOwnExe = "C:\\Program Files\\KESTOVAN\\ostrel-desktop.exe";

// Comparing the titles alone checks in one step which windows were kept and in what order.
std::vector<std::string> titles(const std::vector<TopLevelWindow>& windows) {
    std::vector<std::string> out;
    for (const auto& w : windows) out.push_back(w.title);
    return out;
}

// A window is dropped for being hidden, untitled or unreadable, but not for a process that tells
// nothing: then it stays, with its path and app id empty. Nine windows go in and six come out.
TEST(ListTopLevelWindows, KeepsVisibleTitledWindowsWithWhatTheirProcessesTell) {
    testing::SimPlatform s;
    s.desktop.add_monitor({.primary = true});
    // 3 + 520 + 4 = 527 units, more than the 512 the path buffer holds. Such a path is left empty
    // rather than cut short, since a shortened path would name another program.
    const std::u16string long_path = u"C:\\" + std::u16string(520, u'a') + u".exe";
    // The two lengths on either side of the limit: 4095 units and the closing NUL make 4096 and
    // are read, while one unit more loses the id but not the program path.
    const std::u16string id_4095(4095, u'i');
    const std::u16string id_4096(4096, u'j');
    // Added bottom first: the last window added is on top.
    s.desktop.add_app_window({.image_path = u"C:\\Apps\\long-id.exe", .app_user_model_id = id_4096},
                             {.title = u"id too long"});
    s.desktop.add_app_window({.image_path = u"C:\\Apps\\max-id.exe", .app_user_model_id = id_4095},
                             {.title = u"id at the limit"});
    s.desktop.add_app_window({.image_path = long_path}, {.title = u"long path"});
    // The process exists but refuses to be opened, which differs from the next window, whose
    // process id is 0. Both are still listed, without a path.
    s.desktop.add_app_window({.image_path = u"C:\\x.exe", .openable = false}, {.title = u"closed process"});
    s.desktop.add_window({.title = u"no process", .pid = 0});
    s.desktop.add_app_window({.image_path = std::u16string(kNotepad)},
                             {.title = u"hidden", .visible = false});
    s.desktop.add_app_window({.image_path = std::u16string(kNotepad)}, {.title = u""});
    const Hwnd unreadable =
        s.desktop.add_app_window({.image_path = std::u16string(kNotepad)}, {.title = u"unreadable"});
    // A lone surrogate is legal in a Windows title but has no UTF-8 form. It becomes U+FFFD, and
    // the window keeps its place in the list.
    s.desktop.add_app_window({.image_path = std::u16string(kNotepad)}, {.title = u"bad \xD800 text"});
    // The failure is tied to one window by `subject`, so the titles of the other windows can still
    // be read.
    s.desktop.fail(call::kGetWindowText, {.subject = unreadable});

    auto windows = list_top_level_windows(s.systems());
    ASSERT_TRUE(windows) << windows.error().debug();
    EXPECT_THAT(titles(*windows), ElementsAre("bad \uFFFD text", "no process", "closed process", "long path",
                                              "id at the limit", "id too long"));
    const auto& w = *windows;
    EXPECT_EQ(w[0].exe_path, std::string("C:\\Windows\\notepad.exe"));
    EXPECT_EQ(w[0].app_user_model_id, std::nullopt);
    EXPECT_EQ(w[1].exe_path, std::nullopt);
    EXPECT_EQ(w[2].exe_path, std::nullopt);
    EXPECT_EQ(w[3].exe_path, std::nullopt);  // longer than the 512-unit buffer
    EXPECT_EQ(w[4].app_user_model_id, std::string(4095, 'i'));
    EXPECT_EQ(w[5].app_user_model_id, std::nullopt);  // 4097 units with its NUL
    EXPECT_EQ(w[5].exe_path, std::string("C:\\Apps\\long-id.exe"));
    // A process handle opened for a query must be closed on every way out, including those where
    // the path or the app id could not be read; a leak would grow with each listing.
    EXPECT_EQ(s.desktop.open_process_handles(), 0u);

    // When the enumeration itself fails there is no partial list: the caller gets an error that
    // carries the Win32 code.
    s.desktop.fail(call::kEnumWindows, {.code = 5});
    EXPECT_EQ(list_top_level_windows(s.systems()).error().debug(),
              R"(Unexpected { operation: "열린 앱 확인", detail: "EnumWindows failed: win32 error 5" })");
}

// A cloak state that cannot be read counts as not cloaked, so that window stays, whereas a
// rectangle that cannot be read drops its window. The two failures must not be handled alike.
TEST(UsableWindows, DropCloakedShellToolAndEmptyWindowsAndThoseWithoutARectangle) {
    testing::SimPlatform s;
    s.desktop.add_monitor({.primary = true});
    const NewProcess app{.image_path = std::u16string(kNotepad)};
    s.desktop.add_app_window(app, {.title = u"cloaked", .cloaked = 2});
    const Hwnd unreadable_cloak = s.desktop.add_app_window(app, {.title = u"cloak unreadable"});
    const Hwnd no_rect = s.desktop.add_app_window(app, {.title = u"no rect"});
    // Left and right are both 10, so the width is 0 although the height is 40; one empty side is
    // enough to drop the window.
    s.desktop.add_app_window(app, {.title = u"empty", .rect = {10, 10, 10, 50}});
    s.desktop.add_app_window(app, {.title = u"tool", .ex_style = win::ex_style::kToolWindow});
    // The four shell classes are refused by exact spelling. The window of class `progman` added
    // after them stays, which shows that letter case counts here, unlike in program paths.
    for (auto cls : {u"Shell_TrayWnd", u"Shell_SecondaryTrayWnd", u"Progman", u"WorkerW"})
        s.desktop.add_app_window(app, {.class_name = cls, .title = cls});
    s.desktop.add_app_window(app, {.class_name = u"progman", .title = u"other case"});
    s.desktop.add_app_window(app, {.title = u"plain"});
    s.desktop.fail(call::kDwmGetWindowAttribute, {.subject = unreadable_cloak});
    s.desktop.fail(call::kGetWindowRect, {.subject = no_rect});

    auto usable = usable_windows(s.systems());
    ASSERT_TRUE(usable);
    EXPECT_THAT(titles(*usable), ElementsAre("plain", "other case", "cloak unreadable"));
}

// Covers the order of the checks: the program's own path and the shell hosts are ruled out before
// the app id is used, so `ApplicationFrameHost.exe` is no app even with the id `Calc!App`.
TEST(AppOfWindow, OwnWindowsAndShellHostsAreNoApp) {
    struct Case {
        std::optional<std::string> exe;
        std::optional<std::string> app_id;
        std::string answer;
    };
    // Each answer reads key, name, kind of target and target. Only the key is lower-cased; the
    // name and the target keep the letter case of the process, as in `Notepad` from `Notepad.EXE`.
    // An empty app id counts as none and falls back to the path, and `C:\` has no file name to
    // call an app by.
    const Case cases[] = {
        {std::nullopt, std::nullopt, "none"},
        {"c:\\program files\\KESTOVAN\\OSTREL-DESKTOP.EXE", std::nullopt, "none"},
        {"C:\\Windows\\ApplicationFrameHost.exe", "Calc!App", "none"},
        {"C:\\Windows\\SystemApps\\searchhost.exe", std::nullopt, "none"},
        {"C:\\Windows\\StartMenuExperienceHost.exe", std::nullopt, "none"},
        {"C:\\Windows\\ShellExperienceHost.exe", std::nullopt, "none"},
        {"C:\\Windows\\Notepad.EXE", std::nullopt,
         "path:c:\\windows\\notepad.exe Notepad path C:\\Windows\\Notepad.EXE"},
        {"C:\\Windows\\Notepad.EXE", "",
         "path:c:\\windows\\notepad.exe Notepad path C:\\Windows\\Notepad.EXE"},
        {"C:\\Apps\\Calc.exe", "Microsoft.Calc_8we!App",
         "app:microsoft.calc_8we!app Calc apps_folder Microsoft.Calc_8we!App"},
        {"C:\\Apps\\archive.tar.gz", std::nullopt,
         "path:c:\\apps\\archive.tar.gz archive.tar path C:\\Apps\\archive.tar.gz"},
        {"C:\\", std::nullopt, "none"},
    };
    for (const Case& c : cases) {
        const TopLevelWindow w{.title = "t", .exe_path = c.exe, .app_user_model_id = c.app_id, .handle = 1};
        const auto app = app_of_window(w, kOwnExe);
        std::string answer = "none";
        if (app) {
            // The target is a variant, so the alternative is asked for first; `std::get` on the
            // wrong one would throw.
            const bool folder = std::holds_alternative<at::AppsFolder>(app->app.target);
            answer = fmt::format("{} {} {} {}", app->key, app->app.name, folder ? "apps_folder" : "path",
                                 folder ? std::get<at::AppsFolder>(app->app.target).id
                                        : std::get<at::Path>(app->app.target).path);
        }
        EXPECT_EQ(answer, c.answer) << c.exe.value_or("(none)");
    }
}

// Only the last extension goes, so `b.c.d` gives `b.c`. A leading dot starts a name and not an
// extension, a trailing separator is ignored, and a path that ends in a bare drive or in `..` has
// no stem.
TEST(FileStem, TheNameWithoutItsLastExtension) {
    struct Case {
        std::string path;
        std::optional<std::string> stem;
    };
    const Case cases[] = {
        {"C:\\Windows\\notepad.exe", "notepad"},
        {"notepad", "notepad"},
        {"C:/a/b.c.d", "b.c"},
        {"C:\\a\\.hidden", ".hidden"},
        {"C:\\a\\dir\\", "dir"},
        {"C:\\a\\trail.", "trail"},
        {"C:", std::nullopt},
        {"", std::nullopt},
        {"C:\\a\\..", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(file_stem(c.path), c.stem) << c.path;
}

// The monitors are added out of order on purpose. After the primary comes the one with top -1080,
// then the two with top 0 by their left edges, -1920 before 2560. The index is the place in this
// sorted list, not the order of the system's enumeration, and the heights are those of the work
// area: 1040 of 1080.
TEST(EnumerateMonitors, PrimaryFirstThenTopToBottomThenLeftToRight) {
    testing::SimPlatform s;
    s.desktop.add_monitor({.bounds = {-1920, 0, 0, 1080}});
    s.desktop.add_monitor({.bounds = {-1920, -1080, 0, 0}});
    s.desktop.add_monitor({.bounds = {0, 0, 2560, 1440}, .primary = true});
    s.desktop.add_monitor({.bounds = {2560, 0, 4480, 1080}});
    auto monitors = s.platform.enumerate_monitors();
    ASSERT_TRUE(monitors);
    EXPECT_THAT(*monitors, ElementsAre(engine::MonitorRect{0, true, 0, 0, 2560, 1400},
                                       engine::MonitorRect{1, false, -1920, -1080, 1920, 1040},
                                       engine::MonitorRect{2, false, -1920, 0, 1920, 1040},
                                       engine::MonitorRect{3, false, 2560, 0, 1920, 1040}));

    // A monitor whose information cannot be read is left out; a failed enumeration fails.
    const auto handles = s.desktop.monitors();
    // `times = 1` lets the failure strike a single call, so one monitor of four is missing and the
    // other three are still listed.
    s.desktop.fail(call::kGetMonitorInfo, {.subject = handles[1].handle, .times = 1});
    EXPECT_EQ(s.platform.enumerate_monitors()->size(), 3u);
    s.desktop.fail(call::kEnumDisplayMonitors, {});
    EXPECT_EQ(s.platform.enumerate_monitors().error().debug(),
              R"(Unexpected { operation: "모니터 확인", detail: "EnumDisplayMonitors" })");
}

// The index stops at 255 instead of wrapping round to 0, which would give a far monitor the
// primary's number. `apply_window_preset` takes its monitor as a `std::uint8_t`, which holds no
// more than 255 either.
TEST(EnumerateMonitors, IndexesPastTheLastOneStayAt255) {
    testing::SimPlatform s;
    // The monitors stand side by side from left to right with the primary first, so sorting leaves
    // them as added, and positions 255, 256 and 257 share the index 255.
    for (int i = 0; i < 258; ++i)
        s.desktop.add_monitor({.bounds = {i * 100, 0, i * 100 + 100, 100}, .primary = i == 0});
    auto monitors = s.platform.enumerate_monitors();
    ASSERT_EQ(monitors->size(), 258u);
    EXPECT_EQ((*monitors)[254].index, 254);
    EXPECT_EQ((*monitors)[255].index, 255);
    EXPECT_EQ((*monitors)[257].index, 255);
}

// Adds a second monitor to the right of the standard one, so that a window can lie on a monitor
// whose left edge is not 0.
struct AppsOnScreen : ::testing::Test {
    testing::SimPlatform s;
    void SetUp() override {
        s.standard_desktop();
        s.desktop.add_monitor({.bounds = {1920, 0, 3840, 1080}});
    }
    std::vector<std::string> app_names() {
        // `value()` throws if the listing failed, so a failure ends the case instead of passing
        // for an empty list.
        auto apps = s.platform.enumerate_open_apps();
        std::vector<std::string> out;
        for (const auto& a : apps.value()) out.push_back(a.name);
        return out;
    }
};

// The windows are merged by app key, and the first one met from the top gives the app its place.
// Minimised windows count here, unlike in `enumerate_open_windows`.
TEST_F(AppsOnScreen, OneEntryPerAppInWindowOrderWithoutTheProgramItself) {
    // `create_window` makes a window of the program itself, while `add_window` and
    // `add_app_window` make those of others; this one must not turn up as an app.
    s.desktop.create_window({.title = u"KESTOVAN settings"});
    const std::uint32_t notepad = s.desktop.add_process({.image_path = std::u16string(kNotepad)});
    s.desktop.add_window({.title = u"a.txt", .pid = notepad});
    s.desktop.add_window({.title = u"b.txt", .pid = notepad, .minimized = true});
    s.desktop.add_app_window({.image_path = u"C:\\Tools\\paint.exe"}, {.title = u"picture"});
    s.desktop.add_app_window(
        {.image_path = u"C:\\Apps\\calc.exe", .app_user_model_id = u"Microsoft.Calc!App"},
        {.title = u"Calculator"});
    s.desktop.add_app_window({.image_path = u"C:\\Windows\\ApplicationFrameHost.exe"},
                             {.title = u"Settings"});
    // notepad comes from its minimised window, the higher of its two.
    EXPECT_THAT(app_names(), ElementsAre("calc", "paint", "notepad"));

    // An app id wins over the program path as the target, so calc is named by its id although its
    // path is known too.
    auto apps = s.platform.enumerate_open_apps().value();
    EXPECT_EQ(apps[0].target, engine::AppTarget(at::AppsFolder{"Microsoft.Calc!App"}));
    EXPECT_EQ(apps[2].target, engine::AppTarget(at::Path{"C:\\Windows\\notepad.exe"}));
}

// The lower-cased key merges the two processes, and the name is that of the topmost window, hence
// `NOTEPAD` from the one added last.
TEST_F(AppsOnScreen, TwoProcessesOfOnePathInTwoLetterCasesAreOneApp) {
    s.desktop.add_app_window({.image_path = u"C:\\Windows\\notepad.exe"}, {.title = u"one"});
    s.desktop.add_app_window({.image_path = u"c:\\windows\\NOTEPAD.exe"}, {.title = u"two"});
    EXPECT_THAT(app_names(), ElementsAre("NOTEPAD"));
}

// Positions are counted from the work area of the window's monitor. The maximised window covers
// its 1920 x 1040 work area and a frame of 8 on each side, giving -8, -8, 1936 and 1056; the
// restored rectangle set below plays no part in the answer.
TEST_F(AppsOnScreen, OpenWindowsSkipMinimisedOnesAndPlaceEachOnItsMonitor) {
    const std::uint32_t notepad = s.desktop.add_process({.image_path = std::u16string(kNotepad)});
    s.desktop.add_window({.title = u"minimised", .pid = notepad, .minimized = true});
    s.desktop.add_window({.title = u"left", .pid = notepad, .rect = {100, 50, 900, 650}});
    s.desktop.add_window({.title = u"right, maximised",
                          .pid = notepad,
                          .rect = {2000, 100, 2600, 500},
                          .frame = {8, 8, 8, 8},
                          .maximized = true});
    auto windows = s.platform.enumerate_open_windows();
    ASSERT_TRUE(windows) << windows.error().debug();
    const engine::OpenApp app{"notepad", at::Path{"C:\\Windows\\notepad.exe"}};
    EXPECT_THAT(*windows,
                ElementsAre(engine::OpenWindow{app, "right, maximised", 1, -8, -8, 1936, 1056, true},
                            engine::OpenWindow{app, "left", 0, 100, 50, 800, 600, false}));

    // Without its own path the program could not leave out its own windows, so both listings fail
    // rather than answer. Only the operation text differs, because each names what was being read.
    s.desktop.fail(call::kGetModuleFileName, {.code = 122});
    EXPECT_EQ(
        s.platform.enumerate_open_windows().error().debug(),
        R"(Unexpected { operation: "열린 창 확인", detail: "GetModuleFileNameW failed: win32 error 122" })");
    EXPECT_EQ(
        s.platform.enumerate_open_apps().error().debug(),
        R"(Unexpected { operation: "열린 앱 확인", detail: "GetModuleFileNameW failed: win32 error 122" })");
}

// Turns the three outcomes, an error, no window and a window, into one string. The title is
// returned untrimmed, so two windows with similar titles can be told apart.
struct FindWindow : AppsOnScreen {
    std::string find(const engine::ResolvedApp& app) {
        auto found = s.platform.find_window(app);
        if (!found) return found.error().debug();
        if (!*found) return "none";
        return from_utf16(s.desktop.window(**found)->title);
    }
};

// The cases go down the three steps of the search. Paths compare without regard to letter case,
// app ids exactly, after an optional `shell:AppsFolder\` prefix is taken off. Both browser titles
// contain "mail", so the title step is ambiguous for another program's path, but with the
// browser's own path the topmost window wins before titles are looked at.
TEST_F(FindWindow, ProgramPathThenAppIdThenTheOneTitleThatNamesTheApp) {
    s.desktop.add_app_window({.image_path = u"C:\\Windows\\ApplicationFrameHost.exe"},
                             {.title = u"Settings"});
    s.desktop.add_app_window(
        {.image_path = u"C:\\Apps\\calc.exe", .app_user_model_id = u"Microsoft.Calc!App"},
        {.title = u"Calculator"});
    s.desktop.add_app_window({.image_path = u"C:\\WINDOWS\\NOTEPAD.EXE"}, {.title = u"a.txt - Editor"});
    s.desktop.add_app_window({.image_path = u"C:\\Browser\\browser.exe"}, {.title = u"Mail - Work"});
    s.desktop.add_app_window({.image_path = u"C:\\Browser\\browser.exe"}, {.title = u"  MAIL - Home  "});
    struct Case {
        engine::ResolvedApp app;
        std::string answer;
    };
    const Case cases[] = {
        {{"n", "Editor", at::Path{"C:\\Windows\\notepad.exe"}}, "a.txt - Editor"},
        {{"c", "x", at::AppsFolder{"shell:AppsFolder\\Microsoft.Calc!App"}}, "Calculator"},
        {{"c", "x", at::AppsFolder{"Microsoft.Calc!App"}}, "Calculator"},
        {{"c", "zz", at::AppsFolder{"microsoft.calc!app"}}, "none"},        // app ids compare exactly
        {{"s", " settings ", at::AppsFolder{"Settings!App"}}, "Settings"},  // a host's window, by its title
        {{"m", "mail", at::Path{"C:\\Other\\mail.exe"}}, R"(WindowAmbiguous { display_name: "mail" })"},
        {{"m", "mail", at::Path{"C:\\Browser\\BROWSER.exe"}},
         "  MAIL - Home  "},  // a path match is never ambiguous
        {{"b", "   ", at::Path{"C:\\Other\\x.exe"}}, "none"},
        {{"e", "", at::AppsFolder{"shell:AppsFolder\\"}}, "none"},
    };
    for (const Case& c : cases) EXPECT_EQ(find(c.app), c.answer) << c.app.display_name;
}

// The viewer's title contains the display name "notepad", yet its window must not be collected: a
// title match may belong to a different program.
TEST_F(FindWindow, CollectingAnAppsWindowsUsesPathsAndIdsNeverTitles) {
    s.desktop.add_app_window({.image_path = std::u16string(kNotepad)}, {.title = u"second"});
    s.desktop.add_app_window({.image_path = u"C:\\Other\\viewer.exe"}, {.title = u"notepad help"});
    s.desktop.add_app_window({.image_path = std::u16string(kNotepad)}, {.title = u"first"});
    auto usable = usable_windows(s.systems()).value();
    const engine::ResolvedApp app{"n", "notepad", at::Path{"C:\\Windows\\notepad.exe"}};
    std::vector<std::u16string> found;
    for (const Hwnd h : collect_app_windows(app, usable)) found.push_back(s.desktop.window(h)->title);
    EXPECT_THAT(found, ElementsAre(u"first", u"second"));
}

// Runs on a fake clock, so the waits take no real time and the number and length of the sleeps can
// be checked exactly.
TEST_F(FindWindow, WaitingPollsEvery80MsUntilTheLimitOnFakeTime) {
    const engine::ResolvedApp app{"n", "노트", at::Path{"C:\\Windows\\notepad.exe"}};
    auto none = s.platform.wait_for_window(app, 5s);
    EXPECT_EQ(none.error().debug(), R"(WindowNotFound { display_name: "노트" })");
    EXPECT_EQ(s.sleeper.sleeps.size(), 63u);  // 62 sleeps reach 4.96 s, the 63rd passes the limit
    EXPECT_TRUE(
        std::all_of(s.sleeper.sleeps.begin(), s.sleeper.sleeps.end(), [](auto d) { return d == 80ms; }));

    // A window that opens after 2 seconds is found by the next look.
    s.sleeper.sleeps.clear();
    const auto start = s.clock.since_start();
    const std::uint32_t pid = s.desktop.add_process({.image_path = std::u16string(kNotepad)});
    // The window opens 2010 ms from now. Looks fall on multiples of 80 ms: the one at 2000 ms is
    // too early, and the next, at 2080 ms, finds it.
    s.desktop.schedule(
        2010ms, [pid](sim::SimModel& m) { m.desktop.open_window(NewWindow{.title = u"late", .pid = pid}); });
    ASSERT_TRUE(s.platform.wait_for_window(app, 5s));
    EXPECT_EQ(s.clock.since_start() - start, 2080ms);

    // A zero limit looks once; a failure of the listing ends the wait at once.
    s.desktop.end_process(pid);
    s.sleeper.sleeps.clear();
    EXPECT_FALSE(s.platform.wait_for_window(app, 0s));
    EXPECT_TRUE(s.sleeper.sleeps.empty());
    // A broken listing must come back as `Unexpected` and not as `WindowNotFound`, and no sleep
    // may follow, since the wait does not retry errors.
    s.desktop.fail(call::kEnumWindows, {.code = 5});
    EXPECT_EQ(s.platform.wait_for_window(app, 5s).error().kind(), engine::PlatformErrorKind::Unexpected);
    EXPECT_TRUE(s.sleeper.sleeps.empty());
}

// Returns "none" for an empty answer, so the cases can compare plain titles.
struct TargetWindow : ::testing::Test {
    testing::SimPlatform s;
    void SetUp() override { s.standard_desktop(); }
    std::string target() {
        const auto found = find_target_window(s.systems());
        return found ? from_utf16(s.desktop.window(*found)->title) : "none";
    }
};

// With nothing to go back to, the search must answer none rather than fall back on one of the
// program's own windows or the taskbar.
TEST_F(TargetWindow, OnlyTheProgramsOwnWindowsAndTheTaskbar) {
    s.desktop.create_window({.title = u"bar"});
    s.desktop.create_window({.title = u"pad", .activate = true});
    EXPECT_EQ(target(), "none");
}

// Each window between the pad and the editor breaks one rule: from the top down, a tool window,
// one without a title, one with process id 0, a minimised one and a cloaked one. Dropping any of
// these checks would stop the walk too early.
TEST_F(TargetWindow, TheFirstFittingWindowBelowTheProgramsSurface) {
    const NewProcess notepad{.image_path = std::u16string(kNotepad)};
    s.desktop.add_app_window(notepad, {.title = u"editor"});
    s.desktop.add_app_window(notepad, {.title = u"cloaked", .cloaked = 1});
    s.desktop.add_app_window(notepad, {.title = u"minimised", .minimized = true});
    s.desktop.add_window({.title = u"no process", .pid = 0});
    s.desktop.add_app_window(notepad, {.title = u""});
    s.desktop.add_app_window(notepad, {.title = u"tool", .ex_style = win::ex_style::kToolWindow});
    s.desktop.create_window({.title = u"pad", .activate = true});
    EXPECT_EQ(target(), "editor");
}

// With 198 tool windows the foreground is the 1st window and the editor the 200th, still within
// `kTargetWindowSearchLimit`. One tool window more makes the editor the 201st, and the search
// gives up.
TEST_F(TargetWindow, LooksAtNoMoreThan200WindowsCountingTheForeground) {
    for (int extra = 0; extra < 2; ++extra) {
        // Each round needs a desktop of its own, because windows left from the first round would
        // add to the count.
        testing::SimPlatform fresh;
        fresh.standard_desktop();
        fresh.desktop.add_app_window({.image_path = std::u16string(kNotepad)}, {.title = u"editor"});
        for (int i = 0; i < 198 + extra; ++i)
            fresh.desktop.add_app_window({.image_path = std::u16string(kNotepad)},
                                         {.title = u"palette", .ex_style = win::ex_style::kToolWindow});
        fresh.desktop.create_window({.title = u"pad", .activate = true});
        const auto found = find_target_window(fresh.systems());
        EXPECT_EQ(found.has_value(), extra == 0) << "tool windows: " << 198 + extra;
    }
}

}  // namespace
}  // namespace ostrel::platform

/*
 * Runs skills through the engine on a simulated Windows desktop and checks what reaches the
 * system. A test first sets up windows, files, devices and app bindings, then hands a skill to the
 * run, which goes through preflight and then the actions. Results are read from three places: the
 * event sink for the outcome of each action, the desktop journal for the system calls in order,
 * and the simulated devices for their final values. Waiting uses the fake clock, so timeouts are
 * checked to the millisecond. The last test skips the engine and asks the platform directly.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ostrel-engine/skill_run.hpp"
#include "ostrel-platform-windows/testing/sim_platform.hpp"

namespace ostrel::platform {
namespace {

using ::testing::ElementsAre;
using namespace std::chrono_literals;
namespace act = core::action;
namespace at = engine::app_target;
using engine::testing::FakeBrowser;
using engine::testing::FakeTabSets;
using engine::testing::RecordingSink;

// A run of the engine on the simulated desktop: the platform and the run share one fake clock.
struct DesktopRun {
    testing::SimPlatform s;
    FakeTabSets tab_sets;
    RecordingSink sink;
    FakeBrowser browser;

    // Preflight asks the same simulated platform that the actions then use, so bindings, files and
    // devices must be in place before this call. The sink belongs to the struct and is not cleared
    // here: a second run on the same object appends its events after those of the first.
    engine::ExecutionSummary run(const core::Skill& skill) {
        // Clock and sleeper both come from the simulated platform, so a sleep inside a window wait
        // moves the time that the wait measures. The cancel token is new for each run, and nothing
        // here keeps a copy to cancel it with.
        const engine::RunContext context{.platform = s.platform,
                                         .tab_set_lookup = tab_sets,
                                         .events = sink,
                                         .cancel = engine::CancelToken{},
                                         .browser = browser,
                                         .clock = s.clock,
                                         .sleeper = s.sleeper};
        auto prepared = engine::preflight_skill(skill, std::nullopt, s.platform);
        EXPECT_TRUE(prepared) << prepared.error().display();
        return engine::run_skill_actions(*prepared, context);
    }
};

TEST(WindowsPlatformRun, OpensAnAppWaitsForItsWindowPlacesItAndTypesIntoIt) {
    DesktopRun r;
    r.s.standard_desktop();
    r.s.write_file("C:\\Windows\\notepad.exe");
    r.s.bind("b-notepad", "메모장", at::Path{"C:\\Windows\\notepad.exe"});
    r.s.sims.shell.install_app(
        {.display_name = u"Notepad",
         .exe_path = u"C:\\Windows\\notepad.exe",
         .window = {.class_name = u"Notepad", .title = u"제목 없음 - 메모장", .activate = true},
         .window_delay = 300ms});
    // The person has just clicked the button on the pad.
    r.s.desktop.create_window({.title = u"pad", .ex_style = win::ex_style::kNoActivate, .activate = true});
    // Emptied after the pad's window exists, so that the journal compared below holds only the
    // calls made by the run.
    r.s.desktop.clear_journal();

    const core::AppRef notepad{"b-notepad", "메모장"};
    const core::Skill skill = engine::testing::plain_skill({
        act::OpenApp{{notepad}},
        act::ArrangeWindow{{notepad, core::WindowPreset::LeftHalf, std::nullopt}},
        act::TypeText{{core::text_source::Fixed{"안녕\nhi"}}},
    });
    const engine::ExecutionSummary summary = r.run(skill);

    EXPECT_THAT(r.sink.events,
                ElementsAre("start 0 open_app", "finish 0 open_app succeeded", "start 1 arrange_window",
                            "finish 1 arrange_window succeeded", "start 2 type_text",
                            "finish 2 type_text succeeded", "summary 3/0/0/0 total=3 cancelled=no"));
    const win::Hwnd window = r.s.desktop.foreground().value();
    EXPECT_EQ(r.s.desktop.window(window)->class_name, u"Notepad");
    // The order matters: the app is started, its window comes to the front, and only then is it
    // moved and typed into. SWP_NOZORDER makes Windows ignore HWND_TOP, and SWP_NOACTIVATE keeps
    // the move from changing the focus. The text has five characters, counting the line break, and
    // a press and a release for each give the 10 events.
    EXPECT_THAT(
        r.s.desktop.journal(),
        ElementsAre("ShellExecuteW(C:\\Windows\\notepad.exe)",
                    fmt::format("SetForegroundWindow({:#x})", window),
                    fmt::format("SetWindowPos({:#x}, HWND_TOP, 0, 0, 960, 1040, SWP_NOZORDER|SWP_NOACTIVATE)",
                                window),
                    "SendInput(10 events)"));
    // The window came 300 ms after the start: four looks 80 ms apart found nothing, the fifth found it.
    EXPECT_EQ(r.s.sleeper.sleeps, std::vector<std::chrono::milliseconds>(4, 80ms));
    // The window starts at 0, 0, so its right and bottom edges equal the width and height passed
    // to SetWindowPos.
    EXPECT_EQ(r.s.desktop.window(window)->outer, (win::Rect{0, 0, 960, 1040}));
    EXPECT_EQ(r.s.desktop.received_text(window), u"안녕\nhi");
}

TEST(WindowsPlatformRun, AnAppThatNeverOpensAWindowFailsAfterFiveSecondsOfFakeTime) {
    DesktopRun r;
    r.s.standard_desktop();
    r.s.sims.shell.install_app({.apps_folder_id = u"Slow!App",
                                .display_name = u"Slow",
                                .exe_path = u"C:\\Apps\\slow.exe",
                                .app_user_model_id = u"Slow!App",
                                .opens_window = false});
    r.s.bind("b-slow", "느린 앱", at::AppsFolder{"Slow!App"});
    const core::AppRef slow{"b-slow", "느린 앱"};
    const engine::ExecutionSummary summary = r.run(engine::testing::plain_skill({
        act::OpenApp{{slow}},
        act::ArrangeWindow{{slow, core::WindowPreset::Full, std::nullopt}},
    }));
    // Starting the app counts as a success even though no window follows; only the action that
    // needs the window fails.
    EXPECT_EQ(summary.succeeded, 1u);
    // Each action leaves a start and a finish event, so index 3 is the finish of the second
    // action.
    EXPECT_EQ(r.sink.events[3], "finish 1 arrange_window failed('느린 앱' 창을 찾지 못했습니다)");
    // The looks are 80 ms apart: 62 sleeps make 4960 ms, still under the limit, and the 63rd
    // brings the clock to 5040 ms. The wait therefore overshoots five seconds by part of a step.
    EXPECT_EQ(r.s.clock.since_start(), 5040ms);
    // No SetWindowPos follows the launch, since there was no window to arrange.
    EXPECT_THAT(r.s.desktop.journal(), ElementsAre("ShellExecuteW(shell:AppsFolder\\Slow!App)"));
}

TEST(WindowsPlatformRun, ADocumentOnADriveIsCheckedAndOpenedThroughTheShell) {
    DesktopRun r;
    // The upper-case extension is accepted along with the %PDF- start of the content. The returned
    // path is where the simulation really keeps the file, and the journal is compared with that
    // path.
    const auto native = r.s.write_file("C:\\Docs\\report.PDF", "%PDF-1.7 ...");
    r.s.write_file("C:\\Docs\\notes.pdf", "plain text");
    const engine::ExecutionSummary summary = r.run(engine::testing::plain_skill({
        engine::testing::open_document("C:\\Docs\\report.PDF"),
    }));
    EXPECT_EQ(summary.succeeded, 1u);
    EXPECT_THAT(r.s.desktop.journal(), ElementsAre("ShellExecuteW(" + native.string() + ")"));
    // The extension alone is not enough: this file exists and ends in .pdf, but its content is
    // plain text. A missing file gets a different error, which carries the path as it was asked
    // for.
    EXPECT_EQ(r.s.platform.check_document("C:\\Docs\\notes.pdf").error().debug(), "InvalidDocument");
    EXPECT_EQ(r.s.platform.check_document("C:\\Docs\\gone.pdf").error().debug(),
              R"(PathNotFound { path: "C:\\Docs\\gone.pdf" })");
}

TEST(WindowsPlatformRun, ADeviceSkillSwitchesTheOutputSetsItsVolumeAndTheScreensBrightness) {
    DesktopRun r;
    r.s.sims.audio.add_endpoint({.id = u"spk", .friendly_name = u"Speakers"});
    r.s.sims.audio.add_endpoint({.id = u"hs", .friendly_name = u"Headset", .volume = 0.8F});
    r.s.sims.wmi.add_panel({.instance_name = u"PANEL0", .brightness = 100, .levels = {0, 25, 50, 75, 100}});
    const win::Hmonitor display = r.s.desktop.add_monitor({.bounds = {0, 0, 1920, 1080}, .primary = true});
    r.s.sims.monitor_config.add_physical_monitor(display,
                                                 {.brightness = sim::BrightnessRange{0, 255}, .raw = 255});
    namespace ds = core::device_setting;
    namespace dv = core::device_value;
    // Switching the output is a button of its own; the settings follow in a second one.
    core::Skill toggle = engine::testing::plain_skill(
        {act::ToggleAudioDevice{{core::AudioDirection::Output, "spk", "hs"}}}, 9);
    toggle.kind = core::SkillKind::Skill;
    (void)r.run(toggle);
    (void)r.run(engine::testing::plain_skill({
        act::SetDevice{{ds::Volume{"hs"}, dv::Percent{30}}},
        act::SetDevice{{ds::Brightness{"wmi:PANEL0"}, dv::Percent{60}}},
        act::SetDevice{{ds::Brightness{"\\\\.\\DISPLAY1:0"}, dv::Percent{40}}},
    }));

    // Both runs write to one sink, so the first summary lies somewhere in the middle and the
    // second is the last event.
    EXPECT_THAT(r.sink.events, ::testing::Contains("summary 1/0/0/0 total=1 cancelled=no"));
    EXPECT_EQ(r.sink.events.back(), "summary 3/0/0/0 total=3 cancelled=no");
    // Windows keeps a separate default device for each of three roles, and the switch has to move
    // them all.
    EXPECT_EQ(r.s.sims.audio.defaults(win::DataFlow::Render),
              (std::array<std::u16string, 3>{u"hs", u"hs", u"hs"}));
    EXPECT_FLOAT_EQ(r.s.sims.audio.endpoint(u"hs")->volume, 0.3F);
    // The panel accepts only its listed levels: 50 is 10 away from 60, while 75 is 15 away.
    EXPECT_EQ(r.s.sims.wmi.panel(u"PANEL0")->brightness, 50u);  // the panel's own level nearest 60
    // The percentage is scaled to the monitor's own range: 40 % of 0 to 255 is 102.
    EXPECT_EQ(r.s.sims.monitor_config.physical_monitor(display, 0)->raw, 102u);
    // After the runs no audio or WMI object may still be held and no monitor handle left open; a
    // missed release shows up here as a count above zero.
    EXPECT_EQ(r.s.sims.audio.live_objects(), 0);
    EXPECT_EQ(r.s.sims.wmi.live_objects(), 0);
    EXPECT_EQ(r.s.sims.monitor_config.open_handles(), 0u);
}

TEST(WindowsPlatform, IsAppRunningAsksForTheAppsWindow) {
    testing::SimPlatform s;
    s.standard_desktop();
    s.write_file("C:\\Windows\\notepad.exe");
    s.bind("n", "notepad", at::Path{"C:\\Windows\\notepad.exe"});
    s.bind("b", "mail", at::AppsFolder{"Mail!App"});
    s.sims.shell.add_apps_folder_item({u"Mail", u"Mail!App"});
    const auto running = [&](const char* id) {
        auto answer = s.platform.is_app_running({id, "버튼 이름"});
        return answer ? (*answer ? "yes" : "no") : answer.error().debug();
    };
    EXPECT_EQ(running("n"), "no");
    // With no binding to read, the error falls back on the name in the reference; the ambiguous
    // case below shows the binding's name instead.
    EXPECT_EQ(running("gone"), R"(AppNotFound { display_name: "버튼 이름" })");
    s.desktop.add_app_window({.image_path = u"C:\\WINDOWS\\notepad.exe"}, {.title = u"a.txt"});
    // The window's image path says WINDOWS where the binding says Windows, so the match must
    // ignore case.
    EXPECT_EQ(running("n"), "yes");
    s.desktop.add_app_window({.image_path = u"C:\\Browser\\browser.exe"}, {.title = u"Mail - Work"});
    s.desktop.add_app_window({.image_path = u"C:\\Browser\\browser.exe"}, {.title = u"Mail - Home"});
    // Neither browser window has a path that points to the app; what links them to it is the title
    // beginning with Mail. Two such windows give an error instead of a yes, as neither can be
    // singled out.
    EXPECT_EQ(running("b"), R"(WindowAmbiguous { display_name: "mail" })");
}

}  // namespace
}  // namespace ostrel::platform

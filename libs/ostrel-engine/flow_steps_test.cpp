/*
 * Runs the wait, remember, restore, if, target, each-tab and each-file steps and checks their
 * effects through fakes. A skill is built from steps and slots, the Harness runs it, and the
 * results are compared as short status lines next to the logs of the platform, browser, memory and
 * sleeper. A trailing copy_text or notify action often serves as a marker that shows whether the
 * flow went on or which branch it took. A step that fails without a recorded failure of its own
 * appears as a single compose line. Time comes from a fake clock that moves as the fake sleeper
 * sleeps, so long waits cost nothing.
 */
#include <gtest/gtest.h>

#include "internal/flow_run.hpp"
#include "internal/flow_run_testing.hpp"
#include "ostrel-engine/flow.hpp"
#include "ostrel-engine/testing/builders.hpp"

namespace ostrel::engine {
namespace {

using namespace testing;
namespace pe = platform_error;
namespace ee = execution_error;
using core::FailurePolicy;
using Strings = std::vector<std::string>;
using namespace std::chrono_literals;

TEST(WaitStep, SleepsInSlicesOfAtMostTwentyFiveMilliseconds) {
    struct Case {
        std::uint32_t ms;
        std::size_t slices;
        // Length of the final slice; not looked at when no slice is expected.
        std::chrono::milliseconds last;
    };
    // 60 ms splits into 25 + 25 + 10, and 10 000 ms into 400 slices of 25. A whole multiple must
    // not leave an extra empty slice, hence 25 ms gives one.
    const Case cases[] = {{0, 0, 0ms}, {10, 1, 10ms}, {25, 1, 25ms}, {60, 3, 10ms}, {10'000, 400, 25ms}};
    for (const auto& c : cases) {
        Harness h;
        const auto summary = h.run_flow(compose_skill(flow({wait_step(c.ms), step(copy_text("after"))})));
        EXPECT_EQ(statuses(summary), Strings{"0 copy_text succeeded"}) << c.ms;  // a wait records nothing
        EXPECT_EQ(h.sleeper.sleeps.size(), c.slices) << c.ms;
        // A zero wait has no sleeps, and back() on an empty vector is undefined.
        if (c.slices > 0) {
            EXPECT_EQ(h.sleeper.sleeps.back(), c.last) << c.ms;
        }
        // The slices must add up to the wait exactly, with nothing lost or overslept.
        EXPECT_EQ(h.clock.since_start(), std::chrono::milliseconds(c.ms)) << c.ms;
        EXPECT_EQ(h.sink.events.front(), "start 0 copy_text") << c.ms;  // and announces nothing
    }
}

TEST(WaitStep, CancelDuringATenSecondWaitEndsWithinOneSlice) {
    Harness h;
    const auto cancel_at = 3'010ms;
    // Runs after each sleep. The clock stands at multiples of 25 ms, so 3000 ms is still too early
    // and the token is set at 3025 ms. The next look at the token ends the wait there, inside the
    // allowed 3035 ms.
    h.sleeper.after_sleep = [&] {
        if (h.clock.since_start() >= cancel_at) h.cancel.cancel();
    };
    const auto summary = h.run_flow(compose_skill(flow({wait_step(10'000), step(copy_text("after"))})));
    // The text is the wait's own, not the general one for a cancelled run, since the wait sees the
    // token first.
    EXPECT_EQ(statuses(summary), Strings{"0 compose failed(기다리기를 중단했습니다, repairable)"});
    EXPECT_LE(h.clock.since_start(), cancel_at + kWaitSlice);
    EXPECT_TRUE(summary.cancelled);
    EXPECT_TRUE(h.platform.calls().empty());
}

TEST(WaitStep, TimeLimitAppliesAtTheNextCheck) {
    Harness h;
    const auto summary =
        h.run_flow(compose_skill(flow({wait_step(119'000), wait_step(2'000), step(copy_text("x"))})));
    // The second wait runs to its end although it crosses 120 s; the action step's check stops the run.
    EXPECT_EQ(h.clock.since_start(), 121s);
    // The first wait ends at 119 s, still inside the limit, so the second one passes its own check
    // before it sleeps. Neither wait records a result, which is why the failure has index 0.
    EXPECT_EQ(statuses(summary),
              Strings{"0 compose failed(실행 개수 또는 시간을 초과해 중단했습니다, repairable)"});
}

TEST(RememberAndRestore, ThroughTheSettingsMemory) {
    // Two settings, which is the 2 in the logged remember(work, 2).
    const std::vector<core::DeviceSetting> settings = {core::device_setting::Volume{"spk"},
                                                       core::device_setting::OutputDevice{}};
    struct Case {
        std::string name;
        std::vector<core::FlowStep> steps;
        Strings outcomes;
        // What the fake memory was asked, in order, including refused requests.
        Strings memory_calls;
    };
    // In the first case the set_device action between the two steps consults the memory too, which
    // accounts for the check and record entries. In the failing cases the memory's own text is
    // expected once: the step has already recorded it, so no second compose line follows, and the
    // copy_text after it does not run.
    const Case cases[] = {
        {"remember, change, restore",
         {fs::Remember{"work", settings}, step(set_volume("spk", 80)), fs::Restore{"work"}},
         {"0 compose succeeded", "1 set_device succeeded", "2 compose succeeded"},
         {"remember(work, 2)", "check(volume:spk)", "record(volume:spk, skip=yes)", "reapply(work)"}},
        {"a name already taken",
         {fs::Remember{"work", settings}, fs::Remember{"work", settings}, step(copy_text("x"))},
         {"0 compose succeeded",
          "1 compose failed(같은 이름의 설정이 이미 기억되어 있습니다. 먼저 복원하거나 기록을 해제하세요, "
          "repairable)"},
         {"remember(work, 2)", "remember(work, 2)"}},
        {"nothing to restore",
         {fs::Restore{"home"}, step(copy_text("x"))},
         {"0 compose failed(no settings remembered as home, repairable)"},
         {"reapply(home)"}},
    };
    for (const auto& c : cases) {
        Harness h;
        const auto summary = h.run_flow(compose_skill(flow(c.steps)));
        EXPECT_EQ(statuses(summary), c.outcomes) << c.name;
        EXPECT_EQ(h.memory.calls, c.memory_calls) << c.name;
        // Both steps record a result under the compose kind but never announce a start, so a
        // finish event for compose has no matching start.
        for (const auto& e : h.sink.events)
            EXPECT_FALSE(e.starts_with("start") && e.ends_with("compose")) << c.name;
    }
}

TEST(RememberAndRestore, AWorkspaceRunRefusesBoth) {
    Harness h;
    // A real settings memory in place of the harness's fake. It refuses both requests, even to
    // remember an empty list of settings.
    EnvironmentSettingsMemory memory;
    const auto summary = run_flow(compose_skill(flow({fs::Remember{"w", {}}, step(copy_text("x"))})), {}, {},
                                  memory, h.context(), false);
    EXPECT_EQ(statuses(summary),
              Strings{"0 compose failed(작업 환경 적용은 복원을 저장하지 않습니다, repairable)"});
    // A fresh harness keeps the first run's log and clock out of the second run; the memory is
    // shared.
    Harness g;
    const auto restored =
        run_flow(compose_skill(flow({fs::Restore{"w"}})), {}, {}, memory, g.context(), false);
    EXPECT_EQ(statuses(restored),
              Strings{"0 compose failed(작업 환경 적용은 이전 상태를 복원하지 않습니다, repairable)"});
}

TEST(RememberAndRestore, StepTextsEndTheRunInsideAFlow) {
    Harness h;
    const RunContext context = h.context();
    const CallableSkills callable;
    EnvironmentSettingsMemory memory;
    // Going through run_flow_steps shows the error the step returns. A whole run shows the
    // recorded text of the memory instead, as in the test above.
    FlowRunState state = starting_state(h, context, callable, memory);
    const std::vector<core::FlowStep> remember{fs::Remember{"w", {}}};
    const std::vector<core::FlowStep> restore{fs::Restore{"w"}};
    EXPECT_EQ(run_flow_steps(state, remember, {}).error().display(), "설정을 기억하지 못했습니다");
    // Uses the same state after a failure: an earlier failed step does not by itself block a later
    // call.
    EXPECT_EQ(run_flow_steps(state, restore, {}).error().display(), "일부 설정을 복원하지 못했습니다");
    EXPECT_EQ(state.executed, 2u);  // each counts as an executed action
}

TEST(IfStep, Conditions) {
    // Four browser answers: a yes, a no, one with neither match nor error, and one with errors.
    BrowserCommandResult duplicate;
    duplicate.matched = true;
    BrowserCommandResult unique;
    unique.matched = false;
    BrowserCommandResult unanswered;
    BrowserCommandResult erred;
    // Two errors, of which only the first may appear in the outcome.
    erred.errors = {"탭을 읽지 못했습니다", "둘째"};
    struct Case {
        std::string name;
        core::Condition condition;
        std::function<void(Harness&)> script;
        std::string outcome;
    };
    // The then branch copies text and the else branch notifies, so the recorded kind tells which
    // one ran.
    const auto yes = std::string("0 copy_text succeeded");
    const auto no = std::string("0 notify succeeded");
    // A missing app is a plain no for AppAvailable but an error for AppRunning. In the same way a
    // disconnected device is a no, while a device query that fails is an error. An error ends the
    // flow with a compose line and runs neither branch.
    const Case cases[] = {
        {"app available", core::condition::AppAvailable{app("A")}, [](Harness&) {}, yes},
        {"app not available", core::condition::AppAvailable{app("gone")}, [](Harness&) {}, no},
        {"app running", core::condition::AppRunning{app("A")},
         [](Harness& h) { h.platform.open_windows["A"] = 1; }, yes},
        {"app not running", core::condition::AppRunning{app("A")}, [](Harness&) {}, no},
        {"app running but missing", core::condition::AppRunning{app("gone")}, [](Harness&) {},
         "0 compose failed('앱 gone' 앱을 이 PC에서 찾지 못했습니다, repairable)"},
        {"device connected", core::condition::DeviceConnected{"spk"}, [](Harness&) {}, yes},
        {"device gone", core::condition::DeviceConnected{"off"}, [](Harness&) {}, no},
        {"device unreadable", core::condition::DeviceConnected{"bad"},
         [](Harness& h) {
             // Failures are keyed by the text of the call, so this hits the query for this one
             // device.
             h.platform.fail("is_device_connected(bad)", pe::Unexpected{"내장 화면 밝기 조절", ""});
         },
         "0 compose failed(내장 화면 밝기 조절를 끝내지 못했습니다, repairable)"},
        {"input provided (a files slot)", core::condition::InputProvided{"f"}, [](Harness&) {}, yes},
        {"input provided (an app slot)", core::condition::InputProvided{"a"}, [](Harness&) {}, yes},
        {"input not provided", core::condition::InputProvided{"unknown"}, [](Harness&) {}, no},
        {"current tab is a duplicate", core::condition::CurrentTabDuplicate{},
         [&](Harness& h) { h.browser.answers["current_tab_has_duplicate"] = duplicate; }, yes},
        {"current tab is unique", core::condition::CurrentTabDuplicate{},
         [&](Harness& h) { h.browser.answers["current_tab_has_duplicate"] = unique; }, no},
        {"no answer", core::condition::CurrentTabDuplicate{},
         [&](Harness& h) { h.browser.answers["current_tab_has_duplicate"] = unanswered; },
         "0 compose failed(현재 탭의 중복 여부를 확인하지 못했습니다, repairable)"},
        {"an answer with errors", core::condition::CurrentTabDuplicate{},
         [&](Harness& h) { h.browser.answers["current_tab_has_duplicate"] = erred; },
         "0 compose failed(탭을 읽지 못했습니다, repairable)"},
        {"no browser", core::condition::CurrentTabDuplicate{},
         [](Harness& h) {
             // Here the command itself fails, unlike the answer above that arrives with errors
             // inside it. Both end the flow.
             h.browser.answers["current_tab_has_duplicate"] =
                 std::unexpected(ExecutionError(ee::BrowserNotConnected{}));
         },
         "0 compose failed(브라우저 연결을 확인하세요, repairable)"},
    };
    // The run is given no targets, so the values set on the slots are the ones that get bound.
    // InputProvided looks just for the slot id, whatever kind of value it holds.
    const std::vector<core::TargetSlot> slots = {
        slot("f", core::TargetKind::Files, core::target_value::Files{{"C:\\a.txt"}}),
        slot("a", core::TargetKind::App, core::target_value::App{app("A")})};
    for (const auto& c : cases) {
        Harness h;
        h.platform.missing_apps.insert("gone");
        h.platform.disconnected_devices.insert("off");
        c.script(h);
        const auto summary = h.run_flow(compose_skill(
            flow({fs::If{c.condition, {step(copy_text("yes"))}, {step(notify("no"))}}}, slots)));
        // Exactly one line: evaluating the condition records nothing, and the branch not taken
        // leaves no trace.
        EXPECT_EQ(statuses(summary), Strings{c.outcome}) << c.name;
    }
}

TEST(IfStep, EnvironmentRunOnlyRunsASingleElseAction) {
    struct Case {
        std::string name;
        core::FlowStep step;
        Strings launches;
    };
    // None of the four cases may run the then steps or evaluate the condition. The else list
    // counts only if it is a single action step; two steps or a lone wait are skipped whole.
    const Case cases[] = {
        {"the guarded launch",
         fs::If{core::condition::AppRunning{app("A")},
                {wait_step(0)},
                {step(open_app("A"), FailurePolicy::Continue)}},
         {"launch_app(A)"}},
        {"its error is dropped",
         fs::If{core::condition::AppRunning{app("bad")}, {wait_step(0)}, {step(open_app("bad"))}},
         {"launch_app(bad)"}},
        {"two else steps do nothing",
         fs::If{core::condition::AppRunning{app("A")}, {}, {step(open_app("A")), step(open_app("B"))}},
         {}},
        {"an else step that is no action does nothing",
         fs::If{core::condition::AppRunning{app("A")}, {}, {wait_step(5)}},
         {}},
    };
    for (const auto& c : cases) {
        Harness h;
        h.platform.fail("launch_app(bad)", pe::Unexpected{"앱 열기", ""});
        // The final argument makes this an environment run.
        const auto summary =
            h.run_flow(compose_skill(flow({c.step, step(copy_text("after"))})), {}, {}, true);
        EXPECT_EQ(h.platform.calls_starting("launch_app"), c.launches) << c.name;
        EXPECT_TRUE(h.platform.calls_starting("find_window(B)").empty()) << c.name;
        // The copy_text after the if step must succeed in each case, also after the failed launch,
        // whose error the if step drops. Its index is the last one, however many results came
        // before.
        EXPECT_EQ(statuses(summary).back(), fmt::format("{} copy_text succeeded", summary.results.size() - 1))
            << c.name;
        // The last case is the one that matters here: its 5 ms wait would show up as a sleep,
        // whereas a zero wait sleeps not at all.
        EXPECT_TRUE(h.sleeper.sleeps.empty()) << c.name;
    }
}

TEST(TargetSteps, ActOnTheBoundValue) {
    const std::vector<core::TargetSlot> slots = {
        slot("a", core::TargetKind::App, core::target_value::App{app("A")}),
        slot("d", core::TargetKind::Device, core::target_value::Device{"dev"})};
    struct Case {
        std::string name;
        core::FlowStep step;
        Strings calls;
    };
    // The logged calls name the setting and the device but not the value, so a wrong percent or
    // mute flag would pass here. The entry for selecting an output names no device either, because
    // its setting carries none.
    const Case cases[] = {
        {"target_app opens", fs::TargetApp{"a", std::nullopt}, {"resolve_app(A)", "launch_app(A)"}},
        {"target_app with a preset arranges only",
         fs::TargetApp{"a", core::WindowPreset::LeftHalf},
         {"resolve_app(A)", "wait_for_window(A, 5000ms)", "bring_window_to_front(7)",
          "apply_window_preset(7, left_half, none)"}},
        {"volume",
         fs::TargetDevice{"d", core::target_device_operation::Volume{30}, FailurePolicy::Stop},
         {"apply_device_settings(volume:dev)"}},
        {"output mute",
         fs::TargetDevice{"d", core::target_device_operation::OutputMute{true}, FailurePolicy::Stop},
         {"apply_device_settings(output_mute:dev)"}},
        {"microphone mute",
         fs::TargetDevice{"d", core::target_device_operation::MicrophoneMute{false}, FailurePolicy::Stop},
         {"apply_device_settings(microphone_mute:dev)"}},
        {"brightness",
         fs::TargetDevice{"d", core::target_device_operation::Brightness{70}, FailurePolicy::Stop},
         {"apply_device_settings(brightness:dev)"}},
        {"select output",
         fs::TargetDevice{"d", core::target_device_operation::SelectOutput{}, FailurePolicy::Stop},
         {"apply_device_settings(output_device)"}},
    };
    for (const auto& c : cases) {
        Harness h;
        const auto summary = h.run_flow(compose_skill(flow({c.step}, slots)));
        Strings calls;
        // Lookups are dropped from both lists, so the test does not fix how often or when an
        // action resolves the app or reads device state. The remaining calls must match in order.
        for (const auto& call : h.platform.calls())
            if (!call.starts_with("is_device_connected") && !call.starts_with("read_device_settings") &&
                call != "resolve_app(A)")
                calls.push_back(call);
        Strings expected;
        for (const auto& call : c.calls)
            if (call != "resolve_app(A)") expected.push_back(call);
        EXPECT_EQ(calls, expected) << c.name;
        EXPECT_EQ(summary.succeeded, 1u) << c.name;
    }
}

TEST(TargetSteps, SelectOutputNamesTheDeviceForAllThreeRoles) {
    // Called directly because the platform log shows just output_device for this change, without
    // the ids in its value.
    const core::SetDevice change =
        detail::target_device_change(core::target_device_operation::SelectOutput{}, "d");
    EXPECT_EQ(change.setting, core::DeviceSetting(core::device_setting::OutputDevice{}));
    EXPECT_EQ(change.value, core::DeviceValue(core::device_value::OutputRoles{{"d", "d", "d"}}));
}

TEST(TargetSteps, DeviceFailureFollowsOnError) {
    for (const auto policy : {FailurePolicy::Stop, FailurePolicy::Continue}) {
        Harness h;
        // The one device change fails, so what follows depends on the step's policy alone.
        h.platform.fail("apply_device_settings(volume:dev)", pe::Unexpected{"기기 설정", ""});
        const auto summary = h.run_flow(
            compose_skill(flow({fs::TargetDevice{"d", core::target_device_operation::Volume{3}, policy},
                                step(copy_text("after"))},
                               {slot("d", core::TargetKind::Device, core::target_value::Device{"dev"})})));
        // Under Continue the failure is swallowed and the copy runs once; under Stop the flow ends
        // before it.
        EXPECT_EQ(h.platform.calls_starting("copy_text").size(), policy == FailurePolicy::Continue ? 1u : 0u);
    }
}

TEST(EachTab, RunsTheBrowserCommandAsAnAction) {
    Harness h;
    const auto summary = h.run_flow(compose_skill(flow({fs::EachTab{core::TabOperation::Pin, true}})));
    EXPECT_EQ(h.browser.commands, Strings{"each_tab"});
    // One result for the whole command, not one per tab.
    EXPECT_EQ(statuses(summary), Strings{"0 browser_utility succeeded"});
}

TEST(EachFile, OneFileActionPerBoundPath) {
    // One path with a simple extension, one with none and one with two dots, of which only the
    // part after the last dot is kept on renaming.
    const core::TargetValue files =
        core::target_value::Files{{"C:\\in\\a.png", "C:\\in\\b", "C:\\in\\c.tar.gz"}};
    struct Case {
        std::string name;
        core::BatchFileOperation operation;
        Strings operations;
    };
    // Numbers are the start plus the place in the list: from 1 they run 1, 2, 3. From 4294967295,
    // the largest 32-bit value, they must go on to 4294967296 and not wrap to 0. The suffix stands
    // before the extension, as in 4294967295-x.png.
    const Case cases[] = {
        {"rename",
         core::batch_file_operation::Rename{"img_", "", 1},
         {"rename C:\\in\\a.png -> img_1.png", "rename C:\\in\\b -> img_2",
          "rename C:\\in\\c.tar.gz -> img_3.gz"}},
        {"rename with a suffix from the top of the range",
         core::batch_file_operation::Rename{"", "-x", 4294967295u},
         {"rename C:\\in\\a.png -> 4294967295-x.png", "rename C:\\in\\b -> 4294967296-x",
          "rename C:\\in\\c.tar.gz -> 4294967297-x.gz"}},
        {"copy",
         core::batch_file_operation::Copy{"C:\\out"},
         {"copy C:\\in\\a.png -> C:\\out", "copy C:\\in\\b -> C:\\out", "copy C:\\in\\c.tar.gz -> C:\\out"}},
        {"move",
         core::batch_file_operation::Move{"C:\\out"},
         {"move C:\\in\\a.png -> C:\\out", "move C:\\in\\b -> C:\\out", "move C:\\in\\c.tar.gz -> C:\\out"}},
    };
    for (const auto& c : cases) {
        Harness h;
        const auto summary =
            h.run_flow(compose_skill(flow({fs::EachFile{"f", c.operation, FailurePolicy::Stop}},
                                          {slot("f", core::TargetKind::Files, files)})));
        Strings run;
        // Strips the 19 characters of "run_file_operation(" and the closing parenthesis, 20 in
        // all.
        for (const auto& call : h.platform.calls_starting("run_file_operation("))
            run.push_back(call.substr(19, call.size() - 20));
        EXPECT_EQ(run, c.operations) << c.name;
        // One check for the whole batch, then one action per file. The check records nothing,
        // which leaves three results.
        EXPECT_EQ(h.platform.calls_starting("run_batch_file_operation").size(), 1u) << c.name;
        EXPECT_EQ(statuses(summary).size(), 3u) << c.name;
        EXPECT_EQ(summary.results[2].kind, "file_work") << c.name;
    }
}

TEST(EachFile, RefusalsBeforeAnythingIsDone) {
    struct Case {
        std::string name;
        std::vector<std::string> paths;
        core::BatchFileOperation operation;
        std::string text;
    };
    // With start 1, the prefix com makes com1.txt, a name Windows reserves. In the second case
    // a.txt keeps its extension after the space, so it is b's new name that ends in one; the
    // refusal of a later file must still come before any file is touched.
    const Case cases[] = {
        {"a reserved device name",
         {"C:\\in\\a.txt", "C:\\in\\b.txt"},
         core::batch_file_operation::Rename{"com", "", 1},
         "만들어질 파일 이름을 확인하세요"},
        {"a name ending in a space",
         {"C:\\in\\a.txt", "C:\\in\\b"},
         core::batch_file_operation::Rename{"x", " ", 1},
         "만들어질 파일 이름을 확인하세요"},
        {"a batch the platform refuses",
         {"C:\\in\\a.txt", "C:\\in\\b.txt"},
         core::batch_file_operation::Copy{"C:\\exists"},
         "'b.txt'이(가) 이미 있어서 덮어쓰지 않았습니다"},
    };
    for (const auto& c : cases) {
        Harness h;
        // Keyed by the text of the whole batch, so it is set in each case but matches the copy to
        // C:\exists alone.
        h.platform.fail(
            "run_batch_file_operation(copy C:\\in\\a.txt -> C:\\exists; copy C:\\in\\b.txt -> C:\\exists)",
            pe::DestinationExists{"b.txt"});
        const auto summary = h.run_flow(
            compose_skill(flow({fs::EachFile{"f", c.operation, FailurePolicy::Continue}},
                               {slot("f", core::TargetKind::Files, core::target_value::Files{c.paths})})));
        EXPECT_EQ(statuses(summary), Strings{"0 compose failed(" + c.text + ", repairable)"}) << c.name;
        // The batch check has a different prefix, so it is not counted here.
        EXPECT_TRUE(h.platform.calls_starting("run_file_operation").empty()) << c.name;
    }
}

TEST(EachFile, AFailedFileFollowsOnError) {
    for (const auto policy : {FailurePolicy::Stop, FailurePolicy::Continue}) {
        Harness h;
        // Only the second of three files fails.
        h.platform.fail("run_file_operation(copy C:\\b -> C:\\out)", pe::PermissionDenied{"파일 복사"});
        const auto summary = h.run_flow(compose_skill(flow(
            {fs::EachFile{"f", core::batch_file_operation::Copy{"C:\\out"}, policy}},
            {slot("f", core::TargetKind::Files, core::target_value::Files{{"C:\\a", "C:\\b", "C:\\c"}})})));
        // Under Continue all three files are tried; under Stop the third is never reached.
        EXPECT_EQ(h.platform.calls_starting("run_file_operation").size(),
                  policy == FailurePolicy::Continue ? 3u : 2u);
        // Not marked repairable: a file action keeps the judgement made for its error, whereas a
        // failed parallel branch is marked repairable whatever went wrong.
        EXPECT_EQ(statuses(summary)[1], "1 file_work failed(Windows가 파일 복사를 허용하지 않았습니다)");
    }
}

}  // namespace
}  // namespace ostrel::engine

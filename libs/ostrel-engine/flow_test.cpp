/*
 * Runs flows of steps against a Harness whose platform, browser, clock, cancel flag, settings
 * memory and event sink are all scripted, and compares the recorded outcomes as text. The tables
 * of flow runs build a new Harness per row, script it first and then run, since calls, events and
 * clock time accumulate in it. An outcome reads as index, action, status and message; trouble that
 * belongs to the flow and not to one action shows up under the name compose. Where run_flow would
 * refuse too early or hide a detail, a test calls run_flow_steps, run_action_step or
 * check_flow_run directly. The last groups cover environment runs, the order of settings memory
 * calls, and which skill shapes count as an environment setup or mode.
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

const std::string kCompose = "compose";

// The limit is tested between steps: an action that used up the time keeps its own success, and
// the step after it is the one refused. At exactly 120 s the second copy still runs; one
// nanosecond more turns outcome 1 into a compose failure.
TEST(RunFlow, TimeLimitIsOneHundredTwentySecondsInclusive) {
    struct Case {
        std::chrono::nanoseconds first_action_takes;
        Strings outcomes;
    };
    const Case cases[] = {
        {std::chrono::seconds(120), {"0 copy_text succeeded", "1 copy_text succeeded"}},
        {std::chrono::seconds(120) + std::chrono::nanoseconds(1),
         {"0 copy_text succeeded",
          "1 compose failed(실행 개수 또는 시간을 초과해 중단했습니다, repairable)"}},
    };
    for (const auto& c : cases) {
        Harness h;
        // Only the copy of "a" moves the clock, so the time passes while the first action is
        // running and nothing else in the run adds to it.
        h.platform.on_call = [&](const std::string& call) {
            if (call == "copy_text_to_clipboard(a)") h.clock.advance(c.first_action_takes);
        };
        const auto summary = h.run_flow(compose_skill(flow({step(copy_text("a")), step(copy_text("b"))})));
        EXPECT_EQ(statuses(summary), c.outcomes) << c.first_action_takes.count();
        // Running out of time ends the flow as a failure; it must not be reported as a cancel.
        EXPECT_FALSE(summary.cancelled);
    }
}

TEST(RunFlow, LimitsAreCheckedInsideEveryActionStep) {
    // A step list of one if step: the step loop's check passes at its start, the action step's own
    // check sees the time run out by the condition.
    Harness h;
    // The clock jumps while the condition is being evaluated, after the step loop has already let
    // the if step through. 121 s is past the 120 s limit, so the copy inside the branch has to be
    // stopped by its own check.
    h.platform.on_call = [&](const std::string& call) {
        if (call.starts_with("is_app_available")) h.clock.advance(std::chrono::seconds(121));
    };
    const core::FlowStep guarded =
        fs::If{core::condition::AppAvailable{app("A")}, {step(copy_text("x"))}, {}};
    const auto summary = h.run_flow(compose_skill(flow({guarded})));
    // The index is 0 because evaluating a condition records no outcome, which leaves the compose
    // failure as the first and only one.
    EXPECT_EQ(statuses(summary),
              Strings{"0 compose failed(실행 개수 또는 시간을 초과해 중단했습니다, repairable)"});
    EXPECT_TRUE(h.platform.calls_starting("copy_text").empty());
}

// Calls run_flow_steps directly because run_flow counts the steps beforehand and would refuse 501
// of them before any ran. This reaches the counter that works during the run, which has its own
// message, different from the one of the precheck.
TEST(RunFlowSteps, TheFiveHundredFirstActionFailsUnannounced) {
    Harness h;
    const RunContext context = h.context();
    const CallableSkills callable;
    FlowRunState state = starting_state(h, context, callable, h.memory);
    const std::vector<core::FlowStep> steps(501, step(copy_text("x")));
    const FlowResult result = run_flow_steps(state, steps, {});
    // An ASSERT, since the next line reads the error and a successful result has none to read.
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().display(), "실행 개수가 500개를 넘어 중단했습니다");
    EXPECT_EQ(state.results.size(), 500u);
    // The counter is raised before it is compared with the limit, so the refused action is counted
    // too: 501 executed against 500 results and 500 platform calls.
    EXPECT_EQ(state.executed, 501u);
    EXPECT_EQ(h.platform.calls().size(), 500u);
    EXPECT_EQ(h.sink.events.size(), 1000u);  // 500 starts and 500 finishes; the 501st is not announced
    // Indexes start at 0, so the five hundredth finish carries 499.
    EXPECT_EQ(h.sink.events.back(), "finish 499 copy_text succeeded");
}

// The same limit seen from run_flow: 500 steps are accepted, while 501 are refused as a whole with
// no platform call at all, instead of stopping after the first 500.
TEST(RunFlow, PrecheckCountsBeforeAnythingRuns) {
    struct Case {
        std::size_t steps;
        // Only the first entry is compared, because the accepted row produces 500 outcomes that
        // are not worth spelling out.
        Strings first_outcomes;
        std::size_t platform_calls;
    };
    const Case cases[] = {
        {500, {"0 copy_text succeeded"}, 500},
        {501, {"0 compose failed(실행 동작이 500개를 넘습니다, repairable)"}, 0},
    };
    for (const auto& c : cases) {
        Harness h;
        const auto summary =
            h.run_flow(compose_skill(flow(std::vector<core::FlowStep>(c.steps, step(copy_text("x"))))));
        // Must stop the test here if nothing was recorded, as front() on an empty vector is
        // undefined.
        ASSERT_FALSE(summary.results.empty());
        EXPECT_EQ(statuses(summary).front(), c.first_outcomes.front()) << c.steps;
        EXPECT_EQ(h.platform.calls().size(), c.platform_calls) << c.steps;
    }
}

// A run that breaks off has to tell the reason exactly once. If the failing action already has its
// own outcome, nothing is added; if the failure arose outside an action, as in a condition, a
// missing target or a cancel between steps, one compose outcome carries it.
TEST(RunFlow, AFailureEndsTheRunWithOneComposeOutcomeUnlessAlreadyTold) {
    // Captured by reference in the browser rows, so it has to outlive the table. Both errors end
    // up in a single partial outcome, joined by a space.
    BrowserCommandResult two_errors;
    two_errors.errors = {"첫 오류", "둘째 오류"};
    struct Case {
        std::string name;
        std::vector<core::FlowStep> steps;
        std::function<void(Harness&)> script;
        Strings outcomes;
    };
    // Each row fixes one way of ending or going on. Partial counts like a failure here: it stops
    // the flow unless the step has FailurePolicy::Continue. The two cancel rows differ on purpose:
    // the run's own cancel flag lets the current action finish and then adds a compose outcome,
    // while a Cancelled error from the platform is just that action's failure.
    const Case cases[] = {
        {"a stopping failure is the last outcome",
         {step(copy_text("a")), step(copy_text("b")), step(copy_text("c"))},
         [](Harness& h) {
             // The step for "b" has no explicit policy and the flow ends at it, so "c" never gets
             // an outcome and no compose line follows.
             h.platform.fail("copy_text_to_clipboard(b)", pe::Unexpected{"글자 복사하기", ""});
         },
         {"0 copy_text succeeded", "1 copy_text failed(글자 복사하기를 끝내지 못했습니다)"}},
        {"a continued failure goes on",
         {step(copy_text("a")), step(copy_text("b"), FailurePolicy::Continue), step(copy_text("c"))},
         [](Harness& h) {
             // The same failure as in the row above with only the policy changed, which lets "c"
             // run as outcome 2.
             h.platform.fail("copy_text_to_clipboard(b)", pe::Unexpected{"글자 복사하기", ""});
         },
         {"0 copy_text succeeded", "1 copy_text failed(글자 복사하기를 끝내지 못했습니다)",
          "2 copy_text succeeded"}},
        {"a failing condition records only the flow's outcome",
         {fs::If{core::condition::AppRunning{app("A")}, {step(copy_text("a"))}, {}}},
         [](Harness& h) { h.platform.fail("find_window(A)", pe::WindowAmbiguous{"앱 A"}); },
         {"0 compose failed('앱 A'인 창이 여러 개라 어느 것인지 확실하지 않아 옮기지 않았습니다, "
          "repairable)"}},
        {"cancelled between two steps",
         {step(copy_text("a")), step(copy_text("b"))},
         [](Harness& h) { h.platform.on_call = [&h](const std::string&) { h.cancel.cancel(); }; },
         {"0 copy_text succeeded",
          "1 compose failed(실행을 중단했습니다. 이미 실행한 동작은 유지됩니다, repairable)"}},
        {"a partial browser result stops the flow",
         {step(act::BrowserUtility{core::browser_command::CloseDuplicates{}}), step(copy_text("b"))},
         [&](Harness& h) { h.browser.answers["close_duplicates"] = two_errors; },
         {"0 browser_utility partial(첫 오류 둘째 오류)"}},
        {"unless it may continue",
         {step(act::BrowserUtility{core::browser_command::CloseDuplicates{}}, FailurePolicy::Continue),
          step(copy_text("b"))},
         [&](Harness& h) { h.browser.answers["close_duplicates"] = two_errors; },
         {"0 browser_utility partial(첫 오류 둘째 오류)", "1 copy_text succeeded"}},
        {"an in-flow platform cancel is an ordinary failure",
         {step(type_text("a")), step(copy_text("b"))},
         [](Harness& h) { h.platform.fail("send_text_input(a)", pe::Cancelled{}); },
         {"0 type_text failed(취소했습니다)"}},
        {"a missing target app",
         {fs::TargetApp{"nope", std::nullopt}},
         [](Harness&) {},
         {"0 compose failed(앱 대상을 선택하세요, repairable)"}},
    };
    for (const auto& c : cases) {
        Harness h;
        c.script(h);
        const auto summary = h.run_flow(compose_skill(flow(c.steps)));
        EXPECT_EQ(statuses(summary), c.outcomes) << c.name;
        // The added compose outcome counts towards the total, so it equals the number of listed
        // lines.
        EXPECT_EQ(summary.total, c.outcomes.size()) << c.name;
        // The summary is sent last even when the run broke off early, so a listener can rely on it
        // as the end of the run.
        EXPECT_EQ(h.sink.events.back().starts_with("summary"), true) << c.name;
    }
}

TEST(RunFlow, CancelledRunReportsCancelled) {
    Harness h;
    // The flag is set during the first copy, which still succeeds; the second step is where the
    // cancel takes effect.
    h.platform.on_call = [&](const std::string&) { h.cancel.cancel(); };
    const auto summary = h.run_flow(compose_skill(flow({step(copy_text("a")), step(copy_text("b"))})));
    EXPECT_TRUE(summary.cancelled);
    EXPECT_EQ(summary.succeeded, 1u);
    // The one failure is the compose outcome for the cancel, as the second copy never started. A
    // cancelled run therefore shows both a failed count and the cancelled flag.
    EXPECT_EQ(summary.failed, 1u);
    EXPECT_EQ(h.sink.events.back(), "summary 1/1/0/0 total=2 cancelled=yes");
}

// Targets are bound and the whole flow is checked before the first step. Several rows put a
// harmless copy ahead of or beside the problem to show that it does not run either.
TEST(RunFlow, PrecheckAndBindingRefusalsRunNothing) {
    const auto device = [](std::string id) {
        return core::TargetValue(core::target_value::Device{std::move(id)});
    };
    const auto files = [](std::vector<std::string> paths) {
        return core::TargetValue(core::target_value::Files{std::move(paths)});
    };
    struct Case {
        std::string name;
        core::Flow content;
        RunTargets targets;
        // The bare message; the loop wraps it into the expected outcome, because each refusal here
        // is a repairable compose failure at index 0.
        std::string text;
    };
    // The rows go from the given targets (unknown slot, no value, wrong kind) through values the
    // platform cannot find to steps that use a slot nobody bound. The last row hides such a step
    // in the else branch of an if, so the check has to walk both branches without knowing which
    // one will be taken.
    const Case cases[] = {
        {"a run target naming no slot",
         flow({step(copy_text("a"))}),
         {{"x", device("d")}},
         "이 Skill이 받는 대상이 아닙니다"},
        {"a slot without a value",
         flow({step(copy_text("a"))}, {slot("app", core::TargetKind::App)}),
         {},
         "‘대상 app’ 대상을 선택하세요"},
        {"a value of another kind",
         flow({step(copy_text("a"))}, {slot("app", core::TargetKind::App)}),
         {{"app", device("d")}},
         "묶음의 대상·동작·깊이·실행 한도를 확인해 주세요"},
        {"a missing app",
         flow({step(copy_text("a"))}, {slot("app", core::TargetKind::App)}),
         {{"app", core::target_value::App{app("gone")}}},
         "'앱 gone' 앱을 이 PC에서 찾지 못했습니다"},
        {"a missing file",
         flow({step(copy_text("a"))}, {slot("f", core::TargetKind::Files)}),
         {{"f", files({"C:\\a.txt", "C:\\gone.txt"})}},
         "그 파일이나 폴더를 이 PC에서 찾지 못했습니다"},
        {"a device not connected",
         flow({step(copy_text("a"))}, {slot("d", core::TargetKind::Device)}),
         {{"d", device("off")}},
         "‘대상 d’ 기기가 연결되어 있지 않습니다"},
        {"target_device on an unbound slot",
         flow({fs::TargetDevice{"d", core::target_device_operation::Volume{10}, FailurePolicy::Stop}}),
         {},
         "기기 대상을 선택하세요"},
        {"target_device whose device cannot be read",
         flow({fs::TargetDevice{"d", core::target_device_operation::SelectOutput{}, FailurePolicy::Stop}},
              {slot("d", core::TargetKind::Device)}),
         {{"d", device("unreadable")}},
         "이 PC에서는 이 기기의 설정를 할 수 없습니다"},
        {"each_file on an unbound slot",
         flow({fs::EachFile{"f", core::batch_file_operation::Copy{"C:\\to"}, FailurePolicy::Stop}}),
         {},
         "파일을 선택하세요"},
        {"a call to a skill not collected",
         flow({step(copy_text("a")), call_step(9)}),
         {},
         "호출할 Skill을 찾지 못했습니다"},
        {"a step in an if branch counts too",
         flow({fs::If{core::condition::InputProvided{"x"},
                      {},
                      {fs::EachFile{"f", core::batch_file_operation::Copy{"C:\\to"}, FailurePolicy::Stop}}}}),
         {},
         "파일을 선택하세요"},
    };
    for (const auto& c : cases) {
        Harness h;
        // Every row gets the same broken surroundings; a row meets one of them only if its target
        // names "gone", "off", "unreadable" or the missing path.
        h.platform.missing_apps.insert("gone");
        h.platform.missing_paths.insert("C:\\gone.txt");
        h.platform.disconnected_devices.insert("off");
        h.platform.fail("read_device_settings(volume:unreadable)", pe::NotSupported{"이 기기의 설정"});
        const auto summary = h.run_flow(compose_skill(c.content), c.targets);
        EXPECT_EQ(statuses(summary), Strings{"0 compose failed(" + c.text + ", repairable)"}) << c.name;
        // The very first event is already the finish, so a refusal is never preceded by a start.
        EXPECT_EQ(h.sink.events.front(), "finish 0 compose failed(" + c.text + ", repairable)") << c.name;
        // Looks for copy calls only: the check itself may ask the platform about apps, paths and
        // devices, so an empty call list would be too strict.
        EXPECT_TRUE(h.platform.calls_starting("copy_text").empty()) << c.name;
        // check_flow_run gives the same answer without a run.
        EXPECT_EQ(check_flow_run(compose_skill(c.content), c.targets, {}, h.platform).error().display(),
                  c.text)
            << c.name;
    }
}

// A slot's fixed value serves as the default and a target given for the run replaces it for that
// slot alone: "a" keeps "fixed" while "b" becomes "chosen".
TEST(RunFlow, BindsRunTargetsOverFixedValues) {
    Harness h;
    const core::TargetValue fixed = core::target_value::App{app("fixed")};
    const core::Flow content =
        flow({fs::TargetApp{"a", std::nullopt}, fs::TargetApp{"b", std::nullopt}},
             {slot("a", core::TargetKind::App, fixed), slot("b", core::TargetKind::App, fixed)});
    auto bound = check_flow_run(compose_skill(content), {{"b", core::target_value::App{app("chosen")}}}, {},
                                h.platform);
    // bound is dereferenced below, which is valid only if the check succeeded.
    ASSERT_TRUE(bound) << bound.error().display();
    EXPECT_EQ(bound->at("a"), fixed);
    EXPECT_EQ(bound->at("b"), core::TargetValue(core::target_value::App{app("chosen")}));
    // Repeats the binding in a real run, since the check alone does not show that the steps use
    // the bound values. The launches come in step order.
    const auto summary = h.run_flow(compose_skill(content), {{"b", core::target_value::App{app("chosen")}}});
    EXPECT_EQ(h.platform.calls_starting("launch_app"), (Strings{"launch_app(fixed)", "launch_app(chosen)"}));
    EXPECT_EQ(summary.succeeded, 2u);
}

// An environment run reads the present state first and skips an action whose result is already
// there. For a volume of 30, a device at 30 is skipped and one at 31 is set. When the state cannot
// be read, the action fails as repairable and changes nothing.
TEST(RunFlow, EnvironmentRunSkipsWhatAlreadyHolds) {
    struct Case {
        std::string name;
        core::Action action;
        std::function<void(FakePlatform&)> script;
        Strings outcomes;
        // Counts launches and applied device settings, not the reads that come before them.
        std::size_t executed_calls;
    };
    const Case cases[] = {
        {"a running app is not opened again",
         open_app("A"),
         [](FakePlatform& p) { p.open_windows["A"] = 3; },
         {"0 open_app skipped(이미 실행 중인 프로그램입니다.)"},
         0},
        {"a closed app is opened", open_app("A"), [](FakePlatform&) {}, {"0 open_app succeeded"}, 1},
        {"an unreadable app state",
         open_app("A"),
         [](FakePlatform& p) { p.fail("find_window(A)", pe::WindowAmbiguous{"앱 A"}); },
         {"0 open_app failed('앱 A'인 창이 여러 개라 어느 것인지 확실하지 않아 옮기지 않았습니다, "
          "repairable)"},
         0},
        {"a device already at the value",
         set_volume("spk", 30),
         [](FakePlatform& p) { p.device_values["volume:spk"] = core::device_value::Percent{30}; },
         {"0 set_device skipped(이미 저장한 값과 같습니다.)"},
         0},
        {"a device at another value",
         set_volume("spk", 30),
         [](FakePlatform& p) { p.device_values["volume:spk"] = core::device_value::Percent{31}; },
         {"0 set_device succeeded"},
         1},
        {"an unreadable device",
         set_volume("spk", 30),
         [](FakePlatform& p) {
             p.fail("read_device_settings(volume:spk)", pe::Unexpected{"기기 설정", "gone"});
         },
         {"0 set_device failed(기기 설정를 끝내지 못했습니다, repairable)"},
         0},
    };
    for (const auto& c : cases) {
        Harness h;
        c.script(h.platform);
        // The final true makes this an environment run; the other tests that use run_flow leave it
        // out.
        const auto summary = h.run_flow(compose_skill(flow({step(c.action)})), {}, {}, true);
        EXPECT_EQ(statuses(summary), c.outcomes) << c.name;
        EXPECT_EQ(
            h.platform.calls_starting("launch_app").size() + h.platform.calls_starting("apply_device").size(),
            c.executed_calls)
            << c.name;
    }
}

// The failure has two texts. The recorded outcome keeps the platform's own reason, while the error
// handed back to the caller says that the state could not be read and the item was left unchanged.
// Calling run_action_step directly makes the returned one visible.
TEST(RunFlow, UnreadableStateStopsWithItsOwnTextInsideTheFlow) {
    Harness h;
    const RunContext context = h.context();
    const CallableSkills callable;
    FlowRunState state = starting_state(h, context, callable, h.memory, 0, true);
    h.platform.fail("is_app_running(A)", pe::Unexpected{"열린 창 확인", "x"});
    EXPECT_EQ(run_action_step(state, open_app("A")).error().display(),
              "현재 상태를 읽지 못해 이 항목을 바꾸지 않았습니다.");
    EXPECT_EQ(h.sink.events,
              (Strings{"start 0 open_app",
                       "finish 0 open_app failed(열린 창 확인를 끝내지 못했습니다, repairable)"}));
}

// A device change is framed by the settings memory: check before applying, record afterwards. If
// check refuses, neither the change nor the record happens, and that failure is repairable, unlike
// one from the apply itself.
TEST(RunFlow, SetDeviceGoesThroughTheSettingsMemory) {
    // Static, so that the lambdas in the table can name it without capturing it.
    static constexpr core::TextRow kChangedSince{
        "test.changed_since", "기억한 뒤 다른 곳에서 바꾼 설정입니다. 기록을 먼저 확인하세요",
        "Changed elsewhere since."};
    static constexpr core::TextRow kNotRecorded{"test.not_recorded", "기록을 고치지 못했습니다",
                                                "Could not correct the record."};
    struct Case {
        std::string name;
        std::function<void(Harness&)> script;
        Strings outcomes;
        // The complete list in order, so a missing record call or an extra one fails the row as
        // well.
        Strings memory_calls;
    };
    // After a success record is still called but with skip=yes; after a failed apply it is called
    // with skip=no. If that record fails too, both messages are joined with " · " so that neither
    // is lost; if it works, only the apply failure is shown.
    const Case cases[] = {
        {"a change that succeeds is not recorded again",
         [](Harness&) {},
         {"0 set_device succeeded"},
         {"check(volume:spk)", "record(volume:spk, skip=yes)"}},
        {"the memory refuses the change",
         [](Harness& h) { h.memory.check_refusal = memory_error::Refused{kChangedSince}; },
         {"0 set_device failed(기억한 뒤 다른 곳에서 바꾼 설정입니다. 기록을 먼저 확인하세요, repairable)"},
         {"check(volume:spk)"}},
        {"a failed change and a failed record",
         [](Harness& h) {
             h.platform.fail("apply_device_settings(volume:spk)",
                             pe::Unexpected{"기기 설정", "setting readback differs"});
             h.memory.record_failure = memory_error::Refused{kNotRecorded};
         },
         {"0 set_device failed(기기 설정를 끝내지 못했습니다 · 기록을 고치지 못했습니다)"},
         {"check(volume:spk)", "record(volume:spk, skip=no)"}},
        {"a failed change alone",
         [](Harness& h) {
             h.platform.fail("apply_device_settings(volume:spk)", pe::NotSupported{"이 기기의 설정"});
         },
         {"0 set_device failed(이 PC에서는 이 기기의 설정를 할 수 없습니다)"},
         {"check(volume:spk)", "record(volume:spk, skip=no)"}},
    };
    for (const auto& c : cases) {
        Harness h;
        c.script(h);
        const auto summary =
            h.run_flow(compose_skill(flow({step(set_volume("spk", 30)), step(copy_text("after"))})));
        // Only the set_device outcome matters here, so whatever the copy after it did is left out
        // of the comparison.
        EXPECT_EQ(statuses(summary).front(), c.outcomes.front()) << c.name;
        EXPECT_EQ(h.memory.calls, c.memory_calls) << c.name;
    }
}

// A setup is recognised by its shape alone: a single compose with at least one step, no slots, and
// steps that continue on failure. App launches must come in the guard form built below. Each
// rejected row breaks one of these rules.
TEST(IsEnvironmentSetup, Shapes) {
    // Builds the accepted form: if the app is running, wait 0 ms, otherwise open that same app.
    // The parameters let a row break it in one place, with another app, the same id under another
    // name, or a real wait of 5 ms.
    const auto guard = [](core::AppRef running, core::AppRef opened, std::uint32_t wait_ms = 0) {
        return core::FlowStep(fs::If{core::condition::AppRunning{std::move(running)},
                                     {wait_step(wait_ms)},
                                     {step(act::OpenApp{{std::move(opened)}}, FailurePolicy::Continue)}});
    };
    const auto cont = [](core::Action a) { return step(std::move(a), FailurePolicy::Continue); };
    struct Case {
        std::string name;
        core::Skill skill;
        bool setup;
    };
    const Case cases[] = {
        {"guards and settings",
         compose_skill(
             flow({guard(app("A"), app("A")), cont(set_volume("s", 1)), cont(open_web("https://a.example")),
                   cont(act::OpenTabSet{{"t", "n"}}), cont(arrange_windows({placement("A")}))})),
         true},
        {"no steps", compose_skill(flow({})), false},
        {"a slot", compose_skill(flow({cont(open_web("https://a"))}, {slot("a", core::TargetKind::App)})),
         false},
        {"a stopping step", compose_skill(flow({step(open_web("https://a"))})), false},
        {"another action kind", compose_skill(flow({cont(copy_text("x"))})), false},
        {"a guard for another app", compose_skill(flow({guard(app("A"), app("B"))})), false},
        {"a guard with another name", compose_skill(flow({guard(app("A"), core::AppRef{"A", "다른 이름"})})),
         false},
        {"a guard that waits", compose_skill(flow({guard(app("A"), app("A"), 5)})), false},
        {"two actions",
         plain_skill({core::Action(act::Compose{flow({cont(open_web("https://a"))})}), copy_text("x")}),
         false},
        {"not a composition", plain_skill({open_web("https://a")}), false},
    };
    for (const auto& c : cases) EXPECT_EQ(is_environment_setup(c.skill), c.setup) << c.name;

    // A mode has to pass the setup test and two more: no off actions, and a kind other than Skill.
    core::Skill mode = compose_skill(flow({cont(open_web("https://a"))}));
    EXPECT_TRUE(is_environment_mode(mode));  // one compose counts as a mode
    mode.off_actions = {copy_text("x")};
    EXPECT_FALSE(is_environment_mode(mode));
    // The off actions are removed again so that the kind is the only thing left that can make the
    // next check fail.
    mode.off_actions.clear();
    mode.kind = core::SkillKind::Skill;
    EXPECT_FALSE(is_environment_mode(mode));
}

// Indexes are handed out as actions are recorded, not by position in the step list. No input "x"
// is given, so the else branch runs, and its two actions take 1 and 2 although the if is a single
// step at position 1.
TEST(RunFlow, OutcomeIndexesFollowRecordingOrder) {
    Harness h;
    const auto summary = h.run_flow(compose_skill(
        flow({step(copy_text("a")),
              fs::If{core::condition::InputProvided{"x"}, {}, {step(copy_text("b")), step(notify("c"))}}})));
    EXPECT_EQ(statuses(summary),
              (Strings{"0 copy_text succeeded", "1 copy_text succeeded", "2 notify succeeded"}));
    // The if itself is never announced. Each start carries the index its finish will have, so a
    // listener can pair them.
    EXPECT_EQ(h.sink.events, (Strings{"start 0 copy_text", "finish 0 copy_text succeeded",
                                      "start 1 copy_text", "finish 1 copy_text succeeded", "start 2 notify",
                                      "finish 2 notify succeeded", "summary 3/0/0/0 total=3 cancelled=no"}));
}

}  // namespace
}  // namespace ostrel::engine

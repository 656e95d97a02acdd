/*
 * Runs parallel steps against fakes and checks what is announced, what is recorded and which calls
 * reach the platform. Whole runs go through run_flow with a Harness, or with a hand-built context
 * when a thread starter or clock has to be swapped in. The count limit is checked on a prepared
 * state through run_flow_steps, and the branch routine is called directly at the end. Branches run
 * on their own threads, so the expectations rest on the order of events and results, which the
 * run's thread alone produces, and not on the order of calls between branches.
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
using Strings = std::vector<std::string>;

core::FlowStep parallel(std::vector<core::Action> actions) { return fs::Parallel{std::move(actions)}; }

// Display text of NotRunnable. A branch gives it both for an action kind other than open_app and
// open_web and for a web address it refuses.
const std::string kNotRunnable = "실행할 PDF와 연결된 앱을 확인하세요";

TEST(ParallelStep, StartsAllThenRecordsInOrder) {
    Harness h;
    const auto summary = h.run_flow(compose_skill(
        flow({step(copy_text("before")), parallel({open_app("A"), open_web("https://b.example")}),
              step(copy_text("after"))})));
    // The first copy_text has already recorded result 0, so the branches are announced as 1+0 and
    // 1+1. Both starts precede both finishes because nothing is recorded until all branches are
    // joined. The last copy_text continues at 3.
    EXPECT_EQ(
        h.sink.events,
        (Strings{"start 0 copy_text", "finish 0 copy_text succeeded", "start 1 open_app", "start 2 open_web",
                 "finish 1 open_app succeeded", "finish 2 open_web succeeded", "start 3 copy_text",
                 "finish 3 copy_text succeeded", "summary 4/0/0/0 total=4 cancelled=no"}));
    // A branch resolves and launches without waiting for a window.
    EXPECT_EQ(h.platform.calls_starting("launch_app"), Strings{"launch_app(A)"});
    EXPECT_TRUE(h.platform.calls_starting("wait_for_window").empty());
    EXPECT_EQ(h.platform.calls_starting("open_websites"), Strings{"open_websites(https://b.example)"});
}

TEST(ParallelStep, BranchFailuresAreRecordedAndStopTheFlow) {
    struct Case {
        std::string name;
        std::vector<core::Action> actions;
        std::function<void(Harness&)> script;
        // Expected results in order, each as index, action kind and status.
        Strings outcomes;
    };
    // Where the failed branch is the last result, no further line is expected. Where a succeeded
    // branch follows the failed one, the step's own error adds a closing compose line.
    const Case cases[] = {
        {"an action that cannot run in parallel",
         {open_app("A"), copy_text("x")},
         [](Harness&) {},
         {"0 open_app succeeded", "1 copy_text failed(" + kNotRunnable + ", repairable)"}},
        {"a refused address",
         {open_web("ftp://b.example"), open_app("A")},
         [](Harness&) {},
         {"0 open_web failed(" + kNotRunnable + ", repairable)", "1 open_app succeeded",
          "2 compose failed(동시에 실행한 동작을 마치지 못했습니다, repairable)"}},
        {"a platform failure is repairable here whatever it is",
         {open_app("A"), open_app("B")},
         [](Harness& h) {
             h.platform.fail("launch_app(B)", pe::Unexpected{"앱 열기", "x"});
         },
         {"0 open_app succeeded", "1 open_app failed(앱 열기를 끝내지 못했습니다, repairable)"}},
        {"a branch that throws",
         {open_app("A"), open_web("https://b.example")},
         [](Harness& h) {
             // The hook throws inside A's thread. The catch in the thread's body turns that into
             // the abnormal flag, so the join reports the generic branch text, and the web branch
             // still finishes.
             h.platform.on_call = [](const std::string& call) {
                 if (call == "launch_app(A)") throw std::runtime_error("driver fault");
             };
         },
         {"0 open_app failed(동시 실행을 마치지 못했습니다, repairable)", "1 open_web succeeded",
          "2 compose failed(동시에 실행한 동작을 마치지 못했습니다, repairable)"}},
    };
    for (const auto& c : cases) {
        Harness h;
        c.script(h);
        const auto summary = h.run_flow(compose_skill(flow({parallel(c.actions), step(copy_text("after"))})));
        EXPECT_EQ(statuses(summary), c.outcomes) << c.name;
        // No copy_text may reach the platform: neither the step after the failed parallel step nor
        // the branch in the first case, which is refused by its kind.
        EXPECT_TRUE(h.platform.calls_starting("copy_text").empty()) << c.name;
    }
}

TEST(ParallelStep, ABranchThatCannotStartIsRecordedNotFatal) {
    Harness h;
    // The first start succeeds and the second throws. B was announced before its thread was asked
    // for, so it still needs a finish event. The loop then breaks and C is neither announced nor
    // recorded.
    FailingThreadStarter threads(1);
    RunContext context{.platform = h.platform,
                       .tab_set_lookup = h.tab_sets,
                       .events = h.sink,
                       .cancel = h.cancel,
                       .browser = h.browser,
                       .clock = h.clock,
                       .sleeper = h.sleeper,
                       .threads = threads};
    const auto summary = run_flow(compose_skill(flow({parallel({open_app("A"), open_app("B"), open_app("C")}),
                                                      step(copy_text("after"))})),
                                  {}, {}, h.memory, context, false);
    EXPECT_EQ(statuses(summary), (Strings{"0 open_app succeeded",
                                          "1 open_app failed(동시 실행을 마치지 못했습니다, repairable)"}));
    EXPECT_EQ(h.sink.events, (Strings{"start 0 open_app", "start 1 open_app", "finish 0 open_app succeeded",
                                      "finish 1 open_app failed(동시 실행을 마치지 못했습니다, repairable)",
                                      "summary 1/1/0/0 total=2 cancelled=no"}));
    EXPECT_EQ(h.platform.calls_starting("launch_app"), Strings{"launch_app(A)"});
}

TEST(ParallelStep, CountedWholeBeforeAnyBranchStarts) {
    Harness h;
    const RunContext context = h.context();
    const CallableSkills callable;
    // Starts with 498 executed actions instead of running them. Counting the four branches gives
    // 499, 500 and then 501, which fails, so the fourth is not counted.
    FlowRunState state = starting_state(h, context, callable, h.memory, 498);
    const std::vector<core::FlowStep> steps{
        parallel({open_app("A"), open_app("B"), open_app("C"), open_app("D")})};
    EXPECT_EQ(run_flow_steps(state, steps, {}).error().display(), "실행 개수가 500개를 넘어 중단했습니다");
    EXPECT_EQ(state.executed, 501u);
    EXPECT_TRUE(h.sink.events.empty());
    EXPECT_TRUE(h.platform.calls().empty());
}

// A clock that sets the run's token on its n-th reading.
class CancellingClock final : public core::Clock {
public:
    CancellingClock(const CancelToken& token, int at) : token_(token), at_(at) {}
    std::int64_t wall_ms() const override { return 0; }
    // Time stands still at the epoch, so the time limit cannot be what ends the run. Only the
    // number of readings matters.
    std::chrono::steady_clock::time_point now() const override {
        if (++readings_ == at_) token_.cancel();
        return {};
    }

private:
    // A copy, yet cancelling it must be seen through the run's own token; the test depends on
    // copies sharing one state.
    CancelToken token_;
    int at_;
    mutable int readings_ = 0;
};

// The 4 depends on how often a run reads the clock before the branches start: start, loop check,
// first count, second count. An added or removed reading on that path moves the moment of the
// cancel.
TEST(ParallelStep, TokenSetAfterTheCountStartsNothing) {
    Harness h;
    // Readings: the run's start, the step loop's check, then one per counted action; the last count's
    // reading comes after its own look at the token.
    CancellingClock clock(h.cancel, 4);
    RunContext context{.platform = h.platform,
                       .tab_set_lookup = h.tab_sets,
                       .events = h.sink,
                       .cancel = h.cancel,
                       .browser = h.browser,
                       .clock = clock,
                       .sleeper = h.sleeper};
    const auto summary =
        run_flow(compose_skill(flow({parallel({open_app("A"), open_app("B")}), step(copy_text("x"))})), {},
                 {}, h.memory, context, false);
    // The branch loop breaks before announcing anything, so the parallel step returns success with
    // no results. The cancel is then reported by a later check, as result 0.
    EXPECT_EQ(statuses(summary),
              Strings{"0 compose failed(실행을 중단했습니다. 이미 실행한 동작은 유지됩니다, repairable)"});
    EXPECT_TRUE(h.platform.calls_starting("launch_app").empty());
    EXPECT_TRUE(summary.cancelled);
}

TEST(ParallelAction, TheBranchRoutine) {
    FakePlatform platform;
    CancelToken token;
    EXPECT_TRUE(run_parallel_action(token, open_app("A"), platform));
    // The control character makes the address unsupported, so open_websites is not called.
    EXPECT_EQ(run_parallel_action(token, open_web("https://a.example/\x01"), platform).error().display(),
              kNotRunnable);
    EXPECT_EQ(run_parallel_action(token, notify("x"), platform).error().display(), kNotRunnable);
    token.cancel();
    // The token is looked at before the kind of action, so the call list below still holds just
    // the two calls of the first line.
    EXPECT_EQ(run_parallel_action(token, open_app("A"), platform).error().display(),
              "앞선 준비를 끝내지 못해 공부 모드를 켜지 않았습니다");
    EXPECT_EQ(platform.calls(), (Strings{"resolve_app(A)", "launch_app(A)"}));
}

}  // namespace
}  // namespace ostrel::engine

/*
 * Drives study mode through the platform object on simulated Windows calls and a fake clock, while
 * the keep-awake threads really run beside the test. Since a stop does not wait for its thread,
 * the tests wait for the thread's end before they look at what it cleared. They cover the limits
 * on minutes, the start and stop cycle, a run that times out, and refusals by Windows.
 */
#include "ostrel-platform-windows/study.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

#include "ostrel-platform-windows/testing/sim_platform.hpp"

namespace ostrel::platform {
namespace {

using testing::describe;
using ::testing::ElementsAre;
using namespace std::chrono_literals;
namespace sc = sim::call;
namespace study = core::study_command;

constexpr std::uint64_t kNow = 1'700'000'000;  // the fake clock's wall time, in seconds

struct Studying {
    testing::SimPlatform s;

    engine::PlatformResult<void> start(std::uint16_t minutes, bool keep_screen_on = false) {
        return s.platform.start_study_mode(study::Start{minutes, keep_screen_on});
    }
    engine::PlatformResult<void> stop() { return s.platform.start_study_mode(study::Stop{}); }
    // Waits for the keep-awake thread started `n`-th (from 0) to end, as its stop or its time came.
    void wait_for_thread(std::size_t n) {
        const auto threads = s.sims.threads.threads();
        ASSERT_GT(threads.size(), n);
        s.sims.threads.wait_for_end(threads[n].handle);
    }
    // The clock moves first, so that the simulated desktop finds the new time when it is told of
    // the change.
    void pass(std::chrono::nanoseconds time) {
        s.clock.advance(time);
        s.desktop.clock_moved();
    }
};

TEST(StudyMode, MinutesFrom1To180) {
    const std::string refused = "NotSupported { operation: \"이 공부 시간 설정\" }";
    struct Case {
        std::uint16_t minutes;
        bool accepted;
    };
    // Each case gets a fresh platform; on a shared one, the accepted 1-minute run would make the
    // 180-minute start fail as already active.
    for (const Case c : {Case{0, false}, Case{181, false}, Case{1, true}, Case{180, true}}) {
        Studying t;
        EXPECT_EQ(describe(t.start(c.minutes)), c.accepted ? "ok" : refused) << c.minutes;
        EXPECT_EQ(t.s.platform.read_study_status().active, c.accepted) << c.minutes;
    }
}

TEST(StudyMode, StartHoldsTheRequestOnItsOwnThreadAndStopClearsItThere) {
    Studying t;
    ASSERT_EQ(describe(t.start(25)), "ok");
    // 25 minutes are 1500 seconds, counted from the fake clock's time at the start.
    EXPECT_EQ(t.s.platform.read_study_status(),
              (engine::StudyStatus{
                  .active = true, .started_at = kNow, .ends_at = kNow + 1500, .keep_screen_on = false}));
    EXPECT_TRUE(t.s.sims.threads.system_kept_awake());
    EXPECT_FALSE(t.s.sims.threads.display_kept_on());
    EXPECT_EQ(t.s.sims.threads.threads().at(0).name, u"ostrel-study");

    EXPECT_EQ(describe(t.start(10)), "StudyAlreadyActive");
    EXPECT_EQ(t.s.platform.read_study_status().ends_at, kNow + 1500);  // the running timer is untouched

    EXPECT_EQ(describe(t.stop()), "ok");
    EXPECT_FALSE(t.s.platform.read_study_status().active);
    // The status turns inactive as soon as the run is dropped, but the request is cleared by the
    // thread later, so the next check needs this wait.
    t.wait_for_thread(0);
    EXPECT_FALSE(t.s.sims.threads.system_kept_awake());
    const auto calls = t.s.sims.threads.execution_state_calls();
    // One call makes the request and one clears it: the first carries the continuous and
    // system-required bits, the second the continuous bit alone. Both must come from the same
    // thread, and not from the caller's.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].flags, 0x80000001u);
    EXPECT_EQ(calls[1].flags, 0x80000000u);
    EXPECT_EQ(calls[0].thread, calls[1].thread);
    EXPECT_NE(calls[0].thread, std::this_thread::get_id());

    // Stopping again, with nothing running, is fine; a start after a stop runs.
    EXPECT_EQ(describe(t.stop()), "ok");
    ASSERT_EQ(describe(t.start(5, true)), "ok");
    EXPECT_TRUE(t.s.sims.threads.display_kept_on());
    EXPECT_TRUE(t.s.platform.read_study_status().keep_screen_on);
}

TEST(StudyMode, ARunEndsByItselfWhenItsTimeIsUpAndANewStartReplacesIt) {
    Studying t;
    ASSERT_EQ(describe(t.start(1)), "ok");
    // The start returns on the thread's report, which comes before its timed wait. Moving the
    // clock before that wait begins would leave the thread with its full minute still to go.
    t.s.sims.threads.wait_for_waiting(1);
    // 59 seconds leave the one-minute run active, and one more ends it.
    t.pass(59s);
    EXPECT_TRUE(t.s.platform.read_study_status().active);
    t.pass(1s);
    t.wait_for_thread(0);
    EXPECT_EQ(t.s.platform.read_study_status(), engine::StudyStatus{});
    EXPECT_FALSE(t.s.sims.threads.system_kept_awake());

    ASSERT_EQ(describe(t.start(2)), "ok");
    // The clock stands 60 seconds on, and two minutes add 120, so the end is kNow + 180.
    EXPECT_EQ(t.s.platform.read_study_status(),
              (engine::StudyStatus{.active = true, .started_at = kNow + 60, .ends_at = kNow + 180}));
    EXPECT_EQ(t.s.sims.threads.threads().size(), 2u);
}

TEST(StudyMode, WindowsRefusingTheRequestOrTheThreadStoresNothing) {
    const std::string refused = "NotSupported { operation: \"공부 모드\" }";
    // The three calls fail at different stages: the event, the thread, and the request made on
    // that thread. The caller sees the same error for each, and the failure is set for one call
    // only, so the second start can succeed.
    for (std::string_view call : {sc::kSetThreadExecutionState, sc::kCreateThread, sc::kCreateEvent}) {
        Studying t;
        t.s.desktop.fail(call, {.code = 8, .times = 1});
        EXPECT_EQ(describe(t.start(30)), refused) << call;
        EXPECT_EQ(t.s.platform.read_study_status(), engine::StudyStatus{}) << call;
        EXPECT_FALSE(t.s.sims.threads.system_kept_awake()) << call;
        // The refusal leaves the way open for the next start.
        EXPECT_EQ(describe(t.start(30)), "ok") << call;
    }
}

}  // namespace
}  // namespace ostrel::platform

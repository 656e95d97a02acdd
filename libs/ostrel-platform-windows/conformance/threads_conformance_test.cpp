// The promises of threads, events and waits: a thread runs its body under its name and its handle is
// signalled once the body has returned and let go of what it held; a manual-reset event stays
// signalled; waits time out, or fail on a handle that is closed; the execution state answers the state
// before.
#include <atomic>
#include <memory>
#include <thread>

#include "ostrel-platform-windows/conformance/backend.hpp"
#include "ostrel-platform-windows/conformance/threads_world.hpp"

namespace ostrel::platform::conformance {
namespace {

class ThreadsConformance : public ConformanceTest {
protected:
    const win::ThreadSystem& threads() const { return systems().threads; }

    win::KernelHandle event() const {
        const auto made = threads().create_event();
        EXPECT_TRUE(made.has_value()) << made.error();
        return made.value_or(0);
    }

    ThreadsWorld world{backend};
};

TEST_F(ThreadsConformance, AThreadRunsItsBodyUnderItsNameAndIsSignalledOnceItEnds) {
    const win::KernelHandle go = event();
    std::atomic<bool> ran{false};
    auto held = std::make_shared<int>(7);
    const std::weak_ptr<int> watch = held;
    const auto thread = threads().create_thread(u"KESTOVAN 공부 시간", [&, held = std::move(held)] {
        (void)threads().wait_for_single_object(go, win::kInfinite);
        ran = *held == 7;
    });
    ASSERT_TRUE(thread.has_value()) << thread.error();

    EXPECT_EQ(world.thread_name(*thread), u"KESTOVAN 공부 시간");
    EXPECT_EQ(threads().wait_for_single_object(*thread, 0), win::kWaitTimeout);
    ASSERT_TRUE(threads().set_event(go));
    ASSERT_EQ(threads().wait_for_single_object(*thread, win::kInfinite), win::kWaitObject0);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(watch.expired()) << "the body still held what it took after its thread ended";
    EXPECT_TRUE(threads().close_handle(*thread));
    EXPECT_TRUE(threads().close_handle(go));
}

TEST_F(ThreadsConformance, AnEventStaysSignalledOnceSet) {
    const win::KernelHandle signal = event();
    EXPECT_EQ(threads().wait_for_single_object(signal, 0), win::kWaitTimeout);
    ASSERT_TRUE(threads().set_event(signal));
    EXPECT_EQ(threads().wait_for_single_object(signal, 0), win::kWaitObject0);
    EXPECT_EQ(threads().wait_for_single_object(signal, win::kInfinite), win::kWaitObject0);
    EXPECT_TRUE(threads().close_handle(signal));
}

TEST_F(ThreadsConformance, AClosedHandleIsNoLongerWaitedOn) {
    const win::KernelHandle signal = event();
    ASSERT_TRUE(threads().close_handle(signal));
    EXPECT_EQ(threads().wait_for_single_object(signal, 0), win::kWaitFailed);
    EXPECT_FALSE(threads().set_event(signal));
}

TEST_F(ThreadsConformance, TheExecutionStateAnswersTheStateBefore) {
    // On a thread of its own, whose state nothing has set.
    std::uint32_t first = 0;
    std::uint32_t kept = 0;
    std::uint32_t released = 0;
    std::thread thread([&] {
        first = threads().set_thread_execution_state(win::es::kContinuous | win::es::kSystemRequired);
        kept = threads().set_thread_execution_state(win::es::kContinuous);
        released = threads().set_thread_execution_state(win::es::kContinuous);
    });
    thread.join();
    EXPECT_NE(first, 0u);
    EXPECT_EQ(kept, win::es::kContinuous | win::es::kSystemRequired);
    EXPECT_EQ(released, win::es::kContinuous);
}

}  // namespace
}  // namespace ostrel::platform::conformance

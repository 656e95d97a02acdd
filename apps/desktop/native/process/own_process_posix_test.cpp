// Where a job that needs a large stack runs: on the main thread when its stack limit holds it, the
// limit itself included, and on a thread of its own otherwise.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <thread>

#include "process/own_process.hpp"

namespace ostrel::desktop {
namespace {

std::thread::id thread_of_job(std::size_t stack_bytes) {
    std::thread::id ran_on;
    EXPECT_TRUE(run_on_large_stack(stack_bytes, "large-stack", [&] { ran_on = std::this_thread::get_id(); }));
    return ran_on;
}

// The tests run on the main thread.
TEST(RunOnLargeStack, TheMainThreadRunsWhatItsStackLimitHoldsAndAThreadOfItsOwnTheRest) {
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_STACK, &limit), 0);
    EXPECT_EQ(thread_of_job(64 * 1024), std::this_thread::get_id());
    if (limit.rlim_cur == RLIM_INFINITY) GTEST_SKIP() << "no stack limit to go past";
    const auto limit_bytes = static_cast<std::size_t>(limit.rlim_cur);
    EXPECT_EQ(thread_of_job(limit_bytes), std::this_thread::get_id());
    EXPECT_NE(thread_of_job(limit_bytes + 1024 * 1024), std::this_thread::get_id());
}

}  // namespace
}  // namespace ostrel::desktop

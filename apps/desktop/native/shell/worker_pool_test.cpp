#include "shell/worker_pool.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/post.hpp>
#include <future>
#include <latch>
#include <memory>

namespace ostrel::desktop::shell {
namespace {

namespace asio = boost::asio;

TEST(WorkerPool, StartsAThreadOnlyWhenWorkComesAndRunsItThere) {
    WorkerPool pool(4);
    EXPECT_EQ(pool.thread_count(), 0u);

    // Posted the way the shell's callers post: through an any_io_executor.
    const asio::any_io_executor executor = pool.get_executor();
    std::promise<std::thread::id> ran_on;
    asio::post(executor, [&ran_on] { ran_on.set_value(std::this_thread::get_id()); });
    const std::thread::id worker = ran_on.get_future().get();

    EXPECT_NE(worker, std::this_thread::get_id());
    EXPECT_EQ(pool.thread_count(), 1u);
}

TEST(WorkerPool, JobsUnderWayAtOnceEachHaveAThreadUpToTheLimit) {
    constexpr unsigned kLimit = 3;
    constexpr int kJobs = 5;
    WorkerPool pool(kLimit);
    const asio::any_io_executor executor = pool.get_executor();
    // The first kLimit jobs meet at the latch, which only threads of their own can do; the rest are
    // taken after them, by those threads.
    std::latch all_at_once(kLimit);
    std::latch all_done(kJobs);
    std::atomic<int> under_way{0};
    std::atomic<int> most_under_way{0};
    for (int i = 0; i < kJobs; ++i)
        asio::post(executor, [&, i] {
            const int now = ++under_way;
            int most = most_under_way.load();
            while (now > most && !most_under_way.compare_exchange_weak(most, now)) {
            }
            if (i < static_cast<int>(kLimit)) all_at_once.arrive_and_wait();
            --under_way;
            all_done.count_down();
        });
    all_done.wait();

    EXPECT_EQ(pool.thread_count(), kLimit);
    EXPECT_EQ(most_under_way.load(), static_cast<int>(kLimit));
}

TEST(WorkerPool, AJobNotBegunWhenThePoolStopsIsDestroyedUnrun) {
    struct Flags {
        bool ran = false;
        bool destroyed = false;
    };
    // A move-only job, as a page's pooled call is, that says when it goes.
    struct Job {
        std::unique_ptr<Flags*> flags;
        explicit Job(Flags& f) : flags(std::make_unique<Flags*>(&f)) {}
        Job(Job&&) = default;
        ~Job() {
            if (flags) (*flags)->destroyed = true;
        }
        void operator()() { (*flags)->ran = true; }
    };

    Flags second;
    {
        WorkerPool pool(1);
        std::promise<void> holding;
        std::promise<void> release;
        asio::post(pool.get_executor(), [&] {
            holding.set_value();
            release.get_future().wait();
        });
        holding.get_future().wait();
        asio::post(pool.get_executor(), Job(second));  // waits: the one thread is busy
        pool.stop();
        release.set_value();
        pool.join();
        EXPECT_FALSE(second.ran);
    }
    EXPECT_FALSE(second.ran);
    EXPECT_TRUE(second.destroyed);
}

}  // namespace
}  // namespace ostrel::desktop::shell

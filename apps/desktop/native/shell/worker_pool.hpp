#pragma once
// A pool of worker threads that starts none until work comes: a job posted while every thread it has
// is busy (or before it has any) starts one more, up to its limit; past the limit jobs wait for a
// thread. Threads once started stay until the pool stops. So a start of the program that gives its
// pools nothing to do starts no thread for them, and a pool grows only as far as the work has needed.
#include <atomic>
#include <boost/asio/execution.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>
#include <cstddef>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace ostrel::desktop::shell {

class WorkerPool {
public:
    class Executor;

    explicit WorkerPool(unsigned max_threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    Executor get_executor() noexcept;
    // Ends the threads after the job each is running; jobs not yet begun are dropped (destroyed
    // unrun) when the pool goes. No thread starts after this.
    void stop();
    // Waits for the threads to end; after stop(), which it does not do itself.
    void join();
    // How many threads it has started.
    std::size_t thread_count() const;

private:
    // A job under way: its thread is busy from its beginning to its end.
    struct JobScope {
        explicit JobScope(WorkerPool& p) : pool(p) { pool.job_begun(); }
        ~JobScope() { pool.job_ended(); }
        JobScope(const JobScope&) = delete;
        JobScope& operator=(const JobScope&) = delete;
        WorkerPool& pool;
    };

    // Counts the job, and starts a thread when no waiting one is left to take it.
    void job_posted();
    void job_begun() noexcept;
    void job_ended() noexcept;
    void run_worker();

    boost::asio::io_context queue_;
    boost::asio::executor_work_guard<boost::asio::io_context::executor_type> keep_running_;
    const unsigned max_threads_;
    std::atomic<std::size_t> idle_{0};    // threads waiting for a job
    std::atomic<std::size_t> queued_{0};  // jobs posted and not yet begun
    mutable std::mutex mutex_;            // the two below
    std::vector<std::thread> threads_;
    bool stopped_ = false;
};

// The pool's executor, for boost::asio::post and any_io_executor: it never runs a job inline.
class WorkerPool::Executor {
public:
    explicit Executor(WorkerPool& pool) noexcept : pool_(&pool) {}

    template <class F>
    void execute(F&& f) const {
        pool_->job_posted();
        boost::asio::post(pool_->queue_, [pool = pool_, job = std::forward<F>(f)]() mutable {
            const JobScope scope(*pool);
            std::move(job)();
        });
    }

    boost::asio::execution_context& query(boost::asio::execution::context_t) const noexcept {
        return pool_->queue_;
    }
    static constexpr boost::asio::execution::blocking_t query(boost::asio::execution::blocking_t) noexcept {
        return boost::asio::execution::blocking.never;
    }
    Executor require(boost::asio::execution::blocking_t::never_t) const noexcept { return *this; }

    friend bool operator==(const Executor& a, const Executor& b) noexcept { return a.pool_ == b.pool_; }
    friend bool operator!=(const Executor& a, const Executor& b) noexcept { return a.pool_ != b.pool_; }

private:
    WorkerPool* pool_;
};

}  // namespace ostrel::desktop::shell

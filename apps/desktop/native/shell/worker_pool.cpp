#include "shell/worker_pool.hpp"

#include <algorithm>
#include <boost/asio/post.hpp>
#include <system_error>

namespace ostrel::desktop::shell {

WorkerPool::WorkerPool(unsigned max_threads)
    : keep_running_(boost::asio::make_work_guard(queue_)), max_threads_(std::max(1u, max_threads)) {}

WorkerPool::~WorkerPool() {
    stop();
    join();
}

WorkerPool::Executor WorkerPool::get_executor() noexcept { return Executor(*this); }

void WorkerPool::job_posted() {
    const std::size_t waiting = queued_.fetch_add(1) + 1;
    if (waiting <= idle_.load()) return;
    std::lock_guard lock(mutex_);
    // Checked again under the lock: two posts at once must not both start a thread for one job.
    if (stopped_ || threads_.size() >= max_threads_ || queued_.load() <= idle_.load()) return;
    idle_.fetch_add(1);  // counted before it runs, so the next post sees it
    try {
        threads_.emplace_back([this] { run_worker(); });
    } catch (const std::system_error&) {
        // No thread could be started: the job waits for one of the threads there are.
        idle_.fetch_sub(1);
    }
}

void WorkerPool::job_begun() noexcept {
    queued_.fetch_sub(1);
    idle_.fetch_sub(1);
}

void WorkerPool::job_ended() noexcept { idle_.fetch_add(1); }

void WorkerPool::run_worker() { queue_.run(); }

void WorkerPool::stop() {
    {
        std::lock_guard lock(mutex_);
        stopped_ = true;
    }
    keep_running_.reset();
    queue_.stop();
}

void WorkerPool::join() {
    // After stop() no thread is added, so the list is read without the lock.
    for (auto& t : threads_)
        if (t.joinable() && t.get_id() != std::this_thread::get_id()) t.join();
}

std::size_t WorkerPool::thread_count() const {
    std::lock_guard lock(mutex_);
    return threads_.size();
}

}  // namespace ostrel::desktop::shell

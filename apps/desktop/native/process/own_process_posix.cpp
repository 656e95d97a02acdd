#include "process/own_process.hpp"

#include <fcntl.h>
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <limits>

#include "ostrel-core/support/utf8_path.hpp"

namespace ostrel::desktop {
namespace {

struct ThreadJob {
    const std::function<void()>* job;
    std::string name;
};

void* run_thread_job(void* raw) {
    auto* job = static_cast<ThreadJob*>(raw);
    // Linux takes at most 15 bytes of a thread's name.
    pthread_setname_np(pthread_self(), job->name.substr(0, 15).c_str());
    (*job->job)();
    return nullptr;
}

}  // namespace

std::optional<std::filesystem::path> own_executable_file() {
    std::array<char, 4096> buffer{};
    const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (n <= 0) return std::nullopt;
    return core::path_from_utf8(std::string_view(buffer.data(), static_cast<std::size_t>(n)));
}

std::vector<std::string> program_arguments(int argc, char** argv) { return {argv, argv + argc}; }

// The stack of the calling thread, when it is known. The main thread's grows on demand up to the stack
// limit, which is its size; the system's own figure for it (read from /proc/self/maps) stops short of
// the limit by what the process's start took, so it would never count as the limit it is.
std::optional<std::size_t> own_stack_bytes() {
    if (::getpid() == ::gettid()) {
        rlimit limit{};
        if (::getrlimit(RLIMIT_STACK, &limit) != 0) return std::nullopt;
        if (limit.rlim_cur == RLIM_INFINITY) return std::numeric_limits<std::size_t>::max();
        return static_cast<std::size_t>(limit.rlim_cur);
    }
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) != 0) return std::nullopt;
    std::size_t bytes = 0;
    const bool known = pthread_attr_getstacksize(&attributes, &bytes) == 0;
    pthread_attr_destroy(&attributes);
    return known ? std::optional(bytes) : std::nullopt;
}

bool run_on_large_stack(std::size_t stack_bytes, std::string_view name, const std::function<void()>& job) {
    // A thread only where this one's stack could be too small: starting one and waiting for it is a
    // good part of a start on a busy machine.
    if (own_stack_bytes().value_or(0) >= stack_bytes) {
        job();
        return true;
    }
    ThreadJob thread_job{&job, std::string(name)};
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0) return false;
    pthread_t thread;
    const bool started = pthread_attr_setstacksize(&attributes, stack_bytes) == 0 &&
                         pthread_create(&thread, &attributes, &run_thread_job, &thread_job) == 0;
    pthread_attr_destroy(&attributes);
    if (!started) return false;
    pthread_join(thread, nullptr);
    return true;
}

void ignore_broken_pipes() { std::signal(SIGPIPE, SIG_IGN); }

void append_to_file(const std::filesystem::path& path, std::string_view bytes) {
    // Append only: every write lands at the file's current end whoever else writes.
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return;
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;  // a full disk: the bytes stay as far as they got
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
}

}  // namespace ostrel::desktop

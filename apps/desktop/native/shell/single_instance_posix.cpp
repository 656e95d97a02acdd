/*
 * Builds the two start locks from flock on files in the guard's folder, and names the default run
 * folder. Each descriptor is owned by a LockFile behind a shared_ptr<void>, so dropping the
 * pointer closes the file and lets the lock go.
 */
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "shell/single_instance.hpp"

namespace ostrel::desktop::shell {

namespace fs = std::filesystem;

namespace {

ShellError system_error(std::string_view what) {
    return ShellError(shell_error::Refused{std::string(what) + ": " + std::strerror(errno)});
}

// A lock file, held for as long as the descriptor is open.
struct LockFile {
    int fd;
    explicit LockFile(int f) : fd(f) {}
    // A copy would close the same descriptor twice.
    LockFile(const LockFile&) = delete;
    ~LockFile() { ::close(fd); }
};
std::shared_ptr<void> held(int fd) { return std::make_shared<LockFile>(fd); }

}  // namespace

std::optional<fs::path> default_run_folder() {
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && runtime[0] == '/')
        return fs::path(runtime);
    return fs::path("/tmp") / ("ostrel-" + std::to_string(::geteuid()));
}

ShellResult<InstanceLocks> take_instance_locks(const fs::path& folder) {
    InstanceLocks locks;
    const int starting = ::open((folder / "starting.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (starting < 0) return std::unexpected(system_error("cannot take the start lock"));
    // Owned before the wait, so a failing flock below still closes the file.
    locks.starting = held(starting);
    // No time limit: its holder is starting, not stuck.
    while (::flock(starting, LOCK_EX) != 0)
        if (errno != EINTR) return std::unexpected(system_error("cannot take the start lock"));
    const int instance = ::open((folder / "instance.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (instance < 0) return std::unexpected(system_error("cannot open the instance lock"));
    auto instance_lock = held(instance);
    // Does not wait: EWOULDBLOCK means another program holds the lock. instance then stays empty,
    // which sends acquire down the hand-over path, and instance_lock closes this descriptor on
    // return.
    if (::flock(instance, LOCK_EX | LOCK_NB) == 0) {
        locks.instance = std::move(instance_lock);
    } else if (errno != EWOULDBLOCK) {
        return std::unexpected(system_error("cannot take the instance lock"));
    }
    return locks;
}

}  // namespace ostrel::desktop::shell

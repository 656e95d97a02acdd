/*
 * Starts the host with posix_spawn and moves bytes over its pipes with plain blocking calls. The
 * parent keeps one end of each pipe, and closing its end of the input is how the host learns that
 * no more requests come. Afterwards finish collects what is left of both outputs and reaps the
 * child, which yields the exit status.
 */
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "bridge/host_process.hpp"

namespace ostrel::bridge {
namespace {

// Call it straight after the failure, before another call can change errno.
std::error_code last_error() { return {errno, std::system_category()}; }

int fd_of(std::intptr_t native) { return static_cast<int>(native); }

}  // namespace

std::expected<HostProcess, std::error_code> HostProcess::start(
    const std::string& program, const std::map<std::string, std::string>& environment,
    const std::vector<std::string>& arguments) {
    // In each pair, index 0 is the reading end and 1 the writing end, so the child gets in[0],
    // out[1] and err[1].
    int in[2], out[2], err[2];
    // Close-on-exec keeps the parent's ends out of the child. A host that inherited in[1] would
    // hold its own input open and not see it end.
    if (::pipe2(in, O_CLOEXEC) != 0) return std::unexpected(last_error());
    if (::pipe2(out, O_CLOEXEC) != 0) return std::unexpected(last_error());
    if (::pipe2(err, O_CLOEXEC) != 0) return std::unexpected(last_error());

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copies made by dup2 do not carry close-on-exec, so they outlive the exec while the
    // originals are closed.
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);

    std::vector<std::string> argv_text{program};
    argv_text.insert(argv_text.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // These pointers lead into argv_text, so it must be complete before this loop and stay
    // unchanged until the spawn; env_text follows the same rule.
    for (auto& a : argv_text) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env_text;
    for (const auto& [name, value] : environment) env_text.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (auto& e : env_text) envp.push_back(e.data());
    envp.push_back(nullptr);

    pid_t pid = -1;
    // The program is taken as a path, with no search of PATH. A failure comes back as the result,
    // not through errno.
    const int rc = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    // The child's ends are closed here whether or not it started: while the parent held out[1] or
    // err[1], reading those pipes would not reach an end.
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);
    if (rc != 0) {
        ::close(in[1]);
        ::close(out[0]);
        ::close(err[0]);
        return std::unexpected(std::error_code(rc, std::system_category()));
    }
    return HostProcess(pid, in[1], out[0], err[0]);
}

// Resetting to -1 makes a second close harmless, which matters because finish may close the input
// before the destructor does.
void HostProcess::close_native(Native& pipe_end) {
    if (pipe_end >= 0) ::close(fd_of(pipe_end));
    pipe_end = -1;
}

void HostProcess::release_process(Native& process) { process = -1; }

std::expected<void, std::error_code> HostProcess::write(std::string_view bytes) {
    while (!bytes.empty()) {
        // A pipe may take only part of the bytes, so the loop goes on with the rest.
        const ssize_t n = ::write(fd_of(in_), bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return std::unexpected(last_error());
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return {};
}

std::expected<std::size_t, std::error_code> HostProcess::read_exactly(char* data, std::size_t size) {
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = ::read(fd_of(out_), data + got, size - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            return std::unexpected(last_error());
        }
        // The end of the output is no error here: the caller sees it as a count smaller than size.
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    return got;
}

// With end_input false the host's input stays open, so the wait lasts until the host exits for a
// reason of its own.
HostExit HostProcess::finish(bool end_input) {
    HostExit exit;
    if (end_input) close_input();
    // Standard error is drained while the output is, so a chatty host cannot block on a full pipe.
    std::array<pollfd, 2> fds{pollfd{fd_of(out_), POLLIN, 0}, pollfd{fd_of(err_), POLLIN, 0}};
    std::array<char, 16 * 1024> buffer{};
    // A negative descriptor marks a finished stream, and poll skips it. An output already closed
    // by close_output starts out that way.
    while (fds[0].fd >= 0 || fds[1].fd >= 0) {
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (std::size_t i = 0; i < fds.size(); ++i) {
            // Any event leads to a read, not just POLLIN: a hang-up may come alone, and the read
            // that then gives 0 is what retires the stream.
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            const ssize_t n = ::read(fds[i].fd, buffer.data(), buffer.size());
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                fds[i].fd = -1;
                continue;
            }
            (i == 0 ? exit.output : exit.error_output).append(buffer.data(), static_cast<std::size_t>(n));
        }
    }
    int status = 0;
    while (::waitpid(static_cast<pid_t>(process_), &status, 0) < 0 && errno == EINTR) {
    }
    // The child is reaped by now, so the destructor must not wait for this id again.
    waited_ = true;
    // Exactly one of these applies to an ended child: exit code 3 gives status 3 and signal 0,
    // while death by signal 9 leaves status at -1 and sets signal to 9.
    if (WIFEXITED(status)) exit.status = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) exit.signal = WTERMSIG(status);
    return exit;
}

}  // namespace ostrel::bridge

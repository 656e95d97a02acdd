#include "bridge/host_process.hpp"

#include <array>
#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "bridge/framing.hpp"
#include "ostrel-core/support/try.hpp"

namespace ostrel::bridge {
namespace {

std::error_code last_error() { return {errno, std::system_category()}; }

void close_fd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

}  // namespace

std::expected<HostProcess, std::error_code> HostProcess::start(
    const std::string& program, const std::map<std::string, std::string>& environment,
    const std::vector<std::string>& arguments) {
    int in[2], out[2], err[2];
    if (::pipe2(in, O_CLOEXEC) != 0) return std::unexpected(last_error());
    if (::pipe2(out, O_CLOEXEC) != 0) return std::unexpected(last_error());
    if (::pipe2(err, O_CLOEXEC) != 0) return std::unexpected(last_error());

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);

    std::vector<std::string> argv_text{program};
    argv_text.insert(argv_text.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& a : argv_text) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env_text;
    for (const auto& [name, value] : environment) env_text.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (auto& e : env_text) envp.push_back(e.data());
    envp.push_back(nullptr);

    pid_t pid = -1;
    const int rc = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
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

HostProcess::HostProcess(HostProcess&& other) noexcept
    : pid_(std::exchange(other.pid_, -1)),
      in_(std::exchange(other.in_, -1)),
      out_(std::exchange(other.out_, -1)),
      err_(std::exchange(other.err_, -1)),
      waited_(std::exchange(other.waited_, true)) {}

HostProcess::~HostProcess() {
    if (!waited_ && pid_ > 0) (void)finish();
    close_fd(in_);
    close_fd(out_);
    close_fd(err_);
}

std::expected<void, std::error_code> HostProcess::write(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(in_, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return std::unexpected(last_error());
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return {};
}

std::expected<void, std::error_code> HostProcess::send(std::string_view body) {
    std::string frame = frame_length_bytes(static_cast<std::uint32_t>(body.size()));
    frame.append(body);
    return write(frame);
}

std::expected<std::size_t, std::error_code> HostProcess::read_exactly(char* data, std::size_t size) {
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = ::read(out_, data + got, size - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            return std::unexpected(last_error());
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    return got;
}

std::expected<std::optional<std::string>, std::error_code> HostProcess::receive() {
    std::array<char, kFrameLengthBytes> header{};
    OSTREL_TRY(got, read_exactly(header.data(), header.size()));
    if (got < header.size()) return std::optional<std::string>{};
    std::uint32_t length = 0;
    for (std::size_t i = 0; i < header.size(); ++i)
        length |= static_cast<std::uint32_t>(static_cast<unsigned char>(header[i])) << (8 * i);
    // A reply is never larger than the cap; anything else means the stream is not a host's.
    if (length > MAX_NATIVE_MESSAGE_BYTES)
        return std::unexpected(std::make_error_code(std::errc::message_size));
    std::string body(length, '\0');
    OSTREL_TRY(body_got, read_exactly(body.data(), body.size()));
    if (body_got < length) return std::optional<std::string>{};
    return std::optional<std::string>{std::move(body)};
}

std::expected<std::optional<std::string>, std::error_code> HostProcess::round_trip(std::string_view body) {
    OSTREL_TRY_VOID(send(body));
    return receive();
}

void HostProcess::close_input() { close_fd(in_); }

void HostProcess::close_output() { close_fd(out_); }

HostExit HostProcess::finish(bool end_input) {
    HostExit exit;
    if (end_input) close_input();
    // Standard error is drained while the output is, so a chatty host cannot block on a full pipe.
    std::array<pollfd, 2> fds{pollfd{out_, POLLIN, 0}, pollfd{err_, POLLIN, 0}};
    std::array<char, 16 * 1024> buffer{};
    while (fds[0].fd >= 0 || fds[1].fd >= 0) {
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (std::size_t i = 0; i < fds.size(); ++i) {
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
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    waited_ = true;
    if (WIFEXITED(status)) exit.status = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) exit.signal = WTERMSIG(status);
    return exit;
}

}  // namespace ostrel::bridge

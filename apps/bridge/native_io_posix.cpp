#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "bridge/native_io.hpp"

namespace ostrel::bridge {
namespace {

// A file descriptor read through a buffer. The descriptor stays open; its owner closes it.
class FdSource final : public BufferedSource {
public:
    explicit FdSource(int fd, std::size_t buffer_bytes = kStreamBufferBytes);

private:
    [[nodiscard]] std::expected<std::size_t, std::error_code> read_raw(std::span<char> buffer) override;
    int fd_;
};

// A file descriptor written directly: every write_all is on its way when it returns, so flush has
// nothing left to do. A closed pipe is EPIPE (the program ignores SIGPIPE).
class FdSink final : public ByteSink {
public:
    explicit FdSink(int fd) : fd_(fd) {}
    [[nodiscard]] std::expected<void, std::error_code> write_all(std::string_view bytes) override;
    [[nodiscard]] std::expected<void, std::error_code> flush() override { return {}; }

private:
    int fd_;
};

FdSource::FdSource(int fd, std::size_t buffer_bytes) : BufferedSource(buffer_bytes), fd_(fd) {}

std::expected<std::size_t, std::error_code> FdSource::read_raw(std::span<char> buffer) {
    ssize_t n;
    do {
        n = ::read(fd_, buffer.data(), buffer.size());
    } while (n < 0 && errno == EINTR);
    if (n < 0) return std::unexpected(std::error_code(errno, std::system_category()));
    return static_cast<std::size_t>(n);
}

std::expected<void, std::error_code> FdSink::write_all(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return std::unexpected(std::error_code(errno, std::system_category()));
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return {};
}

}  // namespace

StandardStreams standard_streams() {
    std::signal(SIGPIPE, SIG_IGN);
    return {std::make_unique<FdSource>(STDIN_FILENO), std::make_unique<FdSink>(STDOUT_FILENO),
            std::make_unique<FdSink>(STDERR_FILENO)};
}

}  // namespace ostrel::bridge

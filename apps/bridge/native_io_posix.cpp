#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "bridge/native_io.hpp"

namespace ostrel::bridge {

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

StandardStreams standard_streams() {
    std::signal(SIGPIPE, SIG_IGN);
    return {std::make_unique<FdSource>(STDIN_FILENO), std::make_unique<FdSink>(STDOUT_FILENO),
            std::make_unique<FdSink>(STDERR_FILENO)};
}

}  // namespace ostrel::bridge

/*
 * Opens the file first and only then checks, through the descriptor, that it is regular, so the
 * check and the reads concern the same file whatever happens to the path meanwhile.
 */
#include "browser/port_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace ostrel::desktop::browser {

std::expected<std::optional<std::string>, UnusablePortFile> read_port_file_bytes(
    const std::filesystem::path& path, std::size_t max_bytes) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT) return std::optional<std::string>();
        return std::unexpected(UnusablePortFile{});
    }
    struct FileCloser {
        int fd;
        ~FileCloser() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return std::unexpected(UnusablePortFile{});
    std::string text(max_bytes, '\0');
    std::size_t got = 0;
    // One read may return fewer bytes than asked or be interrupted by a signal, so reading goes on
    // until the buffer is full or a 0 marks the end.
    while (got < text.size()) {
        const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::unexpected(UnusablePortFile{});
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    text.resize(got);
    return std::optional<std::string>(std::move(text));
}

}  // namespace ostrel::desktop::browser

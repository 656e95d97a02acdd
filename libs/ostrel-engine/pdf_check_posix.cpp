// The PDF check's open and read, with POSIX calls.
#include "ostrel-engine/platform_ops.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace ostrel::engine {
namespace {

constexpr std::array<char, 5> kPdfSignature = {'%', 'P', 'D', 'F', '-'};

// Closes the descriptor on every path out.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

PlatformResult<void> check_pdf_file(const std::string& file_system_path) {
    const auto invalid = [] { return std::unexpected(PlatformError{platform_error::InvalidDocument{}}); };
    // No final symbolic link is followed, and a named pipe or device never blocks the open.
    FileDescriptor fd(::open(file_system_path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0) return invalid();
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return invalid();
    std::array<char, kPdfSignature.size()> head{};
    std::size_t got = 0;
    while (got < head.size()) {
        const ssize_t n = ::read(fd.get(), head.data() + got, head.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return invalid();
        got += static_cast<std::size_t>(n);
    }
    if (head != kPdfSignature) return invalid();
    return {};
}

}  // namespace ostrel::engine

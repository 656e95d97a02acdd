// The file calls of a POSIX system, their failures given the codes Windows gives.
#include "ostrel-platform-windows/win/local_file_system.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>

#include "ostrel-core/support/try.hpp"

namespace ostrel::platform::win {
namespace {

constexpr Win32Error kErrorTooManyOpenFiles = 4;
constexpr Win32Error kErrorNotEnoughMemory = 8;
constexpr std::size_t kCopyChunk = 128 * 1024;

// Reads errno, so it must run before any other call that could change it.
std::unexpected<Win32Error> last_error() { return std::unexpected(win32_error_from_errno(errno)); }

// Closes on every path; `close` reports write-back failures, so `finish` asks for its answer.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    // The descriptor is forgotten before the result is known, so the destructor cannot close the
    // same number again, even after a failed close.
    bool close() { return ::close(std::exchange(fd_, -1)) == 0; }

private:
    int fd_;
};

std::expected<void, Win32Error> write_all(int fd, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        // write may take fewer bytes than offered: if 600 of 1000 go out, the loop comes back with
        // the remaining 400. A call interrupted by a signal is simply repeated.
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return last_error();
        }
        bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
    return {};
}

std::expected<void, Win32Error> copy_contents(int from, int to) {
    std::array<std::uint8_t, kCopyChunk> buffer;
    for (;;) {
        const ssize_t n = ::read(from, buffer.data(), buffer.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return last_error();
        }
        // A read of zero bytes is the end of the file, so an empty source succeeds without a
        // write.
        if (n == 0) return {};
        OSTREL_TRY_VOID(write_all(to, std::span(buffer).first(static_cast<std::size_t>(n))));
    }
}

class LocalFileWriter final : public FileWriter {
public:
    // Takes ownership of the descriptor, which is closed by finish or, failing that, by the
    // destructor, where the result of closing is lost.
    explicit LocalFileWriter(int fd) : fd_(fd) {}
    std::expected<void, Win32Error> write(std::span<const std::uint8_t> bytes) override {
        if (fd_.get() < 0) return std::unexpected(kErrorInvalidHandle);
        return write_all(fd_.get(), bytes);
    }
    std::expected<void, Win32Error> finish() override {
        // After finish the descriptor is -1, so a second finish or a later write gets an
        // invalid-handle error.
        if (fd_.get() < 0) return std::unexpected(kErrorInvalidHandle);
        if (!fd_.close()) return last_error();
        return {};
    }

private:
    Descriptor fd_;
};

}  // namespace

Win32Error win32_error_from_errno(int error) {
    switch (error) {
        case 0:
            return kErrorSuccess;
        case ENOENT:
            return kErrorFileNotFound;
        case ENOTDIR:
            return kErrorPathNotFound;
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:  // what Windows answers for a folder where a file should be
            return kErrorAccessDenied;
        case EMFILE:
        case ENFILE:
            return kErrorTooManyOpenFiles;
        case ENOMEM:
            return kErrorNotEnoughMemory;
        case EBADF:
            return kErrorInvalidHandle;
        case EXDEV:
            return kErrorNotSameDevice;
        case EBUSY:
        case ETXTBSY:
            return kErrorSharingViolation;
        // On Linux EOPNOTSUPP has the same value, so a separate case for it would not compile
        // there.
        case ENOTSUP:
            return kErrorNotSupported;
        case EEXIST:
            return kErrorFileExists;
        case EINVAL:
            return kErrorInvalidParameter;
        case ENOSPC:
        case EDQUOT:
            return kErrorDiskFull;
        case ENOTEMPTY:
            return kErrorDirNotEmpty;
        case ENAMETOOLONG:
            return kErrorFilenameTooLong;
        case EIO:
            return kErrorIoDevice;
        case ELOOP:
            return kErrorCantResolveFilename;
        default:
            // The errno stays readable in the low bits: EPIPE, 32 on Linux, becomes 0x20000020.
            return kApplicationErrorBit | static_cast<Win32Error>(error);
    }
}

std::optional<FileInfo> LocalFileSystem::metadata(const std::string& native_path) const {
    struct stat info {};
    // stat follows symbolic links, so a link to a folder counts as a folder. Any failure gives
    // nullopt, a dangling link or a denied search as much as a missing file.
    if (::stat(native_path.c_str(), &info) != 0) return std::nullopt;
    return FileInfo{.directory = S_ISDIR(info.st_mode)};
}

std::expected<void, Win32Error> LocalFileSystem::copy_file(const std::string& source,
                                                           const std::string& destination) const {
    Descriptor from(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
    if (from.get() < 0) return last_error();
    struct stat info {};
    // Asks the open descriptor rather than the path, so the type, mode and times belong to the
    // very file being read, even if the name is replaced meanwhile.
    if (::fstat(from.get(), &info) != 0) return last_error();
    // Opening a folder read-only succeeds on POSIX; refusing it here comes before the destination
    // is created.
    if (S_ISDIR(info.st_mode)) return std::unexpected(kErrorAccessDenied);
    // The exclusive create is the check: whatever appears at the destination first wins and is kept.
    Descriptor to(::open(destination.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, info.st_mode & 07777));
    // A failure here returns without the unlink below, because the existing file is not this
    // call's to remove.
    if (to.get() < 0) return last_error();
    auto copied = copy_contents(from.get(), to.get());
    // The times are set after the last write, which would otherwise renew them, and a failure to
    // set them does not fail the copy. Closing comes inside this branch so that a write error
    // reported only then also removes the destination.
    if (copied) {
        // The copy keeps the source's last-write time, as a Windows copy does.
        const std::array<timespec, 2> times{info.st_atim, info.st_mtim};
        (void)::futimens(to.get(), times.data());
        if (!to.close()) copied = last_error();
    }
    if (!copied) ::unlink(destination.c_str());  // ours, made above: no partial copy stays
    return copied;
}

std::expected<void, Win32Error> LocalFileSystem::move_file(const std::string& source,
                                                           const std::string& destination) const {
    // The kernel checks for the destination and renames in one step, so no other process can slip
    // a file in between.
    if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, destination.c_str(), RENAME_NOREPLACE) == 0)
        return {};
    // EINVAL and ENOSYS lead on to the link fallback. Other failures are final: a move to another
    // file system reports kErrorNotSameDevice and is not turned into a copy.
    if (errno != EINVAL && errno != ENOSYS) {
        // Windows names an existing destination of a move ERROR_ALREADY_EXISTS.
        if (errno == EEXIST) return std::unexpected(kErrorAlreadyExists);
        return last_error();
    }
    // A file system without the no-replace rename: a new link refuses an existing name just the same.
    if (::link(source.c_str(), destination.c_str()) != 0) {
        if (errno == EEXIST) return std::unexpected(kErrorAlreadyExists);
        return last_error();
    }
    // Between the link and this call the file has both names; removing the old one completes the
    // move.
    if (::unlink(source.c_str()) != 0) {
        // Taken before the second unlink, which could overwrite errno.
        const auto failed = last_error();
        ::unlink(destination.c_str());  // the move did not happen: the file keeps its one name
        return failed;
    }
    return {};
}

std::expected<std::unique_ptr<FileWriter>, Win32Error> LocalFileSystem::create_new_file(
    const std::string& native_path) const {
    // O_EXCL makes an existing name fail with EEXIST instead of truncating that file. The mode
    // 0666 is narrowed by the process's umask.
    const int fd = ::open(native_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return last_error();
    return std::make_unique<LocalFileWriter>(fd);
}

std::expected<void, Win32Error> LocalFileSystem::delete_file(const std::string& native_path) const {
    // Removes a symbolic link itself, not its target, and does not remove folders.
    if (::unlink(native_path.c_str()) != 0) return last_error();
    return {};
}

}  // namespace ostrel::platform::win

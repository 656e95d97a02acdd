/*
 * Creates a folder and an empty file that only their owner can use, setting the mode in the
 * creating call itself.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "internal/private_files.hpp"

namespace ostrel::storage {

std::error_code create_private_folder(const std::filesystem::path& folder) {
    if (::mkdir(folder.c_str(), 0700) == 0) return {};
    // Saved at once, since the is_directory call below can overwrite errno.
    int failure = errno;
    std::error_code error;
    if (failure == EEXIST && std::filesystem::is_directory(folder, error)) return {};
    return std::error_code{failure, std::generic_category()};
}

void create_private_file(const std::filesystem::path& path) {
    // An empty file is an empty database to SQLite.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) ::close(fd);
}

}  // namespace ostrel::storage

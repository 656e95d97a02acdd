/*
 * Creates one folder level and does nothing for files, as Windows has no POSIX modes.
 */
#include "internal/private_files.hpp"

namespace ostrel::storage {

std::error_code create_private_folder(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directory(folder, error);
    return error;
}

void create_private_file(const std::filesystem::path&) {}

}  // namespace ostrel::storage

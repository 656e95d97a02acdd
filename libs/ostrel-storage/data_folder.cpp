#include "ostrel-storage/data_folder.hpp"

#ifndef _WIN32
#include <sys/stat.h>
#include <cerrno>
#endif

namespace ostrel::storage {

std::optional<std::filesystem::path> data_folder_path(const core::EnvironmentLookup& env) {
    auto base = core::roaming_app_data_folder(env);
    if (!base) return std::nullopt;
    return *base / kDataFolderName;
}

std::filesystem::path database_path(const std::filesystem::path& data_folder) {
    return data_folder / kDatabaseFileName;
}

std::error_code create_data_folder(const std::filesystem::path& data_folder) {
    std::error_code error;
    if (data_folder.has_parent_path()) {
        std::filesystem::create_directories(data_folder.parent_path(), error);
        if (error) return error;
    }
#ifdef _WIN32
    std::filesystem::create_directory(data_folder, error);
    return error;
#else
    if (::mkdir(data_folder.c_str(), 0700) == 0) return {};
    int failure = errno;
    if (failure == EEXIST && std::filesystem::is_directory(data_folder, error)) return {};
    return std::error_code{failure, std::generic_category()};
#endif
}

}  // namespace ostrel::storage

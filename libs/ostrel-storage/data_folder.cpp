/*
 * Works out where the data folder and its database file lie, and makes that folder on disk.
 */
#include "ostrel-storage/data_folder.hpp"

#include "internal/private_files.hpp"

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
    // Only the parents are made here, so that the last folder is left for create_private_folder. A
    // bare relative name has no parent to make.
    if (data_folder.has_parent_path()) {
        std::filesystem::create_directories(data_folder.parent_path(), error);
        if (error) return error;
    }
    return create_private_folder(data_folder);
}

}  // namespace ostrel::storage

#pragma once
// The data folder both programs share, and the library file inside it.
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

#include "ostrel-core/support/app_folders.hpp"

namespace ostrel::storage {

inline constexpr std::string_view kDataFolderName = "com.ostrel.desktop";
inline constexpr std::string_view kDatabaseFileName = "ostrel.db";

// The roaming application-data folder joined with the data folder's name; none when there is no
// application-data folder (APPDATA unset on Windows).
std::optional<std::filesystem::path> data_folder_path(
    const core::EnvironmentLookup& env = core::process_environment);

// The library file inside a data folder.
std::filesystem::path database_path(const std::filesystem::path& data_folder);

// Creates the folder with any missing parents. The folder itself, when made here, is private to its
// owner (0700); one that exists already is left as it is.
std::error_code create_data_folder(const std::filesystem::path& data_folder);

}  // namespace ostrel::storage

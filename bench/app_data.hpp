#pragma once
// A private APPDATA for one benchmark program: the desktop program's data folder inside it, with the
// library made as the desktop program makes it, all removed when the program ends.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include <unistd.h>

#include "ostrel-storage/data_folder.hpp"
#include "ostrel-storage/database.hpp"

namespace ostrel::bench {

// The desktop program's data folder under `app_data`, as the bridge finds it.
inline std::filesystem::path data_folder(const std::filesystem::path& app_data) {
    return storage::data_folder_path([&](std::string_view name) -> std::optional<std::string> {
               if (name == "APPDATA") return app_data.string();
               return std::nullopt;
           })
        .value();
}

// The folder APPDATA names; `prefix` names the program's folder under the temporary folder.
inline const std::filesystem::path& app_data(std::string_view prefix) {
    static const std::filesystem::path folder = [&] {
        std::filesystem::path base =
            std::filesystem::temp_directory_path() / (std::string(prefix) + std::to_string(::getpid()));
        const std::filesystem::path data = data_folder(base);
        std::filesystem::create_directories(data);
        (void)storage::open_database(storage::database_path(data));
        return base;
    }();
    // Registered after `folder` is built, so it runs before `folder` is destroyed.
    static const bool cleanup = std::atexit([] {
                                    std::error_code ignored;
                                    std::filesystem::remove_all(folder, ignored);
                                }) == 0;
    (void)cleanup;
    return folder;
}

}  // namespace ostrel::bench

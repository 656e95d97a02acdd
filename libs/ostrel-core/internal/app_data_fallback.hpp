#pragma once
// Where this system keeps a user's application data when the Windows variable that names the folder
// is unset (app_folders_posix.cpp, app_folders_win32.cpp).
#include <filesystem>
#include <optional>
#include <string_view>

#include "ostrel-core/support/app_folders.hpp"

namespace ostrel::core {

// On Windows none. Elsewhere the XDG variable `xdg_name` when it is absolute, or `home_relative` under
// $HOME when that is set and not empty; none when neither applies.
std::optional<std::filesystem::path> fallback_app_data_folder(const EnvironmentLookup& env,
                                                              std::string_view xdg_name,
                                                              std::string_view home_relative);

}  // namespace ostrel::core

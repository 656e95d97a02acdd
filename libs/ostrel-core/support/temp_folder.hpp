#pragma once
// A new, empty folder under the system's temporary folder, for tests and scratch work: its name is
// `prefix` and random letters, made only by this call (an existing folder is never taken), readable
// by its owner only.
#include <filesystem>
#include <string_view>

namespace ostrel::core {

// Throws std::filesystem::filesystem_error when no folder can be made.
std::filesystem::path new_temp_folder(std::string_view prefix);

}  // namespace ostrel::core

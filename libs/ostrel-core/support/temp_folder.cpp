/*
 * Draws random names under the system's temporary folder until one can be created, and throws on
 * an error or after 100 taken names.
 */
#include "ostrel-core/support/temp_folder.hpp"

#include <random>
#include <string>
#include <system_error>

namespace ostrel::core {

std::filesystem::path new_temp_folder(std::string_view prefix) {
    static constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyz0123456789";
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    std::random_device device;
    // Both ends are included, so the last index is 35 for the 36 characters.
    std::uniform_int_distribution<std::size_t> pick(0, kLetters.size() - 1);
    std::error_code error;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name(prefix);
        for (int i = 0; i < 10; ++i) name += kLetters[pick(device)];
        const std::filesystem::path folder = base / name;
        // create_directory reports false, without an error, when the name is already taken.
        if (std::filesystem::create_directory(folder, error)) {
            std::filesystem::permissions(folder, std::filesystem::perms::owner_all, error);
            return folder;
        }
        // An error would likely meet the next name too, so the retries stop here and the exception
        // carries it.
        if (error) break;
    }
    throw std::filesystem::filesystem_error("no new temporary folder", base, error);
}

}  // namespace ostrel::core

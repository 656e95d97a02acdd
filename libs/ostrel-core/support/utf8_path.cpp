/*
 * Passes text through std::u8string both ways, because std::filesystem::path takes and gives
 * char8_t text as UTF-8 on every system.
 */
#include "ostrel-core/support/utf8_path.hpp"

namespace ostrel::core {

std::filesystem::path path_from_utf8(std::string_view utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string path_to_utf8(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

}  // namespace ostrel::core

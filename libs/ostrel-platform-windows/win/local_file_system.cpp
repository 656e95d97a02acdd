/*
 * Rewrites Windows drive paths, purely as text, into paths under the drives folder, and answers
 * whether metadata is readable by asking the platform's own metadata call.
 */
#include "ostrel-platform-windows/win/local_file_system.hpp"

#include "ostrel-core/support/utf8_path.hpp"
#include "ostrel-core/text/ascii.hpp"

namespace ostrel::platform::win {
namespace {

bool is_separator(char c) { return c == '\\' || c == '/'; }

// "C:\" or "C:/" at the start. Windows paths are matched as text, never as this machine's paths.
bool is_drive_path(std::string_view path) {
    return path.size() >= 3 && core::is_ascii_letter(path[0]) && path[1] == ':' && is_separator(path[2]);
}

}  // namespace

LocalFileSystem::LocalFileSystem(std::optional<std::filesystem::path> drives_folder)
    : drives_folder_(std::move(drives_folder)) {}

std::string LocalFileSystem::native_path(std::string_view path) const {
    if (!drives_folder_ || !is_drive_path(path)) return std::string(path);
    std::string out = core::path_to_utf8(*drives_folder_);
    out += '/';
    out += core::ascii_lower(path[0]);
    // Starting at 2 drops the letter and colon but keeps the separator after them, which becomes
    // the slash behind the lowercased drive letter.
    for (char c : path.substr(2)) out += is_separator(c) ? '/' : c;
    return out;
}

bool LocalFileSystem::metadata_readable(const std::string& native_path) const {
    return metadata(native_path).has_value();
}

}  // namespace ostrel::platform::win

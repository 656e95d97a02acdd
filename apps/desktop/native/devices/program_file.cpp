/*
 * Checks a hand-picked program path in two stages, first its text and then the file itself through
 * the Windows layer. The text rules come first, so a malformed path gets the same refusal on every
 * platform. A path that passes both gets a display name, while its target stays exactly as given.
 */
#include "devices/program_file.hpp"

#include "ostrel-core/text/ascii.hpp"
#include "ostrel-core/text/unicode.hpp"
#include "ostrel-platform-windows/path_text.hpp"
#include "ostrel-platform-windows/windows_platform.hpp"

namespace ostrel::desktop::devices {
namespace {

constexpr bool is_separator(char c) { return c == '\\' || c == '/'; }

bool has_exe_extension(std::string_view path) {
    const auto extension = platform::extension_of(path);
    return extension && core::equals_ascii_ci(*extension, "exe");
}

// The file name without its last extension.
std::string_view stem_of(std::string_view path) {
    const std::string_view name = platform::file_name_of(path).value_or(std::string_view{});
    const auto dot = name.rfind('.');
    // A leading dot starts no extension: ".exe.exe" gives ".exe", and a name whose only dot is its
    // first character stays whole.
    return dot == std::string_view::npos || dot == 0 ? name : name.substr(0, dot);
}

}  // namespace

bool is_absolute_windows_path(std::string_view path) {
    // The size test comes first and keeps the three indexed reads in range, so "C:" is refused
    // here.
    if (path.size() >= 3 && core::is_ascii_letter(path[0]) && path[1] == ':' && is_separator(path[2]))
        return true;
    // \\server\share, \\?\C:\…, \\.\device
    return path.size() >= 3 && path[0] == '\\' && path[1] == '\\' && !is_separator(path[2]);
}

std::expected<AppChoice, UiError> inspect_program_file(const engine::PlatformOps& platform,
                                                       std::string_view path) {
    if (!is_absolute_windows_path(path) || !has_exe_extension(path))
        return refuse(row_of(text::kTextRows, text::kChooseProgramFile));

    // The file itself and its description are the Windows layer's own calls, beside its operations.
    const auto* windows = dynamic_cast<const platform::WindowsPlatform*>(&platform);
    if (!windows) return refuse(row_of(text::kTextRows, text::kProgramMissing));
    const platform::win::FileSystem& files = windows->systems().files;
    const auto info = files.metadata(files.native_path(path));
    // A failed lookup and a folder get the same refusal, so "C:\Tools\folder.exe" naming a
    // directory counts as missing.
    if (!info || info->directory) return refuse(row_of(text::kTextRows, text::kProgramMissing));

    auto description = windows->read_app_file_description(path);
    // The description is used untrimmed; only a blank or absent one falls back to the stem, whose
    // invalid bytes are replaced.
    std::string name = description && !core::is_blank(*description) ? std::move(*description)
                                                                    : core::to_valid_utf8(stem_of(path));
    return AppChoice{std::move(name), std::string(path), storage::AppBindingKind::Path};
}

}  // namespace ostrel::desktop::devices

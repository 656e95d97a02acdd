#pragma once
// The folder of the companion browser extension, which the person loads into Chrome or Edge as an
// unpacked extension. It is recognised by its "manifest.json" and only located and opened, never
// read or changed.
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "codecs/log_sink.hpp"
#include "codecs/ui_error.hpp"

namespace ostrel::desktop::browser {

inline constexpr std::string_view kCompanionFolderName = "binaries/companion";
inline constexpr std::string_view kCompanionManifest = "manifest.json";

// True when the folder holds "manifest.json" as a regular file (links followed).
bool holds_companion_manifest(const std::filesystem::path& folder);

// The companion folder under the program's resources, else under the fallback, as text (bytes that
// are not UTF-8 become U+FFFD). No resource folder: the task failure, logged under "runtime" with the
// shell's text; neither folder holding the manifest: the missing-files sentence.
std::expected<std::string, UiError> companion_extension_folder(
    const std::expected<std::filesystem::path, std::string>& resource_folder,
    const std::optional<std::filesystem::path>& fallback, LogSink& log);

// The folder of the program's own sources on the machine that built it, fixed when the program is built
// (in every build type): where a program run from its build tree finds the companion files.
std::optional<std::filesystem::path> build_tree_companion_base();

}  // namespace ostrel::desktop::browser

/*
 * Finds the companion extension's folder by checking for its manifest, first under the resources
 * and then under an optional fallback, and gives its path back as text or an error for the person.
 */
#include "browser/companion_folder.hpp"

#include <system_error>

#include "browser/texts.hpp"
#include "companion_build_tree.hpp"
#include "ostrel-core/support/utf8_path.hpp"
#include "ostrel-core/text/unicode.hpp"

namespace ostrel::desktop::browser {

bool holds_companion_manifest(const std::filesystem::path& folder) {
    // With an error code the check does not throw: a path that is missing or cannot be examined
    // simply counts as no manifest.
    std::error_code failed;
    return std::filesystem::is_regular_file(folder / kCompanionManifest, failed);
}

std::expected<std::string, UiError> companion_extension_folder(
    const std::expected<std::filesystem::path, std::string>& resource_folder,
    const std::optional<std::filesystem::path>& fallback, LogSink& log) {
    if (!resource_folder)
        return std::unexpected(ui_error_from_task_failure(TaskFailure{resource_folder.error()}, log));
    std::filesystem::path candidate = *resource_folder / kCompanionFolderName;
    // Without a fallback the candidate stays as it is and fails the next check.
    if (!holds_companion_manifest(candidate) && fallback) candidate = *fallback / kCompanionFolderName;
    if (!holds_companion_manifest(candidate))
        return refuse(row_of(texts::kTextRows, texts::kCompanionFilesMissing));
    return core::to_valid_utf8(core::path_to_utf8(candidate));
}

std::optional<std::filesystem::path> build_tree_companion_base() {
    return core::path_from_utf8(kCompanionBuildTree);
}

}  // namespace ostrel::desktop::browser

/*
 * Turns a copy, move or rename of one file into native file-system calls and reports failures as
 * platform errors. The single run and the batch check share their first steps: look up the source,
 * work out the destination, and treat a destination equal to the source as nothing to do. After
 * that the single run leaves it to the copy or move call to refuse an occupied destination, while
 * the batch check looks at the disk and at the destinations it has already accepted. Paths are
 * turned into native form only for the file-system calls, so an error that names a path shows the
 * caller's text.
 */
#include "ostrel-platform-windows/file_operations.hpp"

#include <fmt/format.h>

#include <set>

#include "ostrel-core/support/overloaded.hpp"
#include "ostrel-core/support/try.hpp"
#include "ostrel-platform-windows/path_text.hpp"
#include "ostrel-platform-windows/unicode_case.hpp"

namespace ostrel::platform {
namespace {

namespace pe = engine::platform_error;
namespace op = engine::operation_text;
namespace fo = core::file_operation;

// Whatever is not a copy is named as a move, a rename included, which matches run_file_operation
// sending both through move_file.
std::string_view operation_name(const core::FileOperation& operation) {
    return std::holds_alternative<fo::Copy>(operation) ? op::kCopyFile : op::kMoveFile;
}

// The reference points into the operation, so it is valid only while the operation lives. Each
// alternative of the variant needs a string member called source.
const std::string& source_of(const core::FileOperation& operation) {
    return std::visit([](const auto& o) -> const std::string& { return o.source; }, operation);
}

std::unexpected<engine::PlatformError> path_not_found(std::string_view path) {
    return std::unexpected(engine::PlatformError(pe::PathNotFound{std::string(path)}));
}

std::unexpected<engine::PlatformError> destination_exists(std::string_view destination) {
    return std::unexpected(
        engine::PlatformError(pe::DestinationExists{std::string(file_name_of(destination).value_or(""))}));
}

// The source must be a file; a folder, or nothing, is not found.
engine::PlatformResult<void> check_source(const win::FileSystem& files,
                                          const core::FileOperation& operation) {
    const std::string& source = source_of(operation);
    const auto info = files.metadata(files.native_path(source));
    if (!info || info->directory) return path_not_found(source);
    return {};
}

}  // namespace

engine::PlatformResult<std::string> destination_path(const win::FileSystem& files,
                                                     const core::FileOperation& operation) {
    return std::visit(core::Overloaded{
                          [&](const fo::Rename& rename) -> engine::PlatformResult<std::string> {
                              const auto folder = parent_of(rename.source);
                              // Without a parent folder there is nothing to join the new name to,
                              // so the source counts as not found.
                              if (!folder) return path_not_found(rename.source);
                              return join_path(*folder, rename.new_name);
                          },
                          [&](const auto& into) -> engine::PlatformResult<std::string> {
                              // Serves copy and move alike. The target folder must already exist,
                              // as it is not created here: C:\In\a.txt into C:\Out gives
                              // C:\Out\a.txt.
                              const auto info = files.metadata(files.native_path(into.into_folder));
                              if (!info || !info->directory) return path_not_found(into.into_folder);
                              const auto name = file_name_of(into.source);
                              if (!name) return path_not_found(into.source);
                              return join_path(into.into_folder, *name);
                          },
                      },
                      operation);
}

engine::PlatformError map_file_error(win::Win32Error error, std::string_view destination,
                                     std::string_view operation) {
    switch (error) {
        case win::kErrorFileExists:
        case win::kErrorAlreadyExists:
            // Only the file name is reported; a destination without one, such as a drive root,
            // gives an empty name.
            return pe::DestinationExists{std::string(file_name_of(destination).value_or(""))};
        case win::kErrorFileNotFound:
        case win::kErrorPathNotFound:
        case win::kErrorBadPathname:
            // The code alone does not tell whether the source or the destination went missing, so
            // no path is named.
            return pe::PathNotFound{""};
        case win::kErrorAccessDenied:
        case win::kErrorCancelled:
            return pe::PermissionDenied{std::string(operation)};
        case win::kErrorNotSupported:
            return pe::NotSupported{std::string(operation)};
        default:
            return pe::Unexpected{std::string(operation), fmt::format("win32 error {}", error)};
    }
}

engine::PlatformResult<void> run_file_operation(const win::FileSystem& files,
                                                const core::FileOperation& operation) {
    // The source is checked first, so when the source and the target folder are both missing the
    // error names the source.
    OSTREL_TRY_VOID(check_source(files, operation));
    OSTREL_TRY(destination, destination_path(files, operation));
    const std::string& source = source_of(operation);
    // Must come before the copy or move, which would find the source itself at the destination and
    // refuse it as already existing.
    if (same_path(destination, source)) return {};
    const std::string from = files.native_path(source);
    const std::string to = files.native_path(destination);
    const auto failed = [&](auto error) {
        return map_file_error(error, destination, operation_name(operation));
    };
    // There is no look at the destination beforehand: the call refuses an existing file itself,
    // which leaves no gap between a check and the write.
    OSTREL_TRY_MAP_VOID(failed, std::holds_alternative<fo::Copy>(operation) ? files.copy_file(from, to)
                                                                            : files.move_file(from, to));
    return {};
}

engine::PlatformResult<void> run_batch_file_operation(const win::FileSystem& files,
                                                      std::span<const core::FileOperation> operations) {
    // Lower-cased destinations accepted so far, so that Report and report in one folder become the
    // same key.
    std::set<std::string> taken;
    for (const core::FileOperation& operation : operations) {
        OSTREL_TRY_VOID(check_source(files, operation));
        OSTREL_TRY(destination, destination_path(files, operation));
        // Skipped before the disk check, which would otherwise find the source and call the
        // destination taken.
        if (same_path(destination, source_of(operation))) continue;
        // The disk is judged as it is now, not as earlier operations would leave it. With a.txt
        // and b.txt present, renaming b.txt to c.txt and then a.txt to b.txt is refused at the
        // second step.
        if (files.metadata_readable(files.native_path(destination))) return destination_exists(destination);
        if (!taken.insert(lower_case(destination)).second) return destination_exists(destination);
    }
    return {};
}

}  // namespace ostrel::platform

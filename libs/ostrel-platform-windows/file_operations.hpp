#pragma once
// Copying, moving and renaming one file for the file-work action, and checking a whole batch of such
// operations before any of them runs. Nothing here overwrites or deletes a file: an existing
// destination is an error, also when it appears after a check (the copy and move primitives refuse it
// themselves).
#include <span>
#include <string>

#include "ostrel-engine/platform_ops.hpp"
#include "ostrel-platform-windows/systems.hpp"

namespace ostrel::platform {

// Where an operation puts its file, as a path text: the folder of a copy or move joined with the
// source's file name; the folder of a rename's source joined with the new name.
engine::PlatformResult<std::string> destination_path(const win::FileSystem& files,
                                                     const core::FileOperation& operation);

// A failed copy or move, from its Win32 error: an existing destination, a missing path, a refusal, an
// unsupported call, or anything else with its code in the detail.
engine::PlatformError map_file_error(win::Win32Error error, std::string_view destination,
                                     std::string_view operation);

// Copies, moves or renames one file; a destination that is the source itself is left as it is.
engine::PlatformResult<void> run_file_operation(const win::FileSystem& files,
                                                const core::FileOperation& operation);

// Checks every operation of a batch, in order, without changing anything: each source a file, each
// destination free on disk and not taken by an earlier operation of the batch (letter case ignored).
engine::PlatformResult<void> run_batch_file_operation(const win::FileSystem& files,
                                                      std::span<const core::FileOperation> operations);

}  // namespace ostrel::platform

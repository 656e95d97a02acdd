#pragma once
// Paths that a page hands to a command, checked in this one place before any file is touched. A page
// is outside input: a path from it must be absolute for the system that opens it, so it never lands
// in whatever folder the program happens to run in, and must hold no NUL or other control character,
// at which the file system would cut it short or which it would read as something else. Anything else
// is refused with the command's own sentence for a file it could not save or open.
//
//     OSTREL_TRY(path, page_path(args.path, PathSystem::ThisPc, texts::kFileNotSaved));
#include <cstdint>
#include <expected>
#include <string_view>

#include "codecs/ui_error.hpp"

namespace ostrel::desktop::commands {

enum class PathSystem : std::uint8_t {
    ThisPc,   // a file the command itself opens: absolute as the system the program runs on reads it
    Windows,  // a path the platform layer opens: a drive letter, a colon and a separator, or \\ first
};

// True when `path` is absolute as the system the program runs on reads it (page_paths_posix.cpp,
// page_paths_win32.cpp).
bool is_absolute_on_this_system(std::string_view path);

// True when `path` may be used as a page's path on `system`.
bool is_usable_page_path(std::string_view path, PathSystem system);

// The path itself, or the refusal with `refusal` (not repairable, no code).
[[nodiscard]] std::expected<std::string_view, UiError> page_path(std::string_view path, PathSystem system,
                                                                 std::string_view refusal);

}  // namespace ostrel::desktop::commands

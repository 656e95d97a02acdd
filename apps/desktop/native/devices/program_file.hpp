#pragma once
// A program file the person picked by hand: an absolute Windows path to an existing ".exe" file, named
// by its file description or else by its stem. Nothing is started and nothing is stored.
#include <expected>
#include <string_view>

#include "codecs/device_records.hpp"
#include "codecs/ui_error.hpp"
#include "devices/texts.hpp"
#include "ostrel-engine/platform_ops.hpp"

namespace ostrel::desktop::devices {

// Absolute as Windows reads a path: a drive letter, a colon and a separator ("C:tool.exe" is
// relative to a drive's current folder), or a UNC, device or verbatim prefix (two backslashes and
// more). Text only, on every system.
bool is_absolute_windows_path(std::string_view path);

// The path as given (never trimmed) must be absolute and its last part end in ".exe" in any ASCII case,
// then name a file (links followed; a folder or an unreadable path is not one).
std::expected<AppChoice, UiError> inspect_program_file(const engine::PlatformOps& platform,
                                                       std::string_view path);

}  // namespace ostrel::desktop::devices

#pragma once
// Reading the small file a browser writes to announce its DevTools port, in each system's form
// (port_file_posix.cpp, port_file_win32.cpp).
#include <cstddef>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>

namespace ostrel::desktop::browser {

// The file is there but cannot be used: not a regular file, or unreadable.
struct UnusablePortFile {};

// At most `max_bytes` of the file at `path`; none when it (or its folder) is not there. It is opened
// without waiting, so a pipe with no writer or a device never blocks, and read only when it is a
// regular file.
std::expected<std::optional<std::string>, UnusablePortFile> read_port_file_bytes(
    const std::filesystem::path& path, std::size_t max_bytes);

}  // namespace ostrel::desktop::browser

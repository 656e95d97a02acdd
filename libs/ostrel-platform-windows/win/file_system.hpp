#pragma once
// The file system as the platform logic sees it. Paths arrive as Windows writes them (a drive letter,
// a colon, backslashes); `native_path` turns one into the path of this machine, so a build that is not
// on Windows can keep a drive's files in a folder of its own. The calls that change files answer as
// the Windows functions they stand for: nothing is ever replaced, and a failure is a Win32 error code.
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "ostrel-platform-windows/win/types.hpp"

namespace ostrel::platform::win {

// Win32 error codes of file work, beside the common ones of types.hpp.
inline constexpr Win32Error kErrorNotSameDevice = 17;
inline constexpr Win32Error kErrorFileExists = 80;
inline constexpr Win32Error kErrorDiskFull = 112;
inline constexpr Win32Error kErrorDirNotEmpty = 145;
inline constexpr Win32Error kErrorAlreadyExists = 183;
inline constexpr Win32Error kErrorFilenameTooLong = 206;
inline constexpr Win32Error kErrorIoDevice = 1117;
inline constexpr Win32Error kErrorCantResolveFilename = 1921;

// What a path's metadata says, links followed.
struct FileInfo {
    bool directory = false;
    bool operator==(const FileInfo&) const = default;
};

// A file made by `create_new_file`, open for writing until `finish` or its destruction.
class FileWriter {
public:
    virtual ~FileWriter() = default;
    // WriteFile: all of the bytes, or the failure.
    virtual std::expected<void, Win32Error> write(std::span<const std::uint8_t> bytes) = 0;
    // Flushes and closes the file; a failure here means the bytes may not all be there.
    virtual std::expected<void, Win32Error> finish() = 0;
};

class FileSystem {
public:
    virtual ~FileSystem() = default;
    // The path on this machine for a path text; texts that are not drive paths come back unchanged.
    virtual std::string native_path(std::string_view path) const = 0;
    // Whether anything (a file or a folder) is at a native path whose metadata can be read.
    virtual bool metadata_readable(const std::string& native_path) const = 0;
    // The metadata of what is at a native path, links followed; none when it cannot be read.
    virtual std::optional<FileInfo> metadata(const std::string& native_path) const = 0;

    // CopyFileW(source, destination, fail-if-exists TRUE): an existing destination is never replaced,
    // and a copy that fails leaves no destination behind.
    virtual std::expected<void, Win32Error> copy_file(const std::string& source,
                                                      const std::string& destination) const = 0;
    // MoveFileExW(source, destination, 0): an existing destination is never replaced, and a move to
    // another volume fails (ERROR_NOT_SAME_DEVICE) instead of becoming a copy.
    virtual std::expected<void, Win32Error> move_file(const std::string& source,
                                                      const std::string& destination) const = 0;
    // CreateFileW(GENERIC_WRITE, CREATE_NEW): a new, empty file; ERROR_FILE_EXISTS when anything is
    // already there.
    virtual std::expected<std::unique_ptr<FileWriter>, Win32Error> create_new_file(
        const std::string& native_path) const = 0;
    // DeleteFileW.
    virtual std::expected<void, Win32Error> delete_file(const std::string& native_path) const = 0;
};

}  // namespace ostrel::platform::win

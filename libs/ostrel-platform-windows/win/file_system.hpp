#pragma once
// The file system as the platform logic sees it. Paths arrive as Windows writes them (a drive letter,
// a colon, backslashes); `native_path` turns one into the path of this machine, so a build that is not
// on Windows can keep a drive's files in a folder of its own.
#include <string>
#include <string_view>

namespace ostrel::platform::win {

class FileSystem {
public:
    virtual ~FileSystem() = default;
    // The path on this machine for a path text; texts that are not drive paths come back unchanged.
    virtual std::string native_path(std::string_view path) const = 0;
    // Whether anything (a file or a folder) is at a native path whose metadata can be read.
    virtual bool metadata_readable(const std::string& native_path) const = 0;
};

}  // namespace ostrel::platform::win

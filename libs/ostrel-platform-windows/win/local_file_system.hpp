#pragma once
// The real file system of this machine. Off Windows there are no drives, so a drive path
// (C:\Users\a.pdf) is looked for under a folder standing for the drives: <drives>/c/Users/a.pdf.
#include <filesystem>
#include <optional>

#include "ostrel-platform-windows/win/file_system.hpp"

namespace ostrel::platform::win {

class LocalFileSystem final : public FileSystem {
public:
    // Without a drives folder, drive paths are passed on as written.
    explicit LocalFileSystem(std::optional<std::filesystem::path> drives_folder = std::nullopt);

    std::string native_path(std::string_view path) const override;
    bool metadata_readable(const std::string& native_path) const override;

private:
    std::optional<std::filesystem::path> drives_folder_;
};

}  // namespace ostrel::platform::win

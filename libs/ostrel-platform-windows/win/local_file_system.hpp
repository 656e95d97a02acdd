#pragma once
// The real file system of this machine. Off Windows there are no drives, so a drive path
// (C:\Users\a.pdf) is looked for under a folder standing for the drives: <drives>/c/Users/a.pdf.
// Copies and moves use the primitives that refuse an existing destination themselves (an exclusive
// create, a rename that does not replace), so a file that appears after any check is never overwritten.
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
    std::optional<FileInfo> metadata(const std::string& native_path) const override;
    std::expected<void, Win32Error> copy_file(const std::string& source,
                                              const std::string& destination) const override;
    std::expected<void, Win32Error> move_file(const std::string& source,
                                              const std::string& destination) const override;
    std::expected<std::unique_ptr<FileWriter>, Win32Error> create_new_file(
        const std::string& native_path) const override;
    std::expected<void, Win32Error> delete_file(const std::string& native_path) const override;

private:
    std::optional<std::filesystem::path> drives_folder_;
};

// The Win32 code Windows gives for the failure an errno names. A cause Windows has no code for keeps
// its errno under the bit Windows leaves to applications' own codes (0x20000000).
Win32Error win32_error_from_errno(int error);

inline constexpr Win32Error kApplicationErrorBit = 0x20000000;

}  // namespace ostrel::platform::win

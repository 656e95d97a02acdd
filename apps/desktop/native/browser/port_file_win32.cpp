#include "browser/port_file.hpp"

#include <windows.h>

#include <algorithm>

namespace ostrel::desktop::browser {

std::expected<std::optional<std::string>, UnusablePortFile> read_port_file_bytes(
    const std::filesystem::path& path, std::size_t max_bytes) {
    // The browser rewrites the file while it runs, so every kind of sharing is allowed. A folder
    // cannot be opened this way at all, which makes it unusable as a file should be.
    const HANDLE file =
        ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
            return std::optional<std::string>();
        return std::unexpected(UnusablePortFile{});
    }
    struct FileCloser {
        HANDLE file;
        ~FileCloser() { ::CloseHandle(file); }
    } closer{file};
    // Only a file on a disk is read: a pipe or a device could keep the read waiting.
    if (::GetFileType(file) != FILE_TYPE_DISK) return std::unexpected(UnusablePortFile{});
    std::string text(max_bytes, '\0');
    std::size_t got = 0;
    while (got < text.size()) {
        DWORD n = 0;
        const auto want = static_cast<DWORD>(std::min<std::size_t>(text.size() - got, 1u << 20));
        if (!::ReadFile(file, text.data() + got, want, &n, nullptr))
            return std::unexpected(UnusablePortFile{});
        if (n == 0) break;
        got += n;
    }
    text.resize(got);
    return std::optional<std::string>(std::move(text));
}

}  // namespace ostrel::desktop::browser

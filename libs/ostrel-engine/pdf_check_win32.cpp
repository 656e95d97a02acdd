// The PDF check's open and read, with Win32 calls.
#include "ostrel-engine/platform_ops.hpp"

#include <windows.h>

#include <array>

#include "ostrel-core/support/utf8_path.hpp"

namespace ostrel::engine {
namespace {

constexpr std::array<char, 5> kPdfSignature = {'%', 'P', 'D', 'F', '-'};

// Closes the handle on every path out.
class FileHandle {
public:
    explicit FileHandle(HANDLE handle) : handle_(handle) {}
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    ~FileHandle() {
        if (handle_ != INVALID_HANDLE_VALUE) ::CloseHandle(handle_);
    }
    HANDLE get() const { return handle_; }

private:
    HANDLE handle_;
};

}  // namespace

PlatformResult<void> check_pdf_file(const std::string& file_system_path) {
    const auto invalid = [] { return std::unexpected(PlatformError{platform_error::InvalidDocument{}}); };
    std::wstring wide;
    try {
        wide = core::path_from_utf8(file_system_path).native();
    } catch (...) {
        return invalid();
    }
    // A final symbolic link or junction is opened as itself, not followed, and then refused; a folder
    // cannot be opened without backup semantics; anything but a disk file (a pipe, a console, a device)
    // is refused before it is read.
    FileHandle file(::CreateFileW(wide.c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (file.get() == INVALID_HANDLE_VALUE) return invalid();
    if (::GetFileType(file.get()) != FILE_TYPE_DISK) return invalid();
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(file.get(), &info) ||
        (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0)
        return invalid();
    std::array<char, kPdfSignature.size()> head{};
    DWORD got = 0;
    while (got < head.size()) {
        DWORD n = 0;
        if (!::ReadFile(file.get(), head.data() + got, static_cast<DWORD>(head.size() - got), &n, nullptr) ||
            n == 0)
            return invalid();
        got += n;
    }
    if (head != kPdfSignature) return invalid();
    return {};
}

}  // namespace ostrel::engine

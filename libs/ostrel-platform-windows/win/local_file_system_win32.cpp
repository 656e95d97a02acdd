// The file calls of Windows itself; their failures are its own codes.
#include <windows.h>

#include <algorithm>
#include <utility>

#include "ostrel-core/support/utf8_path.hpp"
#include "ostrel-platform-windows/win/local_file_system.hpp"

namespace ostrel::platform::win {
namespace {

// Returns the string by value; in the calls below the temporary lives until the end of the full
// expression, so its c_str() stays valid for the whole call.
std::wstring wide(const std::string& utf8) { return core::path_from_utf8(utf8).native(); }

// The code is kept per thread and later calls can replace it, so this must follow the failed call
// directly.
std::unexpected<Win32Error> last_error() { return std::unexpected(static_cast<Win32Error>(GetLastError())); }

// Closes on every path; `finish` flushes first and asks for both answers.
class Handle {
public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() {
        if (valid()) CloseHandle(handle_);
    }
    // CreateFileW reports failure with INVALID_HANDLE_VALUE, not null, so that value also marks a
    // handle already closed.
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return handle_; }
    // The member is reset first, so the destructor does not close the handle a second time,
    // whatever CloseHandle answers.
    bool close() { return CloseHandle(std::exchange(handle_, INVALID_HANDLE_VALUE)) != 0; }

private:
    HANDLE handle_;
};

class LocalFileWriter final : public FileWriter {
public:
    explicit LocalFileWriter(HANDLE handle) : file_(handle) {}
    std::expected<void, Win32Error> write(std::span<const std::uint8_t> bytes) override {
        if (!file_.valid()) return std::unexpected(kErrorInvalidHandle);
        while (!bytes.empty()) {
            // WriteFile takes a 32-bit count, so larger spans go out in pieces of at most 1 GiB:
            // 2.5 GiB takes at least three calls. The loop advances by what was written, not by
            // what was asked.
            const DWORD want = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
            DWORD written = 0;
            if (!WriteFile(file_.get(), bytes.data(), want, &written, nullptr)) return last_error();
            bytes = bytes.subspan(written);
        }
        return {};
    }
    std::expected<void, Win32Error> finish() override {
        if (!file_.valid()) return std::unexpected(kErrorInvalidHandle);
        const bool flushed = FlushFileBuffers(file_.get()) != 0;
        // The flush error is saved now because closing may replace the thread's last error. The
        // handle is closed even when the flush failed, and a failure to close is reported ahead of
        // the flush error.
        const Win32Error flush_error = flushed ? kErrorSuccess : static_cast<Win32Error>(GetLastError());
        if (!file_.close()) return last_error();
        if (!flushed) return std::unexpected(flush_error);
        return {};
    }

private:
    Handle file_;
};

}  // namespace

std::optional<FileInfo> LocalFileSystem::metadata(const std::string& native_path) const {
    // Opened for no access at all, folders included, so the answer is the link's target's.
    Handle file(CreateFileW(wide(native_path).c_str(), 0,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                            FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    // Failures of every kind become nullopt, so a missing file and a refused one look the same to
    // the caller.
    if (!file.valid()) return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(file.get(), &info)) return std::nullopt;
    return FileInfo{.directory = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0};
}

std::expected<void, Win32Error> LocalFileSystem::copy_file(const std::string& source,
                                                           const std::string& destination) const {
    // TRUE makes CopyFileW fail when the destination exists, instead of replacing it.
    if (!CopyFileW(wide(source).c_str(), wide(destination).c_str(), TRUE)) return last_error();
    return {};
}

std::expected<void, Win32Error> LocalFileSystem::move_file(const std::string& source,
                                                           const std::string& destination) const {
    // With no flags, an existing destination is not replaced, and a file is not copied across to
    // another volume: both cases fail.
    if (!MoveFileExW(wide(source).c_str(), wide(destination).c_str(), 0)) return last_error();
    return {};
}

std::expected<std::unique_ptr<FileWriter>, Win32Error> LocalFileSystem::create_new_file(
    const std::string& native_path) const {
    // CREATE_NEW fails if the name exists. The share mode of 0 keeps others from opening the file
    // until the writer closes it.
    const HANDLE handle = CreateFileW(wide(native_path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return last_error();
    // The writer now owns the handle and closes it in finish or in its destructor.
    return std::make_unique<LocalFileWriter>(handle);
}

std::expected<void, Win32Error> LocalFileSystem::delete_file(const std::string& native_path) const {
    // DeleteFileW refuses folders and read-only files. A file others hold open with delete sharing
    // is marked for deletion, so success need not mean that it is gone at once.
    if (!DeleteFileW(wide(native_path).c_str())) return last_error();
    return {};
}

}  // namespace ostrel::platform::win

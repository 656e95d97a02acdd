#pragma once
// Process queries: the program's own process, and the image path and application user model id of the
// process behind a window. Each call answers as the Windows function it stands for.
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>

#include "ostrel-platform-windows/win/types.hpp"

namespace ostrel::platform::win {

class ProcessSystem {
public:
    virtual ~ProcessSystem() = default;

    // GetCurrentProcessId.
    virtual std::uint32_t current_process_id() const = 0;
    // GetModuleFileNameW(NULL): the full path of the program's own executable, or the last error.
    virtual std::expected<std::u16string, Win32Error> own_module_file_name() const = 0;
    // OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid); none when it fails.
    virtual std::optional<ProcessHandle> open_process(std::uint32_t pid) const = 0;
    // QueryFullProcessImageNameW(flags 0) into a buffer of `capacity` units, the NUL included: the
    // path, or the last error (ERROR_INSUFFICIENT_BUFFER when it does not fit).
    virtual std::expected<std::u16string, Win32Error> query_full_process_image_name(
        ProcessHandle process, std::uint32_t capacity) const = 0;
    // GetApplicationUserModelId: `length` is the buffer's size in units on the way in and the id's
    // length with its NUL on the way out. Answers ERROR_SUCCESS, ERROR_INSUFFICIENT_BUFFER (with the
    // length needed) or another code such as APPMODEL_ERROR_NO_APPLICATION.
    virtual Win32Error application_user_model_id(ProcessHandle process, std::uint32_t& length,
                                                 std::span<char16_t> buffer) const = 0;
    // CloseHandle.
    virtual bool close_handle(ProcessHandle process) const = 0;
};

}  // namespace ostrel::platform::win

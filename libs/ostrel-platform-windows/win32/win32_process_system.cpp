#include "ostrel-platform-windows/win32/win32_process_system.hpp"

#include <windows.h>

#include <algorithm>
#include <cstdint>

#include "ostrel-platform-windows/win32/declare/appmodel.hpp"
#include "ostrel-platform-windows/win32/handles.hpp"

namespace ostrel::platform::win32 {
namespace {

// The longest path a module file name can have (the \\?\ form).
constexpr DWORD kLongestPath = 32768;

HANDLE handle_of(win::ProcessHandle process) { return to_handle<HANDLE>(process); }

win::Win32Error last_error() { return static_cast<win::Win32Error>(GetLastError()); }

}  // namespace

std::uint32_t Win32ProcessSystem::current_process_id() const { return GetCurrentProcessId(); }

std::expected<std::u16string, win::Win32Error> Win32ProcessSystem::own_module_file_name() const {
    // The function cuts a name that does not fit without saying how long it is: the buffer grows until
    // the name fits.
    for (DWORD size = MAX_PATH;; size = std::min(size * 2, kLongestPath)) {
        std::u16string buffer(size, u'\0');
        SetLastError(ERROR_SUCCESS);
        const DWORD length = GetModuleFileNameW(nullptr, reinterpret_cast<wchar_t*>(buffer.data()), size);
        if (length == 0) return std::unexpected(last_error());
        if (length < size && GetLastError() != ERROR_INSUFFICIENT_BUFFER) {
            buffer.resize(length);
            return buffer;
        }
        if (size == kLongestPath) return std::unexpected(win::kErrorInsufficientBuffer);
    }
}

std::optional<win::ProcessHandle> Win32ProcessSystem::open_process(std::uint32_t pid) const {
    const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (!process) return std::nullopt;
    return from_handle(process);
}

std::expected<std::u16string, win::Win32Error> Win32ProcessSystem::query_full_process_image_name(
    win::ProcessHandle process, std::uint32_t capacity) const {
    std::u16string buffer(std::max<std::uint32_t>(capacity, 1), u'\0');
    DWORD length = capacity;
    if (!QueryFullProcessImageNameW(handle_of(process), 0, reinterpret_cast<wchar_t*>(buffer.data()),
                                    &length))
        return std::unexpected(last_error());
    buffer.resize(std::min<std::size_t>(length, buffer.size()));
    return buffer;
}

win::Win32Error Win32ProcessSystem::application_user_model_id(win::ProcessHandle process,
                                                              std::uint32_t& length,
                                                              std::span<char16_t> buffer) const {
    static const auto get_id =
        declare::kernel32_function<declare::GetApplicationUserModelIdFn>("GetApplicationUserModelId");
    // A system without the function has no application ids for any process.
    if (!get_id) return win::kAppModelErrorNoApplication;
    // Never more than the buffer holds, whatever the caller says its size is.
    UINT32 units = static_cast<UINT32>(std::min<std::size_t>(length, buffer.size()));
    const LONG answer =
        get_id(handle_of(process), &units, units == 0 ? nullptr : reinterpret_cast<wchar_t*>(buffer.data()));
    length = units;
    return static_cast<win::Win32Error>(answer);
}

bool Win32ProcessSystem::close_handle(win::ProcessHandle process) const {
    return CloseHandle(handle_of(process)) != 0;
}

}  // namespace ostrel::platform::win32

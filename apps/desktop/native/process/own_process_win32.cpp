#include "process/own_process.hpp"

// windows.h first: the headers after it build on its definitions.
#include <windows.h>

#include <process.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "ostrel-platform-windows/utf16.hpp"

namespace ostrel::desktop {
namespace {

// A path can be longer than MAX_PATH once long paths are enabled.
constexpr DWORD kLongestPath = 32768;

unsigned __stdcall run_thread_job(void* job) {
    (*static_cast<const std::function<void()>*>(job))();
    return 0;
}

std::string utf8(const wchar_t* text) {
    const std::wstring_view units(text);
    return platform::from_utf16(std::u16string(units.begin(), units.end()));
}

}  // namespace

std::optional<std::filesystem::path> own_executable_file() {
    std::wstring buffer(MAX_PATH, L'\0');
    while (true) {
        const DWORD n = ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0) return std::nullopt;
        // A path that filled the buffer may have been cut: try again with room to spare.
        if (n < buffer.size()) {
            buffer.resize(n);
            return std::filesystem::path(buffer);
        }
        if (buffer.size() >= kLongestPath) return std::nullopt;
        buffer.resize(buffer.size() * 2);
    }
}

std::vector<std::string> program_arguments(int argc, char** argv) {
    int count = 0;
    wchar_t** wide_args = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (wide_args == nullptr) return {argv, argv + argc};
    std::vector<std::string> args;
    args.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) args.push_back(utf8(wide_args[i]));
    ::LocalFree(wide_args);
    return args;
}

// The thread goes unnamed: the name is a debugging aid, and this toolchain's headers lack the call.
bool run_on_large_stack(std::size_t stack_bytes, std::string_view, const std::function<void()>& job) {
    // _beginthreadex rather than CreateThread, so the C runtime's per-thread state is set up for it.
    const std::uintptr_t handle = ::_beginthreadex(nullptr, static_cast<unsigned>(stack_bytes),
                                                   &run_thread_job, const_cast<std::function<void()>*>(&job),
                                                   STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    if (handle == 0) return false;
    const auto thread = reinterpret_cast<HANDLE>(handle);
    ::WaitForSingleObject(thread, INFINITE);
    ::CloseHandle(thread);
    return true;
}

// Windows has no signal for a write to a closed pipe: the write fails with ERROR_NO_DATA.
void ignore_broken_pipes() {}

void append_to_file(const std::filesystem::path& path, std::string_view bytes) {
    // FILE_APPEND_DATA alone: every write lands at the file's current end whoever else writes. Others
    // may read, write and delete meanwhile, as on the systems where the file is not locked.
    const HANDLE file =
        ::CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    for (std::size_t done = 0; done < bytes.size();) {
        DWORD written = 0;
        const auto chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
        if (!::WriteFile(file, bytes.data() + done, chunk, &written, nullptr) || written == 0) break;
        done += written;
    }
    ::CloseHandle(file);
}

}  // namespace ostrel::desktop

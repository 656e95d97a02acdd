#include <windows.h>

#include "ostrel-core/support/utf8_path.hpp"
#include "shell/single_instance.hpp"
#include "shell/win32/path_key.hpp"
#include "shell/win32/wide_text.hpp"

namespace ostrel::desktop::shell {

namespace fs = std::filesystem;

namespace {

// "Local\" names live in the signed-in user's session; the folder (under the user's profile) keeps
// two users of one session apart, and goes in as its key.
std::wstring mutex_name(const fs::path& folder, std::string_view lock) {
    return win32::wide("Local\\ostrel-" + win32::path_key(folder) + "-" + std::string(lock));
}

std::shared_ptr<void> closed_with(HANDLE mutex, bool owned) {
    return std::shared_ptr<void>(mutex, [owned](void* handle) {
        if (owned) ReleaseMutex(static_cast<HANDLE>(handle));
        CloseHandle(static_cast<HANDLE>(handle));
    });
}

}  // namespace

std::optional<fs::path> default_run_folder() {
    const wchar_t* local = _wgetenv(L"LOCALAPPDATA");
    if (local == nullptr || *local == L'\0') return std::nullopt;
    return core::path_from_utf8(win32::narrow(local));
}

ShellResult<InstanceLocks> take_instance_locks(const fs::path& folder) {
    InstanceLocks locks;
    HANDLE starting = CreateMutexW(nullptr, FALSE, mutex_name(folder, "starting").c_str());
    if (starting == nullptr)
        return std::unexpected(
            ShellError(shell_error::Refused{win32::system_error_text("cannot take the start lock")}));
    // No time limit: its holder is starting, not stuck. A holder that ended without letting go
    // (abandoned) has let go.
    const DWORD waited = WaitForSingleObject(starting, INFINITE);
    if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) {
        CloseHandle(starting);
        return std::unexpected(
            ShellError(shell_error::Refused{win32::system_error_text("cannot take the start lock")}));
    }
    locks.starting = closed_with(starting, true);
    // The instance mutex exists for as long as the running program keeps it open.
    HANDLE instance = CreateMutexW(nullptr, FALSE, mutex_name(folder, "instance").c_str());
    if (instance == nullptr)
        return std::unexpected(
            ShellError(shell_error::Refused{win32::system_error_text("cannot open the instance lock")}));
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(instance);
        return locks;
    }
    locks.instance = closed_with(instance, false);
    return locks;
}

}  // namespace ostrel::desktop::shell

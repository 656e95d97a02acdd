/*
 * Finds an installed Edge or Chrome and starts it on one address as an app window with a profile
 * folder of its own. The search asks the registry first and the usual install folders after, and
 * gives a path only if a file is there. The caller passes that path on to open_app_window, which
 * builds the command line and does not wait for the browser to end.
 */
#include "shell/win32/app_window.hpp"

#include <windows.h>

#include <array>

#include "ostrel-core/support/utf8_path.hpp"
#include "shell/win32/wide_text.hpp"

namespace ostrel::desktop::shell::win32 {

namespace fs = std::filesystem;

namespace {

std::optional<fs::path> registered_program(HKEY root, const wchar_t* exe) {
    const std::wstring key = L"Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\" + std::wstring(exe);
    wchar_t value[MAX_PATH * 2];
    // In bytes, as RegGetValueW counts. A value that does not fit is an error and so counts as not
    // registered.
    DWORD size = sizeof value;
    if (RegGetValueW(root, key.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS)
        return std::nullopt;
    std::wstring path(value);
    if (path.size() >= 2 && path.front() == L'"' && path.back() == L'"')
        path = path.substr(1, path.size() - 2);
    std::error_code error;
    if (path.empty() || !fs::is_regular_file(fs::path(path), error)) return std::nullopt;
    return fs::path(path);
}

std::optional<fs::path> under_environment(const wchar_t* variable, const wchar_t* rest) {
    const wchar_t* base = _wgetenv(variable);
    // An empty base would leave a relative path, looked up in the current folder.
    if (base == nullptr || *base == L'\0') return std::nullopt;
    fs::path path = fs::path(base) / rest;
    std::error_code error;
    if (!fs::is_regular_file(path, error)) return std::nullopt;
    return path;
}

// One argument as CommandLineToArgvW reads it back: quoted, with its quotes and the backslashes
// before them escaped.
std::wstring quoted(const std::wstring& argument) {
    std::wstring out = L"\"";
    std::size_t backslashes = 0;
    for (wchar_t c : argument) {
        // Held back until the next character shows what they mean: a\"b has one before a quote and
        // gets 1 * 2 + 1 = 3, while those before other characters stay as they are.
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        if (c == L'"')
            out.append(backslashes * 2 + 1, L'\\');
        else
            out.append(backslashes, L'\\');
        backslashes = 0;
        out += c;
    }
    out.append(backslashes * 2, L'\\');
    return out + L"\"";
}

}  // namespace

std::optional<fs::path> find_app_browser() {
    // Edge is looked for under both roots before Chrome, and the user's own entry goes before the
    // machine's.
    for (const wchar_t* exe : {L"msedge.exe", L"chrome.exe"})
        for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE})
            if (auto path = registered_program(root, exe)) return path;
    const std::array<std::pair<const wchar_t*, const wchar_t*>, 5> usual{{
        {L"ProgramFiles(x86)", L"Microsoft\\Edge\\Application\\msedge.exe"},
        {L"ProgramFiles", L"Microsoft\\Edge\\Application\\msedge.exe"},
        {L"ProgramFiles", L"Google\\Chrome\\Application\\chrome.exe"},
        {L"ProgramFiles(x86)", L"Google\\Chrome\\Application\\chrome.exe"},
        {L"LOCALAPPDATA", L"Google\\Chrome\\Application\\chrome.exe"},
    }};
    for (const auto& [variable, rest] : usual)
        if (auto path = under_environment(variable, rest)) return path;
    return std::nullopt;
}

ShellResult<void> open_app_window(const fs::path& browser, const std::string& url, const fs::path& profile) {
    std::error_code error;
    fs::create_directories(profile, error);
    std::wstring command = quoted(browser.native()) + L" " + quoted(L"--app=" + wide(url)) + L" " +
                           quoted(L"--user-data-dir=" + profile.native()) +
                           L" --no-first-run --no-default-browser-check";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // CreateProcessW may write into the command line, hence the mutable data().
    if (!CreateProcessW(browser.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process))
        return std::unexpected(ShellError(
            shell_error::Refused{system_error_text("cannot start " + core::path_to_utf8(browser))}));
    // Closing the handles does not end the browser; keeping them would leak two per window.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return {};
}

}  // namespace ostrel::desktop::shell::win32

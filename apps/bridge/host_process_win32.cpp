#include <windows.h>

#include <algorithm>
#include <array>
#include <cwctype>
#include <thread>
#include <utility>

#include "bridge/host_process.hpp"
#include "ostrel-core/support/utf8_path.hpp"

namespace ostrel::bridge {
namespace {

// As large as a pipe's buffer on Linux, so a host's reply waits as little for its reader here.
constexpr DWORD kPipeBytes = 64 * 1024;
constexpr DWORD kMaxCallBytes = 1u << 30;

std::error_code last_error() {
    const DWORD error = ::GetLastError();
    if (error == ERROR_BROKEN_PIPE || error == ERROR_NO_DATA)
        return std::make_error_code(std::errc::broken_pipe);
    return {static_cast<int>(error), std::system_category()};
}

HANDLE handle_of(std::intptr_t native) { return reinterpret_cast<HANDLE>(native); }
std::intptr_t native_of(HANDLE handle) { return reinterpret_cast<std::intptr_t>(handle); }

std::wstring wide(std::string_view utf8) { return core::path_from_utf8(utf8).native(); }

// One argument quoted so that the C runtime's command-line parser gives it back unchanged.
void append_quoted(std::wstring& line, const std::wstring& argument) {
    if (!line.empty()) line += L' ';
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
        line += argument;
        return;
    }
    line += L'"';
    std::size_t backslashes = 0;
    for (wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        line.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        line += c;
    }
    line.append(backslashes * 2, L'\\');
    line += L'"';
}

std::wstring upper(std::wstring text) {
    for (wchar_t& c : text) c = static_cast<wchar_t>(std::towupper(c));
    return text;
}

// The block CreateProcessW takes: NAME=value entries sorted by name without regard to case, as
// Windows keeps them, each ended by a NUL, and one more NUL at the end.
std::wstring environment_block(const std::map<std::string, std::string>& environment) {
    std::vector<std::pair<std::wstring, std::wstring>> entries;
    for (const auto& [name, value] : environment) entries.emplace_back(wide(name), wide(value));
    const bool has_root =
        std::ranges::any_of(entries, [](const auto& e) { return upper(e.first) == L"SYSTEMROOT"; });
    if (!has_root) {
        std::wstring root(MAX_PATH, L'\0');
        const DWORD n =
            ::GetEnvironmentVariableW(L"SystemRoot", root.data(), static_cast<DWORD>(root.size()));
        if (n > 0 && n < root.size()) entries.emplace_back(L"SystemRoot", root.substr(0, n));
    }
    std::ranges::sort(entries, [](const auto& a, const auto& b) { return upper(a.first) < upper(b.first); });
    std::wstring block;
    for (const auto& [name, value] : entries) {
        block += name;
        block += L'=';
        block += value;
        block += L'\0';
    }
    // An empty block still needs its first entry's place.
    if (block.empty()) block += L'\0';
    block += L'\0';
    return block;
}

// A pipe whose one end the child inherits; the other end stays in this process alone.
struct Pipe {
    HANDLE read = nullptr;
    HANDLE write = nullptr;
};

bool make_pipe(Pipe& pipe, bool child_reads) {
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    if (!::CreatePipe(&pipe.read, &pipe.write, &inherit, kPipeBytes)) return false;
    return ::SetHandleInformation(child_reads ? pipe.write : pipe.read, HANDLE_FLAG_INHERIT, 0);
}

void close_pipe(Pipe& pipe) {
    if (pipe.read) ::CloseHandle(std::exchange(pipe.read, nullptr));
    if (pipe.write) ::CloseHandle(std::exchange(pipe.write, nullptr));
}

std::string read_to_end(HANDLE handle) {
    std::string text;
    char buffer[16 * 1024];
    DWORD n = 0;
    while (::ReadFile(handle, buffer, sizeof buffer, &n, nullptr) && n > 0) text.append(buffer, n);
    return text;
}

}  // namespace

std::expected<HostProcess, std::error_code> HostProcess::start(
    const std::string& program, const std::map<std::string, std::string>& environment,
    const std::vector<std::string>& arguments) {
    Pipe in, out, err;
    const auto fail = [&](std::error_code error) {
        close_pipe(in);
        close_pipe(out);
        close_pipe(err);
        return std::unexpected(error);
    };
    if (!make_pipe(in, true) || !make_pipe(out, false) || !make_pipe(err, false)) return fail(last_error());

    // The child inherits its three pipe ends and nothing else, whatever other handles of this process
    // are inheritable at the moment (another test's pipes, say).
    std::array<HANDLE, 3> inherited{in.read, out.write, err.write};
    SIZE_T list_bytes = 0;
    ::InitializeProcThreadAttributeList(nullptr, 1, 0, &list_bytes);
    std::vector<unsigned char> list_storage(list_bytes);
    auto* attributes = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(list_storage.data());
    if (!::InitializeProcThreadAttributeList(attributes, 1, 0, &list_bytes)) return fail(last_error());
    struct ListDeleter {
        LPPROC_THREAD_ATTRIBUTE_LIST list;
        ~ListDeleter() { ::DeleteProcThreadAttributeList(list); }
    } list_deleter{attributes};
    if (!::UpdateProcThreadAttribute(attributes, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, inherited.data(),
                                     sizeof(inherited), nullptr, nullptr))
        return fail(last_error());

    STARTUPINFOEXW startup{};
    startup.StartupInfo.cb = sizeof(startup);
    startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    startup.StartupInfo.hStdInput = in.read;
    startup.StartupInfo.hStdOutput = out.write;
    startup.StartupInfo.hStdError = err.write;
    startup.lpAttributeList = attributes;

    const std::wstring application = wide(program);
    std::wstring command_line;
    append_quoted(command_line, application);
    for (const auto& argument : arguments) append_quoted(command_line, wide(argument));
    std::wstring block = environment_block(environment);

    PROCESS_INFORMATION process{};
    const BOOL started =
        ::CreateProcessW(application.c_str(), command_line.data(), nullptr, nullptr, TRUE,
                         CREATE_UNICODE_ENVIRONMENT | CREATE_NO_WINDOW | EXTENDED_STARTUPINFO_PRESENT,
                         block.data(), nullptr, &startup.StartupInfo, &process);
    if (!started) return fail(last_error());
    ::CloseHandle(process.hThread);
    // The child's ends are the child's now: with them closed here, each pipe ends when the child's does.
    ::CloseHandle(std::exchange(in.read, nullptr));
    ::CloseHandle(std::exchange(out.write, nullptr));
    ::CloseHandle(std::exchange(err.write, nullptr));
    return HostProcess(native_of(process.hProcess), native_of(in.write), native_of(out.read),
                       native_of(err.read));
}

void HostProcess::close_native(Native& pipe_end) {
    if (pipe_end != -1) ::CloseHandle(handle_of(pipe_end));
    pipe_end = -1;
}

void HostProcess::release_process(Native& process) { close_native(process); }

std::expected<void, std::error_code> HostProcess::write(std::string_view bytes) {
    while (!bytes.empty()) {
        DWORD n = 0;
        const auto want = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), kMaxCallBytes));
        if (!::WriteFile(handle_of(in_), bytes.data(), want, &n, nullptr))
            return std::unexpected(last_error());
        bytes.remove_prefix(n);
    }
    return {};
}

std::expected<std::size_t, std::error_code> HostProcess::read_exactly(char* data, std::size_t size) {
    std::size_t got = 0;
    while (got < size) {
        DWORD n = 0;
        const auto want = static_cast<DWORD>(std::min<std::size_t>(size - got, kMaxCallBytes));
        if (!::ReadFile(handle_of(out_), data + got, want, &n, nullptr)) {
            if (::GetLastError() == ERROR_BROKEN_PIPE) break;  // the host's output has ended
            return std::unexpected(last_error());
        }
        if (n == 0) break;
        got += n;
    }
    return got;
}

HostExit HostProcess::finish(bool end_input) {
    HostExit exit;
    if (end_input) close_input();
    // A pipe cannot be waited on together with another here, so standard error drains on a thread of
    // its own while the output drains on this one: a chatty host cannot block on a full pipe.
    std::thread errors([&exit, err = handle_of(err_)] { exit.error_output = read_to_end(err); });
    if (out_ != -1) exit.output = read_to_end(handle_of(out_));
    errors.join();
    ::WaitForSingleObject(handle_of(process_), INFINITE);
    DWORD code = 0;
    if (::GetExitCodeProcess(handle_of(process_), &code)) exit.status = static_cast<int>(code);
    waited_ = true;
    return exit;
}

}  // namespace ostrel::bridge

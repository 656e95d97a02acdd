// Other programs started with pipes, with Win32 calls. Windows has no sqlite3 tool here, so its
// stand-in runs the same scripts in this process, printing rows as the tool's list mode does.
#include "ostrel-storage/testing/storage_testing.hpp"

#include <gtest/gtest.h>

#include <windows.h>

#include <sqlite3.h>

#include <utility>

#include "ostrel-core/support/utf8_path.hpp"

namespace ostrel::storage::testing {
namespace {

// A path's native string is UTF-16 on Windows, so the path conversion also serves for arguments
// and environment entries.
std::wstring wide(std::string_view utf8) { return core::path_from_utf8(utf8).native(); }

// One argument quoted so that the C runtime's command-line parser gives it back unchanged.
void append_quoted(std::wstring& line, const std::wstring& argument) {
    if (!line.empty()) line += L' ';
    // An empty argument has to be quoted too, or it would vanish from the command line.
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
        line += argument;
        return;
    }
    line += L'"';
    // Backslashes are counted and held back, because what they mean depends on whether a quote
    // follows them.
    std::size_t backslashes = 0;
    for (wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Before a quote, n backslashes become 2n + 1, the last one escaping the quote: one
        // backslash and a quote are written as three backslashes and a quote. Before other
        // characters they stay as they are.
        line.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        line += c;
    }
    // The closing quote comes next, so trailing backslashes are doubled to keep them from escaping
    // it: two become four.
    line.append(backslashes * 2, L'\\');
    line += L'"';
}

// This process's environment with `extra` entries (NAME=value) added, as a block for CreateProcessW.
std::wstring environment_block(const std::vector<std::string>& extra) {
    std::wstring block;
    if (wchar_t* strings = ::GetEnvironmentStringsW()) {
        // The block is a run of null-terminated strings closed by an empty one, so each step skips
        // an entry and its terminator.
        for (const wchar_t* entry = strings; *entry; entry += std::wcslen(entry) + 1) {
            block += entry;
            block += L'\0';
        }
        ::FreeEnvironmentStringsW(strings);
    }
    for (const auto& entry : extra) {
        block += wide(entry);
        block += L'\0';
    }
    block += L'\0';
    return block;
}

// Once every write handle of the pipe is closed and the data is used up, ReadFile fails, and that
// ends the loop.
std::string read_all(HANDLE handle) {
    std::string out;
    char buffer[8192];
    DWORD n = 0;
    while (::ReadFile(handle, buffer, sizeof buffer, &n, nullptr) && n > 0) out.append(buffer, n);
    return out;
}

// Nulls the caller's handle as it closes it, so closing twice does nothing.
void close(void*& handle) {
    if (handle != nullptr) ::CloseHandle(std::exchange(handle, nullptr));
}

// sqlite3's list mode: the columns of a row joined by the separator, NULL as nothing, a row a line.
class ListPrinter {
public:
    explicit ListPrinter(sqlite3* db) : db_(db) {}

    // Runs `script`: dot commands of the list mode, then statements. False on the first failure, as
    // with -bail.
    bool run(std::string_view script) {
        std::string sql;
        std::size_t at = 0;
        while (at < script.size()) {
            std::size_t end = script.find('\n', at);
            if (end == std::string_view::npos) end = script.size();
            std::string_view line = script.substr(at, end - at);
            at = end + 1;
            // Comment lines and dot commands are recognised only between statements; while sql
            // holds an unfinished statement, such a line is part of it.
            if (sql.empty() && line.starts_with("--")) continue;
            if (sql.empty() && line.starts_with('.')) {
                if (!dot_command(line)) return false;
                continue;
            }
            sql.append(line);
            sql += '\n';
            // sqlite3_complete wants a semicolon outside strings, comments and trigger bodies, so
            // a statement can span several lines before it runs.
            if (sqlite3_complete(sql.c_str())) {
                if (!statements(sql)) return false;
                sql.clear();
            }
        }
        // A last statement without its semicolon still runs here, while leftover white space
        // counts as success.
        return sql.find_first_not_of(" \t\r\n") == std::string::npos || statements(sql);
    }
    const std::string& output() const { return output_; }

private:
    bool dot_command(std::string_view line) {
        if (line.starts_with(".mode list")) return true;
        if (line.starts_with(".separator ")) {
            // 11 is the length of ".separator " with its space. One pair of surrounding quotes is
            // dropped, so ";" in quotes sets a bare semicolon.
            std::string_view value = line.substr(11);
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
                value = value.substr(1, value.size() - 2);
            separator_ = value;
            return true;
        }
        // Any other dot command counts as a failure and ends the script.
        return false;
    }

    bool statements(const std::string& sql) {
        const char* rest = sql.c_str();
        while (*rest) {
            sqlite3_stmt* statement = nullptr;
            // Compiles one statement and moves rest to the text after it, which is how several
            // statements in one string run in turn.
            if (sqlite3_prepare_v2(db_, rest, -1, &statement, &rest) != SQLITE_OK) return false;
            // Text holding only white space or a comment compiles to no statement, so there is
            // nothing to step or finalize.
            if (statement == nullptr) continue;
            int rc;
            while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
                for (int i = 0; i < sqlite3_column_count(statement); ++i) {
                    if (i > 0) output_ += separator_;
                    // The text pointer is null for an SQL NULL, which leaves the field empty: 1,
                    // NULL, 3 prints as 1||3.
                    if (const unsigned char* text = sqlite3_column_text(statement, i))
                        output_ += reinterpret_cast<const char*>(text);
                }
                output_ += '\n';
            }
            sqlite3_finalize(statement);
            // The loop also ends on an error, so the statement is finalized first and the result
            // judged after.
            if (rc != SQLITE_DONE) return false;
        }
        return true;
    }

    sqlite3* db_;
    std::string separator_ = "|";
    std::string output_;
};

}  // namespace

ProgramResult run_sqlite3(const std::filesystem::path& database, std::string_view script) {
    sqlite3* db = nullptr;
    ProgramResult result;
    if (sqlite3_open_v2(core::path_to_utf8(database).c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails, and it has to be closed; a
        // null one is accepted.
        sqlite3_close_v2(db);
        result.exit_status = 1;
        return result;
    }
    ListPrinter printer(db);
    result.exit_status = printer.run(script) ? 0 : 1;
    // Rows printed before a failing statement are kept in the output.
    result.output = printer.output();
    sqlite3_close_v2(db);
    return result;
}

Child::Child(const std::vector<std::string>& argv, const std::vector<std::string>& extra_env) {
    // CreatePipe applies these attributes to both ends of a pipe, so the parent's ends have
    // inheritance switched off again below.
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE child_input = nullptr, child_output = nullptr, input = nullptr, output = nullptr;
    if (!::CreatePipe(&child_input, &input, &inheritable, 0) ||
        !::CreatePipe(&output, &child_output, &inheritable, 0)) {
        ADD_FAILURE() << "could not make pipes for " << argv.front();
        return;
    }
    // The parent's ends stay here, so that no child holds another's input open.
    ::SetHandleInformation(input, HANDLE_FLAG_INHERIT, 0);
    ::SetHandleInformation(output, HANDLE_FLAG_INHERIT, 0);
    std::wstring line;
    for (const auto& argument : argv) append_quoted(line, wide(argument));
    std::wstring environment = environment_block(extra_env);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = child_input;
    startup.hStdOutput = child_output;
    startup.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION started{};
    // CreateProcessW may write into the command line, so it gets the string's own buffer. The flag
    // marks the environment block as wide characters. The parent then closes its copies of the
    // child's ends, as read_all would otherwise never reach the end of the output.
    const BOOL ok = ::CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_UNICODE_ENVIRONMENT,
                                     environment.data(), nullptr, &startup, &started);
    ::CloseHandle(child_input);
    ::CloseHandle(child_output);
    input_ = input;
    output_ = output;
    if (!ok) {
        ADD_FAILURE() << "could not start " << argv.front() << " (error " << ::GetLastError() << ")";
        close(input_);
        close(output_);
        return;
    }
    ::CloseHandle(started.hThread);
    // The process handle is kept for finish(), which waits on it, reads the exit code and closes
    // it.
    process_ = started.hProcess;
}

Child::Child(Child&& other) noexcept
    : process_(std::exchange(other.process_, nullptr)),
      input_(std::exchange(other.input_, nullptr)),
      output_(std::exchange(other.output_, nullptr)) {}

Child::~Child() {
    if (process_ != nullptr) (void)finish();
}

void Child::release() { close(input_); }

// Releases the input, drains the output and only then waits, since a child blocked on a full pipe
// would not exit. A second call finds no process and returns the default result.
ProgramResult Child::finish() {
    release();
    ProgramResult result;
    if (process_ == nullptr) return result;
    result.output = read_all(output_);
    close(output_);
    ::WaitForSingleObject(process_, INFINITE);
    DWORD code = 0;
    if (::GetExitCodeProcess(process_, &code)) result.exit_status = static_cast<int>(code);
    close(process_);
    return result;
}

std::filesystem::path self_executable() {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        // A result equal to the buffer size means the path was cut off, so the buffer doubles,
        // from 260 to 520 and on, until the path fits.
        if (n < buffer.size()) return std::filesystem::path(buffer.substr(0, n));
        buffer.resize(buffer.size() * 2);
    }
}

}  // namespace ostrel::storage::testing

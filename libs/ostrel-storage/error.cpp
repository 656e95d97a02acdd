#include "ostrel-storage/error.hpp"

#include <fmt/format.h>

#include <sqlite3.h>

namespace ostrel::storage {
namespace {

// SQLite offers the English text of a code but not its C name, which is what a developer greps for.
std::string_view primary_code_name(int code) {
    switch (code & 0xff) {
        case SQLITE_OK: return "SQLITE_OK";
        case SQLITE_ERROR: return "SQLITE_ERROR";
        case SQLITE_INTERNAL: return "SQLITE_INTERNAL";
        case SQLITE_PERM: return "SQLITE_PERM";
        case SQLITE_ABORT: return "SQLITE_ABORT";
        case SQLITE_BUSY: return "SQLITE_BUSY";
        case SQLITE_LOCKED: return "SQLITE_LOCKED";
        case SQLITE_NOMEM: return "SQLITE_NOMEM";
        case SQLITE_READONLY: return "SQLITE_READONLY";
        case SQLITE_INTERRUPT: return "SQLITE_INTERRUPT";
        case SQLITE_IOERR: return "SQLITE_IOERR";
        case SQLITE_CORRUPT: return "SQLITE_CORRUPT";
        case SQLITE_NOTFOUND: return "SQLITE_NOTFOUND";
        case SQLITE_FULL: return "SQLITE_FULL";
        case SQLITE_CANTOPEN: return "SQLITE_CANTOPEN";
        case SQLITE_PROTOCOL: return "SQLITE_PROTOCOL";
        case SQLITE_EMPTY: return "SQLITE_EMPTY";
        case SQLITE_SCHEMA: return "SQLITE_SCHEMA";
        case SQLITE_TOOBIG: return "SQLITE_TOOBIG";
        case SQLITE_CONSTRAINT: return "SQLITE_CONSTRAINT";
        case SQLITE_MISMATCH: return "SQLITE_MISMATCH";
        case SQLITE_MISUSE: return "SQLITE_MISUSE";
        case SQLITE_NOLFS: return "SQLITE_NOLFS";
        case SQLITE_AUTH: return "SQLITE_AUTH";
        case SQLITE_FORMAT: return "SQLITE_FORMAT";
        case SQLITE_RANGE: return "SQLITE_RANGE";
        case SQLITE_NOTADB: return "SQLITE_NOTADB";
        case SQLITE_NOTICE: return "SQLITE_NOTICE";
        case SQLITE_WARNING: return "SQLITE_WARNING";
        case SQLITE_ROW: return "SQLITE_ROW";
        case SQLITE_DONE: return "SQLITE_DONE";
        default: return "unknown";
    }
}

// Debug strings quote with Rust-like escapes so a message with quotes or line breaks stays one line.
void append_debug_quoted(std::string& out, std::string_view text) {
    out.push_back('"');
    for (char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default: out.push_back(c);
        }
    }
    out.push_back('"');
}

std::string json_error_debug(const core::json::JsonReadError& error) {
    std::string out = "JsonReadError { message: ";
    append_debug_quoted(out, error.message);
    out += fmt::format(", line: {}, column: {} }}", error.line, error.column);
    return out;
}

}  // namespace

std::string SqliteError::debug() const {
    std::string out = fmt::format("SqliteError {{ code: {} ({}), message: ", code, primary_code_name(code));
    append_debug_quoted(out, message);
    out += " }";
    return out;
}

std::string_view to_string(StorageErrorKind kind) {
    switch (kind) {
        case StorageErrorKind::InvalidSkill: return "InvalidSkill";
        case StorageErrorKind::BrowserUnavailable: return "BrowserUnavailable";
        case StorageErrorKind::BrowserQueueFull: return "BrowserQueueFull";
        case StorageErrorKind::InvalidBrowserData: return "InvalidBrowserData";
        case StorageErrorKind::InvalidQuickDeck: return "InvalidQuickDeck";
        case StorageErrorKind::Sqlite: return "Sqlite";
        case StorageErrorKind::Corrupt: return "Corrupt";
        case StorageErrorKind::UnsupportedDatabaseVersion: return "UnsupportedDatabaseVersion";
    }
    return "StorageError";
}

void StorageError::format(std::string& sink) const {
    switch (kind_) {
        case StorageErrorKind::InvalidSkill: break;
        case StorageErrorKind::BrowserUnavailable: sink += "브라우저 연결을 확인해 주세요"; break;
        case StorageErrorKind::BrowserQueueFull: sink += "브라우저 작업이 많습니다. 잠시 후 다시 실행하세요"; break;
        case StorageErrorKind::InvalidBrowserData: sink += "브라우저 데이터를 안전하게 처리할 수 없습니다"; break;
        case StorageErrorKind::InvalidQuickDeck: sink += "바로 실행 목록을 저장할 수 없습니다"; break;
        case StorageErrorKind::Sqlite: sink += "the local database could not be used"; break;
        // The sentence names a skill whatever record failed to read back.
        case StorageErrorKind::Corrupt: sink += "a stored skill could not be read back"; break;
        case StorageErrorKind::UnsupportedDatabaseVersion:
            sink += fmt::format("this library was created by a newer version of KESTOVAN (format {}, this build "
                                "understands {})",
                                found_version(), supported_version());
            break;
    }
}

std::string StorageError::display() const {
    std::string out;
    format(out);
    return out;
}

std::string StorageError::debug() const {
    std::string out{to_string(kind_)};
    if (const auto* sqlite = sqlite_error()) {
        out += '(' + sqlite->debug() + ')';
    } else if (const auto* json = json_error()) {
        out += '(' + json_error_debug(*json) + ')';
    } else if (kind_ == StorageErrorKind::UnsupportedDatabaseVersion) {
        out += fmt::format(" {{ found: {}, supported: {} }}", found_version(), supported_version());
    }
    return out;
}

std::optional<std::string> StorageError::cause() const {
    if (const auto* sqlite = sqlite_error()) return sqlite->message;
    if (const auto* json = json_error()) return json->display();
    return std::nullopt;
}

std::uint32_t StorageError::found_version() const {
    const auto* versions = std::get_if<Versions>(&detail_);
    return versions ? versions->found : 0;
}

std::uint32_t StorageError::supported_version() const {
    const auto* versions = std::get_if<Versions>(&detail_);
    return versions ? versions->supported : 0;
}

}  // namespace ostrel::storage

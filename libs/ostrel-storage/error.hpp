#pragma once
// The one error of the storage layer. Every store operation gives its value or a StorageError; the
// display text is the sentence a person reads, the debug form is for logs and developers.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <variant>

#include "ostrel-core/json/error.hpp"
#include "ostrel-core/validation/validation_error.hpp"

namespace ostrel::storage {

// A failure of the database itself: SQLite's own result code and message, or one of the wrapper's
// refusals (a parameter left unbound, a column of the wrong storage class, no row where one is
// required), which take the nearest SQLite code.
struct SqliteError {
    int code = 0;  // the extended result code
    std::string message;

    // SqliteError { code: 5 (SQLITE_BUSY), message: "database is locked" }
    std::string debug() const;
    friend bool operator==(const SqliteError&, const SqliteError&) = default;
};

// The variants in their declaration order.
enum class StorageErrorKind : std::uint8_t {
    InvalidSkill,
    BrowserUnavailable,
    BrowserQueueFull,
    InvalidBrowserData,
    InvalidQuickDeck,
    Sqlite,
    Corrupt,
    UnsupportedDatabaseVersion,
};

class StorageError {
public:
    // A skill, or a value that belongs to one, refused by the skill model's validation.
    static StorageError invalid_skill(core::ValidationError error) {
        return StorageError{StorageErrorKind::InvalidSkill, std::move(error)};
    }
    static StorageError browser_unavailable() {
        return StorageError{StorageErrorKind::BrowserUnavailable, {}};
    }
    static StorageError browser_queue_full() { return StorageError{StorageErrorKind::BrowserQueueFull, {}}; }
    static StorageError invalid_browser_data() {
        return StorageError{StorageErrorKind::InvalidBrowserData, {}};
    }
    static StorageError invalid_quick_deck() { return StorageError{StorageErrorKind::InvalidQuickDeck, {}}; }
    static StorageError sqlite(SqliteError error) {
        return StorageError{StorageErrorKind::Sqlite, std::move(error)};
    }
    static StorageError sqlite(int code, std::string message) {
        return sqlite(SqliteError{code, std::move(message)});
    }
    // A stored JSON text that does not read back, or a value that cannot be written as JSON.
    static StorageError corrupt(core::json::JsonReadError error) {
        return StorageError{StorageErrorKind::Corrupt, std::move(error)};
    }
    static StorageError unsupported_database_version(std::uint32_t found, std::uint32_t supported) {
        return StorageError{StorageErrorKind::UnsupportedDatabaseVersion, Versions{found, supported}};
    }

    StorageErrorKind kind() const { return kind_; }

    // The fixed sentence of the variant; it never carries the inner SQLite or JSON detail. InvalidSkill
    // shows exactly the validation error's own text.
    std::string display() const;
    void format(std::string& sink) const;
    // "BrowserQueueFull", "Sqlite(SqliteError { … })", "InvalidSkill(NameTooLong { len: 81, limit: 80 })",
    // "UnsupportedDatabaseVersion { found: 10, supported: 9 }".
    std::string debug() const;

    // The underlying cause: the SQLite error of Sqlite, the JSON error of Corrupt, none otherwise.
    const SqliteError* sqlite_error() const { return std::get_if<SqliteError>(&detail_); }
    const core::json::JsonReadError* json_error() const {
        return std::get_if<core::json::JsonReadError>(&detail_);
    }
    // The refusal InvalidSkill carries; it is not a cause and shows only through the display text.
    const core::ValidationError* validation_error() const {
        return std::get_if<core::ValidationError>(&detail_);
    }
    // The cause as text (the inner error's own message), for logs.
    std::optional<std::string> cause() const;

    // The two numbers of UnsupportedDatabaseVersion (zero for other variants).
    std::uint32_t found_version() const;
    std::uint32_t supported_version() const;

    friend bool operator==(const StorageError&, const StorageError&) = default;

private:
    struct Versions {
        std::uint32_t found = 0;
        std::uint32_t supported = 0;
        friend bool operator==(const Versions&, const Versions&) = default;
    };
    using Detail =
        std::variant<std::monostate, core::ValidationError, SqliteError, core::json::JsonReadError, Versions>;

    StorageError(StorageErrorKind kind, Detail detail) : kind_(kind), detail_(std::move(detail)) {}

    StorageErrorKind kind_;
    Detail detail_;
};

template <class T>
using StorageResult = std::expected<T, StorageError>;

// Names a kind as its variant is named ("Sqlite").
std::string_view to_string(StorageErrorKind kind);

}  // namespace ostrel::storage

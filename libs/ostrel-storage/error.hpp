#pragma once
// The one error of the storage layer. Every store operation gives its value or a StorageError; the
// display text is the sentence a person reads, the debug form is for logs and developers.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

#include "ostrel-core/json/error.hpp"
#include "ostrel-core/support/error_variant.hpp"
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

namespace storage_error {
// A skill, or a value that belongs to one, refused by the skill model's validation.
struct InvalidSkill {
    core::ValidationError error;
    bool operator==(const InvalidSkill&) const = default;
};
struct BrowserUnavailable {
    bool operator==(const BrowserUnavailable&) const = default;
};
struct BrowserQueueFull {
    bool operator==(const BrowserQueueFull&) const = default;
};
struct InvalidBrowserData {
    bool operator==(const InvalidBrowserData&) const = default;
};
struct InvalidQuickDeck {
    bool operator==(const InvalidQuickDeck&) const = default;
};
struct Sqlite {
    SqliteError error;
    bool operator==(const Sqlite&) const = default;
};
// A stored JSON text that does not read back, or a value that cannot be written as JSON.
struct Corrupt {
    core::json::JsonReadError error;
    bool operator==(const Corrupt&) const = default;
};
struct UnsupportedDatabaseVersion {
    std::uint32_t found = 0;
    std::uint32_t supported = 0;
    bool operator==(const UnsupportedDatabaseVersion&) const = default;
};
}  // namespace storage_error

struct StorageError
    : core::ErrorVariant<StorageErrorKind, storage_error::InvalidSkill, storage_error::BrowserUnavailable,
                         storage_error::BrowserQueueFull, storage_error::InvalidBrowserData,
                         storage_error::InvalidQuickDeck, storage_error::Sqlite, storage_error::Corrupt,
                         storage_error::UnsupportedDatabaseVersion> {
    using ErrorVariant::ErrorVariant;

    static StorageError invalid_skill(core::ValidationError error) {
        return storage_error::InvalidSkill{std::move(error)};
    }
    static StorageError browser_unavailable() { return storage_error::BrowserUnavailable{}; }
    static StorageError browser_queue_full() { return storage_error::BrowserQueueFull{}; }
    static StorageError invalid_browser_data() { return storage_error::InvalidBrowserData{}; }
    static StorageError invalid_quick_deck() { return storage_error::InvalidQuickDeck{}; }
    static StorageError sqlite(SqliteError error) { return storage_error::Sqlite{std::move(error)}; }
    static StorageError sqlite(int code, std::string message) {
        return sqlite(SqliteError{code, std::move(message)});
    }
    static StorageError corrupt(core::json::JsonReadError error) {
        return storage_error::Corrupt{std::move(error)};
    }
    static StorageError unsupported_database_version(std::uint32_t found, std::uint32_t supported) {
        return storage_error::UnsupportedDatabaseVersion{found, supported};
    }

    // The fixed sentence of the variant; it never carries the inner SQLite or JSON detail. InvalidSkill
    // shows exactly the validation error's own text.
    std::string display() const;
    void format(std::string& sink) const;
    // "BrowserQueueFull", "Sqlite(SqliteError { … })", "InvalidSkill(NameTooLong { len: 81, limit: 80 })",
    // "UnsupportedDatabaseVersion { found: 10, supported: 9 }".
    std::string debug() const;

    // The underlying cause: the SQLite error of Sqlite, the JSON error of Corrupt, none otherwise.
    const SqliteError* sqlite_error() const;
    const core::json::JsonReadError* json_error() const;
    // The refusal InvalidSkill carries; it is not a cause and shows only through the display text.
    const core::ValidationError* validation_error() const;
    // The cause as text (the inner error's own message), for logs.
    std::optional<std::string> cause() const;

    // The two numbers of UnsupportedDatabaseVersion (zero for other variants).
    std::uint32_t found_version() const;
    std::uint32_t supported_version() const;
};

template <class T>
using StorageResult = std::expected<T, StorageError>;

// Names a kind as its variant is named ("Sqlite").
std::string_view to_string(StorageErrorKind kind);

}  // namespace ostrel::storage

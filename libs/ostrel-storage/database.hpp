#pragma once
// The opened library database and the thin layer every store runs its SQL through: statements with
// numbered parameters, column reads that refuse a storage class other than the one asked for (SQLite
// itself would convert silently), and transactions that roll back unless committed.
//
//     OSTREL_TRY(stmt, db.prepare("SELECT value FROM settings WHERE key = ?1"));
//     stmt.bind(1, key);
//     OSTREL_TRY(row, stmt.step());          // true: a row is ready
//     ...
//     OSTREL_TRY(tx, db.begin());            // BEGIN DEFERRED
//     ... statements ...
//     return tx.commit();                    // leaving without commit() rolls back
#include <chrono>
#include <concepts>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ostrel-core/support/clock.hpp"
#include "ostrel-core/support/try.hpp"
#include "ostrel-core/support/uuid.hpp"
#include "ostrel-storage/error.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace ostrel::storage {

// The number of migration scripts; a file at this `user_version` is up to date.
inline constexpr std::uint32_t SCHEMA_VERSION = 9;
// How long a statement waits for a lock the other program holds before it fails with busy.
inline constexpr int kBusyTimeoutMs = 2000;

// Milliseconds since the Unix epoch; 0 when the clock reads earlier than 1970.
std::int64_t now_unix_ms(const core::Clock& clock);

class Database;
class StatementCache;

class Statement {
public:
    Statement(Statement&&) noexcept = default;
    Statement& operator=(Statement&&) noexcept = default;
    ~Statement();

    // Parameters are numbered from 1 (?1, ?2, …). Every parameter must be bound before step(); a bind
    // that SQLite refuses (an index out of range) is reported by the next step().
    Statement& bind(int index, std::string_view text);
    Statement& bind(int index, const char* text) { return bind(index, std::string_view{text}); }
    Statement& bind(int index, const std::string& text) { return bind(index, std::string_view{text}); }
    template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>) Statement& bind(int index, T value) {
        if constexpr (std::is_unsigned_v<T> && sizeof(T) >= sizeof(std::int64_t)) {
            if (value > static_cast<T>(std::numeric_limits<std::int64_t>::max()))
                return refuse_unsigned(index);
        }
        return bind_int64(index, static_cast<std::int64_t>(value));
    }
    Statement& bind_null(int index);
    // An absent optional value is bound as NULL.
    template <class T>
    Statement& bind(int index, const std::optional<T>& value) {
        return value ? bind(index, *value) : bind_null(index);
    }

    // Runs one step: true when a row is ready to be read, false when the statement has finished.
    [[nodiscard]] StorageResult<bool> step();
    // Steps to the end, for statements that return no rows.
    [[nodiscard]] StorageResult<void> run();
    // Steps once and requires a row; "no row" is an error.
    [[nodiscard]] StorageResult<void> single_row();
    // Makes the statement ready to run again; every parameter has to be bound anew.
    void reset();

    // Column reads of the current row, columns numbered from 0. A NULL or another storage class where
    // the value is required is an error; an optional read gives none for NULL only.
    [[nodiscard]] StorageResult<std::int64_t> int64_column(int column) const;
    [[nodiscard]] StorageResult<std::optional<std::int64_t>> optional_int64_column(int column) const;
    [[nodiscard]] StorageResult<std::string> text_column(int column) const;
    [[nodiscard]] StorageResult<std::optional<std::string>> optional_text_column(int column) const;
    // A TEXT read without a copy; the view lasts until the next step(), reset() or destruction.
    [[nodiscard]] StorageResult<std::string_view> text_view_column(int column) const;
    [[nodiscard]] StorageResult<std::optional<std::string_view>> optional_text_view_column(int column) const;
    // An INTEGER that must fit T (a u32 schema number, a u8 percent).
    template <std::integral T>
    [[nodiscard]] StorageResult<T> integer_column(int column) const {
        OSTREL_TRY(value, int64_column(column));
        if (!std::in_range<T>(value)) return std::unexpected(out_of_range(column, value));
        return static_cast<T>(value);
    }
    // An INTEGER that must fit T, or none for NULL.
    template <std::integral T>
    [[nodiscard]] StorageResult<std::optional<T>> optional_integer_column(int column) const {
        OSTREL_TRY(value, optional_int64_column(column));
        if (!value) return std::optional<T>{};
        if (!std::in_range<T>(*value)) return std::unexpected(out_of_range(column, *value));
        return std::optional<T>{static_cast<T>(*value)};
    }
    // The storage class of a column (SQLITE_INTEGER, SQLITE_TEXT, SQLITE_NULL, …).
    int column_type(int column) const;

    std::string_view sql() const;

private:
    friend class Database;
    Statement(sqlite3* connection, sqlite3_stmt* statement, std::weak_ptr<StatementCache> cache);
    Statement& bind_int64(int index, std::int64_t value);
    Statement& refuse_unsigned(int index);
    Statement& note_bind(int index, int rc);
    StorageError column_mismatch(int column, std::string_view wanted) const;
    StorageError out_of_range(int column, std::int64_t value) const;

    // Hands the statement back to its database's cache, or finalizes it when there is none (any more).
    struct Finalizer {
        std::weak_ptr<StatementCache> cache;
        void operator()(sqlite3_stmt* statement) const;
    };
    sqlite3* connection_ = nullptr;
    std::unique_ptr<sqlite3_stmt, Finalizer> statement_;
    std::vector<bool> bound_;  // by parameter number, [0] unused
    std::optional<StorageError> bind_error_;
};

enum class TransactionMode : std::uint8_t { Deferred, Immediate };

// An open transaction. commit() ends it; destroying it uncommitted rolls back (a failure of that
// ROLLBACK is ignored, and none is sent when SQLite already ended the transaction).
class Transaction {
public:
    Transaction(Transaction&& other) noexcept;
    Transaction& operator=(Transaction&&) = delete;
    ~Transaction();

    // COMMIT; on failure the transaction is rolled back and the COMMIT's error returned.
    [[nodiscard]] StorageResult<void> commit();
    // ROLLBACK now, when still inside the transaction; its failure is ignored.
    void rollback();

    Database& database() const { return *database_; }

private:
    friend class Database;
    explicit Transaction(Database& database) : database_(&database) {}
    Database* database_;
    bool open_ = true;
};

struct DatabaseOptions {
    const core::Clock* clock = &core::system_clock();
    core::UuidSource* uuids = &core::random_uuid_source();
    // Real time, whatever the clock above says: it bounds an actual wait on the other program's lock.
    int busy_timeout_ms = kBusyTimeoutMs;
};

// The opened library: one SQLite connection and whether this run created the library. One per process;
// it must not be used from two threads at once (it is opened without SQLite's connection mutex).
class Database {
public:
    Database(Database&&) noexcept = default;
    Database& operator=(Database&&) noexcept = default;
    ~Database();

    // True when the schema version read 0 at opening, before any migration ran.
    bool was_created() const { return was_created_; }

    // A statement given back by an earlier prepare of the same text is reset and reused: preparing
    // is most of the cost of a short query.
    [[nodiscard]] StorageResult<Statement> prepare(std::string_view sql);
    // Runs one statement without parameters to its end (pragmas, BEGIN, COMMIT).
    [[nodiscard]] StorageResult<void> execute(std::string_view sql);
    // Runs a batch of statements in turn; the first failure stops it.
    [[nodiscard]] StorageResult<void> execute_batch(const std::string& sql);
    // "BEGIN DEFERRED" or "BEGIN IMMEDIATE".
    [[nodiscard]] StorageResult<Transaction> begin(TransactionMode mode = TransactionMode::Deferred);

    // Rows changed by the last INSERT, UPDATE or DELETE.
    std::int64_t changes() const;
    // False in autocommit mode.
    bool in_transaction() const;

    std::int64_t now_unix_ms() const { return storage::now_unix_ms(*clock_); }
    const core::Clock& clock() const { return *clock_; }
    core::UuidSource& uuids() const { return *uuids_; }

    // The raw connection, for what the wrapper does not offer.
    sqlite3* connection() const { return connection_.get(); }

    // The last error of the connection as a storage error.
    StorageError last_error(int rc) const;

private:
    friend StorageResult<Database> configure_database(sqlite3* connection, const DatabaseOptions& options);
    Database(sqlite3* connection, const DatabaseOptions& options);

    struct Closer {
        void operator()(sqlite3* connection) const;
    };
    // Where a wait for a lock began; kept apart so that its address survives a move of the Database.
    struct BusyWait {
        int timeout_ms = kBusyTimeoutMs;
        std::chrono::steady_clock::time_point started;
    };
    static int wait_while_busy(void* wait, int attempts);

    std::unique_ptr<BusyWait> busy_wait_;  // declared first: it outlives the connection that calls it
    std::unique_ptr<sqlite3, Closer> connection_;
    // Declared after the connection: its statements are finalized before the connection closes.
    std::shared_ptr<StatementCache> statements_;
    bool was_created_ = false;
    const core::Clock* clock_;
    core::UuidSource* uuids_;
};

// Opens (creating when missing) the library at `path` and configures it. A new file is created
// readable and writable by its owner only.
[[nodiscard]] StorageResult<Database> open_database(const std::filesystem::path& path,
                                                    const DatabaseOptions& options = {});
// Takes ownership of a freshly opened connection: busy timeout, pragmas, migrations. On failure the
// connection is closed before the error is returned.
[[nodiscard]] StorageResult<Database> configure_database(sqlite3* connection,
                                                         const DatabaseOptions& options = {});
// Applies the pending migration scripts, each in a transaction of its own.
[[nodiscard]] StorageResult<void> run_migrations(Database& database);
// The `user_version` of the connection's database, which must be a u32.
[[nodiscard]] StorageResult<std::uint32_t> read_schema_version(Database& database);

}  // namespace ostrel::storage

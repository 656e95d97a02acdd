#include "ostrel-storage/database.hpp"

#include <algorithm>
#include <iterator>
#include <memory>
#include <thread>
#include <utility>

#include <fmt/format.h>

#include "ostrel-core/support/try.hpp"
#include "ostrel-core/support/utf8_path.hpp"

#include <sqlite3.h>

#include "internal/private_files.hpp"

namespace ostrel::storage {
namespace {

StorageError error_of(sqlite3* connection, int rc) {
    if (connection == nullptr) return StorageError::sqlite(rc, sqlite3_errstr(rc));
    return StorageError::sqlite(sqlite3_extended_errcode(connection), sqlite3_errmsg(connection));
}

std::string_view storage_class_name(int type) {
    switch (type) {
        case SQLITE_INTEGER:
            return "INTEGER";
        case SQLITE_FLOAT:
            return "REAL";
        case SQLITE_TEXT:
            return "TEXT";
        case SQLITE_BLOB:
            return "BLOB";
        default:
            return "NULL";
    }
}

// Switching a file that is not yet in WAL mode promotes the pragma's read lock to a write lock. When two
// programs do that at the same moment SQLite sees a possible deadlock and fails one of them with
// SQLITE_BUSY at once, without waiting; its lock is gone by then, so trying again soon succeeds (the
// file is in WAL mode by then and the pragma changes nothing). The tries span about the busy timeout.
StorageResult<void> switch_to_wal(Database& database, int timeout_ms) {
    constexpr int kRetryPauseMs = 10;
    for (int waited = 0;; waited += kRetryPauseMs) {
        // The mode reported back is not checked: an in-memory database answers "memory".
        auto done = database.execute("PRAGMA journal_mode = WAL;");
        const SqliteError* error = done ? nullptr : done.error().sqlite_error();
        if (done || !error || (error->code & 0xff) != SQLITE_BUSY || waited >= timeout_ms) return done;
        sqlite3_sleep(kRetryPauseMs);
    }
}

}  // namespace

std::int64_t now_unix_ms(const core::Clock& clock) {
    std::int64_t ms = clock.wall_ms();
    return ms < 0 ? 0 : ms;
}

// ---- Statement

// The statements prepared on one connection and handed back by their Statement, by their text, the
// most recently handed back last. Only a few are kept: the texts a program runs again and again are
// few, and one built for a single use must not pin memory.
class StatementCache {
public:
    StatementCache() = default;
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;
    ~StatementCache() {
        for (const Idle& entry : idle_) sqlite3_finalize(entry.statement);
    }

    // An idle statement of exactly this text, or null.
    sqlite3_stmt* take(std::string_view sql) {
        for (auto it = idle_.rbegin(); it != idle_.rend(); ++it) {
            if (it->sql != sql) continue;
            sqlite3_stmt* statement = it->statement;
            idle_.erase(std::next(it).base());
            return statement;
        }
        return nullptr;
    }

    void give_back(sqlite3_stmt* statement) {
        // Ends any read it was in the middle of and drops its parameters, as finalizing would.
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        if (idle_.size() == kKept) {
            sqlite3_finalize(idle_.front().statement);
            idle_.erase(idle_.begin());
        }
        idle_.push_back({sqlite3_sql(statement), statement});
    }

private:
    static constexpr std::size_t kKept = 24;
    struct Idle {
        std::string_view sql;  // SQLite's own copy of the text, kept as long as the statement
        sqlite3_stmt* statement;
    };
    std::vector<Idle> idle_;
};

Statement::Statement(sqlite3* connection, sqlite3_stmt* statement, std::weak_ptr<StatementCache> cache)
    : connection_(connection),
      statement_(statement, Finalizer{std::move(cache)}),
      bound_(static_cast<std::size_t>(sqlite3_bind_parameter_count(statement)) + 1, false) {}

Statement::~Statement() = default;

void Statement::Finalizer::operator()(sqlite3_stmt* statement) const {
    if (auto kept = cache.lock())
        kept->give_back(statement);
    else
        sqlite3_finalize(statement);
}

Statement& Statement::note_bind(int index, int rc) {
    if (rc != SQLITE_OK) {
        if (!bind_error_) {
            bind_error_ = StorageError::sqlite(
                rc, fmt::format("cannot bind parameter {} of a statement with {} parameters: {}", index,
                                bound_.size() - 1, sqlite3_errstr(rc)));
        }
    } else if (index > 0 && static_cast<std::size_t>(index) < bound_.size()) {
        bound_[static_cast<std::size_t>(index)] = true;
    }
    return *this;
}

Statement& Statement::bind(int index, std::string_view text) {
    return note_bind(index, sqlite3_bind_text64(statement_.get(), index, text.data(), text.size(),
                                                SQLITE_TRANSIENT, SQLITE_UTF8));
}

Statement& Statement::bind_int64(int index, std::int64_t value) {
    return note_bind(index, sqlite3_bind_int64(statement_.get(), index, value));
}

Statement& Statement::refuse_unsigned(int index) {
    if (!bind_error_)
        bind_error_ = StorageError::sqlite(
            SQLITE_RANGE, fmt::format("parameter {} exceeds a signed 64-bit integer", index));
    return *this;
}

Statement& Statement::bind_null(int index) {
    return note_bind(index, sqlite3_bind_null(statement_.get(), index));
}

StorageResult<bool> Statement::step() {
    if (bind_error_) return std::unexpected(*bind_error_);
    for (std::size_t i = 1; i < bound_.size(); ++i) {
        if (!bound_[i]) {
            return std::unexpected(StorageError::sqlite(
                SQLITE_RANGE, fmt::format("parameter {} of {} was not given a value", i, bound_.size() - 1)));
        }
    }
    int rc = sqlite3_step(statement_.get());
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    return std::unexpected(error_of(connection_, rc));
}

StorageResult<void> Statement::run() {
    for (;;) {
        OSTREL_TRY(row, step());
        if (!row) return {};
    }
}

StorageResult<void> Statement::single_row() {
    OSTREL_TRY(row, step());
    if (!row) return std::unexpected(StorageError::sqlite(SQLITE_DONE, "query returned no rows"));
    return {};
}

void Statement::reset() {
    sqlite3_reset(statement_.get());
    sqlite3_clear_bindings(statement_.get());
    std::fill(bound_.begin(), bound_.end(), false);
    bind_error_.reset();
}

int Statement::column_type(int column) const { return sqlite3_column_type(statement_.get(), column); }

std::string_view Statement::sql() const { return sqlite3_sql(statement_.get()); }

StorageError Statement::column_mismatch(int column, std::string_view wanted) const {
    const char* name = sqlite3_column_name(statement_.get(), column);
    if (column < 0 || column >= sqlite3_column_count(statement_.get())) {
        return StorageError::sqlite(SQLITE_RANGE, fmt::format("no column {} in the result", column));
    }
    return StorageError::sqlite(
        SQLITE_MISMATCH, fmt::format("column {} ({}) holds {} where {} is required", column,
                                     name ? name : "?", storage_class_name(column_type(column)), wanted));
}

StorageError Statement::out_of_range(int column, std::int64_t value) const {
    const char* name = sqlite3_column_name(statement_.get(), column);
    return StorageError::sqlite(SQLITE_MISMATCH, fmt::format("column {} ({}) holds {}, out of range", column,
                                                             name ? name : "?", value));
}

StorageResult<std::int64_t> Statement::int64_column(int column) const {
    if (column_type(column) != SQLITE_INTEGER) return std::unexpected(column_mismatch(column, "INTEGER"));
    return sqlite3_column_int64(statement_.get(), column);
}

StorageResult<std::optional<std::int64_t>> Statement::optional_int64_column(int column) const {
    int type = column_type(column);
    if (type == SQLITE_NULL && column < sqlite3_column_count(statement_.get()))
        return std::optional<std::int64_t>{};
    if (type != SQLITE_INTEGER) return std::unexpected(column_mismatch(column, "INTEGER or NULL"));
    return std::optional<std::int64_t>{sqlite3_column_int64(statement_.get(), column)};
}

StorageResult<std::string_view> Statement::text_view_column(int column) const {
    if (column_type(column) != SQLITE_TEXT) return std::unexpected(column_mismatch(column, "TEXT"));
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_.get(), column));
    auto size = static_cast<std::size_t>(sqlite3_column_bytes(statement_.get(), column));
    return std::string_view(text, size);
}

StorageResult<std::optional<std::string_view>> Statement::optional_text_view_column(int column) const {
    int type = column_type(column);
    if (type == SQLITE_NULL && column < sqlite3_column_count(statement_.get()))
        return std::optional<std::string_view>{};
    auto text = text_view_column(column);
    if (!text) return std::unexpected(column_mismatch(column, "TEXT or NULL"));
    return std::optional<std::string_view>{*text};
}

StorageResult<std::string> Statement::text_column(int column) const {
    OSTREL_TRY(text, text_view_column(column));
    return std::string{text};
}

StorageResult<std::optional<std::string>> Statement::optional_text_column(int column) const {
    OSTREL_TRY(text, optional_text_view_column(column));
    if (!text) return std::optional<std::string>{};
    return std::optional<std::string>{std::string{*text}};
}

// ---- Transaction

Transaction::Transaction(Transaction&& other) noexcept
    : database_(other.database_), open_(std::exchange(other.open_, false)) {}

Transaction::~Transaction() { rollback(); }

void Transaction::rollback() {
    if (!open_) return;
    open_ = false;
    // SQLite may already have ended the transaction itself (some errors roll back on their own).
    if (database_->in_transaction()) (void)database_->execute("ROLLBACK");
}

StorageResult<void> Transaction::commit() {
    if (!open_)
        return std::unexpected(StorageError::sqlite(SQLITE_MISUSE, "the transaction has already ended"));
    auto done = database_->execute("COMMIT");
    if (!done) {
        rollback();
        return done;
    }
    open_ = false;
    return {};
}

// ---- Database

Database::Database(sqlite3* connection, const DatabaseOptions& options)
    : busy_wait_(std::make_unique<BusyWait>(BusyWait{options.busy_timeout_ms, {}})),
      connection_(connection),
      statements_(std::make_shared<StatementCache>()),
      clock_(options.clock),
      uuids_(options.uuids) {}

// SQLite's own busy timeout sleeps in steps that grow to 100 ms, about thirty tries in two seconds. A
// program that writes often (the bridge claims and touches its client row on every poll) then holds
// the lock at nearly every try, and a BEGIN IMMEDIATE here fails with busy although the lock was free
// again and again in between. Trying every fraction of a millisecond over the same two seconds finds
// one of those moments.
int Database::wait_while_busy(void* wait, int attempts) {
    auto& state = *static_cast<BusyWait*>(wait);
    const auto now = std::chrono::steady_clock::now();
    if (attempts == 0) state.started = now;
    if (now - state.started >= std::chrono::milliseconds{state.timeout_ms}) return 0;
    std::this_thread::sleep_for(attempts < 20 ? std::chrono::microseconds{100}
                                              : std::chrono::microseconds{500});
    return 1;
}

Database::~Database() = default;

void Database::Closer::operator()(sqlite3* connection) const {
    // Closing discards whatever transaction is still open.
    sqlite3_close_v2(connection);
}

StorageError Database::last_error(int rc) const { return error_of(connection_.get(), rc); }

StorageResult<Statement> Database::prepare(std::string_view sql) {
    if (sqlite3_stmt* kept = statements_->take(sql)) return Statement{connection_.get(), kept, statements_};
    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    int rc = sqlite3_prepare_v2(connection_.get(), sql.data(), static_cast<int>(sql.size()), &raw, &tail);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(raw);
        return std::unexpected(last_error(rc));
    }
    if (raw == nullptr)
        return std::unexpected(StorageError::sqlite(SQLITE_MISUSE, "the statement text is empty"));
    // Kept for reuse only when SQLite's copy of the text is the text asked for (never for the first
    // statement of several, refused below).
    const bool reusable = std::string_view(sqlite3_sql(raw)) == sql;
    Statement statement{
        connection_.get(), raw,
        reusable ? std::weak_ptr<StatementCache>(statements_) : std::weak_ptr<StatementCache>()};
    // One statement per prepare: a second one would be silently dropped.
    std::string_view rest{tail, static_cast<std::size_t>(sql.data() + sql.size() - tail)};
    if (rest.find_first_not_of(" \t\r\n;") != std::string_view::npos) {
        return std::unexpected(
            StorageError::sqlite(SQLITE_MISUSE, "more than one statement given to prepare"));
    }
    return statement;
}

StorageResult<void> Database::execute(std::string_view sql) {
    OSTREL_TRY(statement, prepare(sql));
    return statement.run();
}

StorageResult<void> Database::execute_batch(const std::string& sql) {
    char* message = nullptr;
    int rc = sqlite3_exec(connection_.get(), sql.c_str(), nullptr, nullptr, &message);
    if (rc == SQLITE_OK) return {};
    std::string text = message ? message : sqlite3_errstr(rc);
    sqlite3_free(message);
    return std::unexpected(
        StorageError::sqlite(sqlite3_extended_errcode(connection_.get()), std::move(text)));
}

StorageResult<Transaction> Database::begin(TransactionMode mode) {
    OSTREL_TRY_VOID(execute(mode == TransactionMode::Immediate ? "BEGIN IMMEDIATE" : "BEGIN DEFERRED"));
    return Transaction{*this};
}

std::int64_t Database::changes() const { return sqlite3_changes64(connection_.get()); }

bool Database::in_transaction() const { return sqlite3_get_autocommit(connection_.get()) == 0; }

// ---- Opening

StorageResult<std::uint32_t> read_schema_version(Database& database) {
    OSTREL_TRY(stmt, database.prepare("PRAGMA user_version"));
    OSTREL_TRY_VOID(stmt.single_row());
    return stmt.integer_column<std::uint32_t>(0);
}

StorageResult<Database> open_database(const std::filesystem::path& path, const DatabaseOptions& options) {
    create_private_file(path);
    sqlite3* connection = nullptr;
    // A name beginning with "file:" is that file, never a URI naming another one: SQLite may be built
    // to read such names as URIs whatever the flags say, so a relative one is given as "./file:…".
    std::string name = core::path_to_utf8(path);
    if (name.starts_with("file:")) name.insert(0, "./");
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    int rc = sqlite3_open_v2(name.c_str(), &connection, flags, nullptr);
    if (rc != SQLITE_OK) {
        StorageError error = error_of(connection, rc);
        sqlite3_close_v2(connection);
        return std::unexpected(std::move(error));
    }
    return configure_database(connection, options);
}

StorageResult<Database> configure_database(sqlite3* connection, const DatabaseOptions& options) {
    Database database{connection, options};  // owns the connection: any early return closes it
    // The other program may hold a lock at this very moment (a WAL recovery, its own migration), so the
    // wait applies from the first statement on.
    sqlite3_busy_handler(connection, &Database::wait_while_busy, database.busy_wait_.get());
    OSTREL_TRY(version, read_schema_version(database));
    OSTREL_TRY_VOID(database.execute("PRAGMA foreign_keys = ON;"));
    OSTREL_TRY_VOID(switch_to_wal(database, options.busy_timeout_ms));
    // In WAL mode NORMAL keeps the file whole through a crash or a power loss and spares the disk sync
    // of every commit (the bridge commits on every poll); a power loss may lose the last commits only.
    OSTREL_TRY_VOID(database.execute("PRAGMA synchronous = NORMAL;"));
    OSTREL_TRY_VOID(run_migrations(database));
    database.was_created_ = version == 0;
    return database;
}

}  // namespace ostrel::storage

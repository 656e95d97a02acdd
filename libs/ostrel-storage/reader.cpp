#include "ostrel-storage/reader.hpp"

#include <utility>

#include <sqlite3.h>

#include "ostrel-core/support/try.hpp"
#include "ostrel-core/support/utf8_path.hpp"

namespace ostrel::storage {
namespace {

std::string file_of(const Database& library) {
    const char* file = sqlite3_db_filename(library.connection(), "main");
    return file ? file : "";
}

DatabaseOptions options_of(const Database& library) {
    DatabaseOptions options;
    options.clock = &library.clock();
    options.uuids = &library.uuids();
    return options;
}

StorageResult<Database> open_reading(const std::string& file, const DatabaseOptions& options) {
    // An in-memory library has no file a second connection could open.
    if (file.empty())
        return std::unexpected(StorageError::sqlite(SQLITE_CANTOPEN, "the library has no file to read"));
    // The name is the absolute path SQLite gave the library's own connection; opening it configures the
    // connection as the library's (its schema is up to date, so no migration writes).
    OSTREL_TRY(reader, open_database(core::path_from_utf8(file), options));
    OSTREL_TRY_VOID(reader.execute("PRAGMA query_only = ON;"));
    return std::move(reader);
}

}  // namespace

StorageResult<ContentStamp> content_stamp(Database& db) {
    // One statement, so one look at the file.
    OSTREL_TRY(stmt, db.prepare("SELECT d.data_version, s.schema_version "
                                "FROM pragma_data_version AS d, pragma_schema_version AS s"));
    OSTREL_TRY_VOID(stmt.single_row());
    OSTREL_TRY(data_version, stmt.int64_column(0));
    OSTREL_TRY(schema_version, stmt.int64_column(1));
    return ContentStamp{data_version, schema_version, sqlite3_total_changes64(db.connection())};
}

StorageResult<Database> open_reader(const Database& library) {
    return open_reading(file_of(library), options_of(library));
}

ReadConnection::ReadConnection(const Database& library)
    : file_(file_of(library)), options_(options_of(library)) {}

StorageResult<Database*> ReadConnection::get() {
    if (!reader_) {
        OSTREL_TRY(opened, open_reading(file_, options_));
        reader_.emplace(std::move(opened));
    }
    return &*reader_;
}

}  // namespace ostrel::storage

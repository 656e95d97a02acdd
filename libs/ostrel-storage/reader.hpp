#pragma once
// A reading connection beside a library's own. A long read that writes nothing (the whole library list,
// the activity log's export) takes it instead of the library's connection, so short calls never wait
// for it: in WAL mode it reads while the other connection writes. And the stamp that tells two readings
// of a library apart, so what was read from it can be kept while the file is unchanged.
#include <string>

#include "ostrel-storage/database.hpp"

namespace ostrel::storage {

// The commits of other connections (`PRAGMA data_version`), schema changes (`PRAGMA schema_version`)
// and the rows this connection wrote (its total changes). Two equal stamps taken outside a transaction
// mean the file's content did not change in between; a write that was rolled back changes the stamp
// all the same, which only costs a reading.
struct ContentStamp {
    std::int64_t data_version = 0;
    std::int64_t schema_version = 0;
    std::int64_t total_changes = 0;
    friend bool operator==(const ContentStamp&, const ContentStamp&) = default;
};

// The stamp of the content as `db` sees it now.
[[nodiscard]] StorageResult<ContentStamp> content_stamp(Database& db);

// A second connection to the file `library` has open, with its clock and ids, that refuses every write
// (`query_only`). The file is the library's, migrated already.
[[nodiscard]] StorageResult<Database> open_reader(const Database& library);

// A reading connection opened at its first use. It must not be used from two threads at once.
class ReadConnection {
public:
    explicit ReadConnection(const Database& library);
    // The open connection; an opening that failed is tried again at the next call.
    [[nodiscard]] StorageResult<Database*> get();

private:
    std::string file_;  // empty for an in-memory library
    DatabaseOptions options_;
    std::optional<Database> reader_;
};

}  // namespace ostrel::storage

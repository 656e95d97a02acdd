/*
 * Reads, writes and deletes rows of the settings table by exact key. A key with no row reads as
 * none, which callers can tell from an empty text. Single and grouped writes share one upsert, and
 * the start-up step is built on the single read and write.
 */
#include "ostrel-storage/settings.hpp"

#include "ostrel-core/support/try.hpp"

namespace ostrel::storage {
namespace {

constexpr std::string_view kUpsert =
    "INSERT INTO settings (key, value) VALUES (?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";

}  // namespace

StorageResult<std::optional<std::string>> read_setting(Database& db, std::string_view key) {
    OSTREL_TRY(stmt, db.prepare("SELECT value FROM settings WHERE key = ?1"));
    stmt.bind(1, key);
    OSTREL_TRY(found, stmt.step());
    if (!found) return std::nullopt;
    return stmt.text_column(0);
}

StorageResult<void> write_setting(Database& db, std::string_view key, std::string_view value) {
    OSTREL_TRY(stmt, db.prepare(kUpsert));
    return stmt.bind(1, key).bind(2, value).run();
}

StorageResult<void> write_settings(Database& db, std::span<const SettingPair> pairs) {
    OSTREL_TRY(tx, db.begin());
    OSTREL_TRY(stmt, db.prepare(kUpsert));
    for (const auto& pair : pairs) {
        // SQLite refuses new bindings on a statement that has run and was not reset, so this comes
        // before each bind; on the first pass it changes nothing. A failed pair returns before the
        // commit, which undoes the pairs already written.
        stmt.reset();
        OSTREL_TRY_VOID(stmt.bind(1, pair.key).bind(2, pair.value).run());
    }
    return tx.commit();
}

StorageResult<bool> delete_setting(Database& db, std::string_view key) {
    OSTREL_TRY(stmt, db.prepare("DELETE FROM settings WHERE key = ?1"));
    OSTREL_TRY_VOID(stmt.bind(1, key).run());
    return db.changes() > 0;
}

StorageResult<void> mark_browser_basics_initialized(Database& db) {
    if (!db.was_created()) return {};
    OSTREL_TRY(current, read_setting(db, kBrowserBasicsInitializedKey));
    if (current) return {};
    return write_setting(db, kBrowserBasicsInitializedKey, "1");
}

}  // namespace ostrel::storage

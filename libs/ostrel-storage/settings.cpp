#include "ostrel-storage/settings.hpp"

namespace ostrel::storage {
namespace {

constexpr std::string_view kUpsert =
    "INSERT INTO settings (key, value) VALUES (?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";

}  // namespace

StorageResult<std::optional<std::string>> read_setting(Database& db, std::string_view key) {
    auto stmt = db.prepare("SELECT value FROM settings WHERE key = ?1");
    if (!stmt) return std::unexpected(std::move(stmt.error()));
    stmt->bind(1, key);
    auto row = stmt->step();
    if (!row) return std::unexpected(std::move(row.error()));
    if (!*row) return std::optional<std::string>{};
    auto value = stmt->text_column(0);
    if (!value) return std::unexpected(std::move(value.error()));
    return std::optional<std::string>{std::move(*value)};
}

StorageResult<void> write_setting(Database& db, std::string_view key, std::string_view value) {
    auto stmt = db.prepare(kUpsert);
    if (!stmt) return std::unexpected(std::move(stmt.error()));
    stmt->bind(1, key).bind(2, value);
    return stmt->run();
}

StorageResult<void> write_settings(Database& db, std::span<const SettingPair> pairs) {
    auto tx = db.begin();
    if (!tx) return std::unexpected(std::move(tx.error()));
    auto stmt = db.prepare(kUpsert);
    if (!stmt) return std::unexpected(std::move(stmt.error()));
    for (const auto& pair : pairs) {
        stmt->reset();
        stmt->bind(1, pair.key).bind(2, pair.value);
        if (auto done = stmt->run(); !done) return done;
    }
    return tx->commit();
}

StorageResult<bool> delete_setting(Database& db, std::string_view key) {
    auto stmt = db.prepare("DELETE FROM settings WHERE key = ?1");
    if (!stmt) return std::unexpected(std::move(stmt.error()));
    stmt->bind(1, key);
    if (auto done = stmt->run(); !done) return std::unexpected(std::move(done.error()));
    return db.changes() > 0;
}

StorageResult<void> mark_browser_basics_initialized(Database& db) {
    if (!db.was_created()) return {};
    auto current = read_setting(db, kBrowserBasicsInitializedKey);
    if (!current) return std::unexpected(std::move(current.error()));
    if (*current) return {};
    return write_setting(db, kBrowserBasicsInitializedKey, "1");
}

}  // namespace ostrel::storage

// The nine schema scripts and the procedure that applies them. A script, once released, never
// changes: files in the field were made by it.
#include <array>
#include <string>

#include <fmt/format.h>

#include "ostrel-core/support/try.hpp"
#include "ostrel-storage/database.hpp"

namespace ostrel::storage {
namespace {

// Script n stands at index n - 1 and takes a file from version n - 1 to n, so a new one goes at
// the end, together with a higher SCHEMA_VERSION; an entry left out would be a null pointer. The
// scripts hold no BEGIN or COMMIT because run_migrations wraps each in a transaction. Added
// columns must suit rows already stored: SQLite wants a default for a NOT NULL column, as in 5 and
// 6, while kind in 7 may be NULL, which its CHECK lets through.
constexpr std::array<const char*, SCHEMA_VERSION> kScripts = {
    // 1
    R"sql(
CREATE TABLE skills (
    id TEXT PRIMARY KEY NOT NULL,
    name TEXT NOT NULL,
    icon_kind TEXT NOT NULL,
    icon_value TEXT NOT NULL,
    created_at INTEGER NOT NULL,
    updated_at INTEGER NOT NULL
);
CREATE TABLE actions (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    skill_id TEXT NOT NULL REFERENCES skills(id) ON DELETE CASCADE,
    position INTEGER NOT NULL,
    action_type TEXT NOT NULL,
    params_json TEXT NOT NULL,
    UNIQUE (skill_id, position)
);
CREATE INDEX idx_actions_skill ON actions (skill_id, position);
CREATE TABLE execution_events (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    skill_id TEXT,
    event_type TEXT NOT NULL,
    at INTEGER NOT NULL,
    payload_json TEXT
);
CREATE INDEX idx_events_at ON execution_events (at);
CREATE TABLE settings (
    key TEXT PRIMARY KEY NOT NULL,
    value TEXT NOT NULL
);
)sql",
    // 2
    R"sql(
CREATE TABLE app_bindings (
    binding_id TEXT PRIMARY KEY NOT NULL,
    display_name TEXT NOT NULL,
    kind TEXT NOT NULL,
    target TEXT NOT NULL,
    created_at INTEGER NOT NULL
);
)sql",
    // 3
    R"sql(
CREATE TABLE tab_sets (
    id TEXT PRIMARY KEY NOT NULL,
    display_name TEXT NOT NULL,
    created_at INTEGER NOT NULL,
    updated_at INTEGER NOT NULL
);
CREATE TABLE tab_set_urls (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    tab_set_id TEXT NOT NULL REFERENCES tab_sets(id) ON DELETE CASCADE,
    position INTEGER NOT NULL,
    url TEXT NOT NULL,
    title TEXT,
    UNIQUE (tab_set_id, position)
);
CREATE INDEX idx_tab_set_urls ON tab_set_urls (tab_set_id, position);
)sql",
    // 4
    R"sql(
CREATE TABLE quick_deck_bindings (
    skill_id TEXT PRIMARY KEY NOT NULL,
    position INTEGER NOT NULL UNIQUE,
    name TEXT,
    icon_json TEXT
);
CREATE TABLE tab_stashes (
    id TEXT PRIMARY KEY NOT NULL,
    browser TEXT NOT NULL,
    window_id INTEGER,
    tabs_json TEXT NOT NULL,
    created_at INTEGER NOT NULL,
    last_restored_at INTEGER
);
CREATE INDEX idx_tab_stashes_recent ON tab_stashes(browser, created_at DESC);
CREATE TABLE browser_clients (
    id TEXT PRIMARY KEY NOT NULL,
    browser TEXT NOT NULL,
    window_id INTEGER,
    last_focused_at INTEGER NOT NULL,
    last_seen_at INTEGER NOT NULL
);
CREATE TABLE browser_commands (
    id TEXT PRIMARY KEY NOT NULL,
    client_id TEXT NOT NULL,
    browser TEXT NOT NULL,
    window_id INTEGER NOT NULL,
    command_json TEXT NOT NULL,
    status TEXT NOT NULL CHECK(status IN ('queued','claimed','completed','cancelled')),
    created_at INTEGER NOT NULL,
    expires_at INTEGER NOT NULL,
    result_json TEXT
);
CREATE INDEX idx_browser_commands_client ON browser_commands(client_id,status,created_at);
)sql",
    // 5
    R"sql(
ALTER TABLE skills ADD COLUMN schema_version INTEGER NOT NULL DEFAULT 1;
)sql",
    // 6
    R"sql(
ALTER TABLE tab_stashes ADD COLUMN name TEXT NOT NULL DEFAULT '';
)sql",
    // 7
    R"sql(
ALTER TABLE skills ADD COLUMN kind TEXT CHECK(kind IN ('skill', 'mode'));
CREATE TABLE mode_off_actions (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    skill_id TEXT NOT NULL REFERENCES skills(id) ON DELETE CASCADE,
    position INTEGER NOT NULL,
    action_type TEXT NOT NULL,
    params_json TEXT NOT NULL,
    UNIQUE (skill_id, position)
);
CREATE INDEX idx_mode_off_actions_skill ON mode_off_actions (skill_id, position);
)sql",
    // 8
    R"sql(
CREATE TABLE legacy_skill_archive (
    id TEXT PRIMARY KEY NOT NULL,
    skill_json TEXT NOT NULL,
    archived_at INTEGER NOT NULL
);
CREATE TABLE program_reservations (
    skill_id TEXT NOT NULL REFERENCES skills(id) ON DELETE CASCADE,
    operation TEXT NOT NULL CHECK(operation IN ('start', 'close')),
    due_at INTEGER NOT NULL,
    state TEXT NOT NULL CHECK(state IN ('pending', 'claimed', 'completed', 'missed', 'cancelled', 'needs_attention')),
    message TEXT,
    PRIMARY KEY(skill_id, operation)
);
)sql",
    // 9
    R"sql(
CREATE TABLE tab_shelf (
    id TEXT PRIMARY KEY NOT NULL,
    entry_json TEXT NOT NULL,
    created_at INTEGER NOT NULL
);
CREATE INDEX idx_tab_shelf_recent ON tab_shelf(created_at DESC);
)sql",
};

// Shared by the check before the first step and the one repeated under the write lock, so both
// report the version found beside the highest one supported.
StorageError too_new(std::uint32_t found) {
    return StorageError::unsupported_database_version(found, SCHEMA_VERSION);
}

}  // namespace

// Brings the file up to SCHEMA_VERSION one script at a time, each in its own transaction. A new
// SQLite file has user_version 0 and starts at kScripts[0]; a file at version 7 starts at
// kScripts[7]. When a step fails, the steps before it stay committed, and the next call goes on
// from there.
StorageResult<void> run_migrations(Database& database) {
    OSTREL_TRY(version, read_schema_version(database));
    // Checked before any transaction begins, so a file from a newer build is refused without being
    // written to.
    if (version > SCHEMA_VERSION) return std::unexpected(too_new(version));

    // Both programs migrate when they open the file, and may do so at the same moment. Each step takes
    // the write lock at its start and reads the version again under it, so a step the other program
    // has just committed is skipped instead of run twice.
    while (version < SCHEMA_VERSION) {
        OSTREL_TRY(tx, database.begin(TransactionMode::Immediate));
        OSTREL_TRY(current, read_schema_version(database));
        // The other program may be a newer build that has moved the file past this one's last step
        // since the first read.
        if (current > SCHEMA_VERSION) return std::unexpected(too_new(current));
        // The other program finished the work while this one waited for the lock. Nothing was
        // written here, so the commit only ends the transaction.
        if (current == SCHEMA_VERSION) return tx.commit();

        // Counted from the version read under the lock, not from the loop's own: if that says 3
        // and the other program has since committed 4 and 5, the next step is 6.
        const std::uint32_t next = current + 1;
        OSTREL_TRY_VOID(database.execute_batch(kScripts[next - 1]));
        // `next` is one of this build's own step numbers, never a value read from elsewhere.
        OSTREL_TRY_VOID(database.execute(fmt::format("PRAGMA user_version={}", next)));
        OSTREL_TRY_VOID(tx.commit());
        // Moves on only after the commit, so the loop's version never runs ahead of the file.
        version = next;
    }
    return {};
}

}  // namespace ostrel::storage

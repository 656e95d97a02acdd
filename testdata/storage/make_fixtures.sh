#!/usr/bin/env bash
# Builds the library files of older schema versions that the migration tests open. Each file is what
# an older build left behind: its tables as those builds made them, a few rows, and its user_version.
# Run from anywhere; rewrites the *.db files next to this script. Needs the sqlite3 command-line tool.
set -euo pipefail
cd "$(dirname "$0")"

# The schema steps as released; step N is what version N added.
step1="
CREATE TABLE skills (id TEXT PRIMARY KEY NOT NULL, name TEXT NOT NULL, icon_kind TEXT NOT NULL, icon_value TEXT NOT NULL, created_at INTEGER NOT NULL, updated_at INTEGER NOT NULL);
CREATE TABLE actions (id INTEGER PRIMARY KEY AUTOINCREMENT, skill_id TEXT NOT NULL REFERENCES skills(id) ON DELETE CASCADE, position INTEGER NOT NULL, action_type TEXT NOT NULL, params_json TEXT NOT NULL, UNIQUE (skill_id, position));
CREATE INDEX idx_actions_skill ON actions (skill_id, position);
CREATE TABLE execution_events (id INTEGER PRIMARY KEY AUTOINCREMENT, skill_id TEXT, event_type TEXT NOT NULL, at INTEGER NOT NULL, payload_json TEXT);
CREATE INDEX idx_events_at ON execution_events (at);
CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL);"
step2="
CREATE TABLE app_bindings (binding_id TEXT PRIMARY KEY NOT NULL, display_name TEXT NOT NULL, kind TEXT NOT NULL, target TEXT NOT NULL, created_at INTEGER NOT NULL);"
step3="
CREATE TABLE tab_sets (id TEXT PRIMARY KEY NOT NULL, display_name TEXT NOT NULL, created_at INTEGER NOT NULL, updated_at INTEGER NOT NULL);
CREATE TABLE tab_set_urls (id INTEGER PRIMARY KEY AUTOINCREMENT, tab_set_id TEXT NOT NULL REFERENCES tab_sets(id) ON DELETE CASCADE, position INTEGER NOT NULL, url TEXT NOT NULL, title TEXT, UNIQUE (tab_set_id, position));
CREATE INDEX idx_tab_set_urls ON tab_set_urls (tab_set_id, position);"
step4="
CREATE TABLE quick_deck_bindings (skill_id TEXT PRIMARY KEY NOT NULL, position INTEGER NOT NULL UNIQUE, name TEXT, icon_json TEXT);
CREATE TABLE tab_stashes (id TEXT PRIMARY KEY NOT NULL, browser TEXT NOT NULL, window_id INTEGER, tabs_json TEXT NOT NULL, created_at INTEGER NOT NULL, last_restored_at INTEGER);
CREATE INDEX idx_tab_stashes_recent ON tab_stashes(browser, created_at DESC);
CREATE TABLE browser_clients (id TEXT PRIMARY KEY NOT NULL, browser TEXT NOT NULL, window_id INTEGER, last_focused_at INTEGER NOT NULL, last_seen_at INTEGER NOT NULL);
CREATE TABLE browser_commands (id TEXT PRIMARY KEY NOT NULL, client_id TEXT NOT NULL, browser TEXT NOT NULL, window_id INTEGER NOT NULL, command_json TEXT NOT NULL, status TEXT NOT NULL CHECK(status IN ('queued','claimed','completed','cancelled')), created_at INTEGER NOT NULL, expires_at INTEGER NOT NULL, result_json TEXT);
CREATE INDEX idx_browser_commands_client ON browser_commands(client_id,status,created_at);"
step5="
ALTER TABLE skills ADD COLUMN schema_version INTEGER NOT NULL DEFAULT 1;"
step6="
ALTER TABLE tab_stashes ADD COLUMN name TEXT NOT NULL DEFAULT '';"
step7="
ALTER TABLE skills ADD COLUMN kind TEXT CHECK(kind IN ('skill', 'mode'));
CREATE TABLE mode_off_actions (id INTEGER PRIMARY KEY AUTOINCREMENT, skill_id TEXT NOT NULL REFERENCES skills(id) ON DELETE CASCADE, position INTEGER NOT NULL, action_type TEXT NOT NULL, params_json TEXT NOT NULL, UNIQUE (skill_id, position));
CREATE INDEX idx_mode_off_actions_skill ON mode_off_actions (skill_id, position);"
step8="
CREATE TABLE legacy_skill_archive (id TEXT PRIMARY KEY NOT NULL, skill_json TEXT NOT NULL, archived_at INTEGER NOT NULL);
CREATE TABLE program_reservations (skill_id TEXT NOT NULL REFERENCES skills(id) ON DELETE CASCADE, operation TEXT NOT NULL CHECK(operation IN ('start', 'close')), due_at INTEGER NOT NULL, state TEXT NOT NULL CHECK(state IN ('pending', 'claimed', 'completed', 'missed', 'cancelled', 'needs_attention')), message TEXT, PRIMARY KEY(skill_id, operation));"

# Rows an older build would have written, by the version that first had their tables.
rows1="
INSERT INTO skills (id, name, icon_kind, icon_value, created_at, updated_at) VALUES ('a1a1a1a1-0000-4000-8000-000000000001', '메모 열기', 'builtin', 'note', 1000, 2000);
INSERT INTO actions (skill_id, position, action_type, params_json) VALUES ('a1a1a1a1-0000-4000-8000-000000000001', 0, 'open_web', '{\"url\":\"https://example.com/\"}');
INSERT INTO execution_events (skill_id, event_type, at, payload_json) VALUES ('a1a1a1a1-0000-4000-8000-000000000001', 'skill_created', 1000, NULL);
INSERT INTO execution_events (skill_id, event_type, at, payload_json) VALUES (NULL, 'skill_run', 1500, '{\"ok\":true}');
INSERT INTO settings (key, value) VALUES ('theme', 'dark');"
rows3="
INSERT INTO app_bindings (binding_id, display_name, kind, target, created_at) VALUES ('b-1', 'Notepad', 'path', 'C:\\Windows\\notepad.exe', 1100);
INSERT INTO tab_sets (id, display_name, created_at, updated_at) VALUES ('c3c3c3c3-0000-4000-8000-000000000003', 'Reading', 1200, 1300);
INSERT INTO tab_set_urls (tab_set_id, position, url, title) VALUES ('c3c3c3c3-0000-4000-8000-000000000003', 0, 'https://a.example/', 'A');
INSERT INTO tab_set_urls (tab_set_id, position, url, title) VALUES ('c3c3c3c3-0000-4000-8000-000000000003', 1, 'https://b.example/', NULL);"
rows4="
INSERT INTO quick_deck_bindings (skill_id, position, name, icon_json) VALUES ('a1a1a1a1-0000-4000-8000-000000000001', 0, NULL, NULL);
INSERT INTO tab_stashes (id, browser, window_id, tabs_json, created_at, last_restored_at) VALUES ('d4d4d4d4-0000-4000-8000-000000000004', 'chrome', 7, '[{\"url\":\"https://a.example/\",\"title\":null}]', 1400, NULL);
INSERT INTO browser_clients (id, browser, window_id, last_focused_at, last_seen_at) VALUES ('client-1', 'edge', 3, 1400, 1450);"
rows8="
INSERT INTO skills (id, name, icon_kind, icon_value, created_at, updated_at, schema_version, kind) VALUES ('e8e8e8e8-0000-4000-8000-000000000008', 'Focus', 'builtin', 'moon', 3000, 3000, 9, 'mode');
INSERT INTO mode_off_actions (skill_id, position, action_type, params_json) VALUES ('e8e8e8e8-0000-4000-8000-000000000008', 0, 'notify', '{\"message\":\"off\",\"title\":\"Focus\"}');
INSERT INTO legacy_skill_archive VALUES ('a1a1a1a1-0000-4000-8000-000000000001', '{\"id\":\"a1a1a1a1-0000-4000-8000-000000000001\"}', 3100);
INSERT INTO program_reservations VALUES ('e8e8e8e8-0000-4000-8000-000000000008', 'start', 4000, 'pending', NULL);"

# make FILE VERSION SQL...: a fresh file with small pages, the given statements, then the version.
make() {
    local file=$1 version=$2
    shift 2
    rm -f "$file"
    { echo "PRAGMA page_size=1024;"; printf '%s\n' "$@"; echo "PRAGMA user_version=$version;"; } | sqlite3 -batch -bail "$file"
}

make v1.db 1 "$step1" "$rows1"
make v3.db 3 "$step1" "$step2" "$step3" "$rows1" "$rows3"
make v4.db 4 "$step1" "$step2" "$step3" "$step4" "$rows1" "$rows3" "$rows4"
make v8.db 8 "$step1" "$step2" "$step3" "$step4" "$step5" "$step6" "$step7" "$step8" "$rows1" "$rows3" "$rows4" "$rows8"
# Version 6 with a stray mode_off_actions table: step 7 adds its column, then fails on CREATE TABLE.
make v6_stray_table.db 6 "$step1" "$step2" "$step3" "$step4" "$step5" "$step6" "$rows1" "$rows3" "$rows4" \
    "CREATE TABLE mode_off_actions (id INTEGER PRIMARY KEY);"
# A file from a newer build, and one whose header holds a negative version.
make v10.db 10 "CREATE TABLE from_the_future (x INTEGER);"
make negative_version.db -1 "$step1"
# An empty file is an empty database.
rm -f empty.db && : > empty.db

// Opening and migrating real library files: new ones, the fixtures of older versions in
// testdata/storage (made by make_fixtures.sh with the sqlite3 tool), and two processes at once.
#include <gtest/gtest.h>

#include <sqlite3.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <span>

#include "ostrel-core/support/utf8_path.hpp"
#include "ostrel-storage/data_folder.hpp"
#include "ostrel-storage/database.hpp"
#include "ostrel-storage/testing/storage_testing.hpp"

namespace ostrel::storage {
namespace {

using testing::ManualClock;
using testing::TempDir;

// Set only in the environment of the children that TwoProcesses starts. Its presence makes the
// ChildProcess test run instead of skipping itself.
constexpr const char* kChildDatabaseVariable = "OSTREL_STORAGE_TEST_CHILD_DB";

// What the sqlite3 tool prints for a query (rows as a|b|c, one per line).
std::string cli(const std::filesystem::path& db, std::string_view sql) {
    auto result = testing::run_sqlite3(db, std::string{sql} + "\n");
    // EXPECT rather than ASSERT, whose bare return does not compile in a function that returns a
    // string. After a failed run the output still goes back, and the caller's comparison goes on.
    EXPECT_EQ(result.exit_status, 0) << sql;
    return result.output;
}

// Runs the query script kept with the fixtures, so that two files' schemas can be compared as
// plain text.
std::string describe_schema(const std::filesystem::path& db) {
    return cli(db, testing::read_file(testing::fixture_path("describe_schema.sql")));
}

// The schema text expected at version 9. New files and migrated ones are both held to it, so every
// upgrade path has to end in the same shape. A new schema version needs a new golden text as well
// as new version numbers in these tests.
std::string golden_schema() { return testing::read_file(testing::fixture_path("schema_v9.txt")); }

// The file's POSIX permission bits are `mode`. Windows has no such bits: there the user's AppData
// folder's access list keeps the files private, so nothing is checked.
void expect_mode(const std::filesystem::path& path, [[maybe_unused]] unsigned mode) {
#ifndef _WIN32
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    // The mask drops the file type and the set-id and sticky bits: a regular file's 0100600
    // becomes 0600.
    EXPECT_EQ(st.st_mode & 0777, mode) << path;
#else
    EXPECT_TRUE(std::filesystem::exists(path)) << path;
#endif
}

TEST(OpenDatabase, ANewFileGetsTheWholeSchema) {
    TempDir dir;
    ManualClock clock;
    const auto path = dir / "ostrel.db";
    {
        // The inner block closes this connection before the sqlite3 tool looks at the file below.
        Database db = testing::open_or_fail(path, clock);
        EXPECT_TRUE(db.was_created());
        // Foreign key enforcement belongs to a connection and is not stored in the file, so it has
        // to be asked of this connection; the tool would report its own setting.
        auto fk = db.prepare("PRAGMA foreign_keys");
        ASSERT_TRUE(fk->single_row());
        EXPECT_EQ(fk->int64_column(0), 1);
        // The file and its journal files are the owner's alone, the journal files included.
        expect_mode(path, 0600);
        // Checked while the database is open, because SQLite normally removes the -wal and -shm
        // files when the last connection closes.
        expect_mode(dir / "ostrel.db-wal", 0600);
        expect_mode(dir / "ostrel.db-shm", 0600);
    }
    EXPECT_EQ(cli(path, "PRAGMA user_version;"), "9\n");
    // Unlike the foreign key setting, WAL mode is recorded in the file, so a separate process sees
    // it.
    EXPECT_EQ(cli(path, "PRAGMA journal_mode;"), "wal\n");
    // The name filter leaves out the tables SQLite makes for itself, such as sqlite_sequence.
    EXPECT_EQ(
        cli(path,
            "SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY "
            "name;"),
        "actions\napp_bindings\nbrowser_clients\nbrowser_commands\nexecution_events\nlegacy_skill_archive\n"
        "mode_off_actions\nprogram_reservations\nquick_deck_bindings\nsettings\nskills\ntab_set_urls\n"
        "tab_sets\ntab_shelf\ntab_stashes\n");
    // Here the filter drops the automatic indexes behind PRIMARY KEY and UNIQUE constraints, so
    // that only the ones created by name are listed.
    EXPECT_EQ(cli(path,
                  "SELECT name FROM sqlite_schema WHERE type = 'index' AND name NOT LIKE 'sqlite_%' ORDER BY "
                  "name;"),
              "idx_actions_skill\nidx_browser_commands_client\nidx_events_at\nidx_mode_off_actions_skill\n"
              "idx_tab_set_urls\nidx_tab_shelf_recent\nidx_tab_stashes_recent\n");
    EXPECT_EQ(describe_schema(path), golden_schema());

    // The second opening finds a file already at version 9 and so must not report it as created.
    Database again = testing::open_or_fail(path, clock);
    EXPECT_FALSE(again.was_created());
}

// Each connection is in WAL mode with synchronous NORMAL (1): commits no longer sync the disk.
TEST(OpenDatabase, ACommitDoesNotWaitForTheDisk) {
    TempDir dir;
    ManualClock clock;
    Database db = testing::open_or_fail(dir / "ostrel.db", clock);
    // This setting also lives in the connection and not in the file, so it is read through the
    // connection under test.
    auto mode = db.prepare("PRAGMA synchronous");
    ASSERT_TRUE(mode->single_row());
    EXPECT_EQ(mode->int64_column(0), 1);
}

// Opens a copy of each fixture once, closes it, then asks the sqlite3 tool for the version, the
// schema and the rows. Reading with a separate program keeps the checks independent of the
// Database class.
TEST(OpenDatabase, OlderFilesMigrateWithTheirRowsIntact) {
    struct Check {
        const char* sql;
        const char* expected;
    };
    // `created` is what was_created() has to answer, and `checks` are queries whose printed output
    // must match exactly.
    struct Case {
        const char* fixture;
        bool created;
        std::vector<Check> checks;
    };
    // quote() prints a null as NULL and text in quotes, so a missing kind cannot be mistaken for
    // an empty one. This check comes first in v1_rows so that the v8.db case can leave it out.
    const Check skill_rows{
        "SELECT id, name, created_at, updated_at, schema_version, quote(kind) FROM skills ORDER BY id;",
        "a1a1a1a1-0000-4000-8000-000000000001|메모 열기|1000|2000|1|NULL\n"};
    const Check v1_rows[] = {
        skill_rows,
        {"SELECT skill_id, position, action_type, params_json FROM actions;",
         "a1a1a1a1-0000-4000-8000-000000000001|0|open_web|{\"url\":\"https://example.com/\"}\n"},
        {"SELECT id, quote(skill_id), event_type, at, quote(payload_json) FROM execution_events ORDER BY id;",
         "1|'a1a1a1a1-0000-4000-8000-000000000001'|skill_created|1000|NULL\n2|NULL|skill_run|1500|'{\"ok\":"
         "true}'\n"},
        {"SELECT key, value FROM settings;", "theme|dark\n"},
    };
    // SELECT * also pins the number and order of the columns, since an added column would change
    // the printed row.
    const Check v3_rows[] = {
        {"SELECT * FROM app_bindings;", "b-1|Notepad|path|C:\\Windows\\notepad.exe|1100\n"},
        {"SELECT tab_set_id, position, url, quote(title) FROM tab_set_urls ORDER BY position;",
         "c3c3c3c3-0000-4000-8000-000000000003|0|https://a.example/|'A'\n"
         "c3c3c3c3-0000-4000-8000-000000000003|1|https://b.example/|NULL\n"},
    };
    // The quoted name prints as '', which shows an empty string and not a null, while
    // last_restored_at stays NULL.
    const Check v4_rows[] = {
        {"SELECT id, browser, window_id, created_at, quote(last_restored_at), quote(name) FROM tab_stashes;",
         "d4d4d4d4-0000-4000-8000-000000000004|chrome|7|1400|NULL|''\n"},
        {"SELECT skill_id, position FROM quick_deck_bindings;", "a1a1a1a1-0000-4000-8000-000000000001|0\n"},
        {"SELECT * FROM browser_clients;", "client-1|edge|3|1400|1450\n"},
    };
    // This fixture holds a second skill, of kind 'mode', so its skills query expects two rows and
    // takes the place of skill_rows.
    const Check v8_rows[] = {
        {"SELECT id, schema_version, quote(kind) FROM skills ORDER BY id;",
         "a1a1a1a1-0000-4000-8000-000000000001|1|NULL\ne8e8e8e8-0000-4000-8000-000000000008|9|'mode'\n"},
        {"SELECT skill_id, action_type FROM mode_off_actions;",
         "e8e8e8e8-0000-4000-8000-000000000008|notify\n"},
        {"SELECT skill_id, operation, due_at, state FROM program_reservations;",
         "e8e8e8e8-0000-4000-8000-000000000008|start|4000|pending\n"},
        {"SELECT COUNT(*) FROM legacy_skill_archive;", "1\n"},
        {"SELECT COUNT(*) FROM tab_shelf;", "0\n"},
    };
    // Copies the parts into one list, so that a later fixture repeats the checks of the earlier
    // ones: v3.db gets 4 + 2 = 6 checks and v4.db gets 4 + 2 + 3 = 9.
    auto join = [](std::initializer_list<std::span<const Check>> parts) {
        std::vector<Check> all;
        for (auto part : parts) all.insert(all.end(), part.begin(), part.end());
        return all;
    };
    // empty.db counts as created although the file is there before the opening: what matters is
    // that it holds no library yet. For v8.db, subspan(1) drops skill_rows, leaving 3 + 2 + 3 + 5
    // = 13 checks.
    const Case cases[] = {
        {"empty.db", true, {}},
        {"v1.db", false, join({v1_rows})},
        {"v3.db", false, join({v1_rows, v3_rows})},
        {"v4.db", false, join({v1_rows, v3_rows, v4_rows})},
        {"v8.db", false, join({std::span{v1_rows}.subspan(1), v3_rows, v4_rows, v8_rows})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        TempDir dir;
        ManualClock clock;
        auto path = testing::copy_fixture(dir, c.fixture);
        {
            // Closed at the end of the block, before the tool reads the file.
            Database db = testing::open_or_fail(path, clock);
            EXPECT_EQ(db.was_created(), c.created);
        }
        EXPECT_EQ(cli(path, "PRAGMA user_version;"), "9\n");
        EXPECT_EQ(describe_schema(path), golden_schema());
        for (const auto& check : c.checks) EXPECT_EQ(cli(path, check.sql), check.expected) << check.sql;
    }
}

// Records the transaction statements and version stamps a connection runs.
int trace_statement(unsigned, void* context, void*, void* sql_text) {
    // For SQLITE_TRACE_STMT the last argument is the statement's SQL text, and the context is the
    // vector given to sqlite3_trace_v2.
    std::string_view sql{static_cast<const char*>(sql_text)};
    // The equals sign in the last prefix keeps out plain reads of user_version, so only the stamps
    // are recorded.
    for (std::string_view prefix : {"BEGIN", "COMMIT", "ROLLBACK", "PRAGMA user_version="})
        if (sql.starts_with(prefix)) static_cast<std::vector<std::string>*>(context)->emplace_back(sql);
    return 0;
}

// The connection is opened by hand and handed to configure_database, so that the trace is in place
// before the first migration statement runs.
TEST(OpenDatabase, EachScriptCommitsWithItsVersionUnderTheWriteLock) {
    TempDir dir;
    auto path = testing::copy_fixture(dir, "v4.db");
    sqlite3* connection = nullptr;
    // SQLite takes the file name as UTF-8 on every platform. Without SQLITE_OPEN_CREATE a missing
    // copy is an error here, not a new empty database.
    ASSERT_EQ(sqlite3_open_v2(core::path_to_utf8(path).c_str(), &connection, SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    // Declared before db, so it is destroyed after it and is still there for any statement run
    // while db goes away.
    std::vector<std::string> trace;
    sqlite3_trace_v2(connection, SQLITE_TRACE_STMT, trace_statement, &trace);
    ManualClock clock;
    auto db = configure_database(connection, DatabaseOptions{&clock});
    // The streamed text is evaluated only when the assertion fails, so error() is not called on a
    // result that holds a value. The same holds for the other assertions that stream an error.
    ASSERT_TRUE(db) << db.error().debug();
    std::vector<std::string> expected;
    // A version 4 file needs steps 5 to 9, which makes 5 * 3 = 15 recorded statements. The stamp
    // sits between BEGIN and COMMIT, so a script and its version number land together or not at
    // all. IMMEDIATE takes the write lock at the start, before the script reads or changes
    // anything. Comparing the whole list also rules out a rollback or an extra transaction.
    for (int n = 5; n <= 9; ++n) {
        expected.push_back("BEGIN IMMEDIATE");
        expected.push_back("PRAGMA user_version=" + std::to_string(n));
        expected.push_back("COMMIT");
    }
    EXPECT_EQ(trace, expected);
}

TEST(OpenDatabase, AFileFromANewerBuildIsRefusedUntouched) {
    TempDir dir;
    ManualClock clock;
    auto path = testing::copy_fixture(dir, "v10.db");
    // Calls open_database directly, because here the error is the result to look at.
    auto db = open_database(path, DatabaseOptions{&clock});
    ASSERT_FALSE(db);
    EXPECT_EQ(db.error().kind(), StorageErrorKind::UnsupportedDatabaseVersion);
    EXPECT_EQ(
        db.error().display(),
        "this library was created by a newer version of KESTOVAN (format 10, this build understands 9)");
    EXPECT_EQ(db.error().debug(), "UnsupportedDatabaseVersion { found: 10, supported: 9 }");
    EXPECT_EQ(cli(path, "PRAGMA user_version;"), "10\n");
    // The fixture's one schema entry is still the only one, so no migration has added a table.
    EXPECT_EQ(cli(path, "SELECT name FROM sqlite_schema;"), "from_the_future\n");
    // The version check comes after the pragmas, so the journal mode has been switched already.
    EXPECT_EQ(cli(path, "PRAGMA journal_mode;"), "wal\n");
}

TEST(OpenDatabase, ANegativeVersionFailsBeforeThePragmas) {
    TempDir dir;
    ManualClock clock;
    auto path = testing::copy_fixture(dir, "negative_version.db");
    auto db = open_database(path, DatabaseOptions{&clock});
    ASSERT_FALSE(db);
    EXPECT_EQ(db.error().kind(), StorageErrorKind::Sqlite);
    EXPECT_EQ(db.error().sqlite_error()->message, "column 0 (user_version) holds -1, out of range");
    // Still the rollback journal, where the version 10 file above ends up in WAL mode: a version
    // that cannot be read as valid stops the opening earlier than one that is merely too new.
    EXPECT_EQ(cli(path, "PRAGMA journal_mode;"), "delete\n");
}

TEST(OpenDatabase, AScriptThatFailsHalfWayLeavesThePreviousVersion) {
    TempDir dir;
    ManualClock clock;
    // Step 7 adds skills.kind and then fails creating mode_off_actions, which this file already has.
    auto path = testing::copy_fixture(dir, "v6_stray_table.db");
    // The second attempt has to fail in the same way, which shows that the first one left neither
    // a partial change nor a lock behind.
    for (int attempt = 0; attempt < 2; ++attempt) {
        auto db = open_database(path, DatabaseOptions{&clock});
        ASSERT_FALSE(db);
        EXPECT_EQ(db.error().kind(), StorageErrorKind::Sqlite);
        EXPECT_EQ(db.error().sqlite_error()->message, "table mode_off_actions already exists");
        EXPECT_EQ(cli(path, "PRAGMA user_version;"), "6\n");
        // SQLite rolls back schema changes like any others, so the column added before the failure
        // must be gone again.
        EXPECT_EQ(cli(path, "SELECT COUNT(*) FROM pragma_table_info('skills') WHERE name = 'kind';"), "0\n");
        EXPECT_EQ(cli(path, "SELECT COUNT(*) FROM skills;"), "1\n");
    }
}

TEST(OpenDatabase, AFileThatCannotBeOpenedIsASqliteError) {
    TempDir dir;
    ManualClock clock;
    // SQLite can create a missing file but not a missing folder, which makes this path fail on
    // every platform.
    auto db = open_database(dir / "missing-folder" / "ostrel.db", DatabaseOptions{&clock});
    ASSERT_FALSE(db);
    EXPECT_EQ(db.error().kind(), StorageErrorKind::Sqlite);
    EXPECT_EQ(db.error().sqlite_error()->code, SQLITE_CANTOPEN);
    // The text for the person stays general; the SQLite code is kept in the error beside it.
    EXPECT_EQ(db.error().display(), "the local database could not be used");
}

// A name that begins with "file:" names a file like any other: never a URI that SQLite would read
// as another file, created without the private mode.
TEST(OpenDatabase, ANameBeginningWithFileIsAPath) {
#ifdef _WIN32
    GTEST_SKIP() << "a colon cannot be part of a Windows file name";
#endif
    TempDir dir;
    ManualClock clock;
    // The working folder belongs to the whole process, so it is put back even when an assertion
    // leaves the test early. Declared after dir, this object is destroyed first, and the process
    // has left the temporary folder before dir is destroyed.
    struct WorkingFolder {
        std::filesystem::path previous = std::filesystem::current_path();
        ~WorkingFolder() { std::filesystem::current_path(previous); }
    } restore;
    // The name has to be relative for "file:" to come first; an absolute path would begin with a
    // slash.
    std::filesystem::current_path(dir.path());
    { Database db = testing::open_or_fail("file:ostrel.db", clock); }
    EXPECT_TRUE(std::filesystem::exists(dir / "file:ostrel.db"));
    expect_mode(dir / "file:ostrel.db", 0600);
    // Read as a URI, "file:ostrel.db" would have opened this name instead.
    EXPECT_FALSE(std::filesystem::exists(dir / "ostrel.db"));
}

// Stores one good set of rows, tries statements that must each break a constraint, then deletes
// the parents and counts what is left.
TEST(Schema, ConstraintsRefuseBadRowsAndDeletesCascade) {
    TempDir dir;
    ManualClock clock;
    Database db = testing::open_or_fail(dir / "ostrel.db", clock);
    // Parents come before the rows that refer to them, because foreign keys are enforced on this
    // connection. The rows also take the keys that the duplicates below run into.
    ASSERT_TRUE(db.execute_batch(R"sql(
        INSERT INTO skills (id, name, icon_kind, icon_value, created_at, updated_at) VALUES ('s', 'n', 'builtin', 'i', 1, 1);
        INSERT INTO actions (skill_id, position, action_type, params_json) VALUES ('s', 0, 'notify', '{}');
        INSERT INTO mode_off_actions (skill_id, position, action_type, params_json) VALUES ('s', 0, 'notify', '{}');
        INSERT INTO program_reservations VALUES ('s', 'start', 5, 'pending', NULL);
        INSERT INTO execution_events (skill_id, event_type, at) VALUES ('s', 'skill_deleted', 1);
        INSERT INTO quick_deck_bindings (skill_id, position) VALUES ('s', 0);
        INSERT INTO tab_sets VALUES ('t', 'T', 1, 1);
        INSERT INTO tab_set_urls (tab_set_id, position, url) VALUES ('t', 0, 'https://a/');
    )sql"));
    // Each statement is refused by a constraint. The reservation with due time 6 differs from the
    // stored one only in that time, so a skill cannot have a second 'start'. The quick-deck row
    // for 'other' fails because position 0 is taken, not because the skill is unknown.
    const char* refused[] = {
        "INSERT INTO browser_commands VALUES ('c', 'k', 'chrome', 1, '{}', 'lost', 1, 2, NULL)",
        "INSERT INTO program_reservations VALUES ('s', 'pause', 5, 'pending', NULL)",
        "INSERT INTO program_reservations VALUES ('s', 'close', 5, 'waiting', NULL)",
        "INSERT INTO program_reservations VALUES ('s', 'start', 6, 'pending', NULL)",
        "INSERT INTO program_reservations VALUES ('nobody', 'close', 5, 'pending', NULL)",
        "UPDATE skills SET kind = 'macro'",
        "INSERT INTO actions (skill_id, position, action_type, params_json) VALUES ('s', 0, 'notify', '{}')",
        "INSERT INTO actions (skill_id, position, action_type, params_json) VALUES ('nobody', 0, 'notify', "
        "'{}')",
        "INSERT INTO quick_deck_bindings (skill_id, position) VALUES ('other', 0)",
        "INSERT INTO tab_set_urls (tab_set_id, position, url) VALUES ('t', 0, 'https://b/')",
        "INSERT INTO settings (key, value) VALUES ('k', NULL)",
    };
    for (const char* sql : refused) {
        auto done = db.execute(sql);
        ASSERT_FALSE(done) << sql;
        // The low byte of an extended result code is the primary one: SQLITE_CONSTRAINT_UNIQUE is
        // 2067, and 2067 & 0xff is 19, SQLITE_CONSTRAINT.
        EXPECT_EQ(done.error().sqlite_error()->code & 0xff, SQLITE_CONSTRAINT) << sql;
    }
    // The kinds that must be accepted, null among them, so that the refusal of 'macro' above is
    // not simply a column that cannot be updated.
    for (const char* sql : {"UPDATE skills SET kind = 'mode'", "UPDATE skills SET kind = 'skill'",
                            "UPDATE skills SET kind = NULL"})
        EXPECT_TRUE(db.execute(sql)) << sql;

    ASSERT_TRUE(db.execute("DELETE FROM skills WHERE id = 's'"));
    ASSERT_TRUE(db.execute("DELETE FROM tab_sets WHERE id = 't'"));
    // A table name cannot be a bound parameter, so it is joined into the text; the names are all
    // literals in this test.
    auto count = [&](const char* table) {
        auto s = db.prepare(std::string{"SELECT COUNT(*) FROM "} + table);
        EXPECT_TRUE(s->single_row());
        return *s->int64_column(0);
    };
    // Each of these tables had a row before the deletes, so a zero here is the work of the
    // cascade.
    for (const char* gone : {"actions", "mode_off_actions", "program_reservations", "tab_set_urls"})
        EXPECT_EQ(count(gone), 0) << gone;
    // No foreign key: the event outlives its skill, and so does the quick-deck row.
    EXPECT_EQ(count("execution_events"), 1);
    EXPECT_EQ(count("quick_deck_bindings"), 1);
}

// The second process of the test below: it waits for its standard input to end, so that all of them
// start opening at the same moment, then opens the library and reports.
TEST(ChildProcess, OpensTheLibraryItIsGiven) {
    const char* path = std::getenv(kChildDatabaseVariable);
    if (path == nullptr) GTEST_SKIP() << "runs only as the second process of TwoProcesses.*";
    char byte;
    // Whatever arrives is thrown away; only the end of the input matters, which comes when the
    // parent calls release().
    while (std::cin.get(byte)) {
    }
    ManualClock clock;
    auto db = open_database(path, DatabaseOptions{&clock});
    ASSERT_TRUE(db) << db.error().debug();
    // The parent looks for this word because a skipped test exits with status 0 too, and the
    // status alone would not show that the library was opened.
    std::cout << "opened\n";
}

TEST(TwoProcesses, OpeningAnOldFileAtTheSameMomentBothSucceed) {
    // With the parent, four processes open each file. Three fixtures, four rounds and three
    // children make 36 child processes in a run, so raising either number costs time quickly.
    constexpr int kChildren = 3;
    constexpr int kRounds = 4;
    for (const char* fixture : {"empty.db", "v1.db", "v4.db"}) {
        for (int round = 0; round < kRounds; ++round) {
            SCOPED_TRACE(std::string{fixture} + " round " + std::to_string(round));
            TempDir dir;
            auto path = testing::copy_fixture(dir, fixture);
            std::vector<testing::Child> children;
            for (int i = 0; i < kChildren; ++i) {
                // The child is this same test program, filtered down to the one test that opens
                // the library, with the path passed through the environment.
                children.emplace_back(
                    std::vector<std::string>{testing::self_executable().string(),
                                             "--gtest_filter=ChildProcess.OpensTheLibraryItIsGiven"},
                    std::vector<std::string>{std::string{kChildDatabaseVariable} + "=" + path.string()});
            }
            // Released only after all of them have been started, so the time taken to start a
            // process does not spread the openings out.
            for (auto& child : children) child.release();
            ManualClock clock;
            // The parent joins the race before it waits for any child, and its connection stays
            // open while they finish.
            auto own = open_database(path, DatabaseOptions{&clock});
            EXPECT_TRUE(own) << own.error().debug();
            for (auto& child : children) {
                auto result = child.finish();
                EXPECT_EQ(result.exit_status, 0) << result.output;
                // (Windows ends the line with a carriage return too.)
                EXPECT_NE(result.output.find("opened"), std::string::npos) << result.output;
            }
            // However the steps were shared out among the processes, the file must end at version
            // 9 with the usual schema.
            EXPECT_EQ(cli(path, "PRAGMA user_version;"), "9\n");
            EXPECT_EQ(describe_schema(path), golden_schema());
        }
    }
}

TEST(DataFolder, FollowsAppDataAndFallsBackToTheXdgFolders) {
    using Env = std::map<std::string, std::string, std::less<>>;
    // An empty optional means that no folder is found, which differs from a folder whose path is
    // the empty string.
    struct Case {
        Env env;
        std::optional<std::string> roaming;
        std::optional<std::string> local;
    };
#ifdef _WIN32
    // Windows names the folders in APPDATA and LOCALAPPDATA only.
    const Case cases[] = {
        {{{"APPDATA", "/r"}, {"LOCALAPPDATA", "/l"}, {"HOME", "/h"}}, "/r", "/l"},
        {{{"APPDATA", ""}, {"HOME", "/h"}}, "", std::nullopt},
        {{{"XDG_DATA_HOME", "/x"}, {"XDG_CONFIG_HOME", "/c"}, {"HOME", "/h"}}, std::nullopt, std::nullopt},
        {{}, std::nullopt, std::nullopt},
    };
    const std::string_view no_folder = "APPDATA must be set on Windows";
#else
    // APPDATA and LOCALAPPDATA win when they are set. In the fourth row a relative XDG_DATA_HOME
    // and an empty XDG_CONFIG_HOME are both passed over, and the folders come from HOME instead.
    // An empty APPDATA, by contrast, is kept as it is.
    const Case cases[] = {
        {{{"APPDATA", "/r"}, {"LOCALAPPDATA", "/l"}, {"HOME", "/h"}}, "/r", "/l"},
        {{{"APPDATA", ""}, {"HOME", "/h"}}, "", "/h/.config"},  // set but empty still counts as set
        {{{"XDG_DATA_HOME", "/x"}, {"XDG_CONFIG_HOME", "/c"}, {"HOME", "/h"}}, "/x", "/c"},
        {{{"XDG_DATA_HOME", "relative"}, {"XDG_CONFIG_HOME", ""}, {"HOME", "/h"}},
         "/h/.local/share",
         "/h/.config"},
        {{}, std::nullopt, std::nullopt},
    };
    const std::string_view no_folder = "APPDATA, XDG_DATA_HOME or HOME must be set";
#endif
    // What a program that finds none says, naming what was read.
    EXPECT_EQ(core::kNoRoamingAppDataFolder, no_folder);
    for (const auto& c : cases) {
        // Stands in for the process environment, so the cases neither depend on the machine nor
        // change it. An unset variable gives nullopt and an empty one gives an empty string.
        auto env = [&](std::string_view name) -> std::optional<std::string> {
            auto it = c.env.find(name);
            if (it == c.env.end()) return std::nullopt;
            return it->second;
        };
        auto roaming = core::roaming_app_data_folder(env);
        auto local = core::local_app_data_folder(env);
        EXPECT_EQ(roaming ? std::optional{roaming->string()} : std::nullopt, c.roaming) << c.env.size();
        EXPECT_EQ(local ? std::optional{local->string()} : std::nullopt, c.local) << c.env.size();
        auto folder = data_folder_path(env);
        EXPECT_EQ(folder.has_value(), c.roaming.has_value());
        if (folder) {
            // With roaming "/r" this is /r/com.ostrel.desktop/ostrel.db; with the empty one it is
            // the relative path com.ostrel.desktop/ostrel.db.
            EXPECT_EQ(database_path(*folder),
                      std::filesystem::path{*c.roaming} / "com.ostrel.desktop" / "ostrel.db");
        }
    }
}

TEST(DataFolder, IsCreatedPrivateWithItsParents) {
    TempDir dir;
    // Neither parent exists yet, so three folders have to be made.
    auto folder = dir / "roaming" / "deeper" / std::string{kDataFolderName};
    // An error_code converts to true when it holds an error, so EXPECT_FALSE means success.
    EXPECT_FALSE(create_data_folder(folder));
    expect_mode(folder, 0700);
    EXPECT_FALSE(create_data_folder(folder));  // already there
    // The temporary stream closes at the end of the statement, so the file is there for the next
    // line.
    std::ofstream{dir / "a-file"} << "x";
    // A plain file of that name is an error, not a folder that is already there.
    EXPECT_TRUE(create_data_folder(dir / "a-file"));
}

}  // namespace
}  // namespace ostrel::storage

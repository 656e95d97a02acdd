/*
 * Checks the settings functions against a database file in a temporary directory: single keys,
 * grouped writes, failures and the start-up step that marks a new library. Triggers and a dropped
 * table provoke the failures. The start-up tests open their own databases, as they depend on
 * whether the file existed before.
 */
#include "ostrel-storage/settings.hpp"

#include <gtest/gtest.h>

#include "ostrel-storage/testing/storage_testing.hpp"

namespace ostrel::storage {
namespace {

using testing::ManualClock;
using testing::ok;
using testing::TempDir;

class Settings : public ::testing::Test {
protected:
    // Directory and clock come before `db`, which uses both to open and is destroyed first.
    TempDir dir;
    ManualClock clock;
    Database db = testing::open_or_fail(dir / "ostrel.db", clock);

    std::optional<std::string> read(std::string_view key) { return ok(read_setting(db, key)); }
};

TEST_F(Settings, ReadWriteAndDelete) {
    EXPECT_EQ(read("theme"), std::nullopt);  // never written: none, not ""
    ASSERT_TRUE(write_setting(db, "theme", "dark"));
    EXPECT_EQ(read("theme"), "dark");
    ASSERT_TRUE(write_setting(db, "theme", "light"));
    EXPECT_EQ(read("theme"), "light");
    ASSERT_TRUE(write_setting(db, "empty", ""));
    EXPECT_EQ(read("empty"), "");
    // Keys are exact: case and blanks count.
    EXPECT_EQ(read("Theme"), std::nullopt);
    EXPECT_EQ(read("theme "), std::nullopt);
    // Key and value are bound as parameters, so quotes and SQL text are stored as plain data; the
    // reads that follow show the table is still there.
    ASSERT_TRUE(write_setting(db, "it's; DROP TABLE settings; --", "'\"\n"));
    EXPECT_EQ(read("it's; DROP TABLE settings; --"), "'\"\n");

    EXPECT_EQ(ok(delete_setting(db, "theme")), true);
    EXPECT_EQ(read("theme"), std::nullopt);
    // The row went with the first delete, so this one succeeds but reports that nothing was
    // removed.
    EXPECT_EQ(ok(delete_setting(db, "theme")), false);
    EXPECT_EQ(read("empty"), "");
}

TEST_F(Settings, WriteManyStoresEveryPairInOrder) {
    const SettingPair pairs[] = {
        {"pad_layout", "{\"a\":1}"}, {"pad_positions", "[]"}, {"pad_layout", "{\"a\":2}"}};
    ASSERT_TRUE(write_settings(db, pairs));
    EXPECT_EQ(read("pad_layout"), "{\"a\":2}");  // the later pair wins
    EXPECT_EQ(read("pad_positions"), "[]");
    // An empty list still begins and commits a transaction, and must not leave it open.
    EXPECT_TRUE(write_settings(db, std::span<const SettingPair>{}));
    EXPECT_FALSE(db.in_transaction());
}

TEST_F(Settings, WriteManyIsAllOrNothing) {
    ASSERT_TRUE(write_setting(db, "first", "before"));
    // Fails the second of three pairs. "first" is already overwritten inside the transaction by
    // then, so reading "before" again shows the rollback, and "third" is never reached.
    ASSERT_TRUE(
        db.execute_batch("CREATE TRIGGER refuse_bad BEFORE INSERT ON settings WHEN NEW.key = 'bad' "
                         "BEGIN SELECT RAISE(ABORT, 'refused by test'); END;"));
    const SettingPair pairs[] = {{"first", "after"}, {"bad", "x"}, {"third", "y"}};
    auto written = write_settings(db, pairs);
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error().kind(), StorageErrorKind::Sqlite);
    EXPECT_EQ(written.error().sqlite_error()->message, "refused by test");
    EXPECT_FALSE(db.in_transaction());
    EXPECT_EQ(read("first"), "before");
    EXPECT_EQ(read("third"), std::nullopt);
}

TEST_F(Settings, AFailureIsSqlite) {
    ASSERT_TRUE(db.execute("DROP TABLE settings"));
    // error() may be called only on a result that failed, so this list counts on all three calls
    // failing without the table.
    for (auto error : {read_setting(db, "k").error(), write_setting(db, "k", "v").error(),
                       delete_setting(db, "k").error()}) {
        EXPECT_EQ(error.kind(), StorageErrorKind::Sqlite);
        EXPECT_EQ(error.cause(), "no such table: settings");
    }
}

TEST(BasicPackStep, MarksOnlyALibraryCreatedInThisRun) {
    struct Case {
        const char* what;
        const char* fixture;                 // none: a new file
        std::optional<std::string> present;  // the key's text before the step
        std::optional<std::string> expected;
    };
    // Only a library created in this run gets the mark, and a text already there is kept, be it
    // "0" or empty. The empty file has no library in it yet and is treated as created; the v4
    // library is not, so its missing key stays missing.
    const Case cases[] = {
        {"new library", nullptr, std::nullopt, "1"},
        {"new library, key already there", nullptr, "0", "0"},
        {"new library, key empty", nullptr, "", ""},
        {"empty file counts as new", "empty.db", std::nullopt, "1"},
        {"older library without the key", "v4.db", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        TempDir dir;
        ManualClock clock;
        auto path = c.fixture ? testing::copy_fixture(dir, c.fixture) : dir / "ostrel.db";
        Database db = testing::open_or_fail(path, clock);
        if (c.present) {
            ASSERT_TRUE(write_setting(db, kBrowserBasicsInitializedKey, *c.present));
        }
        ASSERT_TRUE(mark_browser_basics_initialized(db)) << c.what;
        EXPECT_EQ(ok(read_setting(db, kBrowserBasicsInitializedKey)), c.expected) << c.what;
    }
}

TEST(BasicPackStep, TheNextStartWritesNothing) {
    TempDir dir;
    ManualClock clock;
    const auto path = dir / "ostrel.db";
    {
        Database first = testing::open_or_fail(path, clock);
        ASSERT_TRUE(mark_browser_basics_initialized(first));
        // Removes the mark so that a second write would show. The block then closes this
        // connection, and the next opening finds an existing library.
        ASSERT_TRUE(delete_setting(first, kBrowserBasicsInitializedKey));
    }
    Database second = testing::open_or_fail(path, clock);
    EXPECT_FALSE(second.was_created());
    ASSERT_TRUE(mark_browser_basics_initialized(second));
    // The step stops at was_created(), before it looks at the key, so the deleted mark does not
    // come back.
    EXPECT_EQ(ok(read_setting(second, kBrowserBasicsInitializedKey)), std::nullopt);
}

}  // namespace
}  // namespace ostrel::storage

/*
 * Tests the stash store against a database in a temporary directory, from two sides. The first
 * fixture writes rows straight into the table, bad ones included, and tests loading, listing,
 * renaming and deleting. The second opens the database with a fixed time and counted UUIDs, so
 * that an inserted stash can be compared as a whole, and tests inserting, finding the last stash
 * and marking a restore. Raw queries show what reached the table where the returned value alone
 * would not.
 */
#include "ostrel-storage/tab_stashes.hpp"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "ostrel-storage/testing/browser_rows.hpp"
#include "ostrel-storage/testing/storage_testing.hpp"

namespace ostrel::storage {
namespace {

using core::BrowserKind;
using core::BrowserSavedTab;
using testing::kind_of;
using testing::query;

constexpr std::string_view kTab = R"({"url":"https://a","title":"A"})";

std::string tabs_json(int count) {
    std::string json = "[";
    // The comma goes before every tab but the first, so 0 gives `[]` and 2 gives two objects with
    // one comma between them.
    for (int i = 0; i < count; ++i) json += fmt::format("{}{}", i ? "," : "", kTab);
    return json + "]";
}

class TabStashes : public ::testing::Test {
protected:
    // `db` is opened from `dir` and `clock`, so it has to be declared after them; it is also
    // destroyed before them.
    testing::TempDir dir;
    testing::ManualClock clock;
    Database db = testing::open_or_fail(dir / "ostrel.db", clock);

    // Goes past the checks of `insert_tab_stash`, so browser and tab list may be anything. The id
    // is stored as given, so a test that looks a stash up by other UUID forms must pass the
    // canonical one here. Window 7 and the name `n` are fixed and turn up again in the expected
    // stashes.
    void insert(std::string_view id, std::string_view browser, std::string_view tabs,
                std::int64_t created_at = 5) {
        auto stmt = db.prepare(
            "INSERT INTO tab_stashes (id, browser, window_id, tabs_json, created_at, name) VALUES (?1, ?2, "
            "7, ?3, ?4, 'n')");
        // The statement is tested before it is used. A failure here ends this helper but not the
        // calling test.
        ASSERT_TRUE(stmt);
        stmt->bind(1, id).bind(2, browser).bind(3, tabs).bind(4, created_at);
        ASSERT_TRUE(stmt->run());
    }

    std::string stored_name(std::string_view id) {
        auto stmt = db.prepare("SELECT name FROM tab_stashes WHERE id = ?1");
        stmt->bind(1, id);
        EXPECT_TRUE(stmt->single_row());
        // A name that cannot be read turns into `?`, which no case expects.
        return stmt->text_column(0).value_or("?");
    }
};

TEST_F(TabStashes, LoadsByAnyFormOfItsId) {
    const std::string id = "0a1b2c3d-0000-4000-8000-00000000000f";
    insert(id, "edge", R"([{"url":"https://a","title":"A"}])");
    // The four forms are plain, in braces with capitals, as a URN, and as 32 digits without
    // hyphens. One stored row has to answer to all of them.
    for (std::string form :
         {id, std::string("{0A1B2C3D-0000-4000-8000-00000000000F}"), std::string("urn:uuid:") + id,
          std::string("0a1b2c3d00004000800000000000000f")}) {
        auto stash = testing::ok(load_tab_stash(db, form));
        ASSERT_TRUE(stash) << form;
        // The expected id is `form`, not the stored key, because the loaded stash carries the id
        // as the caller wrote it.
        EXPECT_EQ(*stash,
                  (TabStash{form, "n", core::BrowserKind::Edge, 7, {{"https://a", "A"}}, 5, std::nullopt}));
    }
    // This text is no UUID, so it serves as the key unchanged, matches nothing and gives none
    // without an error.
    EXPECT_EQ(testing::ok(load_tab_stash(db, "absent")), std::nullopt);
}

// Every reading checks the stash in this order: browser, tab list JSON, tab count, each tab.
TEST_F(TabStashes, WhatEveryReadingChecks) {
    struct Case {
        std::string name, browser, tabs;
        std::string outcome;  // "ok" or the error's variant
    };
    // Two rows break two rules at once to show the order. `Chrome` with the text `[` is reported
    // for its browser, not as Corrupt, and `{}` is reported as Corrupt, not for its lack of tabs.
    // The title rows write a tab as an array of address and title, which the reader takes as well
    // as an object.
    const Case cases[] = {
        {"one tab", "chrome", tabs_json(1), "ok"},
        {"200 tabs", "edge", tabs_json(200), "ok"},
        {"201 tabs", "edge", tabs_json(201), "InvalidBrowserData"},
        {"no tabs", "chrome", "[]", "InvalidBrowserData"},
        {"a tab without a title", "chrome", R"([{"url":"https://a"}])", "ok"},
        {"a title of 300 characters", "chrome", fmt::format(R"([["https://a","{}"]])", std::string(300, 'x')),
         "ok"},
        {"a title of 301 characters", "chrome", fmt::format(R"([["https://a","{}"]])", std::string(301, 'x')),
         "InvalidBrowserData"},
        {"white space in an address", "chrome", R"([{"url":"https://a b"}])", "InvalidBrowserData"},
        {"an unknown browser", "firefox", tabs_json(1), "InvalidBrowserData"},
        {"an unknown browser before bad JSON", "Chrome", "[", "InvalidBrowserData"},
        {"JSON that is no tab list", "chrome", R"([{"url":1}])", "Corrupt"},
        {"bad JSON before a bad count", "chrome", "{}", "Corrupt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case uses the id `s`, so the row of the case before has to go first. It also
        // leaves the list with just this one stash.
        ASSERT_TRUE(db.execute("DELETE FROM tab_stashes"));
        insert("s", c.browser, c.tabs);
        auto one = load_tab_stash(db, "s");
        EXPECT_EQ(one ? std::string("ok") : std::string(to_string(one.error().kind())), c.outcome);
        // Loading one stash and listing them must agree in every case, unlike on the shelf, where
        // the list leaves names unchecked.
        auto list = load_recent_tab_stashes(db);
        EXPECT_EQ(list ? std::string("ok") : std::string(to_string(list.error().kind())), c.outcome);
    }
}

TEST_F(TabStashes, TheListIsTheNewest500AndOneBadRowFailsIt) {
    {
        auto tx = db.begin();
        // Of 502 rows two are too many. s500 and s501 share the time 1250, s000 and s001 share
        // 1000 and are the oldest, so the list runs from s501 down to s002.
        for (int i = 0; i < 502; ++i) insert(fmt::format("s{:03}", i), "chrome", tabs_json(1), 1000 + i / 2);
        ASSERT_TRUE(tx->commit());
    }
    auto list = testing::ok(load_recent_tab_stashes(db));
    ASSERT_EQ(list.size(), kRecentStashLimit);
    // Newest first; on equal times the later insert first.
    EXPECT_EQ(list[0].id, "s501");
    EXPECT_EQ(list[1].id, "s500");
    EXPECT_EQ(list[2].id, "s499");
    EXPECT_EQ(list.back().id, "s002");
    EXPECT_EQ(
        list[0],
        (TabStash{"s501", "n", core::BrowserKind::Chrome, 7, {{"https://a", "A"}}, 1250, std::nullopt}));

    insert("old-bad", "chrome", "[]", 1);  // older than the 500 shown: not read
    EXPECT_TRUE(load_recent_tab_stashes(db));
    // The time 9999 is above 1250, so this stash comes first in the list and is read, and its
    // empty tab list fails the whole call.
    insert("new-bad", "chrome", "[]", 9999);
    EXPECT_EQ(load_recent_tab_stashes(db).error().kind(), StorageErrorKind::InvalidBrowserData);
}

TEST_F(TabStashes, RenameChecksTheNameAsGivenAndStoresItTrimmed) {
    const std::string id = "0a1b2c3d-0000-4000-8000-00000000000f";
    insert(id, "chrome", tabs_json(1));
    const std::string eighty(80, 'a');
    std::string korean;  // 80 characters, 240 bytes
    for (int i = 0; i < 80; ++i) korean += "가";
    struct Case {
        std::string name;
        std::string given;
        std::optional<std::string> stored;  // none: refused
    };
    // The limit holds for the name before trimming: a space, 80 letters and a space are 82
    // characters and are refused, though 80 would remain. The Korean rows show that characters are
    // counted, not bytes.
    const Case cases[] = {
        {"plain", "Work", "Work"},
        {"spaces around", "  Work  ", "Work"},
        {"80 characters", eighty, eighty},
        {"80 Korean characters", korean, korean},
        {"81 Korean characters", korean + "가", std::nullopt},
        {"80 letters and a space at each end", " " + eighty + " ", std::nullopt},
        {"81 characters", eighty + "a", std::nullopt},
        {"spaces only", "   ", std::nullopt},
        {"empty", "", std::nullopt},
        {"a trailing line feed", "Work\n", std::nullopt},
        {"a C1 control character", "Work\u0085", std::nullopt},
        {"ill-formed UTF-8", "Work\xff", std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<std::string>& expected = c.stored;
        // The id is given in braces while the row is stored under the plain form, so each accepted
        // case also tests the lookup.
        auto renamed = rename_tab_stash_row(db, "{" + id + "}", c.given);
        if (expected) {
            EXPECT_EQ(testing::ok(std::move(renamed)), true) << c.name;
            EXPECT_EQ(stored_name(id), *expected) << c.name;
        } else {
            // The error must be InvalidBrowserData; the answer false is kept for a valid name
            // without a row.
            ASSERT_FALSE(renamed) << c.name;
            EXPECT_EQ(renamed.error().kind(), StorageErrorKind::InvalidBrowserData) << c.name;
        }
    }
    // The name is valid here, so only the missing row is left to explain the answer.
    EXPECT_EQ(testing::ok(rename_tab_stash_row(db, "absent", "Work")), false);
}

TEST_F(TabStashes, DeleteSaysWhetherARowWent) {
    const std::string id = "0a1b2c3d-0000-4000-8000-00000000000f";
    insert(id, "chrome", tabs_json(1));
    // Runs while the other stash is still there; the delete after it shows that this one did not
    // touch that row.
    EXPECT_EQ(testing::ok(delete_tab_stash_row(db, "absent")), false);
    // Capitals and no hyphens: this differs from the stored text in both ways and must still
    // delete the row.
    EXPECT_EQ(testing::ok(delete_tab_stash_row(db, "0A1B2C3D00004000800000000000000F")), true);
    EXPECT_EQ(testing::ok(load_tab_stash(db, id)), std::nullopt);
}

// The bridge's writes and reads of stashes, on a library with its own counted UUIDs.
class BridgeStashes : public ::testing::Test {
protected:
    static constexpr std::int64_t kNow = 1'700'000'000'000;
    // The database is opened with both `clock` and `uuids`, so they stand before it. With them the
    // id and time of a new stash are known in advance.
    testing::TempDir dir;
    testing::ManualClock clock{kNow};
    testing::CountingUuids uuids;
    Database db = testing::open_or_fail(dir / "ostrel.db", clock, uuids);
};

TEST_F(BridgeStashes, StashesAreInsertedWithANewIdAndAnEmptyName) {
    // The second tab has no title, and the stored JSON must then leave the member out instead of
    // writing null.
    const std::vector<BrowserSavedTab> tabs{{"https://a", "A"}, {"https://b", std::nullopt}};
    auto stash = insert_tab_stash(db, BrowserKind::Edge, 4, tabs);
    ASSERT_TRUE(stash) << stash.error().debug();
    // The id ends in 1 because this is the first UUID that the counting source gives out.
    EXPECT_EQ(*stash, (TabStash{"00000000-0000-4000-8000-000000000001", "", BrowserKind::Edge, 4, tabs, kNow,
                                std::nullopt}));
    EXPECT_EQ(query(db, "SELECT tabs_json FROM tab_stashes"),
              R"([{"url":"https://a","title":"A"},{"url":"https://b"}])");
    // `quote` shows an empty name as two quote marks, so it cannot be confused with NULL. `ifnull`
    // is needed because joining text with NULL would make the whole result NULL.
    EXPECT_EQ(query(db, "SELECT quote(name) || ' ' || ifnull(last_restored_at, 'NULL') FROM tab_stashes"),
              "'' NULL");
    // One below and one above the allowed 1 to 200 tabs. Each tab is valid in itself, so the count
    // alone causes the refusal.
    for (std::size_t count : {std::size_t{0}, std::size_t{201}})
        EXPECT_EQ(
            kind_of(insert_tab_stash(db, BrowserKind::Edge, 4, std::vector<BrowserSavedTab>(count, tabs[0]))),
            StorageErrorKind::InvalidBrowserData);
    EXPECT_EQ(kind_of(insert_tab_stash(db, BrowserKind::Edge, 4, {{"https://a b", std::nullopt}})),
              StorageErrorKind::InvalidBrowserData);
    // Only the first stash is in the table, so none of the refused ones was written.
    EXPECT_EQ(query(db, "SELECT count(*) FROM tab_stashes"), "1");
}

TEST_F(BridgeStashes, TheLastStashIsTheNewestOfItsBrowserAndABadOneIsNotSkipped) {
    EXPECT_EQ(load_last_tab_stash(db, BrowserKind::Chrome),
              StorageResult<std::optional<TabStash>>(std::nullopt));
    // The Edge stash at 300 is newer than any Chrome stash and must be passed over. The two Chrome
    // stashes at 200 are a tie that the later insert wins.
    testing::insert_stash(db, "old", "chrome", R"([{"url":"https://old"}])", 100);
    testing::insert_stash(db, "edge", "edge", R"([{"url":"https://edge"}])", 300);
    testing::insert_stash(db, "tie-first", "chrome", R"([{"url":"https://first"}])", 200);
    testing::insert_stash(db, "tie-second", "chrome", R"([["https://second","S"]])", 200);
    auto last = load_last_tab_stash(db, BrowserKind::Chrome);
    // Two things are tested: that the call succeeded, and that it found a stash.
    ASSERT_TRUE(last && *last);
    EXPECT_EQ(
        **last,
        (TabStash{"tie-second", "", BrowserKind::Chrome, 1, {{"https://second", "S"}}, 200, std::nullopt}));
    // At 400 this is the newest Chrome stash. The sound ones at 200 are still there, but the call
    // must report the error and not fall back on them.
    testing::insert_stash(db, "broken", "chrome", "[", 400);
    EXPECT_EQ(kind_of(load_last_tab_stash(db, BrowserKind::Chrome)), StorageErrorKind::Corrupt);
    // The text now parses, so the same stash fails at the next check, for having no tabs.
    ASSERT_TRUE(db.execute("UPDATE tab_stashes SET tabs_json = '[]' WHERE id = 'broken'"));
    EXPECT_EQ(kind_of(load_last_tab_stash(db, BrowserKind::Chrome)), StorageErrorKind::InvalidBrowserData);
}

TEST_F(BridgeStashes, MarkingARestoreNeedsTheStashOfThatBrowser) {
    const std::string id = "0a1b2c3d-0000-4000-8000-00000000000f";
    testing::insert_stash(db, id, "chrome", R"([{"url":"https://a"}])", 100);
    // The id exists but belongs to Chrome, so for Edge the answer is false and not an error.
    EXPECT_EQ(mark_tab_stash_restored(db, id, BrowserKind::Edge), StorageResult<bool>(false));
    EXPECT_EQ(mark_tab_stash_restored(db, id, BrowserKind::Chrome), StorageResult<bool>(true));
    EXPECT_EQ(query(db, "SELECT last_restored_at FROM tab_stashes"), std::to_string(kNow));
    // A restore command may name the stash in any UUID form; the row is found by the canonical one.
    clock.advance(1);
    EXPECT_EQ(mark_tab_stash_restored(db, "{0A1B2C3D-0000-4000-8000-00000000000F}", BrowserKind::Chrome),
              StorageResult<bool>(true));
    EXPECT_EQ(query(db, "SELECT last_restored_at FROM tab_stashes"), std::to_string(kNow + 1));
    EXPECT_EQ(mark_tab_stash_restored(db, "absent", BrowserKind::Chrome), StorageResult<bool>(false));
}

}  // namespace
}  // namespace ostrel::storage

/*
 * Exercises the tab set store against a real database file in a temporary directory, with a clock
 * that moves when a test advances it, so stored times can be compared exactly. Most checks go
 * through the store's own functions; url_rows reads the link table directly, to show rows and
 * positions that those functions do not reveal. The tests cover storing, replacing, listing and
 * deleting, and also a store that fails halfway and texts that contain SQL.
 */
#include "ostrel-storage/tab_sets.hpp"

#include <gtest/gtest.h>

#include "ostrel-storage/testing/storage_testing.hpp"

namespace ostrel::storage {
namespace {

using testing::ManualClock;
using testing::ok;
using testing::TempDir;

constexpr std::string_view kSetA = "a0000000-0000-4000-8000-000000000001";
constexpr std::string_view kSetB = "b0000000-0000-4000-8000-000000000002";

// Member order matters: the database is opened from the directory and the clock, so it is declared
// after them and destroyed before them.
class TabSets : public ::testing::Test {
protected:
    TempDir dir;
    ManualClock clock{10'000};
    Database db = testing::open_or_fail(dir / "ostrel.db", clock);

    // (position, url, title) of every stored URL row of a set, as the table holds them.
    std::string url_rows(std::string_view id) {
        // quote() turns a missing title into the text NULL and an empty one into '', so the two
        // stay distinct and the column can be read as plain text. Ordering by id instead of
        // position lets a wrong position show up in the result.
        auto stmt = db.prepare(
            "SELECT position, url, quote(title) FROM tab_set_urls WHERE tab_set_id = ?1 ORDER BY id");
        stmt->bind(1, id);
        std::string rows;
        while (ok(stmt->step()))
            rows += std::to_string(ok(stmt->int64_column(0))) + " " + ok(stmt->text_column(1)) + " " +
                    ok(stmt->text_column(2)) + "\n";
        return rows;
    }
};

TEST_F(TabSets, StoreWritesPositionsFromZero) {
    // The three links cover a normal title, no title and an empty title.
    const TabSetUrl urls[] = {
        {"https://a.example/", "A"}, {"https://b.example/", std::nullopt}, {"https://c.example/", ""}};
    ASSERT_TRUE(store_tab_set(db, kSetA, "Reading", urls));
    EXPECT_EQ(url_rows(kSetA),
              "0 https://a.example/ 'A'\n1 https://b.example/ NULL\n2 https://c.example/ ''\n");

    auto record = ok(load_tab_set(db, kSetA));
    ASSERT_TRUE(record);
    EXPECT_EQ(*record,
              (TabSetRecord{std::string{kSetA}, "Reading", 10'000, 10'000, {urls[0], urls[1], urls[2]}}));
    // No title reads back as none, the empty title as "".
    EXPECT_EQ(record->urls[1].title, std::nullopt);
    EXPECT_EQ(record->urls[2].title, "");
}

TEST_F(TabSets, StoringAgainReplacesTheListAndKeepsCreatedAt) {
    const TabSetUrl first[] = {{"https://a/", "A"}, {"https://b/", "B"}, {"https://c/", "C"}};
    ASSERT_TRUE(store_tab_set(db, kSetA, "Old", first));
    clock.advance(500);
    // The new list is shorter than the first and repeats one address, so this shows both that the
    // old third row is gone and that duplicates are kept as separate positions.
    const TabSetUrl second[] = {{"https://c/", "C"}, {"https://c/", "C again"}};
    ASSERT_TRUE(store_tab_set(db, kSetA, "New", second));

    EXPECT_EQ(url_rows(kSetA), "0 https://c/ 'C'\n1 https://c/ 'C again'\n");
    auto record = ok(load_tab_set(db, kSetA));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->display_name, "New");
    EXPECT_EQ(record->created_at, 10'000);
    // The clock started at 10'000 and advanced by 500 between the two stores.
    EXPECT_EQ(record->updated_at, 10'500);
}

TEST_F(TabSets, AnEmptyListKeepsTheSetWithoutUrls) {
    // The name of two spaces is stored as given, neither trimmed nor refused.
    ASSERT_TRUE(store_tab_set(db, kSetA, "  ", {}));
    EXPECT_EQ(ok(tab_set_exists(db, kSetA)), std::vector<std::string>{});  // present, not none
    EXPECT_EQ(ok(load_tab_set_summaries(db)),
              (std::vector<TabSetSummary>{{std::string{kSetA}, "  ", 0, 10'000}}));
    EXPECT_TRUE(ok(list_tab_set_urls(db, kSetA)).empty());
}

TEST_F(TabSets, MissingSetsAreNoFailure) {
    EXPECT_EQ(ok(load_tab_set(db, kSetA)), std::nullopt);
    EXPECT_EQ(ok(tab_set_exists(db, kSetA)), std::nullopt);
    EXPECT_TRUE(ok(list_tab_set_urls(db, kSetA)).empty());
    EXPECT_EQ(ok(delete_tab_set_row(db, kSetA)), false);
    EXPECT_TRUE(ok(load_tab_set_summaries(db)).empty());
}

TEST_F(TabSets, ExistsGivesTheAddressesInOrder) {
    // The addresses are in reverse alphabetical order, so a result sorted by address instead of
    // position would fail.
    const TabSetUrl urls[] = {{"https://2/", "two"}, {"https://1/", std::nullopt}};
    ASSERT_TRUE(store_tab_set(db, kSetA, "S", urls));
    EXPECT_EQ(ok(tab_set_exists(db, kSetA)), (std::vector<std::string>{"https://2/", "https://1/"}));
}

TEST_F(TabSets, DeleteCascadesToTheUrls) {
    const TabSetUrl urls[] = {{"https://a/", std::nullopt}, {"https://b/", std::nullopt}};
    ASSERT_TRUE(store_tab_set(db, kSetA, "A", urls));
    // The second set holds the same addresses, so a delete that matched by address instead of set
    // would empty it too.
    ASSERT_TRUE(store_tab_set(db, kSetB, "B", urls));
    EXPECT_EQ(ok(delete_tab_set_row(db, kSetA)), true);
    EXPECT_EQ(url_rows(kSetA), "");
    // Deleting again finds no row, which is reported as false and not as an error.
    EXPECT_EQ(ok(delete_tab_set_row(db, kSetA)), false);
    EXPECT_EQ(url_rows(kSetB), "0 https://a/ NULL\n1 https://b/ NULL\n");
}

TEST_F(TabSets, SummariesListTheLatestUpdateFirst) {
    const TabSetUrl one[] = {{"https://a/", std::nullopt}};
    const TabSetUrl two[] = {{"https://a/", std::nullopt}, {"https://b/", std::nullopt}};
    ASSERT_TRUE(store_tab_set(db, kSetA, "created first", two));
    clock.advance(10);
    ASSERT_TRUE(store_tab_set(db, kSetB, "created second", one));
    clock.advance(10);
    // Set A is stored at 10'000 and again at 10'020, set B at 10'010 in between. A therefore leads
    // by its update time, although B was created later.
    ASSERT_TRUE(store_tab_set(db, kSetA, "updated last", two));
    EXPECT_EQ(ok(load_tab_set_summaries(db)),
              (std::vector<TabSetSummary>{{std::string{kSetA}, "updated last", 2, 10'020},
                                          {std::string{kSetB}, "created second", 1, 10'010}}));
}

TEST_F(TabSets, AFailedStoreLeavesTheSetAsItWas) {
    const TabSetUrl before[] = {{"https://a/", "A"}};
    ASSERT_TRUE(store_tab_set(db, kSetA, "Before", before));
    // The trigger makes SQLite itself fail on one chosen address, which gives a failure in the
    // middle of a store without touching the store's code.
    ASSERT_TRUE(
        db.execute_batch("CREATE TRIGGER refuse_bad BEFORE INSERT ON tab_set_urls WHEN NEW.url = 'bad' "
                         "BEGIN SELECT RAISE(ABORT, 'refused by test'); END;"));
    clock.advance(1);
    // The good link comes first, so by the time the second is refused the name has been updated,
    // the old link deleted and one new link inserted; all of that has to be undone.
    const TabSetUrl after[] = {{"https://b/", std::nullopt}, {"bad", std::nullopt}};
    auto stored = store_tab_set(db, kSetA, "After", after);
    ASSERT_FALSE(stored);
    EXPECT_EQ(stored.error().kind(), StorageErrorKind::Sqlite);
    // The early return must also end the transaction, or the later store on this connection would
    // start inside it.
    EXPECT_FALSE(db.in_transaction());
    EXPECT_EQ(ok(load_tab_set(db, kSetA)),
              (TabSetRecord{std::string{kSetA}, "Before", 10'000, 10'000, {before[0]}}));
    // A new set that fails is not there at all.
    EXPECT_FALSE(store_tab_set(db, kSetB, "New", after));
    // The set row was inserted before its links failed, so finding nothing proves that the row was
    // rolled back as well.
    EXPECT_EQ(ok(load_tab_set(db, kSetB)), std::nullopt);
}

TEST_F(TabSets, IdsAndTextsAreBoundNotSpliced) {
    // Pasted into SQL text, the quote would end the string and the rest would run as a second
    // statement. As a bound value it is an ordinary id, which also shows that the store accepts
    // ids that are not UUIDs.
    const std::string id = "x'); DELETE FROM tab_sets; --";
    const TabSetUrl urls[] = {{"https://a/?q=' OR 1=1 --", "\"quoted\""}};
    ASSERT_TRUE(store_tab_set(db, kSetB, "other", urls));
    ASSERT_TRUE(store_tab_set(db, id, "'; DROP TABLE tab_sets; --", urls));
    auto record = ok(load_tab_set(db, id));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->display_name, "'; DROP TABLE tab_sets; --");
    EXPECT_EQ(record->urls, (std::vector<TabSetUrl>{urls[0]}));
    // Set B was stored first as a witness: had the embedded DELETE or DROP run, the count would
    // not be 2.
    EXPECT_EQ(ok(load_tab_set_summaries(db)).size(), 2u);
}

}  // namespace
}  // namespace ostrel::storage

#include "ostrel-storage/tab_sets.hpp"

#include <gtest/gtest.h>

#include "ostrel-storage/storage_testing.hpp"

namespace ostrel::storage {
namespace {

using testing::ManualClock;
using testing::ok;
using testing::TempDir;

std::string cell(Database& db, std::string_view sql) {
    auto stmt = db.prepare(sql);
    EXPECT_TRUE(stmt && stmt->single_row()) << sql;
    if (!stmt) return {};
    auto text = stmt->text_column(0);
    return text ? *text : std::to_string(stmt->int64_column(0).value_or(-1));
}

class TabSets : public ::testing::Test {
protected:
    TempDir dir;
    ManualClock clock{1'000};
    Database db = testing::open_or_fail(dir / "ostrel.db", clock);
};

TEST_F(TabSets, AStoreWritesPositionsFromZeroAndKeepsTitlesApart) {
    const std::vector<TabSetUrl> urls{{"https://a", "A"}, {"https://b", std::nullopt}, {"https://a", ""}};
    ASSERT_TRUE(store_tab_set(db, "set-1", "Work", urls));
    EXPECT_EQ(cell(db, "SELECT group_concat(position || ':' || url || ':' || ifnull(title, 'NULL'), ' ') "
                       "FROM (SELECT * FROM tab_set_urls ORDER BY position)"),
              "0:https://a:A 1:https://b:NULL 2:https://a:");
    auto set = ok(load_tab_set(db, "set-1"));
    ASSERT_TRUE(set);
    EXPECT_EQ(*set, (TabSetRecord{"set-1", "Work", 1'000, 1'000, urls}));
}

TEST_F(TabSets, StoringAnIdAgainReplacesNameAndListAndKeepsTheCreationTime) {
    ASSERT_TRUE(store_tab_set(db, "set-1", "Old", std::vector<TabSetUrl>{{"https://a", {}}, {"https://b", {}}, {"https://c", {}}}));
    clock.set(2'000);
    ASSERT_TRUE(store_tab_set(db, "set-1", "New", std::vector<TabSetUrl>{{"https://d", {}}, {"https://e", {}}}));
    auto set = ok(load_tab_set(db, "set-1"));
    ASSERT_TRUE(set);
    EXPECT_EQ(set->display_name, "New");
    EXPECT_EQ(set->created_at, 1'000);
    EXPECT_EQ(set->updated_at, 2'000);
    EXPECT_EQ(set->urls, (std::vector<TabSetUrl>{{"https://d", {}}, {"https://e", {}}}));
    EXPECT_EQ(cell(db, "SELECT count(*) FROM tab_set_urls"), "2");
}

TEST_F(TabSets, AnEmptySetExistsWithNoAddresses) {
    ASSERT_TRUE(store_tab_set(db, "empty", "Nothing", {}));
    EXPECT_EQ(ok(tab_set_exists(db, "empty")), std::optional<std::vector<std::string>>{std::vector<std::string>{}});
    EXPECT_EQ(ok(tab_set_exists(db, "absent")), std::nullopt);
    EXPECT_EQ(ok(load_tab_set(db, "absent")), std::nullopt);
    EXPECT_TRUE(ok(list_tab_set_urls(db, "absent")).empty());
    auto summaries = ok(load_tab_set_summaries(db));
    ASSERT_EQ(summaries.size(), 1u);
    EXPECT_EQ(summaries[0].url_count, 0);
}

TEST_F(TabSets, SummariesComeMostRecentlyUpdatedFirst) {
    ASSERT_TRUE(store_tab_set(db, "first", "First", std::vector<TabSetUrl>{{"https://a", {}}}));
    clock.set(3'000);
    ASSERT_TRUE(store_tab_set(db, "second", "Second", std::vector<TabSetUrl>{{"https://a", {}}, {"https://b", {}}}));
    clock.set(5'000);
    ASSERT_TRUE(store_tab_set(db, "first", "First again", std::vector<TabSetUrl>{{"https://c", {}}}));
    EXPECT_EQ(ok(load_tab_set_summaries(db)),
              (std::vector<StoredTabSetSummary>{{"first", "First again", 5'000, 1}, {"second", "Second", 3'000, 2}}));
    EXPECT_EQ(ok(tab_set_exists(db, "second")), (std::optional<std::vector<std::string>>{{"https://a", "https://b"}}));
}

TEST_F(TabSets, DeletingTakesTheAddressesAlongAndSaysWhetherASetWent) {
    ASSERT_TRUE(store_tab_set(db, "set-1", "Work", std::vector<TabSetUrl>{{"https://a", {}}}));
    EXPECT_TRUE(ok(delete_tab_set_row(db, "set-1")));
    EXPECT_FALSE(ok(delete_tab_set_row(db, "set-1")));
    EXPECT_EQ(cell(db, "SELECT count(*) FROM tab_set_urls"), "0");
}

TEST_F(TabSets, AFailedStoreLeavesTheSetAsItWas) {
    ASSERT_TRUE(store_tab_set(db, "set-1", "Work", std::vector<TabSetUrl>{{"https://a", {}}}));
    // A trigger that refuses the second address makes the store fail halfway through.
    ASSERT_TRUE(db.execute("CREATE TRIGGER refuse BEFORE INSERT ON tab_set_urls WHEN NEW.position = 1 "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    clock.set(9'000);
    auto stored = store_tab_set(db, "set-1", "Changed", std::vector<TabSetUrl>{{"https://x", {}}, {"https://y", {}}});
    ASSERT_FALSE(stored);
    EXPECT_EQ(stored.error().kind(), StorageErrorKind::Sqlite);
    EXPECT_EQ(ok(load_tab_set(db, "set-1")),
              (std::optional<TabSetRecord>{TabSetRecord{"set-1", "Work", 1'000, 1'000, {{"https://a", {}}}}}));
}

}  // namespace
}  // namespace ostrel::storage

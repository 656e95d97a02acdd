/*
 * Runs the content stamp and the two ways of opening a reader against a library file in a
 * temporary directory. Each test writes through the fixture's connection or a second one, then
 * checks what the other side sees.
 */
#include "ostrel-storage/reader.hpp"

#include <gtest/gtest.h>

#include "ostrel-storage/testing/storage_testing.hpp"

namespace ostrel::storage {
namespace {

using testing::ManualClock;
using testing::TempDir;

class Reader : public ::testing::Test {
protected:
    // The order of these members matters: `db` needs the directory and the clock when it opens,
    // and as the last member it is closed before the directory goes.
    TempDir dir;
    ManualClock clock;
    Database db = testing::open_or_fail(dir / "ostrel.db", clock);

    void exec(const char* sql) { ASSERT_TRUE(db.execute_batch(sql)) << sql; }
};

TEST_F(Reader, TheContentStampChangesWithEveryWriteOfEitherConnection) {
    exec("CREATE TABLE t (a INTEGER)");
    const auto stamp = [&] { return testing::ok(content_stamp(db)); };
    const ContentStamp created = stamp();
    EXPECT_EQ(stamp(), created) << "reading changes nothing";
    exec("INSERT INTO t VALUES (1)");
    // This connection's own insert raises its total changes by one, which alone makes the stamp
    // differ.
    const ContentStamp own = stamp();
    EXPECT_NE(own, created);
    Database other = testing::open_or_fail(dir / "ostrel.db", clock);
    ASSERT_TRUE(other.execute("INSERT INTO t VALUES (2)"));
    // A commit by `other` leaves `db`'s total changes as they were; the new data_version is what
    // shows it.
    const ContentStamp theirs = stamp();
    EXPECT_NE(theirs, own);
    ASSERT_TRUE(other.execute("CREATE TABLE u (b TEXT)"));
    EXPECT_NE(stamp(), theirs);
}

TEST_F(Reader, AReaderSeesWhatTheLibraryCommitsAndWritesNothing) {
    exec("CREATE TABLE t (a INTEGER)");
    auto reader = open_reader(db);
    ASSERT_TRUE(reader);
    exec("INSERT INTO t VALUES (7)");
    auto count = reader->prepare("SELECT count(*) FROM t");
    ASSERT_TRUE(count);
    ASSERT_TRUE(count->single_row());
    EXPECT_EQ(count->int64_column(0), 1);
    count->reset();
    EXPECT_FALSE(reader->execute("INSERT INTO t VALUES (8)"));
    // A read transaction held open on the reader does not stop the library from writing, and keeps
    // its own view of the file until it ends.
    auto tx = reader->begin();
    ASSERT_TRUE(tx);
    ASSERT_TRUE(count->single_row());
    // The row 9 commits while `tx` is open. The reader still counts 1 (the row 7, as 8 was
    // refused), where a fresh view would count 2.
    exec("INSERT INTO t VALUES (9)");
    count->reset();
    ASSERT_TRUE(count->single_row());
    EXPECT_EQ(count->int64_column(0), 1);
    count->reset();
    ASSERT_TRUE(tx->commit());
}

TEST_F(Reader, AReadConnectionOpensAtItsFirstUse) {
    ReadConnection reading(db);
    auto first = reading.get();
    auto again = reading.get();
    ASSERT_TRUE(first && again);
    // Both calls return the address of the one stored database, not two connections.
    EXPECT_EQ(*first, *again);
    EXPECT_NE((*first)->connection(), db.connection());
}

}  // namespace
}  // namespace ostrel::storage

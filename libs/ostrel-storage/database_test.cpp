/*
 * Runs the statement, transaction and lock-wait wrapper against real SQLite files in a temporary
 * directory. The fixture tests share one opened database per test; the lock tests open two
 * connections to the same file so that one has to wait for the other. Rows are read back through
 * the same wrapper that wrote them, and failures are checked by SQLite code or message, which sets
 * an error raised by the wrapper apart from one raised by SQLite.
 */
#include "ostrel-storage/database.hpp"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "ostrel-storage/testing/storage_testing.hpp"

namespace ostrel::storage {
namespace {

using testing::ManualClock;
using testing::TempDir;

class DatabaseWrapper : public ::testing::Test {
protected:
    // Members are destroyed in reverse order, so the connection closes while the directory object
    // and the clock still exist.
    TempDir dir;
    ManualClock clock;
    Database db = testing::open_or_fail(dir / "ostrel.db", clock);

    // An ASSERT returns only from the function it stands in, so after a failed script the calling
    // test still goes on.
    void exec(const char* sql) { ASSERT_TRUE(db.execute_batch(sql)) << sql; }
};

TEST_F(DatabaseWrapper, BindsByNumberAndReadsTypedColumns) {
    exec("CREATE TABLE t (a INTEGER, b TEXT, c TEXT)");
    // The columns and the parameter numbers are both listed backwards, so ?1 still lands in a.
    // Binding by order of appearance would put the values in the wrong columns.
    auto insert = db.prepare("INSERT INTO t (c, b, a) VALUES (?3, ?2, ?1)");
    ASSERT_TRUE(insert);
    insert->bind(1, std::int64_t{-7}).bind(2, std::string_view{"x'; DROP TABLE t; --"}).bind_null(3);
    ASSERT_TRUE(insert->run());
    // Running again needs the reset, and since that drops the bindings, all three parameters are
    // given again below.
    insert->reset();
    insert->bind(1, 9'007'199'254'740'993LL).bind(2, std::optional<std::string>{}).bind(3, "한글");
    ASSERT_TRUE(insert->run());

    auto select = db.prepare("SELECT a, b, c FROM t ORDER BY rowid");
    ASSERT_TRUE(select);
    // Compared with true on purpose: a result holding false (no row) counts as true in a plain
    // ASSERT_TRUE, which would only prove that no error occurred.
    ASSERT_EQ(select->step(), true);
    EXPECT_EQ(select->int64_column(0), -7);
    EXPECT_EQ(select->text_column(1), "x'; DROP TABLE t; --");  // bound, never spliced
    EXPECT_EQ(testing::ok(select->optional_text_column(2)), std::nullopt);
    ASSERT_EQ(select->step(), true);
    EXPECT_EQ(select->int64_column(0), 9'007'199'254'740'993LL);  // beyond a double's exact range
    EXPECT_EQ(testing::ok(select->optional_text_column(1)), std::nullopt);
    EXPECT_EQ(select->text_column(2), "한글");
    EXPECT_EQ(select->step(), false);
}

TEST_F(DatabaseWrapper, RefusesAStorageClassOtherThanTheOneAskedFor) {
    auto select = db.prepare("SELECT 1, '1', NULL, 1.5, x'01', 300, -1");
    ASSERT_TRUE(select);
    ASSERT_TRUE(select->single_row());
    struct Case {
        const char* what;
        bool ok;
    };
    // Every read runs while the table is being built, on the same row, so a refused read must
    // leave the row usable for the next. The narrow reads fail after a successful 64-bit read: 300
    // exceeds the u8 maximum of 255, and -1 fits i32 but not u32. A column past the end must be an
    // error even for an optional read, which may give none for NULL only.
    const Case cases[] = {
        {"int64 of INTEGER", select->int64_column(0).has_value()},
        {"int64 of TEXT '1'", !select->int64_column(1).has_value()},
        {"int64 of NULL", !select->int64_column(2).has_value()},
        {"int64 of REAL", !select->int64_column(3).has_value()},
        {"text of INTEGER", !select->text_column(0).has_value()},
        {"text of NULL", !select->text_column(2).has_value()},
        {"text of BLOB", !select->text_column(4).has_value()},
        {"optional text of INTEGER", !select->optional_text_column(0).has_value()},
        {"optional int64 of TEXT", !select->optional_int64_column(1).has_value()},
        {"optional int64 of NULL", testing::ok(select->optional_int64_column(2)) == std::nullopt},
        {"u8 of 300", !select->integer_column<std::uint8_t>(5).has_value()},
        {"u32 of -1", !select->integer_column<std::uint32_t>(6).has_value()},
        {"i32 of -1", select->integer_column<std::int32_t>(6) == -1},
        {"column past the end", !select->int64_column(7).has_value()},
        {"optional column past the end", !select->optional_text_column(7).has_value()},
    };
    for (const auto& c : cases) EXPECT_TRUE(c.ok) << c.what;

    auto error = select->text_column(2).error();
    EXPECT_EQ(error.kind(), StorageErrorKind::Sqlite);
    EXPECT_EQ(error.sqlite_error()->code, SQLITE_MISMATCH);
    EXPECT_EQ(error.sqlite_error()->message, "column 2 (NULL) holds NULL where TEXT is required");
}

TEST_F(DatabaseWrapper, AParameterCountThatDoesNotMatchFails) {
    exec("CREATE TABLE t (a, b)");
    auto too_few = db.prepare("INSERT INTO t VALUES (?1, ?2)");
    ASSERT_TRUE(too_few);
    // SQLite treats an unbound parameter as NULL, and column b would accept that, so only the
    // wrapper's own check makes this run fail.
    too_few->bind(1, 1);
    auto missing = too_few->run();
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().sqlite_error()->message, "parameter 2 of 2 was not given a value");

    auto too_many = db.prepare("INSERT INTO t VALUES (?1, ?2)");
    // Each bind returns the statement, not a result, so the bad index 3 surfaces only at the run.
    too_many->bind(1, 1).bind(2, 2).bind(3, 3);
    auto extra = too_many->run();
    ASSERT_FALSE(extra);
    EXPECT_EQ(extra.error().sqlite_error()->code, SQLITE_RANGE);

    auto huge = db.prepare("SELECT ?1");
    // 2^63 is one more than the largest signed 64-bit integer. A plain cast would store it as a
    // negative number, so the bind is refused and the step reports it.
    huge->bind(1, std::uint64_t{1} << 63);
    EXPECT_FALSE(huge->step());

    auto count = db.prepare("SELECT COUNT(*) FROM t");
    ASSERT_TRUE(count->single_row());
    EXPECT_EQ(count->int64_column(0), 0);
}

TEST_F(DatabaseWrapper, ASingleRowQueryWithoutARowFails) {
    // A plain step would return false here without an error; single_row turns the missing row into
    // one.
    auto select = db.prepare("SELECT 1 WHERE 0");
    auto row = select->single_row();
    ASSERT_FALSE(row);
    EXPECT_EQ(row.error().display(), "the local database could not be used");
    EXPECT_EQ(row.error().sqlite_error()->message, "query returned no rows");
}

TEST_F(DatabaseWrapper, PrepareTakesExactlyOneStatement) {
    // SQLite compiles only the first statement of a text and leaves the rest, so a second one
    // would otherwise be dropped silently. A closing semicolon alone is accepted.
    EXPECT_FALSE(db.prepare("SELECT 1; SELECT 2"));
    EXPECT_FALSE(db.prepare("   "));
    EXPECT_TRUE(db.prepare("SELECT 1;"));
    auto bad = db.prepare("SELEC 1");
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error().sqlite_error()->message, "near \"SELEC\": syntax error");
}

// A text prepared again reuses the statement handed back before, which must start afresh: from the
// first row, with no parameter left bound; two alive at once are two statements.
TEST_F(DatabaseWrapper, AStatementPreparedAgainStartsAfresh) {
    exec("CREATE TABLE t (a INTEGER); INSERT INTO t VALUES (1), (2), (3)");
    constexpr std::string_view kSql = "SELECT a FROM t WHERE a >= ?1 ORDER BY a";
    {
        // Leaving this block gives the statement back in the middle of its rows, with ?1 still set
        // to 1.
        auto left_mid_read = db.prepare(kSql);
        ASSERT_TRUE(left_mid_read);
        left_mid_read->bind(1, 1);
        ASSERT_EQ(left_mid_read->step(), true);
    }
    auto again = db.prepare(kSql);
    ASSERT_TRUE(again);
    // Had the earlier value survived, this step would return the row 1 instead of failing.
    auto unbound = again->step();
    ASSERT_FALSE(unbound);
    EXPECT_EQ(unbound.error().sqlite_error()->code, SQLITE_RANGE);
    again->bind(1, 2);
    // The first statement is still in use, so this must be a separate one. The interleaved steps
    // below show that neither moves the other's row or changes its parameter.
    auto beside = db.prepare(kSql);
    ASSERT_TRUE(beside);
    beside->bind(1, 1);
    ASSERT_EQ(again->step(), true);
    ASSERT_EQ(beside->step(), true);
    EXPECT_EQ(again->int64_column(0), 2);
    EXPECT_EQ(beside->int64_column(0), 1);
    ASSERT_EQ(beside->step(), true);
    EXPECT_EQ(beside->int64_column(0), 2);

    // A statement that outlives its database is finalized, not handed back.
    std::optional<Statement> outliving;
    {
        Database other = testing::open_or_fail(dir / "other.db", clock);
        auto prepared = other.prepare("SELECT 1");
        ASSERT_TRUE(prepared);
        outliving.emplace(std::move(*prepared));
    }
    // This is the optional's reset, which destroys the statement. The cache it points to weakly
    // went with the other database, so the finalizer has nowhere to hand it back.
    outliving.reset();
}

TEST_F(DatabaseWrapper, ATransactionRollsBackUnlessCommitted) {
    exec("CREATE TABLE t (a INTEGER NOT NULL)");
    auto count = [&] {
        auto s = db.prepare("SELECT COUNT(*) FROM t");
        // An ASSERT cannot stand here, because it returns no value and this lambda must return
        // one.
        EXPECT_TRUE(s->single_row());
        return *s->int64_column(0);
    };
    {
        auto tx = db.begin();
        ASSERT_TRUE(tx);
        EXPECT_TRUE(db.in_transaction());
        ASSERT_TRUE(db.execute("INSERT INTO t VALUES (1)"));
    }
    EXPECT_FALSE(db.in_transaction());
    EXPECT_EQ(count(), 0);
    {
        auto tx = db.begin(TransactionMode::Immediate);
        ASSERT_TRUE(db.execute("INSERT INTO t VALUES (2)"));
        ASSERT_TRUE(tx->commit());
        EXPECT_FALSE(tx->commit());  // already ended
    }
    EXPECT_EQ(count(), 1);
    // A begin inside a transaction fails and leaves the outer one alone.
    auto tx = db.begin();
    // SQLite refuses a nested BEGIN. The failed result holds no transaction object, so destroying
    // it cannot roll back the outer one.
    EXPECT_FALSE(db.begin());
    EXPECT_TRUE(db.in_transaction());
    tx->rollback();
    EXPECT_FALSE(db.in_transaction());
}

TEST_F(DatabaseWrapper, AFailedCommitRollsBackAndReportsTheCommitError) {
    // A deferred foreign key is checked at COMMIT, so the COMMIT itself fails.
    exec(
        "CREATE TABLE p (id INTEGER PRIMARY KEY);"
        "CREATE TABLE c (p INTEGER REFERENCES p(id) DEFERRABLE INITIALLY DEFERRED);");
    auto tx = db.begin();
    // Succeeds although p has no row 42, because the constraint is deferred. SQLite enforces
    // foreign keys only where the connection has them turned on, so the test depends on that too.
    ASSERT_TRUE(db.execute("INSERT INTO c VALUES (42)"));
    auto committed = tx->commit();
    ASSERT_FALSE(committed);
    EXPECT_EQ(committed.error().sqlite_error()->message, "FOREIGN KEY constraint failed");
    // SQLite keeps the transaction open after a COMMIT that fails this way; it is the wrapper's
    // rollback that ends it and removes the row.
    EXPECT_FALSE(db.in_transaction());
    auto s = db.prepare("SELECT COUNT(*) FROM c");
    ASSERT_TRUE(s->single_row());
    EXPECT_EQ(s->int64_column(0), 0);
}

TEST(NowUnixMs, ClampsTimesBeforeTheEpochToZero) {
    struct Case {
        std::int64_t clock;
        std::int64_t expected;
    };
    for (const Case& c : {Case{-1, 0}, Case{-86'400'000, 0}, Case{0, 0}, Case{1, 1},
                          Case{1'700'000'000'123, 1'700'000'000'123}}) {
        ManualClock clock{c.clock};
        EXPECT_EQ(now_unix_ms(clock), c.expected) << c.clock;
    }
}

TEST(BusyWait, ALockHeldPastTheTimeoutFailsWithBusy) {
    TempDir dir;
    ManualClock clock;
    Database holder = testing::open_or_fail(dir / "ostrel.db", clock);
    // The third value is the timeout of 50 ms. It is measured on the steady clock, so the manual
    // clock has no influence on the wait.
    auto waiter = open_database(dir / "ostrel.db", DatabaseOptions{&clock, &core::random_uuid_source(), 50});
    ASSERT_TRUE(waiter) << waiter.error().debug();
    // IMMEDIATE takes the write lock at BEGIN. With two deferred transactions both begins would
    // succeed and nothing would wait.
    auto held = holder.begin(TransactionMode::Immediate);
    ASSERT_TRUE(held);
    auto begun = waiter->begin(TransactionMode::Immediate);
    ASSERT_FALSE(begun);
    EXPECT_EQ(begun.error().sqlite_error()->code, SQLITE_BUSY);
    EXPECT_EQ(begun.error().display(), "the local database could not be used");
    ASSERT_TRUE(held->commit());
    EXPECT_TRUE(waiter->begin(TransactionMode::Immediate));
}

// The other program may write back to back, its lock free only for moments between its transactions.
// A wait that looks again only every few dozen milliseconds misses those moments nearly every time.
TEST(BusyWait, TheWriteLockIsFoundBetweenAnotherConnectionsBackToBackWrites) {
    constexpr int kTries = 30;
    TempDir dir;
    ManualClock clock;
    Database db = testing::open_or_fail(dir / "ostrel.db", clock);
    ASSERT_TRUE(db.execute_batch("CREATE TABLE t (n INTEGER); INSERT INTO t VALUES (0);"));

    std::atomic<bool> stop{false};
    std::atomic<int> writes{0};
    std::thread writer([&] {
        // The thread opens its own connection, since a Database must not be used from two threads
        // at once.
        Database other = testing::open_or_fail(dir / "ostrel.db", clock);
        while (!stop.load()) {
            auto tx = other.begin(TransactionMode::Immediate);
            if (tx && other.execute("UPDATE t SET n = n + 1") && tx->commit()) ++writes;
        }
    });
    while (writes.load() == 0) std::this_thread::yield();

    // Failures are collected rather than asserted inside the loop: an early return would destroy
    // the thread while it is still joinable, which terminates the program.
    std::vector<std::string> failures;
    for (int i = 0; i < kTries; ++i) {
        auto tx = db.begin(TransactionMode::Immediate);
        if (!tx)
            failures.push_back(tx.error().debug());
        else if (auto done = tx->commit(); !done)
            failures.push_back(done.error().debug());
        // The transaction has already been committed here, so the pause holds no lock and the
        // writer can carry on.
        std::this_thread::sleep_for(std::chrono::milliseconds{10});
    }
    // Must come before the join, or the writer's loop would never end. The thread uses this test's
    // locals by reference, so it has to finish before they go.
    stop = true;
    writer.join();
    EXPECT_EQ(failures, std::vector<std::string>{});
}

}  // namespace
}  // namespace ostrel::storage

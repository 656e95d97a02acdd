/*
 * Checks the queue that hands browser commands from the desktop program to a browser, run against
 * a real database in a temporary directory. The fixture seeds client, command and stash rows by
 * raw SQL at fixed offsets from a manual clock, so limits of one millisecond can be tested
 * exactly. The first tests cover enqueueing and the choice of client, later ones the taking,
 * cancelling and purging of results. BridgeSim then plays the browser's side, first in one
 * sequential round trip and finally on a second connection in its own thread, where the real clock
 * applies.
 */
#include "ostrel-storage/browser.hpp"

#include <gtest/gtest.h>

#include <fmt/format.h>
#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "ostrel-core/support/try.hpp"
#include "ostrel-storage/browser_queue.hpp"
#include "ostrel-storage/browser_records_json.hpp"
#include "ostrel-storage/testing/storage_testing.hpp"

namespace ostrel::storage {
namespace {

namespace bc = core::browser_command;
using testing::ManualClock;
using testing::TempDir;

// The fixture's clock starts here and the seeded times are offsets from it, so an offset of
// -10'000 means exactly ten seconds ago.
constexpr std::int64_t kNow = 1'700'000'000'000;
// Already in canonical lower-case form, which lets a test pass the same id in braces and capitals
// and compare the stored text with this one.
constexpr std::string_view kStashId = "0a1b2c3d-0000-4000-8000-00000000000f";
// Holds all four result fields. The take test builds the same value by hand, and a text with only
// changed_count is refused as corrupt.
constexpr std::string_view kDoneJson =
    R"({"changed_count":2,"skipped_count":1,"errors":["e"],"message":"done"})";

// The outcome of an enqueue in one word: the chosen client's id, or the error's variant name.
std::string outcome_of(const StorageResult<QueuedBrowserCommand>& queued) {
    return queued ? queued->client_id : std::string(to_string(queued.error().kind()));
}

// Members are built in order and destroyed in reverse: the database needs the directory and the
// clock to open, and it goes away before either of them. The seeding helpers return void because
// ASSERT_TRUE requires it; a failed assertion leaves only the helper, not the calling test.
class BrowserQueue : public ::testing::Test {
protected:
    TempDir dir;
    ManualClock clock{kNow};
    Database db = testing::open_or_fail(dir / "ostrel.db", clock);

    // Takes several statements in one string, which the case loop uses to empty three tables at
    // once.
    void exec(const std::string& sql) { ASSERT_TRUE(db.execute_batch(sql)) << sql; }

    // A client row as the bridge writes it; times are offsets from now, a window of -1 is NULL.
    void add_client(std::string_view id, std::string_view browser, std::int32_t window, std::int64_t focused,
                    std::int64_t seen) {
        // Written as plain SQL so that a test can store states an enqueue would have to refuse or
        // skip, such as an unknown browser name or a missing window.
        auto stmt = db.prepare(
            "INSERT INTO browser_clients (id, browser, window_id, last_focused_at, last_seen_at) VALUES (?1, "
            "?2, ?3, ?4, ?5)");
        ASSERT_TRUE(stmt);
        stmt->bind(1, id).bind(2, browser).bind(3, window < 0 ? std::optional<std::int32_t>{} : window);
        stmt->bind(4, kNow + focused).bind(5, kNow + seen);
        ASSERT_TRUE(stmt->run());
    }

    // A command row in any state; `expires` is an offset from now.
    void add_command(std::string_view id, std::string_view status, std::int64_t expires,
                     std::optional<std::string_view> result = std::nullopt) {
        // The client 'old' need not exist in browser_clients. The creation time is always one
        // second ago, so a test varies only the status, the expiry and the result.
        auto stmt = db.prepare(
            "INSERT INTO browser_commands (id, client_id, browser, window_id, command_json, status, "
            "created_at, "
            "expires_at, result_json) VALUES (?1, 'old', 'chrome', 1, '{\"command\":\"close_others\"}', ?2, "
            "?3, ?4, ?5)");
        ASSERT_TRUE(stmt);
        stmt->bind(1, id).bind(2, status).bind(3, kNow - 1000).bind(4, kNow + expires).bind(5, result);
        ASSERT_TRUE(stmt->run());
    }

    // The id is fixed, so a test holds one stash at a time and the case loop deletes it before
    // adding it again.
    void add_stash(std::string_view browser, std::string_view tabs_json) {
        auto stmt = db.prepare(
            "INSERT INTO tab_stashes (id, browser, window_id, tabs_json, created_at) VALUES (?1, ?2, 3, ?3, "
            "5)");
        ASSERT_TRUE(stmt);
        stmt->bind(1, kStashId).bind(2, browser).bind(3, tabs_json);
        ASSERT_TRUE(stmt->run());
    }

    // The condition is pasted into the SQL, and the default "1" is true for each row. EXPECT is
    // used because ASSERT cannot stand in a function that returns a value.
    std::int64_t count(const std::string& where = "1") {
        auto stmt = db.prepare("SELECT COUNT(*) FROM browser_commands WHERE " + where);
        EXPECT_TRUE(stmt && stmt->single_row());
        return stmt->int64_column(0).value_or(-1);
    }

    // The name is pasted in as an SQL expression, so callers can join several columns with || and
    // compare them in one go. Only the id is bound.
    std::string column(std::string_view id, const std::string& name) {
        auto stmt = db.prepare("SELECT " + name + " FROM browser_commands WHERE id = ?1");
        EXPECT_TRUE(stmt);
        stmt->bind(1, id);
        EXPECT_TRUE(stmt->single_row());
        // Type code 5 is SQLite's NULL. It is reported as the word NULL so that a test can tell it
        // from an empty text.
        return stmt->column_type(0) == 5 ? "NULL" : stmt->text_column(0).value_or("?");
    }
};

// Names no stash, so with this command the choice depends only on the clients and the preference.
const core::BrowserCommand kCloseOthers = bc::CloseOthers{};

core::BrowserCommand restore(std::string id, std::vector<std::uint64_t> indices) {
    return bc::RestoreStash{std::move(id), std::move(indices)};
}

// Each case starts from an empty queue with the clients and rows it names, queues one command and
// checks who got it (or the refusal) and how many rows are left afterwards.
TEST_F(BrowserQueue, WhoGetsACommandAndWhenItIsRefused) {
    struct Client {
        std::string id, browser;
        std::int32_t window;
        std::int64_t focused, seen;
    };
    // live, expired and cancelled say how many rows are seeded before the enqueue. rows_after
    // counts what is in the table afterwards, including the new row if the command was accepted.
    struct Case {
        std::string name;
        std::vector<Client> clients;
        int live = 0, expired = 0, cancelled = 0;
        core::BrowserCommand command = kCloseOthers;
        std::optional<core::BrowserKind> preference;
        std::string outcome;
        std::int64_t rows_after;
    };
    // The two clients disagree on purpose: chrome was focused later (-500 against -900), edge was
    // seen later (-50 against -100). Ordering by the wrong column would therefore pick "e" instead
    // of "c".
    const Client chrome{"c", "chrome", 1, -500, -100};
    const Client edge{"e", "edge", 2, -900, -50};
    // Three tabs make 0, 1 and 2 the valid indices: {2, 0} is accepted, while {3} is the first
    // index out of range.
    const std::string three_tabs = R"([{"url":"https://a"},{"url":"https://b"},{"url":"https://c"}])";
    const std::string stash = std::string(kStashId);
    // The limit of 16 applies to what the purge leaves. With 15 live, 4 expired and 3 cancelled
    // rows, 22 shrink to 15 and the new one makes 16. On a refusal the purge does not stick: 1 + 4
    // + 3 rows are still 8 afterwards, and 16 + 2 + 2 are still 20. For a restore, the stash's
    // browser overrides the preference, so a chrome stash goes to "c" even when Edge is asked for.
    const Case cases[] = {
        {"15 rows left: accepted as the 16th", {chrome}, 15, 0, 0, kCloseOthers, {}, "c", 16},
        {"16 rows left: full", {chrome}, 16, 0, 0, kCloseOthers, {}, "BrowserQueueFull", 16},
        {"full is told before no client", {}, 16, 0, 0, kCloseOthers, {}, "BrowserQueueFull", 16},
        {"the purge makes room", {chrome}, 15, 4, 3, kCloseOthers, {}, "c", 16},
        {"a refusal keeps what it purged", {}, 1, 4, 3, kCloseOthers, {}, "BrowserUnavailable", 8},
        {"a full queue keeps what it purged", {chrome}, 16, 2, 2, kCloseOthers, {}, "BrowserQueueFull", 20},
        {"seen exactly 10 s ago is live",
         {{"c", "chrome", 1, 0, -10'000}},
         0,
         0,
         0,
         kCloseOthers,
         {},
         "c",
         1},
        {"seen 10,001 ms ago is not",
         {{"c", "chrome", 1, 0, -10'001}},
         0,
         0,
         0,
         kCloseOthers,
         {},
         "BrowserUnavailable",
         0},
        {"a client without a window is never chosen",
         {{"c", "chrome", -1, 0, 0}},
         0,
         0,
         0,
         kCloseOthers,
         {},
         "BrowserUnavailable",
         0},
        {"focused last wins over seen last", {chrome, edge}, 0, 0, 0, kCloseOthers, {}, "c", 1},
        {"equal focus: seen last wins",
         {{"a", "chrome", 1, -5, -900}, {"b", "chrome", 1, -5, -10}},
         0,
         0,
         0,
         kCloseOthers,
         {},
         "b",
         1},
        {"the preference filters", {chrome, edge}, 0, 0, 0, kCloseOthers, core::BrowserKind::Edge, "e", 1},
        {"no client of the preferred browser",
         {chrome},
         0,
         0,
         0,
         kCloseOthers,
         core::BrowserKind::Edge,
         "BrowserUnavailable",
         0},
        {"a client of an unknown browser",
         {{"f", "firefox", 1, 0, 0}},
         0,
         0,
         0,
         kCloseOthers,
         {},
         "InvalidBrowserData",
         0},
        {"a stash goes to its own browser",
         {chrome, edge},
         0,
         0,
         0,
         restore(stash, {2, 0}),
         core::BrowserKind::Edge,
         "c",
         1},
        {"no client of the stash's browser",
         {edge},
         0,
         0,
         0,
         restore(stash, {0}),
         core::BrowserKind::Edge,
         "BrowserUnavailable",
         0},
        {"an index at the stash's tab count",
         {chrome},
         0,
         0,
         0,
         restore(stash, {3}),
         {},
         "InvalidBrowserData",
         0},
        {"a stash that does not exist",
         {chrome},
         0,
         0,
         0,
         restore("00000000-0000-4000-8000-000000000009", {0}),
         {},
         "InvalidBrowserData",
         0},
        {"a stash id that is no UUID", {chrome}, 0, 0, 0, restore("stash", {0}), {}, "Corrupt", 0},
        {"a repeated index", {chrome}, 0, 0, 0, restore(stash, {1, 1}), {}, "Corrupt", 0},
        {"no index", {chrome}, 0, 0, 0, restore(stash, {}), {}, "Corrupt", 0},
    };
    // The cases share one database, since the fixture is built once per test and not once per
    // case. Each pass must clear the tables first, or rows and clients of the previous case would
    // change the counts and the choice.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM browser_clients; DELETE FROM browser_commands; DELETE FROM tab_stashes;");
        // Added for each case, though only the restore commands look at it. It belongs to chrome,
        // which decides the client in the stash cases.
        add_stash("chrome", three_tabs);
        for (const auto& client : c.clients)
            add_client(client.id, client.browser, client.window, client.focused, client.seen);
        int n = 0;
        // Alternates queued and claimed rows, for example 8 and 7 out of 15, to show that both
        // count towards the limit. They expire one millisecond from now, so the purge must spare
        // them.
        for (int i = 0; i < c.live; ++i)
            add_command(fmt::format("live{}", n++), i % 2 ? "claimed" : "queued", 1);
        // One millisecond past the expiry, so these go because of their time even though their
        // status is completed.
        for (int i = 0; i < c.expired; ++i) add_command(fmt::format("expired{}", n++), "completed", -1);
        // Still five seconds from expiring, so these can only be purged because of their status.
        for (int i = 0; i < c.cancelled; ++i) add_command(fmt::format("cancelled{}", n++), "cancelled", 5000);
        EXPECT_EQ(outcome_of(enqueue_browser_command(db, c.command, c.preference)), c.outcome);
        EXPECT_EQ(count(), c.rows_after);
    }
}

// Queues four commands in turn without clearing the table, which stays well below the limit of 16.
// Each returned value is compared with the stored row, so the two cannot drift apart.
TEST_F(BrowserQueue, TheRowCarriesTheClientTheCommandTextAndTheTimes) {
    add_client("client-1", "edge", 77, 0, 0);
    add_stash("edge", R"([{"url":"https://a"},{"url":"https://b"},{"url":"https://c"}])");
    // The expected text is compared character by character, so the order of the keys and the lack
    // of spaces are part of what is checked.
    struct Case {
        core::BrowserCommand command;
        std::string json;
    };
    const Case cases[] = {
        {bc::EachTab{core::TabOperation::Close, true},
         R"({"command":"each_tab","operation":"close","duplicates_only":true})"},
        {bc::CopyLinks{core::CopyLinkScope::CurrentWindow, core::CopyLinkFormat::Markdown},
         R"({"command":"copy_links","scope":"current_window","format":"markdown"})"},
        {bc::StashCurrentWindow{}, R"({"command":"stash_current_window"})"},
        // The indices keep their order; the stash id is stored in its canonical form.
        {restore("{0A1B2C3D-0000-4000-8000-00000000000F}", {2, 0}),
         R"({"command":"restore_stash","id":"0a1b2c3d-0000-4000-8000-00000000000f","indices":[2,0]})"},
    };
    for (const auto& c : cases) {
        auto queued = enqueue_browser_command_any_browser(db, c.command);
        ASSERT_TRUE(queued) << c.json << ": " << queued.error().debug();
        EXPECT_TRUE(core::parse_uuid(queued->id)) << queued->id;
        EXPECT_EQ(queued->client_id, "client-1");
        EXPECT_EQ(queued->browser, core::BrowserKind::Edge);
        EXPECT_EQ(queued->window_id, 77);
        // A command lives for 30 seconds, counted from the same clock reading that becomes
        // created_at.
        EXPECT_EQ(queued->expires_at, kNow + 30'000);
        EXPECT_EQ(column(queued->id, "command_json"), c.json);
        // Joining with || gives a single text such as "queued edge 1700000000000 77". If one of
        // the columns were NULL, the whole expression would be NULL and the comparison would fail.
        EXPECT_EQ(column(queued->id, "status || ' ' || browser || ' ' || created_at || ' ' || window_id"),
                  fmt::format("queued edge {} 77", kNow));
        // The result column must start out NULL.
        EXPECT_EQ(column(queued->id, "result_json"), "NULL");
    }
}

TEST_F(BrowserQueue, BeforeNineteenSeventyNowIsZero) {
    // With the clock at -5,000 the enqueue counts from 0: the row is created at 0 and expires at
    // 30,000, not at 25,000.
    clock.set(-5'000);
    // The helper adds kNow, so subtracting it here leaves -10,000. That is exactly ten seconds
    // before the clamped time of 0, hence still live.
    add_client("c", "chrome", 1, 0, -kNow - 10'000);  // seen at -10,000
    auto queued = enqueue_browser_command(db, kCloseOthers, std::nullopt);
    ASSERT_TRUE(queued) << queued.error().debug();
    EXPECT_EQ(queued->expires_at, 30'000);
    // Joining the integer to an empty text turns it into text, which is how the column helper
    // reads it.
    EXPECT_EQ(column(queued->id, "'' || created_at"), "0");
}

// By focus alone the order would be stale and windowless, both at 0, then boundary (-10), seen-now
// (-20) and odd (-30). The first two are passed over when a client is chosen, one for its age and
// the other for its lack of a window.
TEST_F(BrowserQueue, LivenessQueries) {
    add_client("seen-now", "edge", 4, -20, 0);
    add_client("boundary", "chrome", 5, -10, -10'000);
    add_client("stale", "chrome", 6, 0, -10'001);
    add_client("windowless", "edge", -1, 0, 0);
    // A browser name that has no BrowserKind. As it was focused least recently of all, it does not
    // disturb the first queries.
    add_client("odd", "safari", 7, -30, 0);

    struct Alive {
        std::string id;
        bool alive;
    };
    // Being alive depends only on when the client was last seen, so the windowless client counts
    // here although it can never be chosen for a command.
    for (const Alive& c : std::vector<Alive>{{"seen-now", true},
                                             {"boundary", true},
                                             {"stale", false},
                                             {"windowless", true},
                                             {"missing", false}})
        EXPECT_EQ(testing::ok(is_browser_client_alive(db, c.id)), c.alive) << c.id;

    // The stale row was focused last but is not live; the boundary row comes next.
    EXPECT_EQ(testing::ok(find_live_browser(db, std::nullopt)), core::BrowserKind::Chrome);
    // Both edge clients are alive, but only seen-now has a window.
    EXPECT_EQ(testing::ok(find_live_browser(db, core::BrowserKind::Edge)), core::BrowserKind::Edge);
    // This query takes the oldest accepted time itself, boundary included, and returns the browser
    // name as stored.
    EXPECT_EQ(testing::ok(find_live_browser_client(db, kNow - 10'000, std::nullopt)),
              (LiveBrowserClient{"boundary", "chrome", 5}));
    // Since the name stays text at this level, an unknown browser is found like any other. Only
    // the conversion to a BrowserKind fails, as the focus change further down shows.
    EXPECT_EQ(testing::ok(find_live_browser_client(db, kNow - 10'000, "safari")),
              (LiveBrowserClient{"odd", "safari", 7}));
    // The newest client was seen at kNow, so a limit one millisecond later leaves nobody.
    EXPECT_EQ(testing::ok(find_live_browser_client(db, kNow + 1, std::nullopt)), std::nullopt);
    // Moves the other clients' focus back to time 0 while odd keeps kNow - 30. It now comes first,
    // and its unknown name becomes an error instead of being skipped in favour of the next client.
    exec("UPDATE browser_clients SET last_focused_at = 0 WHERE id <> 'odd'");
    EXPECT_EQ(find_live_browser(db, std::nullopt).error().kind(), StorageErrorKind::InvalidBrowserData);
    exec("DELETE FROM browser_clients WHERE id IN ('boundary', 'seen-now', 'odd')");
    EXPECT_EQ(testing::ok(find_live_browser(db, std::nullopt)),
              std::nullopt);  // only windowless and stale are left
}

// Taking reads and deletes a completed row in one call. Rows in other states and unknown ids give
// an empty answer, not an error, so a caller can poll without telling these cases apart.
TEST_F(BrowserQueue, TakeReturnsACompletedResultOnceAndTouchesNothingElse) {
    add_command("queued", "queued", 1000);
    add_command("claimed", "claimed", 1000);
    add_command("cancelled", "cancelled", 1000);
    add_command("done", "completed", 1000, kDoneJson);
    // Past its expiry, yet no enqueue runs in this test and so nothing purges it.
    add_command("done-expired", "completed", -1, kDoneJson);
    add_command("bad-result", "completed", 1000, R"({"changed_count":1})");
    add_command("null-result", "completed", 1000);

    for (const char* id : {"queued", "claimed", "cancelled", "missing"})
        EXPECT_EQ(testing::ok(take_browser_command_result(db, id)), std::nullopt) << id;
    // The four empty takes must not have deleted any of the seven seeded rows.
    EXPECT_EQ(count(), 7);

    core::BrowserCommandResult expected;
    expected.changed_count = 2;
    expected.skipped_count = 1;
    expected.errors = {"e"};
    expected.message = "done";
    EXPECT_EQ(testing::ok(take_browser_command_result(db, "done")), expected);
    EXPECT_EQ(testing::ok(take_browser_command_result(db, "done")), std::nullopt);  // gone once taken
    // Expired but not yet purged: still there to take.
    EXPECT_EQ(testing::ok(take_browser_command_result(db, "done-expired")), expected);

    // A result that does not read, or is missing on a completed row, fails and the row stays.
    EXPECT_EQ(take_browser_command_result(db, "bad-result").error().kind(), StorageErrorKind::Corrupt);
    // A missing result is reported as a Sqlite error and an unreadable one as Corrupt, so the two
    // failures stay distinguishable.
    EXPECT_EQ(take_browser_command_result(db, "null-result").error().kind(), StorageErrorKind::Sqlite);
    EXPECT_EQ(count("id IN ('bad-result', 'null-result')"), 2);
    // A failed take must also end its transaction, otherwise the connection would stay inside it
    // for the next call.
    EXPECT_FALSE(db.in_transaction());
}

// Only queued and claimed rows can be cancelled. The answer is false for a completed row, for one
// already cancelled and for an unknown id, so true means that this very call changed the row.
TEST_F(BrowserQueue, CancelLeavesCompletedRowsToBeTaken) {
    add_command("queued", "queued", 1000);
    // Given a result text up front to show that cancelling sets the column back to NULL.
    add_command("claimed", "claimed", 1000, "{}");
    add_command("done", "completed", 1000, kDoneJson);
    add_command("cancelled", "cancelled", 1000);
    struct Case {
        std::string id;
        bool cancelled;
    };
    for (const Case& c : std::vector<Case>{
             {"queued", true}, {"claimed", true}, {"done", false}, {"cancelled", false}, {"missing", false}})
        EXPECT_EQ(testing::ok(cancel_browser_command(db, c.id)), c.cancelled) << c.id;
    EXPECT_EQ(column("claimed", "status"), "cancelled");
    EXPECT_EQ(column("claimed", "result_json"), "NULL");
    // The refused cancel must have left both the status and the result of the completed row in
    // place.
    EXPECT_TRUE(testing::ok(take_browser_command_result(db, "done")));
}

// Purging happens as part of an enqueue, and a row goes only when its expiry lies strictly before
// now. At equal times it stays; one millisecond later the next enqueue removes it, leaving just
// the two commands queued here.
TEST_F(BrowserQueue, ACompletedResultNeverTakenIsPurgedOnceExpired) {
    add_client("c", "chrome", 1, 0, 0);
    add_command("done", "completed", 0, kDoneJson);  // expires now: not yet purged
    ASSERT_TRUE(enqueue_browser_command(db, kCloseOthers, std::nullopt));
    EXPECT_EQ(count("id = 'done'"), 1);
    clock.advance(1);
    ASSERT_TRUE(enqueue_browser_command(db, kCloseOthers, std::nullopt));
    EXPECT_EQ(count("id = 'done'"), 0);
    EXPECT_EQ(count(), 2);
}

// The bridge's own statements on the queue, as it runs them: the claim under BEGIN IMMEDIATE with its
// touch, the completion with its lookup's touch, and the focus report's touch.
class BridgeSim {
public:
    // Keeps only a reference, so the connection must outlive this object.
    explicit BridgeSim(Database& db) : db_(db) {}

    StorageResult<void> touch(std::string_view client) { return record_browser_focus(db_, client, 1, false); }

    // The id of the command claimed, or none.
    StorageResult<std::optional<std::string>> claim_next(std::string_view client) {
        // An empty answer means there was nothing to claim and is not an error; callers test the
        // result first and the optional second.
        OSTREL_TRY(claimed, claim_next_browser_command(db_, client));
        if (!claimed) return std::nullopt;
        return std::move(claimed->id);
    }

    StorageResult<bool> complete(std::string_view client, std::string_view id, std::string_view result_json) {
        // The text is parsed before the queue is touched, so a malformed result ends as a corrupt
        // error and the row stays as it was. The answer of the store call tells whether a row took
        // the result.
        OSTREL_TRY_MAP(result, StorageError::corrupt, read_browser_command_result_json(result_json));
        return store_browser_command_result(db_, client, id, result);
    }

private:
    Database& db_;
};

// Polls at each stage: nothing can be taken while the command is queued or claimed, and once it is
// completed a cancel comes too late. The take then empties the table.
TEST_F(BrowserQueue, ACommandGoesRoundThroughTheBridgeStatements) {
    add_client("c", "chrome", 1, 0, 0);
    BridgeSim bridge(db);
    auto queued = testing::ok(enqueue_browser_command(db, kCloseOthers, std::nullopt));
    EXPECT_EQ(testing::ok(take_browser_command_result(db, queued.id)), std::nullopt);
    EXPECT_EQ(testing::ok(bridge.claim_next("c")), queued.id);
    EXPECT_EQ(testing::ok(take_browser_command_result(db, queued.id)), std::nullopt);
    EXPECT_TRUE(testing::ok(bridge.complete("c", queued.id, kDoneJson)));
    EXPECT_FALSE(testing::ok(cancel_browser_command(db, queued.id)));
    // The fallback value avoids dereferencing an empty optional if no result came back.
    EXPECT_EQ(testing::ok(take_browser_command_result(db, queued.id))
                  .value_or(core::BrowserCommandResult{})
                  .message,
              "done");
    EXPECT_EQ(count(), 0);
}

// The desktop program queues commands and polls for their results every 40 ms while, on a second
// connection on another thread, the bridge claims, completes and touches its client row as fast as it
// can. Every take holds the write lock, so none may fail with busy, and every result must come back.
TEST(BrowserQueueAcrossConnections, EveryResultIsTakenWhileTheBridgeWritesWithoutPause) {
    // With up to 8 commands per round, 300 need at least 38 rounds, or about one and a half
    // seconds of sleeping.
    constexpr int kCommands = 300;
    constexpr std::size_t kInFlight = 8;  // well below the queue limit: completed rows count towards it
    constexpr auto kPoll = std::chrono::milliseconds{40};
    // 1500 rounds of 40 ms give a run at least a minute before it is given up.
    constexpr int kMaxPolls = 1500;  // only a guard against a hang; a sound run needs a few dozen

    // Declared before the connection so that it is destroyed after it.
    TempDir dir;
    const auto path = dir / "ostrel.db";
    auto desktop = open_database(path);
    ASSERT_TRUE(desktop) << desktop.error().debug();

    // The only variable both threads use at the same moment. The error list and the counter belong
    // to the bridge thread until it is joined, and the promise signals once that the client row
    // has been attempted.
    std::atomic<bool> stop{false};
    std::promise<void> registered;
    std::vector<std::string> bridge_errors;
    int completed = 0;
    std::thread bridge_thread([&] {
        // The thread opens its own connection to the same file, so the two sides compete for the
        // database lock as separate programs would.
        auto db = open_database(path);
        if (!db) {
            bridge_errors.push_back(db.error().debug());
            // The promise has to be fulfilled on this path too, or the main thread would wait
            // forever.
            registered.set_value();
            return;
        }
        // Must be the real time, because the desktop connection judges with its own clock whether
        // the client was seen recently enough.
        const std::int64_t now = db->now_unix_ms();
        auto insert = db->prepare(
            "INSERT INTO browser_clients (id, browser, window_id, last_focused_at, last_seen_at) "
            "VALUES ('client', 'chrome', 1, ?1, ?1)");
        if (insert) insert->bind(1, now);
        if (!insert || !insert->run()) bridge_errors.push_back("could not register the client");
        // Set even if the insert failed. The desktop then gets an error from its first enqueue and
        // stops, and the recorded message explains why.
        registered.set_value();
        BridgeSim bridge(*db);
        while (!stop.load()) {
            auto claimed = bridge.claim_next("client");
            if (!claimed) {
                bridge_errors.push_back("claim: " + claimed.error().debug());
                // Skips the touch but still returns to the check of stop, so a lasting error
                // cannot keep the thread alive.
                continue;
            }
            if (*claimed) {
                // The command's own id becomes the message, which lets the desktop side check that
                // a result belongs to the command it asked about. Doubled braces are fmt's way of
                // writing a literal one.
                const std::string result = fmt::format(
                    R"({{"changed_count":1,"skipped_count":0,"errors":[],"message":"{}"}})", **claimed);
                auto done = bridge.complete("client", **claimed, result);
                if (!done || !*done)
                    bridge_errors.push_back("complete: " + (done ? "no row" : done.error().debug()));
                else
                    ++completed;
            }
            if (auto touched = bridge.touch("client"); !touched)
                bridge_errors.push_back("touch: " + touched.error().debug());
        }
    });
    // Without this wait the first enqueue could run before any client exists and be refused.
    registered.get_future().wait();

    std::vector<std::string> desktop_errors;
    std::vector<std::string> in_flight;
    int queued = 0, taken = 0, polls = 0;
    // Ends when all results are in, at the first error, or at the limit on polls, so a failing run
    // still reaches the join below.
    while (taken < kCommands && desktop_errors.empty() && polls++ < kMaxPolls) {
        // Refills to eight before each sleep, so new commands are queued while the bridge is
        // writing.
        while (in_flight.size() < kInFlight && queued < kCommands) {
            auto command = enqueue_browser_command(*desktop, kCloseOthers, std::nullopt);
            if (!command) {
                desktop_errors.push_back("enqueue: " + command.error().debug());
                // Leaves only the refill loop. The outer loop ends after this round, because the
                // error list is no longer empty.
                break;
            }
            in_flight.push_back(command->id);
            ++queued;
        }
        std::this_thread::sleep_for(kPoll);
        // Returning true drops the id from the list. An id stays listed while its result is
        // pending or its take has failed.
        std::erase_if(in_flight, [&](const std::string& id) {
            auto result = take_browser_command_result(*desktop, id);
            if (!result) desktop_errors.push_back("take: " + result.error().debug());
            if (!result || !*result) return false;
            if ((*result)->message != id) desktop_errors.push_back("the result of another command for " + id);
            ++taken;
            return true;
        });
    }
    // Must come before the join, as the bridge loop has no other way to end. After the join its
    // errors and its counter can be read without a race.
    stop = true;
    bridge_thread.join();

    // Comparing with an empty list, instead of testing for emptiness, prints the collected
    // messages when the check fails.
    EXPECT_EQ(desktop_errors, std::vector<std::string>{});
    EXPECT_EQ(bridge_errors, std::vector<std::string>{});
    EXPECT_EQ(taken, kCommands);
    // Equal to the number of commands only if each one was claimed and completed exactly once.
    EXPECT_EQ(completed, kCommands);
}

}  // namespace
}  // namespace ostrel::storage

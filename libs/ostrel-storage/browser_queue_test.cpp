/*
 * Drives the browser command queue through a real database in a temporary directory, with a clock
 * that moves only when a test moves it. A command's path runs from a queued row through a claim to
 * a stored result, while ending the session cancels whatever is still open. Registration creates
 * the client row that a claim depends on, so most tests call connect() first and then insert
 * command rows directly. Outcomes are checked both in the returned values and by SQL on the
 * tables, since a refused call must also leave the rows as they were.
 */
#include "ostrel-storage/browser_queue.hpp"

#include <gtest/gtest.h>

#include "ostrel-storage/browser_records_json.hpp"
#include "ostrel-storage/testing/browser_rows.hpp"
#include "ostrel-storage/testing/storage_testing.hpp"

namespace ostrel::storage {
namespace {

using core::BrowserCommandResult;
using core::BrowserKind;
using core::BrowserSavedTab;
using testing::CommandRow;
using testing::kind_of;
using testing::query;

// Every expected time is this start plus the steps the test has advanced, so the sums can be
// checked exactly.
constexpr std::int64_t kNow = 1'700'000'000'000;
const std::string kClient = "6f1c1e35-4b8a-4d54-9a51-6a7a8c0f2b11";
// Stands for a second client. Command rows may carry it without any client row existing, which
// lets tests check that one client's calls leave another's commands alone.
const std::string kOther = "0b7a2f8e-1111-4c2d-8e3f-000000000002";

// Googletest builds a new fixture for each test, so no rows, clock steps or generated ids carry
// over from one test to the next.
class BridgeSide : public ::testing::Test {
protected:
    testing::TempDir dir;
    testing::ManualClock clock{kNow};
    testing::CountingUuids uuids;
    // Members are built in declaration order and destroyed in reverse. The directory, clock and id
    // source must therefore stay above the database that is opened with them.
    Database db = testing::open_or_fail(dir / "ostrel.db", clock, uuids);

    // Returns void because ASSERT_TRUE leaves the enclosing function with a plain return. The
    // defaults give a focused Chrome client on window 7.
    void connect(const std::string& id = kClient, std::optional<std::int32_t> window = 7) {
        auto r = register_browser_client(db, id, BrowserKind::Chrome, window, true);
        ASSERT_TRUE(r) << r.error().debug();
    }

    // Only builds the row; the caller adjusts it and inserts it. Both times come from the clock at
    // the call, so a row built after an advance has a later deadline, still 30,000 ms after its
    // creation.
    CommandRow queued(std::string id, std::string command_json = R"({"command":"toggle_pin"})") {
        CommandRow row;
        row.id = std::move(id);
        row.client_id = kClient;
        row.command_json = std::move(command_json);
        row.created_at = clock.wall_ms();
        row.expires_at = clock.wall_ms() + 30'000;
        return row;
    }

    // The id is pasted into the SQL text as it is, so it must hold no single quote.
    std::string status(std::string_view id) {
        return query(db, "SELECT status FROM browser_commands WHERE id = '" + std::string(id) + "'");
    }
};

TEST_F(BridgeSide, RegistrationRefusesBadIdsAndKeepsTheIdAsReceived) {
    struct Case {
        std::string id;
        std::optional<std::int32_t> window;
        bool ok;
    };
    // Accepted ids may be dashed, braced and upper case, in URN form or without dashes. The window
    // may be missing or 0, but not negative. The accepted ids end in different digits because all
    // cases share one table, where a repeated live id would be refused.
    const Case cases[] = {
        {kClient, 3, true},
        {"{6F1C1E35-4B8A-4D54-9A51-6A7A8C0F2B12}", std::nullopt, true},
        {"urn:uuid:6f1c1e35-4b8a-4d54-9a51-6a7a8c0f2b13", 0, true},
        {"6f1c1e354b8a4d549a516a7a8c0f2b14", 1, true},
        {"not-a-uuid", 1, false},
        {"", 1, false},
        {"6f1c1e35-4b8a-4d54-9a51-6a7a8c0f2b15", -1, false},
    };
    for (const auto& c : cases) {
        auto r = register_browser_client(db, c.id, BrowserKind::Edge, c.window, false);
        EXPECT_EQ(r.has_value(), c.ok) << c.id;
        if (!r) {
            EXPECT_EQ(r.error().kind(), StorageErrorKind::InvalidBrowserData) << c.id;
        }
        // Looks the row up by the exact text passed in. The braced upper-case id is found only if
        // registration stored it without normalising it, and a refused id must have left no row.
        EXPECT_EQ(query(db, "SELECT count(*) FROM browser_clients WHERE id = '" + c.id + "'"),
                  c.ok ? "1" : "0")
            << c.id;
    }
    // Registering without focus stores 0 as the focus time but still sets the last-seen time.
    // LIMIT 1 may return any of the accepted rows, since the clock never moved and they hold the
    // same values.
    EXPECT_EQ(
        query(db,
              "SELECT browser || ' ' || last_focused_at || ' ' || last_seen_at FROM browser_clients LIMIT 1"),
        "edge 0 " + std::to_string(kNow));
}

TEST_F(BridgeSide, ASecondRegistrationOfALiveIdFailsUntilTheRowIsGone) {
    connect();
    // A live id is neither overwritten nor quietly accepted: the second registration comes back as
    // a database error.
    EXPECT_EQ(kind_of(register_browser_client(db, kClient, BrowserKind::Chrome, 7, true)),
              StorageErrorKind::Sqlite);
    // Ending the session removes the client row, which frees the id for the next connect() without
    // waiting for it to go stale.
    ASSERT_TRUE(end_browser_session(db, kClient));
    connect();
    // Silent for longer than the liveness window: the registration's own purge removes the stale row.
    clock.advance(kClientLivenessMs + 1);
    connect();
}

TEST_F(BridgeSide, ThePurgeKeepsAClientSeenExactlyTenSecondsAgo) {
    // Tries both sides of the limit: an age equal to the liveness window survives, and one
    // millisecond more is purged.
    for (std::int64_t age : {kClientLivenessMs, kClientLivenessMs + 1}) {
        // Inserted directly so that its last-seen time can lie in the past while the clock stays
        // at kNow.
        testing::insert_client(db, kOther, "edge", 1, 0, kNow - age);
        const std::string b = "0b7a2f8e-1111-4c2d-8e3f-00000000000b";
        // Registering some other client is what sets off the purge; nothing here asks for it by
        // name.
        ASSERT_TRUE(register_browser_client(db, b, BrowserKind::Chrome, 1, false));
        EXPECT_EQ(query(db, "SELECT count(*) FROM browser_clients WHERE id = '" + kOther + "'"),
                  age == kClientLivenessMs ? "1" : "0")
            << age;
        ASSERT_TRUE(end_browser_session(db, b));
        // Clears the table for the next round. In the second round the purge has already taken
        // this row, so the call also shows that ending an absent session succeeds.
        ASSERT_TRUE(end_browser_session(db, kOther));
    }
}

TEST_F(BridgeSide, FocusReportsOverwriteTheWindowAndOnlyFocusMovesTheFocusTime) {
    connect();
    clock.advance(500);
    // A missing window replaces the stored 7 with NULL. Without focus the focus time stays at kNow
    // from registration, while the last-seen time moves on to kNow + 500.
    ASSERT_TRUE(record_browser_focus(db, kClient, std::nullopt, false));
    EXPECT_EQ(query(db,
                    "SELECT ifnull(window_id, 'NULL') || ' ' || last_focused_at || ' ' || last_seen_at FROM "
                    "browser_clients"),
              "NULL " + std::to_string(kNow) + " " + std::to_string(kNow + 500));
    clock.advance(500);
    // With focus the focus time moves too: two steps of 500 make kNow + 1000.
    ASSERT_TRUE(record_browser_focus(db, kClient, 9, true));
    EXPECT_EQ(query(db, "SELECT window_id || ' ' || last_focused_at FROM browser_clients"),
              "9 " + std::to_string(kNow + 1000));
    // Window ids follow the same rule as at registration, where a negative one is also refused.
    EXPECT_EQ(kind_of(record_browser_focus(db, kClient, -1, true)), StorageErrorKind::InvalidBrowserData);
    // A client whose row has gone is no error and gets no new row.
    ASSERT_TRUE(record_browser_focus(db, kOther, 1, true));
    EXPECT_EQ(query(db, "SELECT count(*) FROM browser_clients"), "1");
}

TEST_F(BridgeSide, AClaimTakesTheOldestLiveQueuedCommandInInsertionOrder) {
    connect();
    auto expired = queued("expired");
    expired.expires_at = kNow;  // dead once expires_at is not greater than now
    // Goes in first, so a claim that ignored the deadline would take this row before the others.
    testing::insert_command(db, expired);
    auto other = queued("other-client");
    other.client_id = kOther;
    testing::insert_command(db, other);
    // Inserted before "a" with the same creation time. Breaking the tie by id would give "a"
    // first, so expecting "b" pins the tie to insertion order.
    testing::insert_command(db, queued("b"));
    testing::insert_command(db, queued("a"));  // same created_at, inserted later
    auto first = claim_next_browser_command(db, kClient);
    // Two layers are tested: the outer result says the call did not fail, and the inner optional
    // says there was a command to take.
    ASSERT_TRUE(first && *first);
    EXPECT_EQ((*first)->id, "b");
    EXPECT_EQ((*first)->client_id, kClient);
    EXPECT_EQ((*first)->window_id, 7);
    EXPECT_EQ((*first)->expires_at, kNow + 30'000);
    // The claim hands back a parsed command rather than the JSON text held in the row.
    EXPECT_EQ((*first)->command, core::BrowserCommand(core::browser_command::TogglePin{}));
    auto second = claim_next_browser_command(db, kClient);
    ASSERT_TRUE(second && *second);
    EXPECT_EQ((*second)->id, "a");
    // The expired row and the other client's row are still in the table, yet the answer is a
    // success with nothing in it, not an error.
    auto none = claim_next_browser_command(db, kClient);
    ASSERT_TRUE(none);
    EXPECT_FALSE(*none);
    // Claiming passes over these rows without changing them; an expired command is not marked as
    // such.
    EXPECT_EQ(status("expired"), "queued");
    EXPECT_EQ(status("other-client"), "queued");
}

TEST_F(BridgeSide, AClaimWithNothingQueuedStillTouchesTheClient) {
    connect();
    clock.advance(1'234);
    auto none = claim_next_browser_command(db, kClient);
    ASSERT_TRUE(none);
    EXPECT_FALSE(*none);
    // An idle client that keeps asking for work stays alive by doing so, because the empty claim
    // still moves its last-seen time.
    EXPECT_EQ(query(db, "SELECT last_seen_at FROM browser_clients"), std::to_string(kNow + 1'234));
}

TEST_F(BridgeSide, AClaimForAClientThatIsGoneChangesNothing) {
    // No connect() here: the command is live and queued, so the missing client row is the one
    // thing that stops the claim.
    testing::insert_command(db, queued("c1"));
    EXPECT_EQ(kind_of(claim_next_browser_command(db, kClient)), StorageErrorKind::BrowserUnavailable);
    EXPECT_EQ(status("c1"), "queued");
}

TEST_F(BridgeSide, ACommandThatDoesNotReadStaysQueuedAndBlocksItsClient) {
    connect();
    struct Case {
        std::string name;
        std::string browser;
        std::string command_json;
        StorageErrorKind kind;
    };
    // Each row fails to read for its own reason. An unknown browser name gives InvalidBrowserData,
    // while command text that cannot be turned into a command gives Corrupt.
    const Case cases[] = {
        {"unknown browser", "firefox", R"({"command":"toggle_pin"})", StorageErrorKind::InvalidBrowserData},
        {"unknown command", "chrome", R"({"command":"reload"})", StorageErrorKind::Corrupt},
        {"not JSON", "chrome", "{", StorageErrorKind::Corrupt},
        {"bad stash selection", "chrome", R"({"command":"restore_stash","id":"x","indices":[0]})",
         StorageErrorKind::Corrupt},
    };
    for (const auto& c : cases) {
        auto row = queued("bad");
        row.browser = c.browser;
        row.command_json = c.command_json;
        testing::insert_command(db, row);
        // Created one millisecond after the bad row, so it is next in line. It is readable, and
        // would be claimed if the queue stepped over the bad one.
        testing::insert_command(db, [&] {
            auto later = queued("later");
            later.created_at += 1;
            return later;
        }());
        // The second attempt must meet the same row and the same error, which shows that the first
        // one neither claimed nor dropped it.
        for (int attempt = 0; attempt < 2; ++attempt)
            EXPECT_EQ(kind_of(claim_next_browser_command(db, kClient)), c.kind) << c.name;
        EXPECT_EQ(status("bad"), "queued") << c.name;
        EXPECT_EQ(status("later"), "queued") << c.name;
        // The next case uses the ids "bad" and "later" again, so the table has to be emptied
        // first.
        ASSERT_TRUE(db.execute("DELETE FROM browser_commands"));
    }
}

TEST_F(BridgeSide, TypedReadsRefuseOtherStorageClasses) {
    connect();
    testing::insert_command(db, queued("c1"));
    // A text, a fraction and an integer too wide for 32 bits. The last is 2^32, whose low 32 bits
    // are all zero, so a careless narrowing would turn it into window 0, which is a valid id.
    for (std::string value : {"'seven'", "7.5", "4294967296"}) {
        ASSERT_TRUE(db.execute("UPDATE browser_commands SET window_id = " + value));
        EXPECT_EQ(kind_of(claim_next_browser_command(db, kClient)), StorageErrorKind::Sqlite) << value;
    }
    EXPECT_EQ(status("c1"), "queued");
}

TEST_F(BridgeSide, ALookupFindsOnlyThisClientsClaimedLiveCommandAndTouchesAnyway) {
    connect();
    auto mine = queued("mine");
    testing::insert_command(db, mine);
    // Has to run while "mine" is the only row. The later inserts keep their own states because no
    // further claim follows.
    ASSERT_TRUE(claim_next_browser_command(db, kClient));
    auto theirs = queued("theirs");
    theirs.client_id = kOther;
    // Already claimed and still live, so the client id alone keeps it from being found.
    theirs.status = "claimed";
    testing::insert_command(db, theirs);
    testing::insert_command(db, queued("still-queued"));
    clock.advance(10);
    // Three ways to miss: another client's command, one not yet claimed, and an id with no row.
    // Each is a success with an empty optional.
    for (std::string id : {"theirs", "still-queued", "absent"}) {
        auto found = load_claimed_browser_command(db, kClient, id);
        ASSERT_TRUE(found) << id;
        EXPECT_FALSE(*found) << id;
    }
    // The last-seen time moved by the 10 ms step even though all the lookups so far found nothing.
    EXPECT_EQ(query(db, "SELECT last_seen_at FROM browser_clients"), std::to_string(kNow + 10));
    auto found = load_claimed_browser_command(db, kClient, "mine");
    ASSERT_TRUE(found && *found);
    // Sets the clock to the deadline itself. A command found a moment ago is gone at that exact
    // millisecond, the same boundary a claim uses.
    clock.set(mine.expires_at);
    found = load_claimed_browser_command(db, kClient, "mine");
    ASSERT_TRUE(found);
    EXPECT_FALSE(*found);
}

TEST_F(BridgeSide, ResultLimitsDependOnTheCommand) {
    connect();
    const std::string url_2048 = "https://" + std::string(2040, 'a');
    std::string title_303;
    // The character takes three bytes in UTF-8, so 101 of them make 303 bytes. Its refusal below
    // shows that the limit of 300 on result titles counts bytes, not characters.
    for (int i = 0; i < 101; ++i) title_303 += "한";
    struct Case {
        std::string name;
        std::string command_json;
        BrowserCommandResult result;
        bool stored;
    };
    // Starts from a result that any command accepts and applies one change, so each case states
    // only what it is about.
    auto with = [](auto change) {
        BrowserCommandResult r{0, 0, {}, "done", {}, {}, {}, {}, {}, {}};
        change(r);
        return r;
    };
    const std::string toggle = R"({"command":"toggle_pin"})";
    const std::string copy = R"({"command":"copy_links","scope":"current_tab","format":"url"})";
    const std::string collect =
        R"({"command":"each_tab","operation":"collect_links","duplicates_only":false})";
    // The same command as the one above with another operation. Clipboard text is accepted for
    // collect_links and refused for close, so the rule looks at the operation as well as the
    // command name.
    const std::string close = R"({"command":"each_tab","operation":"close","duplicates_only":false})";
    const std::string snapshot = R"({"command":"snapshot_current_tabs"})";
    const std::string duplicates = R"({"command":"close_duplicates"})";
    // Limits are tried at the last accepted value and the first refused one. Optional members are
    // judged by presence, not content: toggle_pin is refused even with an empty clipboard text.
    const Case cases[] = {
        {"plain", toggle, with([](auto&) {}), true},
        {"500 changed", toggle, with([](auto& r) {
             r.changed_count = 500;
             r.skipped_count = 500;
         }),
         true},
        {"501 changed", toggle, with([](auto& r) { r.changed_count = 501; }), false},
        {"501 skipped", toggle, with([](auto& r) { r.skipped_count = 501; }), false},
        {"200 errors", toggle, with([](auto& r) { r.errors.assign(200, "e"); }), true},
        {"201 errors", toggle, with([](auto& r) { r.errors.assign(201, "e"); }), false},
        {"message of 4096 bytes", toggle, with([](auto& r) { r.message.assign(4096, 'm'); }), true},
        {"message of 4097 bytes", toggle, with([](auto& r) { r.message.assign(4097, 'm'); }), false},
        {"error of 4097 bytes", toggle, with([](auto& r) { r.errors = {std::string(4097, 'e')}; }), false},
        {"clipboard for copy_links", copy,
         with([](auto& r) { r.clipboard_text = std::string(204'800, 'c'); }), true},
        {"clipboard over the limit", copy,
         with([](auto& r) { r.clipboard_text = std::string(204'801, 'c'); }), false},
        {"clipboard for collect_links", collect, with([](auto& r) { r.clipboard_text = "x"; }), true},
        {"clipboard for close", close, with([](auto& r) { r.clipboard_text = "x"; }), false},
        {"clipboard for toggle_pin", toggle, with([](auto& r) { r.clipboard_text = ""; }), false},
        {"tabs for a snapshot", snapshot, with([&](auto& r) {
             // Number of tabs, address length and title length are all at their maximum at once,
             // and the result is still accepted.
             r.tabs.assign(200, {url_2048, std::string(300, 't')});
         }),
         true},
        {"201 tabs", snapshot, with([](auto& r) {
             r.tabs.assign(201, {"https://a", std::nullopt});
         }),
         false},
        {"tabs for close_duplicates", duplicates, with([](auto& r) {
             r.tabs = {{"https://a", std::nullopt}};
         }),
         false},
        {"address of 2049 bytes", snapshot, with([&](auto& r) {
             r.tabs = {{url_2048 + "a", std::nullopt}};
         }),
         false},
        {"unsupported address", snapshot, with([](auto& r) {
             r.tabs = {{"chrome://settings", std::nullopt}};
         }),
         false},
        {"title of 303 bytes", snapshot, with([&](auto& r) {
             r.tabs = {{"https://a", title_303}};
         }),
         false},
        {"white space is not looked at", snapshot, with([](auto& r) {
             // Results are checked less strictly than stashes: check_stash_tabs refuses both this
             // address and this title.
             r.tabs = {{"https://a b", "a\tb"}};
         }),
         true},
        {"flags as they come", toggle, with([](auto& r) {
             // These members are not tied to a command, so even toggle_pin may bring a stash id
             // and a matched flag.
             r.stash_id = "x";
             r.pinned = true;
             r.muted = false;
             r.matched = true;
         }),
         true},
    };
    int n = 0;
    for (const auto& c : cases) {
        // A new id for each case, because rows from earlier cases stay in the table. They do not
        // get in the way, since a claim takes only queued ones.
        const std::string id = "c" + std::to_string(n++);
        testing::insert_command(db, queued(id, c.command_json));
        auto claimed = claim_next_browser_command(db, kClient);
        ASSERT_TRUE(claimed && *claimed) << c.name;
        auto stored = store_browser_command_result(db, kClient, id, c.result);
        if (c.stored) {
            ASSERT_TRUE(stored) << c.name << ": " << stored.error().debug();
            EXPECT_TRUE(*stored) << c.name;
            EXPECT_EQ(status(id), "completed") << c.name;
            EXPECT_EQ(query(db, "SELECT result_json FROM browser_commands WHERE id = '" + id + "'"),
                      write_browser_command_result_json(c.result))
                << c.name;
        } else {
            // A result that breaks a limit is an error, unlike a command that can no longer be
            // completed, for which the call succeeds with false.
            EXPECT_EQ(kind_of(stored), StorageErrorKind::InvalidBrowserData) << c.name;
            EXPECT_EQ(status(id), "claimed") << c.name;
        }
    }
}

TEST_F(BridgeSide, ACompletionOnlyLandsOnAStillClaimedLiveCommand) {
    connect();
    const BrowserCommandResult result{1, 0, {}, "done", {}, {}, {}, {}, {}, {}};
    testing::insert_command(db, queued("c1"));
    ASSERT_TRUE(claim_next_browser_command(db, kClient));
    // Comparing whole results keeps false apart from an error. The wrong client gets false and
    // does not use up the claim, so the right one still succeeds on the next line.
    EXPECT_EQ(store_browser_command_result(db, kOther, "c1", result), StorageResult<bool>(false));
    EXPECT_EQ(store_browser_command_result(db, kClient, "c1", result), StorageResult<bool>(true));
    // Repeating a completion does nothing, because the row is now completed and no longer claimed.
    EXPECT_EQ(store_browser_command_result(db, kClient, "c1", result), StorageResult<bool>(false));

    testing::insert_command(db, queued("late"));
    ASSERT_TRUE(claim_next_browser_command(db, kClient));
    // Lands exactly on the deadline of the command queued just above, which already counts as too
    // late.
    clock.advance(30'000);
    EXPECT_EQ(store_browser_command_result(db, kClient, "late", result), StorageResult<bool>(false));
    // Running out of time leaves no mark on the row: it stays claimed, with no result.
    EXPECT_EQ(status("late"), "claimed");
    EXPECT_EQ(query(db, "SELECT result_json FROM browser_commands WHERE id = 'late'"), "NULL");
}

TEST_F(BridgeSide, EndingTheSessionCancelsOpenCommandsAndLeavesCompletedOnes) {
    connect();
    testing::insert_command(db, queued("claimed"));
    // Claims the one row present; the row meant to stay queued is inserted only afterwards.
    ASSERT_TRUE(claim_next_browser_command(db, kClient));
    testing::insert_command(db, queued("queued"));
    auto expired = queued("expired");
    expired.expires_at = kNow - 1;
    // Gives the open command a leftover result, so the check below can see that cancelling also
    // clears it to NULL.
    expired.result_json = "{}";
    testing::insert_command(db, expired);
    auto done = queued("done");
    done.status = "completed";
    done.result_json = R"({"changed_count":0,"skipped_count":0,"errors":[],"message":""})";
    testing::insert_command(db, done);
    auto theirs = queued("theirs");
    theirs.client_id = kOther;
    testing::insert_command(db, theirs);
    ASSERT_TRUE(end_browser_session(db, kClient));
    // Joins all rows into one string in id order, so a single comparison covers every status and
    // result. The completed command and the other client's command must come out unchanged.
    EXPECT_EQ(
        query(db,
              "SELECT group_concat(id || '=' || status || '/' || ifnull(result_json, 'NULL'), ' ') FROM "
              "(SELECT * FROM browser_commands ORDER BY id)"),
        "claimed=cancelled/NULL done=completed/" + *done.result_json +
            " expired=cancelled/NULL queued=cancelled/NULL theirs=queued/NULL");
    EXPECT_EQ(query(db, "SELECT count(*) FROM browser_clients"), "0");
}

}  // namespace
}  // namespace ostrel::storage

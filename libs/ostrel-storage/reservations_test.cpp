/*
 * Drives the reservation functions against a library database and checks the rows they leave
 * behind. Skills go in through store_skill, while reservation rows are inserted by raw SQL, so a
 * test can start from any state, due time or message. Time is only a number passed in, counted
 * from kNow, so nothing waits or reads a clock.
 */
#include "ostrel-storage/reservations.hpp"

#include <gtest/gtest.h>

#include "ostrel-storage/skills.hpp"
#include "ostrel-storage/testing/skill_store_testing.hpp"

namespace ostrel::storage {
namespace {

using testing::ok;
using testing::uuid_ending;
namespace ct = core::testing;

// Whole Unix seconds, as the watcher passes them.
constexpr std::int64_t kNow = 1'800'000'000;

// Adds to the library fixture the means to write reservation rows and to print them all as one
// text.
class Reservations : public testing::LibraryTest {
protected:
    std::string id_text(std::uint8_t n) { return core::to_string(uuid_ending(n)); }

    // A schedule skill and its rows, written as the setup save leaves them.
    void schedule_with_rows(std::uint8_t n, std::vector<std::pair<std::string, std::int64_t>> rows,
                            std::string_view state = "pending") {
        // The times inside the action are far before kNow and unrelated to the rows' due times: a
        // claim decides by the rows and only hands the action's schedule back.
        ASSERT_TRUE(store_skill(db, testing::schedule_skill(n, 1'700'000'000, 1'700'000'100)));
        for (const auto& [operation, due_at] : rows) add_row(id_text(n), operation, due_at, state);
    }
    // The values follow the table's column order and are pasted in unescaped. `message` is an SQL
    // expression, so a text needs its own quotes ("'old'") and the default is a real NULL.
    void add_row(const std::string& skill_id, std::string_view operation, std::int64_t due_at,
                 std::string_view state = "pending", std::string_view message = "NULL") {
        exec("INSERT INTO program_reservations VALUES ('" + skill_id + "', '" + std::string(operation) +
             "', " + std::to_string(due_at) + ", '" + std::string(state) + "', " + std::string(message) +
             ")");
    }
    // Gives operation:state:message per row, by skill and then due time, with "-" for no message,
    // as in "start:claimed:- close:pending:-". An empty table gives "", because group_concat over
    // no rows is NULL.
    std::string states() {
        return cell(
            "SELECT ifnull(group_concat(operation || ':' || state || ':' || ifnull(message, '-'), ' '), '') "
            "FROM (SELECT * FROM program_reservations ORDER BY skill_id, due_at)");
    }
};

TEST_F(Reservations, LatenessIsFiveSecondsOfBothTheRowAndThePreviousPoll) {
    struct Case {
        std::int64_t poll_back;  // now - previous poll
        std::int64_t due_back;   // now - due_at
        std::string state;       // after one claim call
    };
    // Five seconds is still in time and six is not, for either distance: {1, 6} is missed by the
    // row's lateness, {6, 0} by the poll gap alone. {1, -1} is due one second from now, so the
    // call leaves it alone.
    const Case cases[] = {
        {1, 0, "claimed"},
        {1, 5, "claimed"},
        {1, 6, "missed"},
        {5, 5, "claimed"},
        {6, 0, "missed"},
        {6, 6, "missed"},
        {1, -1, "pending"},
        {0, 0, "claimed"},
        // A previous poll after now (the clock went back) is no gap.
        {-30, 2, "claimed"},
    };
    for (const auto& c : cases) {
        // The checks below read the table as a single cell, so this counts on the previous case's
        // reservation going away with its skill.
        exec("DELETE FROM skills");
        schedule_with_rows(1, {{"start", kNow - c.due_back}});
        auto claimed = claim_due_reservations(db, kNow, kNow - c.poll_back);
        ASSERT_TRUE(claimed) << claimed.error().debug();
        const std::string label =
            "poll " + std::to_string(c.poll_back) + " s back, due " + std::to_string(c.due_back);
        EXPECT_EQ(cell("SELECT state FROM program_reservations"), c.state) << label;
        EXPECT_EQ(claimed->has_value(), c.state == "claimed") << label;
        EXPECT_EQ(cell("SELECT ifnull(message, '-') FROM program_reservations"), "-") << label;
    }
}

TEST_F(Reservations, StartAndCloseOfOneSkillAreClaimedOneCallAtATime) {
    // Inserted with close first, yet start is claimed first because it was due earlier, 3 seconds
    // back against 1.
    schedule_with_rows(1, {{"close", kNow - 1}, {"start", kNow - 3}});
    auto first = ok(claim_due_reservations(db, kNow, kNow - 1));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->reservation,
              (ProgramReservation{id_text(1), "start", kNow - 3, "pending", std::nullopt}));
    EXPECT_EQ(first->schedule, (core::ProgramSchedule{{"app-1", "Notes"}, 1'700'000'000, 1'700'000'100}));
    auto second = ok(claim_due_reservations(db, kNow, kNow - 1));
    ASSERT_TRUE(second);
    EXPECT_EQ(second->reservation.operation, "close");
    // Both rows are claimed by now, and a claimed row is never offered again.
    EXPECT_EQ(ok(claim_due_reservations(db, kNow, kNow - 1)), std::nullopt);
    EXPECT_EQ(states(), "start:claimed:- close:claimed:-");
}

TEST_F(Reservations, ADueRowOfASkillThatIsNoLongerOneScheduleIsCancelled) {
    // The second skill fails on its count of two actions, whatever their kind.
    const core::Skill shapes[] = {
        testing::plain_skill(1),
        testing::skill_with(2, 6, {ct::open_web(), ct::copy_text()}),
    };
    for (const auto& skill : shapes) {
        ASSERT_TRUE(store_skill(db, skill));
        const std::string id = core::to_string(skill.id);
        // The old message shows that cancelling clears it: the expected text has "-" there. The
        // close row, a minute ahead, is not due and keeps its state although its skill has no
        // schedule.
        add_row(id, "start", kNow - 2, "pending", "'old'");
        add_row(id, "close", kNow + 60);
    }
    // A cancelled row does not end the pass, so one call settles the due rows of both skills and
    // still returns no claim.
    EXPECT_EQ(ok(claim_due_reservations(db, kNow, kNow - 1)), std::nullopt);
    EXPECT_EQ(states(), "start:cancelled:- close:pending:- start:cancelled:- close:pending:-");
}

TEST_F(Reservations, ARowWhoseSkillIsGoneStaysPending) {
    // With foreign keys enforced, a row that names no stored skill would be refused, so they are
    // off for this one insert.
    exec("PRAGMA foreign_keys = OFF");
    add_row(id_text(9), "start", kNow);
    exec("PRAGMA foreign_keys = ON");
    schedule_with_rows(1, {{"start", kNow - 1}});
    auto claimed = ok(claim_due_reservations(db, kNow, kNow - 1));
    ASSERT_TRUE(claimed);
    EXPECT_EQ(claimed->reservation.skill_id, id_text(1));
    EXPECT_EQ(cell("SELECT state FROM program_reservations WHERE skill_id = '" + id_text(9) + "'"),
              "pending");
}

TEST_F(Reservations, ASkillIdThatIsNoUuidFailsTheClaim) {
    // Written by SQL because the store's functions take a parsed Uuid and could not produce this
    // id.
    exec(
        "INSERT INTO skills (id, name, icon_kind, icon_value, created_at, updated_at) "
        "VALUES ('not-a-uuid', 'Stray', 'builtin', 'x', 1, 1)");
    add_row("not-a-uuid", "start", kNow);
    auto claimed = claim_due_reservations(db, kNow, kNow - 1);
    ASSERT_FALSE(claimed);
    EXPECT_EQ(claimed.error(), StorageError::invalid_skill(core::validation_error::InvalidSkillKind{}));
    // A late row of the same skill is marked missed before the id is looked at.
    exec("UPDATE program_reservations SET due_at = " + std::to_string(kNow - 6));
    // The failed call above left the row pending, so it can still become missed here, now 6
    // seconds late.
    ASSERT_TRUE(claim_due_reservations(db, kNow, kNow - 1));
    EXPECT_EQ(cell("SELECT state FROM program_reservations"), "missed");
}

TEST_F(Reservations, ASkillThatDoesNotLoadFailsTheClaimWithItsError) {
    schedule_with_rows(1, {{"start", kNow}});
    // An empty object lacks what the schedule's parameters need, so load_skill fails. Loading
    // comes before the claim, which is why the row is still pending afterwards.
    exec("UPDATE actions SET params_json = '{}'");
    auto claimed = claim_due_reservations(db, kNow, kNow - 1);
    ASSERT_FALSE(claimed);
    EXPECT_EQ(claimed.error().kind(), StorageErrorKind::Corrupt);
    EXPECT_EQ(cell("SELECT state FROM program_reservations"), "pending");
}

TEST_F(Reservations, TheStartUpSweepMarksClaimedAndDueRows) {
    // Covers both sides of the boundary: due at kNow is missed, one second later stays pending.
    // The claimed row of skill 2 needs attention because of its state; its due time plays no part.
    schedule_with_rows(1, {{"start", kNow}, {"close", kNow + 1}});
    schedule_with_rows(2, {{"start", kNow - 100}}, "claimed");
    // Only skill 1's start row is due at kNow. Its message survives because the sweep's second
    // update sets the state alone.
    exec("UPDATE program_reservations SET message = 'kept' WHERE due_at = " + std::to_string(kNow));
    ASSERT_TRUE(sweep_reservations_at_startup(db, kNow));
    EXPECT_EQ(states(), "start:missed:kept close:pending:- start:needs_attention:실행 결과를 확인하세요.");
}

TEST_F(Reservations, TheStartUpSweepIsAllOrNothing) {
    schedule_with_rows(1, {{"start", kNow}});
    schedule_with_rows(2, {{"start", kNow - 100}}, "claimed");
    // The trigger refuses the second of the sweep's two updates, when the first has already
    // changed the claimed row. That row reading "claimed" with no message again shows the
    // rollback.
    exec(
        "CREATE TRIGGER refuse BEFORE UPDATE ON program_reservations WHEN NEW.state = 'missed' "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    auto swept = sweep_reservations_at_startup(db, kNow);
    ASSERT_FALSE(swept);
    EXPECT_EQ(swept.error().kind(), StorageErrorKind::Sqlite);
    EXPECT_EQ(states(), "start:pending:- start:claimed:-");
}

TEST_F(Reservations, CancelListSetAndDelete) {
    schedule_with_rows(1, {{"start", kNow + 10}});
    add_row(id_text(1), "close", kNow + 20, "completed", "'done'");
    // Counts 1, not 2: the completed row is not pending and keeps its state and message.
    EXPECT_EQ(ok(cancel_pending_reservations(db, uuid_ending(1))), 1u);
    EXPECT_EQ(states(), "start:cancelled:- close:completed:done");

    const auto rows = ok(list_skill_reservations(db, uuid_ending(1)));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1], (ProgramReservation{id_text(1), "close", kNow + 20, "completed", "done"}));
    ASSERT_TRUE(set_reservation_state(db, rows[1], "needs_attention", "the program did not start"));
    // rows[0] was read as cancelled and is completed all the same, since setting a state does not
    // look at the current one.
    ASSERT_TRUE(set_reservation_state(db, rows[0], "completed", std::nullopt));
    EXPECT_EQ(states(), "start:completed:- close:needs_attention:the program did not start");

    EXPECT_TRUE(ok(list_skill_reservations(db, uuid_ending(2))).empty());
    // Deleting takes both rows, whatever state they have reached.
    EXPECT_EQ(ok(delete_skill_reservations(db, uuid_ending(1))), 2u);
    EXPECT_EQ(states(), "");
}

}  // namespace
}  // namespace ostrel::storage

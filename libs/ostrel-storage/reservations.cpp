/*
 * Moves the rows of `program_reservations` through their states. A claim lists the skills with due
 * rows, walks each skill's rows in due order and settles them as missed, cancelled or claimed,
 * stopping at the first claim. No transaction spans that walk; the conditions in claim_row's
 * UPDATE decide who gets a row. The start-up sweep belongs before the first claim, since it turns
 * every claimed row into one that needs attention, a live claim included.
 */
#include "ostrel-storage/reservations.hpp"

#include <utility>

#include "ostrel-core/support/try.hpp"
#include "ostrel-storage/skills.hpp"

namespace ostrel::storage {
namespace {

// True when `later` lies more than `limit` seconds after `earlier`. The difference is taken in
// unsigned arithmetic, where it cannot overflow whatever the two stored numbers are.
bool more_than_apart(std::int64_t later, std::int64_t earlier, std::int64_t limit) {
    // Must come before the subtraction: with `later` below `earlier` the unsigned difference would
    // wrap to a huge number and count as too far apart.
    if (later <= earlier) return false;
    // Strictly more: with a limit of 5, 1000 and 995 are not too far apart, 1000 and 994 are. The
    // limit must not be negative, as the cast would make it huge.
    return static_cast<std::uint64_t>(later) - static_cast<std::uint64_t>(earlier) >
           static_cast<std::uint64_t>(limit);
}

// Takes the id as stored text, so rows whose id is no UUID can be listed too. The rows are
// gathered in full before returning, so the caller updates them with no select still stepping
// through the table.
StorageResult<std::vector<ProgramReservation>> list_reservations_of(Database& db, std::string_view skill_id) {
    OSTREL_TRY(select, db.prepare("SELECT skill_id,operation,due_at,state,message FROM program_reservations "
                                  "WHERE skill_id=?1 ORDER BY due_at"));
    select.bind(1, skill_id);
    std::vector<ProgramReservation> rows;
    for (;;) {
        OSTREL_TRY(row, select.step());
        if (!row) return rows;
        OSTREL_TRY(id, select.text_column(0));
        OSTREL_TRY(operation, select.text_column(1));
        OSTREL_TRY(due_at, select.int64_column(2));
        OSTREL_TRY(state, select.text_column(3));
        OSTREL_TRY(message, select.optional_text_column(4));
        rows.push_back(ProgramReservation{std::move(id), std::move(operation), due_at, std::move(state),
                                          std::move(message)});
    }
}

// DISTINCT because start and close of one skill can both be due; the caller reads all rows of a
// skill at once and needs each id one time.
StorageResult<std::vector<std::string>> due_skill_ids(Database& db, std::int64_t now) {
    OSTREL_TRY(select, db.prepare("SELECT DISTINCT skill_id FROM program_reservations "
                                  "WHERE state='pending' AND due_at<=?1 ORDER BY due_at"));
    select.bind(1, now);
    std::vector<std::string> ids;
    for (;;) {
        OSTREL_TRY(row, select.step());
        if (!row) return ids;
        OSTREL_TRY(id, select.text_column(0));
        ids.push_back(std::move(id));
    }
}

// Null when the skill has no action, several, or one of another kind. The pointer leads into
// `skill`, so it must not outlive it; the claim copies the schedule out.
const core::ProgramSchedule* single_schedule(const core::Skill& skill) {
    if (skill.actions.size() != 1) return nullptr;
    const auto* schedule = std::get_if<core::action::ProgramSchedule>(&skill.actions.front());
    return schedule ? &schedule->params : nullptr;
}

// True when this call claimed the row: it is still pending with the same due time.
StorageResult<bool> claim_row(Database& db, const ProgramReservation& row) {
    // Check and change are one statement, so of two callers that read the same pending row only
    // the first changes it. The second matches nothing, changes() gives 0 and the claim is lost. A
    // row moved to another due time since it was read is not claimed either.
    OSTREL_TRY(update, db.prepare("UPDATE program_reservations SET state='claimed' "
                                  "WHERE skill_id=?1 AND operation=?2 AND state='pending' AND due_at=?3"));
    update.bind(1, row.skill_id).bind(2, row.operation).bind(3, row.due_at);
    OSTREL_TRY_VOID(update.run());
    return db.changes() == 1;
}

}  // namespace

StorageResult<std::uint64_t> delete_skill_reservations(Database& db, const core::Uuid& skill_id) {
    OSTREL_TRY(remove, db.prepare("DELETE FROM program_reservations WHERE skill_id=?1"));
    remove.bind(1, core::to_string(skill_id));
    OSTREL_TRY_VOID(remove.run());
    // changes() speaks of the connection's latest write, so no other write may come between the
    // run and this line.
    return static_cast<std::uint64_t>(db.changes());
}

StorageResult<std::vector<ProgramReservation>> list_skill_reservations(Database& db,
                                                                       const core::Uuid& skill_id) {
    return list_reservations_of(db, core::to_string(skill_id));
}

StorageResult<bool> has_due_reservations(Database& db, std::int64_t now) {
    OSTREL_TRY(select, db.prepare("SELECT EXISTS(SELECT 1 FROM program_reservations "
                                  "WHERE state='pending' AND due_at<=?1)"));
    select.bind(1, now);
    // EXISTS gives exactly one row, 0 or 1, even on an empty table, so asking for a single row
    // holds.
    OSTREL_TRY_VOID(select.single_row());
    OSTREL_TRY(due, select.int64_column(0));
    return due != 0;
}

StorageResult<std::optional<ClaimedReservation>> claim_due_reservations(Database& db, std::int64_t now,
                                                                        std::int64_t previous_poll) {
    using Claimed = std::optional<ClaimedReservation>;
    OSTREL_TRY(skill_ids, due_skill_ids(db, now));
    // One answer for the whole call: with now at 100 and the previous poll at 94, the gap of 6
    // makes each due row it meets missed, even one due at 100. A previous poll later than now
    // counts as no gap.
    const bool poll_too_far_back = more_than_apart(now, previous_poll, kReservationLatenessLimitS);
    for (const std::string& skill_id : skill_ids) {
        OSTREL_TRY(rows, list_reservations_of(db, skill_id));
        for (const ProgramReservation& row : rows) {
            // The list holds the skill's rows in every state and for any time, so the due test of
            // the first query is repeated per row.
            if (row.state != reservation_state::kPending || row.due_at > now) continue;
            // Lateness is settled before the id is parsed or the skill loaded, so a late row is
            // marked missed even when its skill cannot be read.
            if (poll_too_far_back || more_than_apart(now, row.due_at, kReservationLatenessLimitS)) {
                OSTREL_TRY_VOID(set_reservation_state(db, row, reservation_state::kMissed, std::nullopt));
                continue;
            }
            auto id = core::parse_uuid(row.skill_id);
            if (!id)
                return std::unexpected(
                    StorageError::invalid_skill(core::validation_error::InvalidSkillKind{}));
            OSTREL_TRY(skill, load_skill(db, *id));
            // The row is met again by later calls until it is too late: due at 100, it is passed
            // over up to 105 and marked missed at 106.
            if (!skill) continue;
            if (const core::ProgramSchedule* schedule = single_schedule(*skill)) {
                OSTREL_TRY(claimed, claim_row(db, row));
                // Other due rows wait for the next call, so a caller that wants them all calls
                // until it gets none. A lost claim goes on to the next row instead.
                if (claimed) return Claimed{ClaimedReservation{row, *schedule}};
                continue;
            }
            OSTREL_TRY_VOID(set_reservation_state(db, row, reservation_state::kCancelled, std::nullopt));
        }
    }
    return Claimed{};
}

StorageResult<void> set_reservation_state(Database& db, const ProgramReservation& reservation,
                                          std::string_view state, std::optional<std::string_view> message) {
    // The message is always overwritten, and none stores NULL. The number of rows matched is not
    // reported, so a reservation that names no row goes unnoticed by the caller.
    OSTREL_TRY(update, db.prepare("UPDATE program_reservations SET state=?1,message=?2 "
                                  "WHERE skill_id=?3 AND operation=?4 AND due_at=?5"));
    return update.bind(1, state)
        .bind(2, message)
        .bind(3, reservation.skill_id)
        .bind(4, reservation.operation)
        .bind(5, reservation.due_at)
        .run();
}

StorageResult<std::uint64_t> cancel_pending_reservations(Database& db, const core::Uuid& skill_id) {
    OSTREL_TRY(update, db.prepare("UPDATE program_reservations SET state='cancelled',message=NULL "
                                  "WHERE skill_id=?1 AND state='pending'"));
    update.bind(1, core::to_string(skill_id));
    OSTREL_TRY_VOID(update.run());
    return static_cast<std::uint64_t>(db.changes());
}

StorageResult<void> sweep_reservations_at_startup(Database& db, std::int64_t now) {
    // A failure in either update returns before the commit, and the transaction is rolled back as
    // `tx` goes out of scope.
    OSTREL_TRY(tx, db.begin());
    {
        OSTREL_TRY(attention, db.prepare("UPDATE program_reservations SET state='needs_attention',message=?1 "
                                         "WHERE state='claimed'"));
        attention.bind(1, kReservationCheckMessage);
        OSTREL_TRY_VOID(attention.run());
    }
    {
        // Leaves the message as it is, unlike a row marked missed during a claim. A row due
        // exactly at `now` is missed here, though a claim at that second would take it.
        OSTREL_TRY(missed, db.prepare("UPDATE program_reservations SET state='missed' "
                                      "WHERE state='pending' AND due_at<=?1"));
        missed.bind(1, now);
        OSTREL_TRY_VOID(missed.run());
    }
    return tx.commit();
}

}  // namespace ostrel::storage

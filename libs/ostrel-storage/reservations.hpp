#pragma once
// Program reservations: when a program-schedule skill starts or closes its program, one row per
// operation in `program_reservations`, with due times in Unix SECONDS (the one time in the library
// that is not in milliseconds). The reservation watcher claims due rows once a second.
//
//     pending ──claim──> claimed ──watcher──> completed | needs_attention
//        └──> missed (too late, or found due at start-up) | cancelled (skill changed, saved again, by hand)
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ostrel-core/model/utility_params.hpp"
#include "ostrel-core/support/uuid.hpp"
#include "ostrel-storage/database.hpp"
#include "ostrel-storage/texts.hpp"

namespace ostrel::storage {

// A due reservation is carried out only when it is at most this many seconds late and the watcher's
// previous poll lies at most this many seconds back; otherwise it is missed.
inline constexpr std::int64_t kReservationLatenessLimitS = 5;

// Left on a row still claimed at start-up: the program ended before it recorded the outcome.
inline constexpr std::string_view kReservationCheckMessage = texts::kReservationCheck;

namespace reservation_state {
inline constexpr std::string_view kPending = "pending";
inline constexpr std::string_view kClaimed = "claimed";
inline constexpr std::string_view kCompleted = "completed";
inline constexpr std::string_view kMissed = "missed";
inline constexpr std::string_view kCancelled = "cancelled";
inline constexpr std::string_view kNeedsAttention = "needs_attention";
}  // namespace reservation_state

inline constexpr std::string_view kReservationStart = "start";
inline constexpr std::string_view kReservationClose = "close";

// One row as read; the texts as stored (the table's checks keep them to the names above).
struct ProgramReservation {
    std::string skill_id;
    std::string operation;    // "start" or "close"
    std::int64_t due_at = 0;  // Unix seconds
    std::string state;
    std::optional<std::string> message;
    friend bool operator==(const ProgramReservation&, const ProgramReservation&) = default;
};

struct ClaimedReservation {
    ProgramReservation reservation;  // as read just before the claim: its state still reads "pending"
    core::ProgramSchedule schedule;  // a copy of the skill's one action
    friend bool operator==(const ClaimedReservation&, const ClaimedReservation&) = default;
};

// Every reservation of the skill, in any state; the number of rows deleted.
[[nodiscard]] StorageResult<std::uint64_t> delete_skill_reservations(Database& db,
                                                                     const core::Uuid& skill_id);

// The skill's rows, earliest due first.
[[nodiscard]] StorageResult<std::vector<ProgramReservation>> list_skill_reservations(
    Database& db, const core::Uuid& skill_id);

// Whether any row is pending and due at or before `now` (Unix seconds): one short read, so that a
// check with nothing due claims nothing.
[[nodiscard]] StorageResult<bool> has_due_reservations(Database& db, std::int64_t now);

// Claims at most one due reservation; times in Unix seconds. On the way, due rows that are too late
// become missed and due rows whose skill is no longer a single program_schedule become cancelled; a
// row whose skill is gone stays pending. Each update commits on its own, so rows changed before a
// failure keep their change. A skill id that is not a UUID fails the call with InvalidSkill.
[[nodiscard]] StorageResult<std::optional<ClaimedReservation>> claim_due_reservations(
    Database& db, std::int64_t now, std::int64_t previous_poll);

// Sets the state and message of the row the reservation names (skill, operation and due time), with
// no guard on its current state.
[[nodiscard]] StorageResult<void> set_reservation_state(Database& db, const ProgramReservation& reservation,
                                                        std::string_view state,
                                                        std::optional<std::string_view> message);

// The skill's pending rows become cancelled with no message; the number of rows changed.
[[nodiscard]] StorageResult<std::uint64_t> cancel_pending_reservations(Database& db,
                                                                       const core::Uuid& skill_id);

// Once, when the watcher starts, in one transaction: claimed rows need attention (with the check
// message), and pending rows due at or before `now` (Unix seconds) are missed.
[[nodiscard]] StorageResult<void> sweep_reservations_at_startup(Database& db, std::int64_t now);

}  // namespace ostrel::storage

/*
 * Runs reserved program starts and closes from a loop on the thread that calls
 * `watch_reservations`. Each tick passes one clock reading through the due check and the claims,
 * then keeps it as the previous check for the next tick. `start` must succeed before the first
 * tick, since it settles leftover rows and sets that first previous check. A failure in one row is
 * recorded in that row and does not stop the rows after it.
 */
#include "app/reservation_watcher.hpp"

#include <algorithm>
#include <chrono>

#include <fmt/format.h>

#include "app/texts.hpp"
#include "ostrel-core/support/try.hpp"
#include "ostrel-storage/reservations.hpp"
#include "process/background.hpp"
#include "process/log.hpp"

namespace ostrel::desktop {
namespace {

constexpr std::string_view kLogTarget = "reservations";

// The outcome of opening or closing the schedule's program.
engine::PlatformResult<void> run_operation(const engine::PlatformOps& platform,
                                           const storage::ClaimedReservation& claimed) {
    // A failed lookup returns here and becomes the row's outcome, so nothing is launched or
    // closed.
    OSTREL_TRY(resolved, platform.resolve_app(claimed.schedule.app));
    if (claimed.reservation.operation == storage::kReservationStart) return platform.launch_app(resolved);
    return platform.close_program(resolved);
}

}  // namespace

std::int64_t ReservationWatcher::now_s() const { return std::max<std::int64_t>(state_.clock.wall_s(), 0); }

bool ReservationWatcher::start() {
    {
        auto db = take_lock(*state_.storage);
        if (auto swept = storage::sweep_reservations_at_startup(*db, now_s()); !swept) {
            write_log_line(kLogTarget, swept.error());
            return false;
        }
    }
    // Without this the first claim would compare against the initial 0 instead of the time of the
    // sweep.
    previous_check_ = now_s();
    return true;
}

void ReservationWatcher::tick() {
    const std::int64_t now = now_s();
    if (due_now(now)) claim_and_carry_out(now);
    // Updated only after the claims, which still need the time of the tick before.
    previous_check_ = now;
}

// The lambda ends the storage lock before the log write and before the caller asks for the slot.
bool ReservationWatcher::due_now(std::int64_t now) {
    auto due = [&] {
        auto db = take_lock(*state_.storage);
        return storage::has_due_reservations(*db, now);
    }();
    if (!due) write_log_line(kLogTarget, due.error());
    return due && *due;
}

void ReservationWatcher::claim_and_carry_out(std::int64_t now) {
    // The guard spans the whole loop, so no other exclusive action gets in between two claimed
    // rows.
    if (auto guard = begin_exclusive_action(state_.active_run)) {
        for (;;) {
            auto claimed = [&] {
                auto db = take_lock(*state_.storage);
                return storage::claim_due_reservations(*db, now, previous_check_);
            }();
            if (!claimed) {
                write_log_line(kLogTarget, claimed.error());
                break;
            }
            // An empty claim means no due row is left, the normal way out of the loop.
            if (!*claimed) break;
            carry_out(**claimed);
        }
    }
}

void ReservationWatcher::carry_out(const storage::ClaimedReservation& claimed) {
    std::string_view state = storage::reservation_state::kCompleted;
    std::optional<std::string> message;
    // Starts out as a failure, so without a platform object the row ends as needing attention,
    // never as completed.
    engine::PlatformResult<void> outcome = std::unexpected(
        engine::PlatformError(engine::platform_error::NotSupported{claimed.reservation.operation}));
    if (state_.platform) outcome = run_operation(*state_.platform, claimed);
    if (!outcome) {
        state = storage::reservation_state::kNeedsAttention;
        message = outcome.error().display();
        if (claimed.reservation.operation != storage::kReservationStart)
            message = fmt::format(fmt::runtime(app_texts::kCloseCheck), fmt::arg("cause", *message));
    }
    {
        auto db = take_lock(*state_.storage);
        // If this write fails, the event still goes out and the row is not tried again here.
        if (auto written = storage::set_reservation_state(*db, claimed.reservation, state, message); !written)
            write_log_line(kLogTarget, written.error());
    }
    (void)shell_.emit_all(kReservationsChangedEvent, "null");
}

void watch_reservations(shell::Shell& shell, AppState& state, std::stop_token stop) {
    ReservationWatcher watcher(shell, state);
    if (!watcher.start()) return;
    while (!wait_for_stop(stop, std::chrono::seconds(1))) watcher.tick();
}

}  // namespace ostrel::desktop

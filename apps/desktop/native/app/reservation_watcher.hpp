#pragma once
// The reservation watcher: carries out the program starts and closes that program-schedule skills
// reserved. At its start it settles what the program left when it last stopped (claimed rows need
// attention, pending rows already due are missed); then once a second it looks for a due row and, only
// when there is one, claims the exclusive-action slot, claims the due rows one by one and opens or
// closes their program through the platform object, records the outcome in the row and announces
// `ostrel://reservations-changed`. A check that finds nothing due never holds the slot, so a save or a
// run that lands in that moment is not refused as busy.
//
// The slot is taken before "storage lock", which is held for one storage call at a time and never
// while a program is opened or closed (the look for a due row holds the lock alone, and lets it go
// before the slot is claimed). A tick that finds the slot taken does nothing and says nothing;
// its time still counts as the previous check, so waiting for a run never makes a row missed by the
// late-tick rule (the claim misses a row more than 5 seconds after its time, or after the previous
// check). The cancel token of the slot is never consulted: cancelling a run does not stop this work.
//
// Times are whole Unix seconds from the state's clock, one before 1970 read as 0. Tests drive `start`
// and `tick` on a fake clock; the thread body adds the one-second wait.
#include <cstdint>
#include <stop_token>

#include "app/app_state.hpp"
#include "ostrel-storage/reservations.hpp"
#include "shell/shell.hpp"

namespace ostrel::desktop {

inline constexpr std::string_view kReservationsChangedEvent = "ostrel://reservations-changed";

class ReservationWatcher {
public:
    // Both outlive the watcher.
    ReservationWatcher(shell::Shell& shell, AppState& state) : shell_(shell), state_(state) {}

    // The start-up sweep; false when it failed (logged under "reservations"): then nothing may be
    // carried out until the program starts again.
    bool start();
    // One check for due reservations, at the clock's current second.
    void tick();

private:
    std::int64_t now_s() const;
    // Whether a pending row is due at `now`; a failed read is logged and counts as nothing due.
    bool due_now(std::int64_t now);
    void claim_and_carry_out(std::int64_t now);
    void carry_out(const storage::ClaimedReservation& claimed);

    shell::Shell& shell_;
    AppState& state_;
    std::int64_t previous_check_ = 0;
};

// The thread body: the sweep, then a tick every second until stopped.
void watch_reservations(shell::Shell& shell, AppState& state, std::stop_token stop);

}  // namespace ostrel::desktop

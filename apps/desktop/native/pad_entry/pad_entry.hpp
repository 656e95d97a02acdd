#pragma once
// How a person first meets the pad, and the pad as a drawer: the first-run defaults written once, the
// first-run guide's flags and stage, and the drawer opened beside the bar or in its corner, closed with
// the keyboard handed back to the window the person was in.
#include <cstdint>
#include <string_view>

#include "codecs/log_sink.hpp"
#include "codecs/onboarding_records.hpp"
#include "ostrel-core/support/named_lock.hpp"
#include "ostrel-storage/database.hpp"
#include "pad_entry/pad_entry_error.hpp"
#include "surfaces/surface_state.hpp"

namespace ostrel::desktop {

inline constexpr std::string_view kOnboardingStageKey = "onboarding_tips_v1";
inline constexpr std::string_view kOnboardingResetEvent = "ostrel://onboarding-reset";
inline constexpr std::string_view kPopupOpenedEvent = "ostrel://popup-opened";

// The start-up step "pad-entry": on a library this run created, an empty pad, a one-cell frame, the
// bar and the handle off and the tips to show; on an older library the tips marked seen. Written once,
// reads and writes in one transaction.
storage::StorageResult<void> init_pad_entry_defaults(storage::Database& db);

// The guide's stage 0 to 3: stored ("+3" and "03" read 3), else from the success flags. A stored text
// that does not read is refused with its sentence.
PadEntryResult<std::uint8_t> read_onboarding_stage(storage::Database& db, LogSink& log);
PadEntryResult<PadOnboarding> get_pad_onboarding(core::NamedLock<storage::Database>& storage, LogSink& log);
// The stage never goes back: the larger of the given and the stored one is stored and answered.
PadEntryResult<std::uint8_t> advance_pad_onboarding(core::NamedLock<storage::Database>& storage,
                                                    std::uint32_t stage, LogSink& log);
PadEntryResult<void> dismiss_pad_onboarding(core::NamedLock<storage::Database>& storage,
                                            std::string_view part);
// The success flags and the quickbar guide off, the stage 0, and every window told.
PadEntryResult<void> reset_onboarding(core::NamedLock<storage::Database>& storage, shell::Shell& shell);

// Notes the other program's window in front when the drawer loses the focus.
void remember_outside_foreground(const Surfaces& surfaces, std::string_view label);
// Opens the drawer: remembers the window in front, places it (the pad key's: in the corner), shows and
// focuses it, and tells it its edge and anchor. Fails when there is no drawer.
PadEntryResult<void> open_popup_pad(const Surfaces& surfaces, bool from_hotkey);
// Asks a shown drawer to close itself, else opens it; a failure is logged under "drawer".
void toggle_popup_pad(const Surfaces& surfaces, bool from_hotkey);
// Gives the keyboard back, then hides the drawer.
PadEntryResult<void> close_pad(const Surfaces& surfaces);

}  // namespace ostrel::desktop

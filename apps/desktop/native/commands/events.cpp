/*
 * Builds the constant table that pairs each event name with a function giving the TypeScript type
 * of its payload. Most rows derive that type from the C++ payload type through its codec, and a
 * few use functions that spell it out by hand. program_events hands the table out as a span, and a
 * payload function does its work when the caller invokes it with a TypeScriptTypes object. Nothing
 * here sends an event.
 */
#include "commands/events.hpp"

#include <optional>

#include "app/home_window.hpp"
#include "app/reservation_watcher.hpp"
#include "app/window_events.hpp"
#include "app_keys/app_keys.hpp"
#include "bar/bar.hpp"
#include "codecs/bar_records.hpp"
#include "codecs/mode_records.hpp"
#include "codecs/onboarding_records.hpp"
#include "codecs/run_records.hpp"
#include "codecs/ui_error.hpp"
#include "commands/app.hpp"
#include "commands/bar.hpp"
#include "commands/brightness.hpp"
#include "commands/deck.hpp"
#include "commands/devices.hpp"
#include "commands/pad.hpp"
#include "commands/settings.hpp"
#include "commands/surfaces.hpp"
#include "library/events.hpp"
#include "pad_entry/pad_entry.hpp"
#include "runs/appearances.hpp"
#include "runs/modes.hpp"
#include "runs/run_body.hpp"
#include "runs/start_methods.hpp"
#include "runs/start_shortcuts.hpp"
#include "shortcuts/shortcut_capture.hpp"
#include "surfaces/panel_visibility.hpp"
#include "surfaces/surfaces.hpp"

namespace ostrel::desktop::commands {
namespace {

// An event whose payload is written by its type's codec (void: null).
template <class Payload>
constexpr EventRow event(std::string_view name) {
    // The lambda captures nothing, so the row can be a compile-time constant. The branch is an if
    // constexpr because typescript_of_type would otherwise be instantiated with void as well.
    return {name, [](contract::TypeScriptTypes& types) -> std::string {
                if constexpr (std::is_void_v<Payload>)
                    return "null";
                else
                    return contract::typescript_of_type<Payload>(types);
            }};
}

// The two shortcut capture events write their few keys by hand.
constexpr EventRow kCaptureCancelled{
    kShortcutCaptureCancelledEvent,
    [](contract::TypeScriptTypes&) -> std::string { return "{ window: string; session: string }"; }};
// Shared by the captured and the released events, which carry the same keys. The text is not tied
// to any C++ type, so a change to the payload where it is written has to be repeated here by hand.
std::string captured_payload(contract::TypeScriptTypes&) { return "{ session: string; keys: string }"; }
// An intent's payload: "open" or null for create, the skill id for editor, null otherwise.
std::string create_intent_payload(contract::TypeScriptTypes&) { return "'open' | null"; }

// The compiler does not check that a row's type matches what is sent under its name, so both must
// change together. The kMainIntentEvents rows depend on positions in that array: index 3 takes the
// create payload and index 4 a string, while the others carry null. Reordering the array would
// give names the wrong types without an error.
constexpr EventRow kEvents[] = {
    event<ActionStartedEvent>(runs::kActionStartedEvent),
    event<engine::ActionOutcome>(runs::kActionFinishedEvent),
    event<engine::ExecutionSummary>(runs::kSkillFinishedEvent),
    event<engine::ExecutionSummary>(runs::kShortcutRunFailedEvent),
    event<UiError>(runs::kStartErrorEvent),
    event<void>(runs::kShortcutStatusChangedEvent),
    event<void>(runs::kButtonAppearancesChangedEvent),
    event<void>(library::kLibraryChangedEvent),
    event<std::optional<ActiveMode>>(library::kModeStateChangedEvent),
    event<std::optional<ModeTransition>>(runs::kModeTransitionEvent),
    event<void>(kReservationsChangedEvent),
    event<QuickbarOptions>(kQuickbarOptionsEvent),
    event<bool>(kQuickbarPinnedEvent),
    event<void>(kBarSummonedEvent),
    event<void>(kBarCollapsedEvent),
    event<void>(kBarHotkeyChangedEvent),
    event<void>(kPadHotkeyChangedEvent),
    event<bool>(kPanelVisibilityEvent),
    event<bool>(kPanelChangedEvent),
    event<bool>(kHandleShownEvent),
    event<bool>(kHandleChangedEvent),
    event<bool>(kSurfacePointerEvent),
    event<void>(kSurfaceDismissEvent),
    event<void>(kSurfaceCloseRequestedEvent),
    event<void>(kMainCloseRequestedEvent),
    event<void>(kOnboardingResetEvent),
    event<PopupOpened>(kPopupOpenedEvent),
    kCaptureCancelled,
    {kShortcutCapturedEvent, captured_payload},
    {kShortcutCaptureReleasedEvent, captured_payload},
    event<void>(kMainIntentEvents[0]),
    event<void>(kMainIntentEvents[1]),
    event<void>(kMainIntentEvents[2]),
    {kMainIntentEvents[3], create_intent_payload},
    event<std::string>(kMainIntentEvents[4]),
    event<void>(kMainIntentEvents[5]),
    event<void>(kPadLayoutChangedEvent),
    event<void>(kDeckChangedEvent),
    event<void>(kDeviceChangedEvent),
    event<void>(kStudyChangedEvent),
    event<bool>(kBrightnessSyncEvent),
    event<std::string>(kBrightnessMonitorEvent),
    event<void>(kSpotResetEvent),
    event<std::optional<std::string>>(kThemeChangedEvent),
    event<std::string>(kUiLocaleChangedEvent),
};

}  // namespace

// The table has static storage, so the span stays valid for the whole run and callers need no
// copy.
std::span<const EventRow> program_events() { return kEvents; }

}  // namespace ostrel::desktop::commands

#pragma once
// The mode state: the mode that is on and the last change of a mode, in the modes' two slots. This
// version turns no mode on (the run body refuses every mode), so both slots stay empty; what remains
// are the questions other commands ask and the command that would turn the mode off. The mode lock
// and the mode transition lock are never held together.
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "app/app_state.hpp"
#include "codecs/log_sink.hpp"
#include "codecs/mode_records.hpp"
#include "codecs/ui_error.hpp"
#include "ostrel-core/support/named_lock.hpp"
#include "ostrel-core/support/uuid.hpp"
#include "ostrel-engine/run_context.hpp"

namespace ostrel::desktop::runs {

// To every window, a change of the transition slot: the mode being switched on or off, or null. The
// pages follow it beside mode-state-changed; nothing of this version changes the slot, so it is not
// sent yet.
inline constexpr std::string_view kModeTransitionEvent = "mode-transition";

// The modes' state for the life of the process, each slot behind its own lock; the program makes one
// (program/feature_states.hpp).
struct ModeSlots {
    core::NamedLock<std::optional<ActiveMode>> active_mode{"mode lock"};
    core::NamedLock<std::optional<ModeTransition>> mode_transition{"mode transition lock"};
};

std::optional<ActiveMode> current_active_mode(ModeSlots& modes);
std::optional<ModeTransition> current_mode_transition(ModeSlots& modes);
// Whether the mode that is on is the skill with this id.
bool is_active_mode(ModeSlots& modes, const core::Uuid& id);
// Gives the mode that is on its new name, when it is that skill.
void rename_active_mode(ModeSlots& modes, const core::Uuid& id, std::string_view name);
// What turning the mode that is on off gives; this version never has one on, so none.
std::optional<engine::ExecutionSummary> restore_active_mode(ModeSlots& modes,
                                                            const engine::CancelToken& cancel);

// Turns the mode that is on off, on one blocking worker holding the exclusive-action slot. With an
// expected id, refuses one that is no UUID ("찾을 수 없는 Skill입니다") or that is not the mode that is
// on. Answers the summary of turning it off, or none.
std::expected<std::optional<engine::ExecutionSummary>, UiError> stop_active_mode(
    AppState& state, ModeSlots& modes, const std::optional<std::string>& expected_id);

}  // namespace ostrel::desktop::runs

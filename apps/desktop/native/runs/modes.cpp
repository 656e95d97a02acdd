#include "runs/modes.hpp"

#include "ostrel-core/support/try.hpp"
#include "runs/texts.hpp"

namespace ostrel::desktop::runs {

std::optional<ActiveMode> current_active_mode(ModeSlots& modes) { return *take_lock(modes.active_mode); }

std::optional<ModeTransition> current_mode_transition(ModeSlots& modes) {
    return *take_lock(modes.mode_transition);
}

bool is_active_mode(ModeSlots& modes, const core::Uuid& id) {
    auto active = take_lock(modes.active_mode);
    return active->has_value() && (*active)->id == core::to_string(id);
}

void rename_active_mode(ModeSlots& modes, const core::Uuid& id, std::string_view name) {
    auto active = take_lock(modes.active_mode);
    if (active->has_value() && (*active)->id == core::to_string(id)) (*active)->name = std::string(name);
}

std::optional<engine::ExecutionSummary> restore_active_mode(ModeSlots& modes, const engine::CancelToken&) {
    // No command of this version fills the slot, so there is never anything to put back: the lock is
    // taken as the turning off would take it, and nothing is sent.
    (void)take_lock(modes.active_mode);
    return std::nullopt;
}

std::expected<std::optional<engine::ExecutionSummary>, UiError> stop_active_mode(
    AppState& state, ModeSlots& modes, const std::optional<std::string>& expected_id) {
    OSTREL_TRY(guard, begin_exclusive_action(state.active_run));
    if (expected_id) {
        auto id = core::parse_uuid(*expected_id);
        if (!id) return std::unexpected(skill_not_found_error());
        if (!is_active_mode(modes, *id)) return refuse(row_of(texts::kTextRows, texts::kActiveModeChanged));
    }
    return restore_active_mode(modes, guard.token());
}

}  // namespace ostrel::desktop::runs

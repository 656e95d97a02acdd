#pragma once
// Carries out one action: picks the platform operations, the stored tab sets or the browser command
// queue the action's kind needs and turns their answer into a result. It announces nothing, counts
// nothing and does not look at the stop flag; the skill run and the flow runner do that around it.
// Inputs are bound before, so only fixed values are read.
#include <chrono>
#include <string_view>

#include "ostrel-core/model/action.hpp"
#include "ostrel-engine/run_context.hpp"

namespace ostrel::engine {

// How long an arranged app's window is waited for.
inline constexpr std::chrono::seconds kWindowWaitLimit{5};

[[nodiscard]] ActionResult execute_action(const core::Action& action, const RunContext& context);

// The type name of an action, as in the skill's JSON and in outcomes.
std::string_view action_kind_name(const core::Action& action);

}  // namespace ostrel::engine

#pragma once
// The two queries over a flow that call expansion, sharing and the import scan use.
#include <functional>
#include <vector>

#include "ostrel-core/model/action.hpp"

namespace ostrel::core {

// The `skill_id` of every `call` step, walking the steps in order and an `if` step's then and else
// branches at its place, to any depth. Repeats are kept.
std::vector<Uuid> called_skill_ids(const Flow& flow);

// Every action held by an `action` or `parallel` step, walked the same way. Actions inside those
// actions are not searched. The references live as long as the flow.
std::vector<std::reference_wrapper<const Action>> embedded_actions(const Flow& flow);

}  // namespace ostrel::core

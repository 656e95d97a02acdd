#pragma once
// Two tests over saved skills and flows: what this version of the program offers on its surfaces, and
// the older shape of a compose flow that became the environment setup.
#include "ostrel-core/model/action.hpp"
#include "ostrel-core/model/skill.hpp"

namespace ostrel::core {

// A plain skill of one action that this version offers in the library, on the pad and as a shortcut.
bool is_offered_skill(const Skill& skill);

// No target slots, at least one step, and every step either an `action` step (on_error `continue`)
// holding `set_device`, `open_web` or `arrange_windows`, or an `if` on `app_running` whose then branch
// is one 0 ms wait and whose else branch opens that same app (on_error `continue`).
bool is_legacy_setup_flow(const Flow& flow);

}  // namespace ostrel::core

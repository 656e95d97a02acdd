#pragma once
// Whether a skill may be kept, shared or run: its shape for its schema version, a mode's two sides,
// its name, icon and action count, and then each action.
#include <span>
#include <vector>

#include "ostrel-core/model/skill.hpp"
#include "ostrel-core/validation/validation_error.hpp"

namespace ostrel::core {

// The kind of run input an action asks for, in declared order.
enum class InputKind { Document, Web, Text };

[[nodiscard]] ValidationResult validate_skill(const Skill& skill);

// The input kind of each action of the list that asks for one, in list order.
std::vector<InputKind> collect_input_kinds(std::span<const Action> actions);

// The same over both sides of a mode, `actions` first.
std::vector<InputKind> collect_mode_input_kinds(std::span<const Action> actions,
                                                std::span<const Action> off_actions);

}  // namespace ostrel::core

#pragma once
// Whether a flow may be kept or run: its target slots, and its steps with their shared counters.
#include <cstdint>
#include <span>

#include "ostrel-core/model/action.hpp"
#include "ostrel-core/validation/validation_error.hpp"

namespace ostrel::core {

// Shared by one whole walk of a flow, through every level of nesting.
struct FlowCounters {
    std::uint64_t steps = 0;          // every step, plus every action of every `parallel` step
    std::uint32_t wait_total_ms = 0;  // the `milliseconds` of every `wait` step
};

[[nodiscard]] ValidationResult validate_flow(const Flow& flow);

// `steps` at `level` (the flow's own steps are level 1) of `flow`, whose slots the steps name.
[[nodiscard]] ValidationResult validate_flow_steps(const Flow& flow, std::span<const FlowStep> steps,
                                                   std::uint32_t level, FlowCounters& counters);

// The value's variant is `kind` and its contents are well formed; else `InvalidFlow`. Also applied by
// the engine to the values supplied for slots when a flow runs.
[[nodiscard]] ValidationResult check_target_value(const TargetValue& value, TargetKind kind);

}  // namespace ostrel::core

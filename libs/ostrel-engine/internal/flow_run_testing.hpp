#pragma once
// For tests that drive a flow's steps themselves: the state a flow run starts from.
#include <cstdint>

#include "internal/flow_run.hpp"
#include "ostrel-engine/testing/builders.hpp"

namespace ostrel::engine::testing {

// Started now on the harness's clock with no results; `context` and `callable` outlive the state.
inline FlowRunState starting_state(Harness& h, const RunContext& context, const CallableSkills& callable,
                                   SettingsMemory& memory, std::uint64_t executed = 0,
                                   bool environment = false) {
    return FlowRunState{.results = {},
                        .started = h.clock.now(),
                        .context = context,
                        .callable = callable,
                        .memory = memory,
                        .executed = executed,
                        .environment = environment};
}

}  // namespace ostrel::engine::testing

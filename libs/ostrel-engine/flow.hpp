#pragma once
// The flow runner: carries out a skill whose content is a flow (one `compose` action holding target
// slots and steps), and, through call steps, the skills it calls. It binds the slots, checks the whole
// run once before anything happens, walks the steps and records one outcome per executed action. It
// stops on the first failure a step does not tolerate, on cancellation, after 120 seconds or when 500
// actions have been executed, and always ends with a summary.
#include <chrono>
#include <cstdint>
#include <expected>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ostrel-core/model/skill.hpp"
#include "ostrel-engine/run_context.hpp"

namespace ostrel::engine {

// Slot id to value; ids compare as byte strings.
using BoundTargets = std::map<std::string, core::TargetValue, std::less<>>;
// The values the caller chose for a run, keyed by slot id.
using RunTargets = BoundTargets;
// Every skill a run may reach through call steps, by id.
using CallableSkills = std::map<core::Uuid, core::Skill>;

inline constexpr std::uint64_t kMaxFlowActions = 500;
inline constexpr std::chrono::seconds kMaxFlowDuration{120};
// A wait looks at the stop flag at least this often.
inline constexpr std::chrono::milliseconds kWaitSlice{25};
// The kind of the outcomes that belong to the flow itself.
inline constexpr std::string_view kFlowOutcomeKind = "compose";

ExecutionSummary run_flow(const core::Skill& skill, const RunTargets& run_targets,
                          const CallableSkills& callable, SettingsMemory& memory, const RunContext& context,
                          bool environment);
ExecutionSummary run_flow_detecting_environment(const core::Skill& skill, const RunTargets& run_targets,
                                                const CallableSkills& callable, SettingsMemory& memory,
                                                const RunContext& context);
ExecutionSummary run_flow_plain(const core::Skill& skill, const RunTargets& run_targets,
                                const CallableSkills& callable, SettingsMemory& memory,
                                const RunContext& context);

// The pre-check and the binding of `run_flow`, running nothing.
[[nodiscard]] std::expected<BoundTargets, FlowError> check_flow_run(const core::Skill& skill,
                                                                    const RunTargets& run_targets,
                                                                    const CallableSkills& callable,
                                                                    const PlatformOps& platform);

// One action, one `compose` with no slots and at least one step, each step either an `if` guarding an
// app's launch (app_running, then one 0 ms wait, else one `continue` open_app of the same app) or a
// `continue` action step holding set_device, open_web, open_tab_set or arrange_windows.
bool is_environment_setup(const core::Skill& skill);
// A mode without off actions whose actions are an environment setup.
bool is_environment_mode(const core::Skill& skill);

// --- Calls between skills -----------------------------------------------------------------------------

// Answers the stored skill with that id, or why it has none.
class SkillLookup {
public:
    virtual ~SkillLookup() = default;
    [[nodiscard]] virtual std::expected<core::Skill, LookupError> find_called_skill(
        const core::Uuid& skill_id) = 0;
};

// Every skill the skill reaches through call steps (itself excluded), refusing cycles, calls nested
// more than two levels below it, modes as callees and expansions of more than 500 actions.
[[nodiscard]] std::expected<CallableSkills, FlowError> expand_skill_calls(const core::Skill& skill,
                                                                          SkillLookup& lookup);

// A self-contained copy of the skill: every call replaced by the called skill's content.
[[nodiscard]] std::expected<core::Skill, FlowError> collect_shared_skills(const core::Skill& skill,
                                                                          SkillLookup& lookup);

}  // namespace ostrel::engine

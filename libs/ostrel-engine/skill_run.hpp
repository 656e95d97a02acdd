#pragma once
// The two entry points of a plain run: the preflight, which decides before anything happens whether a
// skill can run and binds the run input into the actions that take it, and the run of a skill's
// action list one action after another.
#include <optional>
#include <string>
#include <variant>

#include "ostrel-core/model/skill.hpp"
#include "ostrel-engine/run_context.hpp"

namespace ostrel::engine {

// What the person hands a run; at most one per run.
namespace run_input {
struct Document {
    std::string path;
    bool operator==(const Document&) const = default;
};
struct Web {
    std::string url;
    bool operator==(const Web&) const = default;
};
struct Text {
    std::string text;
    bool operator==(const Text&) const = default;
};
}  // namespace run_input
using RunInput = std::variant<run_input::Document, run_input::Web, run_input::Text>;

// The longest text a run may type from its input, in characters.
inline constexpr std::size_t kMaxInputTextChars = 1000;

// A prepared copy of the skill with the input bound, or the first reason it cannot run. The caller's
// skill is never changed.
[[nodiscard]] ExecutionResult<core::Skill> preflight_skill(const core::Skill& skill,
                                                           const std::optional<RunInput>& input,
                                                           const PlatformOps& platform);

// Runs the action list in order and reports every action through the context's sink. A failed action
// does not stop the run; only the token does. No count or time limit applies.
ExecutionSummary run_skill_actions(const core::Skill& skill, const RunContext& context);

}  // namespace ostrel::engine

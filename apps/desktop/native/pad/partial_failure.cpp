/*
 * Picks one of four fixed sentences by two questions, whether the run was cancelled and whether
 * the verb is the turn-off one; the two uncancelled sentences also take a reason from the results.
 */
#include "pad/partial_failure.hpp"

#include <variant>

#include <fmt/format.h>

#include "pad/texts.hpp"

namespace ostrel::desktop::pad {
namespace {

// The reason of the first action that failed or ended partly, in result order.
std::string_view first_shortfall(const engine::ExecutionSummary& summary) {
    for (const engine::ActionOutcome& outcome : summary.results) {
        if (const auto* failed = std::get_if<engine::action_status::Failed>(&outcome.status))
            return failed->reason;
        if (const auto* partial = std::get_if<engine::action_status::Partial>(&outcome.status))
            return partial->reason;
    }
    // Reached when no result is Failed or Partial, so {cause} still gets a text.
    return texts::kModeDefaultReason;
}

}  // namespace

std::string partial_failure_message(const engine::ExecutionSummary& summary, std::string_view verb) {
    const bool off = verb == texts::kTurnOff;
    if (summary.cancelled) return std::string(off ? texts::kTurnOffStopped : texts::kTurnOnStopped);
    // The pattern is chosen at run time, so fmt cannot check it while compiling; both patterns
    // must keep {cause}.
    return fmt::format(fmt::runtime(off ? texts::kModeNotRestored : texts::kModeNotApplied),
                       fmt::arg("cause", first_shortfall(summary)));
}

}  // namespace ostrel::desktop::pad

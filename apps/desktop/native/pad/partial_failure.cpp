#include "pad/partial_failure.hpp"

#include <variant>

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
    return texts::kModeDefaultReason;
}

}  // namespace

std::string partial_failure_message(const engine::ExecutionSummary& summary, std::string_view verb) {
    if (summary.cancelled) {
        std::string stopped(verb);
        stopped += texts::kModeChangeStopped;
        return stopped;
    }
    std::string message(verb == texts::kTurnOff ? texts::kModeNotRestored : texts::kModeNotApplied);
    message += first_shortfall(summary);
    return message;
}

}  // namespace ostrel::desktop::pad

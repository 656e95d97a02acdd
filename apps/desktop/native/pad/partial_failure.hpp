#pragma once
// The one sentence a mode's change reports when its run did not complete every action: that the
// change was stopped, or which item could not be applied (turning on) or restored (turning off).
// In Korean, each a row of the pad's text table.
#include <string>
#include <string_view>

#include "ostrel-engine/run_context.hpp"

namespace ostrel::desktop::pad {

// `verb`: "켜기" for turning a mode on, "끄기" for turning it off.
std::string partial_failure_message(const engine::ExecutionSummary& summary, std::string_view verb);

}  // namespace ostrel::desktop::pad

#pragma once
// Runs started by the pages and by start shortcuts: a saved skill or a built-in template by its id,
// and an unsaved skill from the editor. One exclusive action at a time: a run claims the slot before
// it reads anything and keeps it until its outcome is recorded; a claim that finds the slot taken is
// refused at once with the busy error.
//
// Each call runs on one blocking worker from the claim to the answer. The slot is emptied however the
// worker ends, by an answer or by unwinding.
#include <optional>
#include <string>
#include <string_view>

#include "runs/run_body.hpp"

namespace ostrel::desktop::runs {

// A run of a stored skill or a template: the input merged, the id read in any of its four text forms,
// the slot claimed; then the lookup (templates first), the run body, and for a run that happened the
// first-success mark and one "skill_run" event whose payload is the summary.
RunAnswer start_skill_run(shell::Shell& shell, AppState& state, LogSink& log, std::string_view id,
                          std::optional<engine::RunInput> input, std::optional<std::string> document,
                          const engine::RunTargets& targets);

// A try run from the editor: validated before the slot is claimed; with a pending program, a platform
// object of its own finds that program by its id. Records no event.
RunAnswer try_skill_run(shell::Shell& shell, AppState& state, LogSink& log, const core::Skill& skill,
                        std::optional<engine::RunInput> input, std::optional<std::string> document,
                        const engine::RunTargets& targets,
                        const std::optional<storage::AppBindingRecord>& pending_app);

// Marks the first run that did everything it set out to do (the setting `first_success_v1`). A failed
// read counts as not marked; a failed write is logged under "onboarding". Never fails.
void mark_first_success(storage::Database& db, const engine::ExecutionSummary& summary, LogSink& log);

}  // namespace ostrel::desktop::runs

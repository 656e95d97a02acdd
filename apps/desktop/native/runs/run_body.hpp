#pragma once
// The shared body of every run, between a request that holds the exclusive-action slot and the action
// engine: the request's checks in their order, the preparation (the input bound, the called skills
// loaded), the run context and the progress events every window hears.
//
//     auto summary = run_skill_body(shell, state, platform, guard.token(), skill, input, targets, log);
//
// Everything here runs on the request's blocking worker without the storage lock; the lookups take it
// for one read each.
#include <expected>
#include <memory>
#include <optional>
#include <string>

#include "app/app_state.hpp"
#include "codecs/log_sink.hpp"
#include "codecs/ui_error.hpp"
#include "ostrel-core/model/skill.hpp"
#include "ostrel-engine/flow.hpp"
#include "ostrel-engine/skill_run.hpp"
#include "ostrel-storage/bindings.hpp"
#include "shell/shell.hpp"

namespace ostrel::desktop::runs {

using StorageLock = core::NamedLock<storage::Database>;
using RunAnswer = std::expected<engine::ExecutionSummary, UiError>;

inline constexpr std::string_view kActionStartedEvent = "ostrel://action-started";
inline constexpr std::string_view kActionFinishedEvent = "ostrel://action-finished";
inline constexpr std::string_view kSkillFinishedEvent = "ostrel://skill-finished";

// The one input of a run from the two ways a page may pass it; both given is refused.
std::expected<std::optional<engine::RunInput>, UiError> merge_run_input(std::optional<engine::RunInput> input,
                                                                        std::optional<std::string> document);

// The program an editor picked for an unsaved skill and has not stored: none when there is none or it
// is stored already as it stands, the binding still to be stored, or the refusal. The caller holds
// the storage lock and passes its connection.
std::expected<std::optional<storage::AppBindingRecord>, UiError> check_pending_app(
    AppState& state, storage::Database& db, const core::Skill& skill,
    const std::optional<storage::AppBindingRecord>& pending, LogSink& log);

// The binding lookup of a try run's own platform object: the pending program by its id, every other
// id from storage (a broken lock or a failed read gives none).
engine::AppLookup lookup_binding_with_pending(storage::AppBindingRecord pending,
                                              std::shared_ptr<StorageLock> storage);

// The skill a call step names, read under the storage lock for this one lookup.
std::expected<core::Skill, engine::LookupError> load_called_skill(StorageLock& storage, const core::Uuid& id,
                                                                  LogSink& log);

// The skill ready for the engine: the on side as a plain skill with the run input bound, and every
// skill its call steps reach.
struct PreparedRun {
    core::Skill skill;
    engine::CallableSkills called;
};

std::expected<PreparedRun, UiError> prepare_run_side(const core::Skill& skill,
                                                     const std::optional<engine::RunInput>& input,
                                                     StorageLock& storage,
                                                     const engine::PlatformOps& platform, LogSink& log);

// Runs a prepared skill and answers its summary; every problem of the run is an outcome inside it.
engine::ExecutionSummary run_prepared(shell::Shell& shell, AppState& state,
                                      std::shared_ptr<const engine::PlatformOps> platform,
                                      const engine::CancelToken& cancel, const PreparedRun& prepared);

// Refuses, in this order, a skill this version does not offer (every mode among them), a program
// schedule, a skill that fails validation, an input no action takes and a target key no slot has;
// then prepares and runs it. A refusal sends no event.
RunAnswer run_skill_body(shell::Shell& shell, AppState& state,
                         std::shared_ptr<const engine::PlatformOps> platform,
                         const engine::CancelToken& cancel, const core::Skill& skill,
                         const std::optional<engine::RunInput>& input, const engine::RunTargets& targets,
                         LogSink& log);

}  // namespace ostrel::desktop::runs

/*
 * Carries a skill from its request to its recorded outcome, whether it is found by id or handed
 * over unsaved. Both entry points merge the input, claim the exclusive-action slot, obtain a
 * platform object and call run_skill_body, then act on the summary if there is one. The guard is a
 * local of the entry point, so an early return after the claim gives the slot back too. The
 * storage lock is taken in short stretches and is not held by the entry points while the body
 * runs.
 */
#include "runs/skill_runs.hpp"

#include "codecs/run_records.hpp"
#include "ostrel-core/json/document.hpp"
#include "ostrel-core/packs/packs.hpp"
#include "ostrel-core/support/try.hpp"
#include "ostrel-core/validation/skill_validation.hpp"
#include "ostrel-storage/events.hpp"
#include "ostrel-storage/settings.hpp"
#include "ostrel-storage/skills.hpp"
#include "runs/texts.hpp"

namespace ostrel::desktop::runs {
namespace {

constexpr std::string_view kFirstSuccessKey = "first_success_v1";
constexpr std::string_view kFirstSuccessOn = "on";

std::expected<std::shared_ptr<const engine::PlatformOps>, UiError> program_platform(AppState& state,
                                                                                    LogSink& log) {
    if (state.platform) return state.platform;
    return std::unexpected(
        ui_error_from_task_failure(TaskFailure{"the program has no platform object"}, log));
}

// Templates first: a template's id runs the template whatever the library holds under it.
std::expected<core::Skill, UiError> look_up_skill(core::NamedLock<storage::Database>& storage,
                                                  const core::Uuid& id, LogSink& log) {
    if (auto builtin = core::find_builtin_skill(id)) return std::move(*builtin);
    OSTREL_TRY_MAP(stored, from_storage(log), storage::load_skill(*take_lock(storage), id));
    // A storage failure has already left through the macro, so an empty result here means the read
    // worked and found no such skill.
    if (!stored) return refuse(row_of(texts::kTextRows, texts::kSkillMissing));
    return std::move(*stored);
}

void record_run(core::NamedLock<storage::Database>& storage, const engine::ExecutionSummary& summary,
                const core::Uuid& id, LogSink& log) {
    // Serialised before the lock is taken, so the lock covers just the database work.
    const std::string payload = core::json::write_json_document_as(summary);
    auto db = take_lock(storage);
    mark_first_success(*db, summary, log);
    // A failed event write is logged and goes no further: the skill has already run, and its
    // caller still gets the summary.
    if (auto recorded =
            storage::record_execution_event(*db, storage::ExecutionEventType::SkillRun, id, payload);
        !recorded)
        log.write_log_line("execution-log", recorded.error().display());
}

}  // namespace

void mark_first_success(storage::Database& db, const engine::ExecutionSummary& summary, LogSink& log) {
    // The zero test is needed because an empty run has no failures either. A total of 3 with
    // nothing failed, partial or cancelled goes on to the mark.
    if (summary.total == 0 || summary.failed > 0 || summary.partial > 0 || summary.cancelled) return;
    auto stored = storage::read_setting(db, kFirstSuccessKey);
    if (stored && *stored == kFirstSuccessOn) return;
    if (auto written = storage::write_setting(db, kFirstSuccessKey, kFirstSuccessOn); !written)
        log.write_log_line("onboarding", written.error().display());
}

RunAnswer start_skill_run(shell::Shell& shell, AppState& state, LogSink& log, std::string_view id,
                          std::optional<engine::RunInput> input, std::optional<std::string> document,
                          const engine::RunTargets& targets) {
    // Input and id are settled before the claim, so a malformed request is refused without
    // occupying the slot.
    OSTREL_TRY(merged, merge_run_input(std::move(input), std::move(document)));
    auto skill_id = core::parse_uuid(id);
    if (!skill_id) return std::unexpected(skill_not_found_error());
    OSTREL_TRY(guard, begin_exclusive_action(state.active_run));

    OSTREL_TRY(platform, program_platform(state, log));
    OSTREL_TRY(skill, look_up_skill(*state.storage, *skill_id, log));
    auto summary = run_skill_body(shell, state, platform, guard.token(), skill, merged, targets, log);
    if (summary) record_run(*state.storage, *summary, *skill_id, log);
    return summary;  // the guard goes last, after the recording
}

RunAnswer try_skill_run(shell::Shell& shell, AppState& state, LogSink& log, const core::Skill& skill,
                        std::optional<engine::RunInput> input, std::optional<std::string> document,
                        const engine::RunTargets& targets,
                        const std::optional<storage::AppBindingRecord>& pending_app) {
    OSTREL_TRY(merged, merge_run_input(std::move(input), std::move(document)));
    OSTREL_TRY_MAP_VOID(validation_error_message, core::validate_skill(skill));
    OSTREL_TRY(guard, begin_exclusive_action(state.active_run));

    OSTREL_TRY(platform, program_platform(state, log));
    // Declared outside the block so that it outlives the lock. If the lock lasted as long, the
    // database would stay locked through the run, and the take_lock after it would ask for a lock
    // this thread already holds.
    std::optional<storage::AppBindingRecord> pending;
    {
        auto db = take_lock(*state.storage);
        OSTREL_TRY(checked, check_pending_app(state, *db, skill, pending_app, log));
        pending = std::move(checked);
    }
    // Replaces the local pointer for this run alone; state.platform stays as it is for later runs.
    if (pending && state.make_platform)
        platform = state.make_platform(lookup_binding_with_pending(*pending, state.storage));

    auto summary = run_skill_body(shell, state, platform, guard.token(), skill, merged, targets, log);
    if (summary) mark_first_success(*take_lock(*state.storage), *summary, log);
    return summary;
}

}  // namespace ostrel::desktop::runs

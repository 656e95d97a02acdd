/*
 * Takes a skill from a run request to its execution summary. run_skill_body makes the checks,
 * prepare_run_side binds the input and loads the called skills, and run_prepared builds the run
 * context and hands the skill to the engine's flow runner or its action runner. Storage is locked
 * for single lookups during preparation, so a caller must not hold that lock. The remaining
 * functions serve requests that pass a document separately or name a program that is not stored
 * yet.
 */
#include "runs/run_body.hpp"

#include <algorithm>

#include "browser/command_runner.hpp"
#include "browser/tab_sets.hpp"
#include "codecs/run_records.hpp"
#include "devices/device_memory.hpp"
#include "devices/program_file.hpp"
#include "ostrel-core/json/document.hpp"
#include "ostrel-core/model/skill_predicates.hpp"
#include "ostrel-core/support/overloaded.hpp"
#include "ostrel-core/support/try.hpp"
#include "ostrel-core/text/unicode.hpp"
#include "ostrel-core/validation/skill_validation.hpp"
#include "runs/call_graph.hpp"
#include "runs/texts.hpp"

namespace ostrel::desktop::runs {
namespace {

namespace act = core::action;

// A skill saved at this version runs its device changes as one flow, as it did when it was saved.
constexpr std::uint32_t kFlowDeviceVersion = 6;

// open_document, type_text or open_link taking its value from the run's input.
bool takes_run_input(const core::Action& action) {
    // Only the action itself is examined. A compose action answers false, whatever the steps
    // inside its flow hold.
    if (const auto* d = std::get_if<act::OpenDocument>(&action))
        return std::holds_alternative<core::document_source::Input>(d->params.source);
    if (const auto* t = std::get_if<act::TypeText>(&action))
        return std::holds_alternative<core::text_source::Input>(t->params.source);
    if (const auto* l = std::get_if<act::OpenLink>(&action))
        return std::holds_alternative<core::link_source::Input>(l->params.source);
    return false;
}

bool any_takes_run_input(const std::vector<core::Action>& actions) {
    return std::ranges::any_of(actions, takes_run_input);
}

// A target key names a slot of a compose flow on either side; an environment setup's flow takes none.
bool has_target_slot(const core::Skill& skill, std::string_view key) {
    for (const auto* side : {&skill.actions, &skill.off_actions})
        for (const core::Action& action : *side)
            if (const auto* compose = std::get_if<act::Compose>(&action))
                if (std::ranges::any_of(compose->params.targets,
                                        [&](const core::TargetSlot& slot) { return slot.id == key; }))
                    return true;
    return false;
}

// A schedule that stands beside other actions does not match here and goes on to validation.
bool is_only_program_schedule(const core::Skill& skill) {
    return skill.actions.size() == 1 && skill.actions.front().kind() == core::ActionKind::ProgramSchedule;
}

// The lookup the engine calls while it prepares a run; each call reads under the lock once.
class LockingSkillLookup final : public engine::SkillLookup {
public:
    // Keeps references only, so the storage and the log must outlive the lookup.
    LockingSkillLookup(StorageLock& storage, LogSink& log) : storage_(storage), log_(log) {}
    std::expected<core::Skill, engine::LookupError> find_called_skill(const core::Uuid& skill_id) override {
        return load_called_skill(storage_, skill_id, log_);
    }

private:
    StorageLock& storage_;
    LogSink& log_;
};

// Announces a run's progress to every window; a window that cannot be told misses the news, and the
// run goes on.
class WindowRunEventSink final : public engine::RunEventSink {
public:
    // Copies the id and name and fixes the total now, because the engine's start notice brings
    // only the index and the kind.
    WindowRunEventSink(shell::Shell& shell, const core::Skill& skill)
        : shell_(shell),
          skill_id_(core::to_string(skill.id)),
          skill_name_(skill.name),
          total_(skill.actions.size()) {}

    void emit_action_started(std::uint64_t index, std::string_view kind) override {
        const ActionStartedEvent event{index, std::string(kind), skill_id_, skill_name_, total_};
        (void)shell_.emit_all(kActionStartedEvent, core::json::write_json_document_as(event));
    }
    void emit_action_finished(const engine::ActionOutcome& outcome) override {
        (void)shell_.emit_all(kActionFinishedEvent, core::json::write_json_document_as(outcome));
    }
    void emit_skill_finished(const engine::ExecutionSummary& summary) override {
        (void)shell_.emit_all(kSkillFinishedEvent, core::json::write_json_document_as(summary));
    }

private:
    shell::Shell& shell_;
    std::string skill_id_;
    std::string skill_name_;
    std::uint64_t total_;
};

// The skill's device changes as the steps of one flow that stops at the first failure.
core::Skill as_device_flow(const core::Skill& skill) {
    // The steps keep the order of the actions. The copy keeps the skill's other fields, such as
    // its id and name, and only its action list shrinks to one compose action.
    core::Flow flow;
    flow.steps.reserve(skill.actions.size());
    for (const core::Action& action : skill.actions)
        flow.steps.emplace_back(core::flow_step::Action{action, core::FailurePolicy::Stop});
    core::Skill copy = skill;
    copy.actions = {core::Action(act::Compose{std::move(flow)})};
    return copy;
}

// One device change is enough: a version 6 skill that also holds other actions is wrapped as a
// whole. At any other version the actions stay as they are.
bool is_flow_device_skill(const core::Skill& skill) {
    return skill.schema_version == kFlowDeviceVersion &&
           std::ranges::any_of(skill.actions, [](const core::Action& action) {
               return action.kind() == core::ActionKind::SetDevice;
           });
}

}  // namespace

std::expected<std::optional<engine::RunInput>, UiError> merge_run_input(std::optional<engine::RunInput> input,
                                                                        std::optional<std::string> document) {
    // With neither given, the function falls through to the last line and answers an empty
    // optional, which means a run without input.
    if (input && document) return refuse(row_of(texts::kTextRows, texts::kInputTwoWays));
    if (document) return engine::RunInput(engine::run_input::Document{std::move(*document)});
    return input;
}

std::expected<std::optional<storage::AppBindingRecord>, UiError> check_pending_app(
    AppState& state, storage::Database& db, const core::Skill& skill,
    const std::optional<storage::AppBindingRecord>& pending, LogSink& log) {
    if (!pending) return std::nullopt;

    // Points into the caller's skill and stays null unless the skill is a plain one whose single
    // action opens or schedules a program.
    const core::AppRef* app_ref = nullptr;
    if (skill.actions.size() == 1 && !core::skill_is_mode(skill)) {
        const core::Action& only = skill.actions.front();
        if (const auto* open = std::get_if<act::OpenApp>(&only)) app_ref = &open->params.app;
        if (const auto* schedule = std::get_if<act::ProgramSchedule>(&only)) app_ref = &schedule->params.app;
    }
    // The null test must come first, since the other tests read through the pointer. The id and
    // the display name must both agree, so a binding is accepted only for the program the skill
    // really names.
    if (!app_ref || app_ref->binding_id != pending->binding_id ||
        app_ref->display_name != pending->display_name || core::is_blank(pending->target))
        return refuse(row_of(texts::kTextRows, texts::kPendingAppMismatch));

    OSTREL_TRY_MAP(stored, from_storage(log), storage::load_app_binding(db, pending->binding_id));
    if (stored) {
        // The same kind and target under this id means there is nothing left to store. A different
        // program under the same id is refused, so a pending binding does not replace a stored
        // one.
        if (stored->kind == pending->kind && stored->target == pending->target) return std::nullopt;
        return refuse(row_of(texts::kTextRows, texts::kStoredAppChanged));
    }
    // The id's form is tested only after the lookup, so it concerns new bindings alone; one
    // already stored unchanged has returned above.
    if (!core::parse_uuid(pending->binding_id)) return std::unexpected(skill_not_found_error());
    if (pending->kind == storage::AppBindingKind::Path) {
        // Only the refusal matters here; the program's description is not kept.
        if (!state.platform) return refuse(row_of(devices::text::kTextRows, devices::text::kProgramMissing));
        OSTREL_TRY_VOID(devices::inspect_program_file(*state.platform, pending->target));
    }
    // A value here tells the caller that this binding is still to be stored; nothing has been
    // written.
    return pending;
}

engine::AppLookup lookup_binding_with_pending(storage::AppBindingRecord pending,
                                              std::shared_ptr<StorageLock> storage) {
    // The lambda owns the pending record and a share of the storage, so it stays usable after the
    // caller's own copies are gone.
    return [pending = std::move(pending),
            storage = std::move(storage)](std::string_view binding_id) -> std::optional<engine::ResolvedApp> {
        // The pending record is compared first, so its id is answered without taking the storage
        // lock.
        if (binding_id == pending.binding_id) return resolved_app_binding(pending);
        auto stored = find_app_binding(*storage, binding_id);
        if (!stored) return std::nullopt;
        return resolved_app_binding(std::move(*stored));
    };
}

std::expected<core::Skill, engine::LookupError> load_called_skill(StorageLock& storage, const core::Uuid& id,
                                                                  LogSink& log) {
    // The lock is held until the function returns, which covers the read below. Failing to get it
    // has its own sentence, different from the one for a skill that could not be read.
    auto db = storage.lock();
    if (!db)
        return std::unexpected(
            engine::lookup_error::Unreadable{text_row(texts::kTextRows, texts::kLibraryUnreadable)});
    return find_called_skill(**db, id, log);
}

std::expected<PreparedRun, UiError> prepare_run_side(const core::Skill& skill,
                                                     const std::optional<engine::RunInput>& input,
                                                     StorageLock& storage,
                                                     const engine::PlatformOps& platform, LogSink& log) {
    // run_skill_body accepts an input that either side takes. One that only the off side takes
    // therefore gets this far and is dropped below, because this copy holds the on side alone.
    const core::Skill on_side = core::mode_side_as_skill(skill, false);
    // An input the copy has no use for is not handed on.
    const std::optional<engine::RunInput> kept =
        any_takes_run_input(on_side.actions) ? input : std::optional<engine::RunInput>{};
    // The result replaces on_side from here on: it is the version with the input bound, and both
    // the expansion and the answer use it.
    OSTREL_TRY_MAP(ready, ui_error_from_execution_error, engine::preflight_skill(on_side, kept, platform));

    LockingSkillLookup lookup(storage, log);
    // The callees are loaded before any action starts, so a missing or unreadable one refuses the
    // run instead of stopping it halfway.
    OSTREL_TRY_MAP(called, displayed_error, engine::expand_skill_calls(ready, lookup));
    return PreparedRun{std::move(ready), std::move(called)};
}

engine::ExecutionSummary run_prepared(shell::Shell& shell, AppState& state,
                                      std::shared_ptr<const engine::PlatformOps> platform,
                                      const engine::CancelToken& cancel, const PreparedRun& prepared) {
    // The announced total counts the skill's own actions, before any wrapping.
    WindowRunEventSink events(shell, prepared.skill);
    // A version 6 skill with three device changes becomes one compose action here, while the start
    // events still announce a total of 3.
    const core::Skill skill =
        is_flow_device_skill(prepared.skill) ? as_device_flow(prepared.skill) : prepared.skill;

    browser::StoredTabSetLookup tab_sets(*state.storage);
    // The waits run on the state's clock and pauses, like every other browser wait of the program.
    browser::QueueCommandRunner browser(*state.storage, *platform, cancel, {state.clock, state.sleeper});
    const engine::RunContext context{*platform, tab_sets, events, cancel, browser};

    // The test reads the possibly wrapped skill, so device flows take this path as well as skills
    // that begin with a compose action. The empty check guards front(), which is undefined on an
    // empty list.
    if (!skill.actions.empty() && skill.actions.front().kind() == core::ActionKind::Compose) {
        // The platform object outlives the memory: both live until the run ends.
        devices::StoredSettingsMemory memory(*state.storage, *platform);
        const engine::CallableSkills called = prepared.called;
        return engine::run_flow(skill, engine::RunTargets{}, called, memory, context, false);
    }
    return engine::run_skill_actions(skill, context);
}

RunAnswer run_skill_body(shell::Shell& shell, AppState& state,
                         std::shared_ptr<const engine::PlatformOps> platform,
                         const engine::CancelToken& cancel, const core::Skill& skill,
                         const std::optional<engine::RunInput>& input, const engine::RunTargets& targets,
                         LogSink& log) {
    if (!core::is_offered_skill(skill)) return refuse(row_of(texts::kTextRows, texts::kOlderFunction));
    // Asked before validation, so a schedule gets its own sentence even when it would also fail
    // validation.
    if (is_only_program_schedule(skill))
        return refuse(row_of(texts::kTextRows, texts::kScheduleRunsFromReservations));
    OSTREL_TRY_MAP_VOID(validation_error_message, core::validate_skill(skill));
    // Both sides count, so an input is refused only when no action of either could take it.
    if (input && !any_takes_run_input(skill.actions) && !any_takes_run_input(skill.off_actions))
        return refuse(row_of(texts::kTextRows, texts::kInputNotTaken));
    for (const auto& [key, value] : targets)
        if (!has_target_slot(skill, key)) return refuse(row_of(texts::kTextRows, texts::kTargetNotTaken));

    OSTREL_TRY(prepared, prepare_run_side(skill, input, *state.storage, *platform, log));
    // The platform is moved only now, because the preparation above still reads through it. From
    // here run_prepared's own parameter keeps it alive until the run ends.
    return run_prepared(shell, state, std::move(platform), cancel, prepared);
}

}  // namespace ostrel::desktop::runs

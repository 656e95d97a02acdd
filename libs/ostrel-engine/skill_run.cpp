/*
 * Prepares a skill for running and carries out its actions in order. preflight_skill works on a
 * copy: it validates, matches the run's input to the actions that take one, writes that input in
 * as a fixed value and checks files and apps. run_skill_actions takes no input, so a skill that
 * needs one must come to it already bound by preflight_skill. It passes a lone environment action
 * to the flow runner and runs other skills itself, giving one outcome per action.
 */
#include "ostrel-engine/skill_run.hpp"

#include "ostrel-core/support/try.hpp"
#include "ostrel-core/text/unicode.hpp"
#include "ostrel-core/text/web_address.hpp"
#include "ostrel-core/validation/skill_validation.hpp"
#include "ostrel-engine/executor.hpp"
#include "ostrel-engine/flow.hpp"

namespace ostrel::engine {
namespace {

namespace act = core::action;

// Skills of this version take no input and skip the per-action checks of preflight.
constexpr std::uint32_t kFirstSchemaVersion = 1;
// An environment setup runs as a composition of this version.
constexpr std::uint32_t kComposeSchemaVersion = 6;

template <class T>
std::unexpected<ExecutionError> fail(T kind) {
    // The unexpected value converts to an ExecutionResult of any value type, so every function
    // here can return it.
    return std::unexpected(ExecutionError(std::move(kind)));
}

bool is_single_environment(const core::Skill& skill) {
    return skill.actions.size() == 1 && skill.actions.front().kind() == core::ActionKind::ApplyEnvironment;
}

// The error an input-taking action gives when the run has no input for it.
std::optional<ExecutionError> missing_input_error(const core::Action& action) {
    if (const auto* d = std::get_if<act::OpenDocument>(&action))
        if (std::holds_alternative<core::document_source::Input>(d->params.source))
            return execution_error::DocumentRequired{};
    if (const auto* l = std::get_if<act::OpenLink>(&action))
        if (std::holds_alternative<core::link_source::Input>(l->params.source))
            return execution_error::InputRequired{InputKind::WebAddress};
    if (const auto* t = std::get_if<act::TypeText>(&action))
        if (std::holds_alternative<core::text_source::Input>(t->params.source))
            return execution_error::InputRequired{InputKind::Text};
    return std::nullopt;
}

// Whether `input` is the kind the input-taking `action` takes.
bool input_fits(const core::Action& action, const RunInput& input) {
    // Call this only with an action for which missing_input_error gave an error. That leaves
    // TypeText as the one kind that reaches the default.
    switch (action.kind()) {
        case core::ActionKind::OpenDocument:
            return std::holds_alternative<run_input::Document>(input);
        case core::ActionKind::OpenLink:
            return std::holds_alternative<run_input::Web>(input);
        default:
            return std::holds_alternative<run_input::Text>(input);
    }
}

// Not blank, at most 1000 characters, and no control character but line feed.
bool is_typeable_input(std::string_view text) {
    // The limit counts code points, not bytes: a Hangul syllable is three bytes in UTF-8 but
    // counts once.
    if (core::is_blank(text) || core::count_code_points(text) > kMaxInputTextChars) return false;
    while (!text.empty()) {
        auto decoded = core::decode_utf8(text);
        // A byte that does not decode counts as length 1, so the loop always moves forward.
        const std::size_t length = decoded ? decoded->length : 1;
        if (decoded && decoded->code_point != U'\n' && core::is_control_character(decoded->code_point))
            return false;
        text.remove_prefix(length);
    }
    return true;
}

template <class T>
const T* input_as(const std::optional<RunInput>& input) {
    // Null means either no input or input of another kind; callers treat both as missing.
    return input ? std::get_if<T>(&*input) : nullptr;
}

// Binds the input into one action and checks what it needs on this PC.
ExecutionResult<void> bind_and_check(core::Action& action, const std::optional<RunInput>& input,
                                     const PlatformOps& platform) {
    if (auto* d = std::get_if<act::OpenDocument>(&action)) {
        std::string path;
        if (const auto* fixed = std::get_if<core::document_source::Fixed>(&d->params.source))
            path = fixed->path;
        else if (const auto* doc = input_as<run_input::Document>(input))
            path = doc->path;
        else
            return fail(execution_error::DocumentRequired{});
        OSTREL_TRY(checked, platform.check_document(path));
        // Once the source is fixed, the action no longer asks for input, so the bound skill passes
        // the later preflight in run_skill_actions, which supplies none.
        d->params.source = core::document_source::Fixed{std::move(checked)};
    } else if (auto* t = std::get_if<act::TypeText>(&action)) {
        // Fixed text is left as it is; the typing rules below apply only to text that arrives as
        // input.
        if (std::holds_alternative<core::text_source::Fixed>(t->params.source)) return {};
        const auto* text = input_as<run_input::Text>(input);
        if (!text) return fail(execution_error::InputRequired{InputKind::Text});
        if (!is_typeable_input(text->text)) return fail(execution_error::NotRunnable{});
        t->params.source = core::text_source::Fixed{text->text};
    } else if (const auto* f = std::get_if<act::OpenFileOrFolder>(&action)) {
        // Only success matters here and for the two app checks below; what was resolved is not
        // written back into the action.
        OSTREL_TRY_VOID(platform.resolve_local_path(f->params.target));
    } else if (const auto* o = std::get_if<act::OpenApp>(&action)) {
        OSTREL_TRY_VOID(platform.resolve_app(o->params.app));
    } else if (const auto* w = std::get_if<act::ArrangeWindow>(&action)) {
        OSTREL_TRY_VOID(platform.resolve_app(w->params.target));
    } else if (auto* l = std::get_if<act::OpenLink>(&action)) {
        std::string url;
        if (const auto* fixed = std::get_if<core::link_source::Fixed>(&l->params.source))
            url = fixed->url;
        else if (const auto* web = input_as<run_input::Web>(input))
            url = web->url;
        else
            return fail(execution_error::InputRequired{InputKind::WebAddress});
        // Stored and supplied addresses both pass through this test.
        if (!core::is_supported_web_address(url)) return fail(execution_error::InvalidWebAddress{});
        l->params.source = core::link_source::Fixed{std::move(url)};
    }
    return {};
}

bool is_study_start(const core::Action& action) {
    const auto* study = std::get_if<act::StudyMode>(&action);
    return study && std::holds_alternative<core::study_command::Start>(study->params);
}

}  // namespace

// Returns the skill ready to run, or the first error found. The caller's skill is never changed,
// so a failure part-way leaves nothing half bound.
ExecutionResult<core::Skill> preflight_skill(const core::Skill& skill, const std::optional<RunInput>& input,
                                             const PlatformOps& platform) {
    if (!core::validate_skill(skill)) return fail(execution_error::NotRunnable{});
    core::Skill copy = skill;

    if (is_single_environment(copy)) {
        if (input) return fail(execution_error::InputNotAccepted{});
        // Copied out before copy.actions is replaced below, which destroys the action that holds
        // it.
        core::Flow flow = std::get<act::ApplyEnvironment>(copy.actions.front()).params;
        copy.schema_version = kComposeSchemaVersion;
        copy.kind.reset();
        // The environment becomes a single Compose action. It returns at once, so the steps inside
        // the flow are not checked here.
        copy.actions = {core::Action(act::Compose{std::move(flow)})};
        return copy;
    }
    if (copy.schema_version == kFirstSchemaVersion) {
        if (input) return fail(execution_error::InputNotAccepted{});
        return copy;
    }

    // Only the first action that takes an input decides; validation refuses a skill asking for two kinds.
    const core::Action* taker = nullptr;
    // Declared outside the loop so that the taker's error outlives it. The pointer to the taker
    // stays valid because copy.actions is not resized.
    std::optional<ExecutionError> missing;
    for (const core::Action& action : copy.actions) {
        if ((missing = missing_input_error(action))) {
            taker = &action;
            break;
        }
    }
    // This has to come first, as the next line dereferences the input. After these three checks,
    // input is present exactly when some action takes it, and it is of the right kind.
    if (taker && !input) return std::unexpected(*std::move(missing));
    if (taker && !input_fits(*taker, *input)) return fail(execution_error::InputNotAccepted{});
    if (!taker && input) return fail(execution_error::InputNotAccepted{});

    // Stops at the first action that fails, so the error reported is the earliest in the list.
    for (core::Action& action : copy.actions) OSTREL_TRY_VOID(bind_and_check(action, input, platform));
    return copy;
}

ExecutionSummary run_skill_actions(const core::Skill& skill, const RunContext& context) {
    if (is_single_environment(skill)) {
        if (auto converted = preflight_skill(skill, std::nullopt, context.platform)) {
            // Lives on the stack for the length of run_flow and refuses to save or restore
            // settings.
            EnvironmentSettingsMemory memory;
            return run_flow(*converted, RunTargets{}, CallableSkills{}, memory, context,
                            is_environment_setup(*converted));
        }
        // A failed conversion is reported below, action by action.
    }

    bool preflight_failed = false;
    // Only success or failure is kept; the loop below runs the actions of the skill as passed in.
    // When preflight fails, every action that is not cancelled gets NotRunnable and none is
    // executed.
    if (skill.schema_version != kFirstSchemaVersion)
        preflight_failed = !preflight_skill(skill, std::nullopt, context.platform).has_value();

    ExecutionSummary summary;
    summary.skill_id = core::to_string(skill.id);
    summary.skill_name = skill.name;
    summary.total = skill.actions.size();
    summary.results.reserve(skill.actions.size());
    bool earlier_failed_or_partial = false;

    for (std::size_t index = 0; index < skill.actions.size(); ++index) {
        const core::Action& action = skill.actions[index];
        ActionOutcome outcome{
            .index = index, .kind = std::string(action_kind_name(action)), .status = {}, .detail = {}};
        // Asked before each action, so a stop takes effect between actions. The loop goes on
        // instead of breaking, giving each remaining action a Cancelled outcome and a finished
        // event but no started event.
        if (context.cancel.is_cancelled()) {
            outcome.status = action_status::Cancelled{};
            summary.cancelled = true;
            context.events.emit_action_finished(outcome);
            summary.results.push_back(std::move(outcome));
            continue;
        }
        context.events.emit_action_started(index, outcome.kind);

        // A failure does not stop the run, except that study mode will not start after one. If
        // action 0 fails, action 1 still runs, and a study start at 2 gets NotStarted without
        // being executed.
        ActionResult result =
            preflight_failed ? ActionResult(std::unexpected(ExecutionError(execution_error::NotRunnable{})))
            : is_study_start(action) && earlier_failed_or_partial
                ? ActionResult(std::unexpected(ExecutionError(execution_error::NotStarted{})))
                : execute_action(action, context);
        // Must come before the detail is moved out below, because the status depends on the errors
        // in that result. If the platform reported a cancellation, this also sets the token that
        // the next round checks.
        outcome.status = action_status_of(result, context.cancel);
        if (result && *result) outcome.detail = std::move(**result);
        if (std::holds_alternative<action_status::Cancelled>(outcome.status)) summary.cancelled = true;
        if (is_failed_or_partial(outcome.status)) earlier_failed_or_partial = true;

        // Sent before the outcome is moved into the summary, which would leave it emptied.
        context.events.emit_action_finished(outcome);
        summary.results.push_back(std::move(outcome));
    }

    // Counting comes before the final event so that listeners receive finished totals. The
    // cancelled flag was set in the loop, as counting does not touch it.
    count_outcomes(summary);
    context.events.emit_skill_finished(summary);
    return summary;
}

}  // namespace ostrel::engine

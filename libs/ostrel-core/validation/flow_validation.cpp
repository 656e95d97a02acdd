/*
 * Decides whether a flow is acceptable by checking its target slots and then walking its steps
 * recursively. validate_flow starts the walk with fresh counters; validate_flow_steps counts a
 * step and hands it to check_step, which picks the check for its variant, and an `if` comes back
 * into validate_flow_steps one level deeper for its branches. The flow is passed down so steps can
 * be matched against its slots, while one FlowCounters object makes the step and wait limits cover
 * the whole tree. The first failure ends the walk: rules kept here give InvalidFlow, and errors
 * from validate_action pass through unchanged.
 */
#include "ostrel-core/validation/flow_validation.hpp"

#include <algorithm>
#include <limits>
#include <string>

#include "ostrel-core/support/overloaded.hpp"
#include "ostrel-core/support/try.hpp"
#include "ostrel-core/text/file_name.hpp"
#include "ostrel-core/text/local_path.hpp"
#include "ostrel-core/validation/action_validation.hpp"
#include "ostrel-core/validation/identifier_rules.hpp"

namespace ostrel::core {
namespace {

namespace ve = validation_error;

// The limits below are inclusive: a value equal to one passes, and the checks refuse only what
// lies beyond it.
constexpr std::size_t kMaxTargetSlots = 10;
constexpr std::size_t kMaxSlotPaths = 100;
constexpr std::uint64_t kMaxCountedSteps = 100;
constexpr std::uint32_t kMaxLevel = 3;
constexpr std::uint32_t kMaxWaitMs = 10000;
constexpr std::uint32_t kMaxWaitTotalMs = 30000;
constexpr std::size_t kMinParallelActions = 2;
constexpr std::size_t kMaxParallelActions = 4;
constexpr std::uint8_t kMaxPercent = 100;
constexpr std::uint32_t kMaxRenameStart = 999900;
constexpr std::size_t kMaxRememberedSettings = 20;
// The rename rule is tried on a sample name of this extension.
constexpr std::string_view kSampleExtension = ".txt";

ValidationResult valid() { return {}; }
// Has the type std::unexpected, which converts to ValidationResult on return. A lambda that
// returns both this and valid() therefore needs an explicit `-> ValidationResult`, since its
// return type could not be deduced from two different types.
std::unexpected<ValidationError> invalid_flow() {
    return std::unexpected<ValidationError>(ve::InvalidFlow{});
}

// Ids are compared exactly, so "a" and "A" are different slots. A `kind` of nullopt accepts a slot
// of whatever kind.
bool has_slot(const Flow& flow, std::string_view id, std::optional<TargetKind> kind) {
    return std::ranges::any_of(
        flow.targets, [&](const TargetSlot& slot) { return slot.id == id && (!kind || slot.kind == *kind); });
}

// Only these three actions are examined for an Input source; another action counts as taking none,
// so a new one with such a source needs its own branch here.
bool takes_run_input(const Action& action) {
    if (const auto* document = std::get_if<action::OpenDocument>(&action))
        return std::holds_alternative<document_source::Input>(document->params.source);
    if (const auto* link = std::get_if<action::OpenLink>(&action))
        return std::holds_alternative<link_source::Input>(link->params.source);
    if (const auto* text = std::get_if<action::TypeText>(&action))
        return std::holds_alternative<text_source::Input>(text->params.source);
    return false;
}

// Kinds that run on their own schedule, hold a flow themselves, or switch devices back and forth have
// no place inside a flow.
bool is_refused_in_flow(ActionKind kind) {
    switch (kind) {
        case ActionKind::ApplyEnvironment:
        case ActionKind::WindowsUtility:
        case ActionKind::ProgramSchedule:
        case ActionKind::ToggleAudioDevice:
        case ActionKind::Compose:
            return true;
        // A kind not listed above is let through to validate_action, so a new action kind is
        // allowed in flows until it is added to the list.
        default:
            return false;
    }
}

// The index 0 given to validate_action ends up in the errors it returns, so such an error does not
// tell which step of the flow failed.
ValidationResult check_action_step(const flow_step::Action& step) {
    if (is_refused_in_flow(step.action.kind()) || takes_run_input(step.action)) return invalid_flow();
    return validate_action(0, step.action);
}

// Adds the actions on top of the one already counted for the step itself, so a parallel of 3 costs
// 4. A list of the wrong size is refused before the counter changes. At most 4 are added at once,
// which leaves the total at 104 or less before the next comparison with the limit.
ValidationResult check_parallel(const flow_step::Parallel& step, FlowCounters& counters) {
    if (step.actions.size() < kMinParallelActions || step.actions.size() > kMaxParallelActions)
        return invalid_flow();
    // Checked against the limit when the list ends (or at the next step).
    counters.steps += step.actions.size();
    for (const Action& action : step.actions) {
        // The kind is tested first, so another kind gives InvalidFlow even if its own contents are
        // also bad.
        if (action.kind() != ActionKind::OpenApp && action.kind() != ActionKind::OpenWeb)
            return invalid_flow();
        OSTREL_TRY_VOID(validate_action(0, action));
    }
    return valid();
}

ValidationResult check_condition(const Flow& flow, const Condition& condition) {
    // An app is judged as an open_app's would be, with that action's own errors.
    auto check_app = [](const AppRef& app) { return validate_action(0, action::OpenApp{{app}}); };
    return std::visit(Overloaded{
                          [&](const condition::AppAvailable& c) { return check_app(c.app); },
                          [&](const condition::AppRunning& c) { return check_app(c.app); },
                          [&](const condition::DeviceConnected& c) -> ValidationResult {
                              if (!is_well_formed_device_id(c.id)) return invalid_flow();
                              return valid();
                          },
                          [&](const condition::InputProvided& c) -> ValidationResult {
                              // The slot only has to exist; its kind does not matter, unlike in
                              // the steps that act on a slot.
                              if (!has_slot(flow, c.slot, std::nullopt)) return invalid_flow();
                              return valid();
                          },
                          [&](const condition::CurrentTabDuplicate&) { return valid(); },
                      },
                      condition);
}

// Both branches use the same counters, one after the other, so their steps and waits add up even
// though they are alternatives. With a wait of 10000 before the `if`, 10000 in `then` and 10001 in
// `else`, the total is 30001 and the flow is refused.
ValidationResult check_if(const Flow& flow, const flow_step::If& step, std::uint32_t level,
                          FlowCounters& counters) {
    // Only `then` must have a step; an empty `else` passes, because validate_flow_steps accepts an
    // empty list.
    if (step.then_steps.empty()) return invalid_flow();
    OSTREL_TRY_VOID(check_condition(flow, step.condition));
    // An `if` at level 3 puts its branches at level 4, which is refused, so the deepest usable
    // `if` stands at level 2.
    OSTREL_TRY_VOID(validate_flow_steps(flow, step.then_steps, level + 1, counters));
    return validate_flow_steps(flow, step.else_steps, level + 1, counters);
}

ValidationResult check_target_device(const Flow& flow, const flow_step::TargetDevice& step) {
    if (!has_slot(flow, step.slot, TargetKind::Device)) return invalid_flow();
    // Operations without a percentage fall to the generic lambda and pass. A new operation with a
    // bounded value would land there too, so it needs its own overload to be checked.
    const bool too_high =
        std::visit(Overloaded{
                       [](const target_device_operation::Volume& op) { return op.percent > kMaxPercent; },
                       [](const target_device_operation::Brightness& op) { return op.percent > kMaxPercent; },
                       [](const auto&) { return false; },
                   },
                   step.operation);
    if (too_high) return invalid_flow();
    return valid();
}

ValidationResult check_each_file(const Flow& flow, const flow_step::EachFile& step) {
    if (!has_slot(flow, step.slot, TargetKind::Files)) return invalid_flow();
    // There is no generic overload here, so adding an operation to the variant fails to compile
    // until it gets a rule.
    const bool ok =
        std::visit(Overloaded{
                       [](const batch_file_operation::Copy& op) { return is_local_path(op.folder); },
                       [](const batch_file_operation::Move& op) { return is_local_path(op.folder); },
                       [](const batch_file_operation::Rename& op) {
                           // Tested before the sample is built, since the name check would not
                           // limit the number.
                           if (op.start > kMaxRenameStart) return false;
                           // Prefix, number, suffix and extension are judged together as one name,
                           // because a part may be fine only in context: prefix "CON" with start 1
                           // gives "CON1.txt", which passes.
                           std::string sample = op.prefix;
                           sample += std::to_string(op.start);
                           sample += op.suffix;
                           sample += kSampleExtension;
                           return is_valid_file_name(sample);
                       },
                   },
                   step.operation);
    if (!ok) return invalid_flow();
    return valid();
}

ValidationResult check_wait(const flow_step::Wait& step, FlowCounters& counters) {
    // The total is kept in 32 bits; a sum that would not fit is refused rather than wrapped.
    const std::uint64_t total = std::uint64_t{counters.wait_total_ms} + step.milliseconds;
    if (total > std::numeric_limits<std::uint32_t>::max()) return invalid_flow();
    counters.wait_total_ms = static_cast<std::uint32_t>(total);
    // Two separate limits: three waits of 10000 exactly reach the total, after which even 1 more
    // is refused, while a single wait of 10001 fails by itself. The counter has already been
    // raised when this refuses.
    if (step.milliseconds > kMaxWaitMs || counters.wait_total_ms > kMaxWaitTotalMs) return invalid_flow();
    return valid();
}

// What a remembered setting needs to pass the set-device check with a value that fits it: a well-formed
// device id; the default output device names none and always passes.
bool is_rememberable(const DeviceSetting& setting) {
    return std::visit(Overloaded{
                          [](const device_setting::OutputDevice&) { return true; },
                          [](const auto& device) { return is_well_formed_device_id(device.device_id); },
                      },
                      setting);
}

ValidationResult check_remember(const flow_step::Remember& step) {
    if (!is_valid_flow_name(step.name)) return invalid_flow();
    // Only the number of settings is limited; repeated settings for the same device are accepted.
    if (step.settings.empty() || step.settings.size() > kMaxRememberedSettings) return invalid_flow();
    if (!std::ranges::all_of(step.settings, is_rememberable)) return invalid_flow();
    return valid();
}

// Dispatches on the step's variant without a generic fallback, so a new step type must be given a
// case before this compiles. EachTab and Call have nothing checked beyond being counted. Restore
// has only its name checked, and that name need not appear in a Remember step.
ValidationResult check_step(const Flow& flow, const FlowStep& step, std::uint32_t level,
                            FlowCounters& counters) {
    return std::visit(Overloaded{
                          [](const flow_step::EachTab&) { return valid(); },
                          [](const flow_step::Action& s) { return check_action_step(s); },
                          [&](const flow_step::Parallel& s) { return check_parallel(s, counters); },
                          [&](const flow_step::If& s) { return check_if(flow, s, level, counters); },
                          [&](const flow_step::TargetApp& s) -> ValidationResult {
                              if (!has_slot(flow, s.slot, TargetKind::App)) return invalid_flow();
                              return valid();
                          },
                          [&](const flow_step::TargetDevice& s) { return check_target_device(flow, s); },
                          [&](const flow_step::EachFile& s) { return check_each_file(flow, s); },
                          [](const flow_step::Call&) { return valid(); },
                          [&](const flow_step::Wait& s) { return check_wait(s, counters); },
                          [](const flow_step::Remember& s) { return check_remember(s); },
                          [](const flow_step::Restore& s) -> ValidationResult {
                              if (!is_valid_flow_name(s.name)) return invalid_flow();
                              return valid();
                          },
                      },
                      step);
}

}  // namespace

// The kind is compared before the contents, so a well-formed value in a slot of another kind is
// still refused. A files value needs 1 to 100 paths, all of them local.
ValidationResult check_target_value(const TargetValue& value, TargetKind kind) {
    const bool ok = std::visit(
        Overloaded{
            [&](const target_value::App& v) {
                return kind == TargetKind::App && is_well_formed_device_id(v.app.binding_id);
            },
            [&](const target_value::Files& v) {
                return kind == TargetKind::Files && !v.paths.empty() && v.paths.size() <= kMaxSlotPaths &&
                       std::ranges::all_of(v.paths,
                                           [](const std::string& path) { return is_local_path(path); });
            },
            [&](const target_value::Device& v) {
                return kind == TargetKind::Device && is_well_formed_device_id(v.id);
            },
        },
        value);
    if (!ok) return invalid_flow();
    return valid();
}

ValidationResult validate_flow(const Flow& flow) {
    if (flow.targets.size() > kMaxTargetSlots) return invalid_flow();
    for (std::size_t i = 0; i < flow.targets.size(); ++i) {
        const TargetSlot& slot = flow.targets[i];
        if (!is_valid_flow_name(slot.id) || !is_valid_flow_name(slot.name)) return invalid_flow();
        // Compares with the earlier slots only, so a pair is looked at once; with at most 10 slots
        // that is no more than 45 comparisons.
        for (std::size_t earlier = 0; earlier < i; ++earlier)
            if (flow.targets[earlier].id == slot.id) return invalid_flow();
        if (slot.fixed) OSTREL_TRY_VOID(check_target_value(*slot.fixed, slot.kind));
    }
    // An empty flow has to be refused here, since validate_flow_steps would accept the empty list.
    if (flow.steps.empty()) return invalid_flow();
    FlowCounters counters;
    return validate_flow_steps(flow, flow.steps, 1, counters);
}

// Recurses through check_step and check_if, and may be called repeatedly with the same counters to
// continue one count. After a refusal the counters keep what was added up to that point.
ValidationResult validate_flow_steps(const Flow& flow, std::span<const FlowStep> steps, std::uint32_t level,
                                     FlowCounters& counters) {
    // Stands before the loop so that it also stops the recursion and refuses an empty list that
    // lies too deep.
    if (level > kMaxLevel) return invalid_flow();
    for (const FlowStep& step : steps) {
        // Counted before the step's own checks.
        if (++counters.steps > kMaxCountedSteps) return invalid_flow();
        OSTREL_TRY_VOID(check_step(flow, step, level, counters));
    }
    // Needed when the last step is a parallel, whose actions are added after the comparison in the
    // loop. 98 waits and a parallel of 3 pass that comparison at 99, then reach 102 and are
    // refused here.
    if (counters.steps > kMaxCountedSteps) return invalid_flow();
    return valid();
}

}  // namespace ostrel::core

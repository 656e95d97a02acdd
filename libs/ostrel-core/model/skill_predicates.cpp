/*
 * Answers two questions about saved records from their shape alone. A skill is first held to
 * exactly one action on a side that is not a mode's; that action is then judged by its kind and,
 * for some kinds, by its parameters. A flow is walked step by step until one fits neither accepted
 * shape. The helpers keep no state and change nothing they are given, so the two tests may be
 * called in either order.
 */
#include "ostrel-core/model/skill_predicates.hpp"

#include <string_view>

namespace ostrel::core {
namespace {

// The only toggle that is offered needs the version that brought it.
constexpr std::uint32_t kToggleAudioDeviceVersion = 9;

bool is_offered_hotkey(const KeyChord& chord) {
    // Compares the whole list, length included, so only a single Win passes: Win twice or Win with
    // Shift is refused.
    if (chord.modifiers != std::vector<Modifier>{Modifier::Win}) return false;
    for (std::string_view key : {"D", "V", "Up", "Left", "Right"})
        if (chord.key == key) return true;
    return false;
}

bool is_offered_action(const Skill& skill, const Action& action) {
    // There is no default label, so a compiler that warns about unhandled enumerators can point
    // here when a kind is added. Each std::get below relies on its case label having settled the
    // alternative.
    switch (action.kind()) {
        case ActionKind::WindowsUtility:
        case ActionKind::ProgramSchedule:
        case ActionKind::SetDevice:
        case ActionKind::StudyMode:
        case ActionKind::OpenApp:
        case ActionKind::OpenWeb:
        case ActionKind::OpenFileOrFolder:
        case ActionKind::CopyText:
            return true;
        case ActionKind::ToggleAudioDevice:
            // An exact match: the same toggle in a version 8 skill is refused.
            return skill.schema_version == kToggleAudioDeviceVersion;
        case ActionKind::SendHotkey:
            return is_offered_hotkey(std::get<action::SendHotkey>(action).params.chord);
        case ActionKind::DeviceControl:
            return std::holds_alternative<device_command::ToggleMute>(
                std::get<action::DeviceControl>(action).params);
        case ActionKind::Capture:
            return std::holds_alternative<capture_command::Region>(std::get<action::Capture>(action).params);
        case ActionKind::TypeText:
            return std::holds_alternative<text_source::Fixed>(
                std::get<action::TypeText>(action).params.source);
        case ActionKind::ApplyEnvironment:
        case ActionKind::Compose:
        case ActionKind::OpenDocument:
        case ActionKind::OpenTabSet:
        case ActionKind::ArrangeWindow:
        case ActionKind::ArrangeWindows:
        case ActionKind::Notify:
        case ActionKind::BrowserUtility:
        case ActionKind::FileWork:
        case ActionKind::OpenLink:
            return false;
    }
    return false;
}

// An `action` step that goes on after a failure, holding one of `kinds`.
bool is_continuing_action_step(const FlowStep& step, std::initializer_list<ActionKind> kinds) {
    const auto* one = std::get_if<flow_step::Action>(&step);
    // The null test comes first, since any other kind of step leaves no policy to read.
    if (!one || one->on_error != FailurePolicy::Continue) return false;
    for (ActionKind kind : kinds)
        if (one->action.kind() == kind) return true;
    return false;
}

// "If the app runs, wait 0 ms, else open it."
bool is_open_unless_running(const flow_step::If& branch) {
    const auto* running = std::get_if<condition::AppRunning>(&branch.condition);
    // The size tests must stay ahead of the front() calls below, which are undefined on an empty
    // vector.
    if (!running || branch.then_steps.size() != 1 || branch.else_steps.size() != 1) return false;
    const auto* wait = std::get_if<flow_step::Wait>(&branch.then_steps.front());
    if (!wait || wait->milliseconds != 0) return false;
    const FlowStep& open = branch.else_steps.front();
    if (!is_continuing_action_step(open, {ActionKind::OpenApp})) return false;
    // Neither std::get can throw here, because the helper has just confirmed both the step and the
    // action kind.
    const AppRef& app = std::get<action::OpenApp>(std::get<flow_step::Action>(open).action).params.app;
    // Both fields count: binding "b" shown as "App" does not match binding "b" shown as "App2".
    return app.binding_id == running->app.binding_id && app.display_name == running->app.display_name;
}

bool is_legacy_setup_step(const FlowStep& step) {
    if (const auto* branch = std::get_if<flow_step::If>(&step)) return is_open_unless_running(*branch);
    return is_continuing_action_step(
        step, {ActionKind::SetDevice, ActionKind::OpenWeb, ActionKind::ArrangeWindows});
}

}  // namespace

bool is_offered_skill(const Skill& skill) {
    // The count is tested before front() is used below. A lone compose with no kind already stops
    // at skill_is_mode.
    if (skill_is_mode(skill) || !skill.off_actions.empty() || skill.actions.size() != 1) return false;
    return is_offered_action(skill, skill.actions.front());
}

bool is_legacy_setup_flow(const Flow& flow) {
    // Without the second test, a flow with no steps would pass the loop unchecked and count as
    // legacy.
    if (!flow.targets.empty() || flow.steps.empty()) return false;
    for (const FlowStep& step : flow.steps)
        if (!is_legacy_setup_step(step)) return false;
    return true;
}

}  // namespace ostrel::core

/*
 * Runs both predicates over tables of labelled cases, each pairing a skill or flow with the
 * expected answer. Most of the values come from the builders of the shared testing header, and two
 * local builders add the shapes that need varying here: a key chord, and the `if` that opens an
 * app unless it runs. The refused cases stay close to an accepted one where they can, so that a
 * failure points to a single condition.
 */
#include <gtest/gtest.h>

#include "ostrel-core/model/model_testing.hpp"
#include "ostrel-core/model/skill_predicates.hpp"

namespace ostrel::core {
namespace {

using namespace ostrel::core::testing;

// The braces nest from the action to its parameters to the chord. Both arguments are taken by
// value and moved in, so cases can pass literals or reuse a named list.
Action hotkey(std::vector<Modifier> modifiers, std::string key) {
    return action::SendHotkey{{KeyChord{std::move(modifiers), std::move(key)}}};
}

TEST(SkillPredicates, OfferedSkills) {
    const auto win = std::vector<Modifier>{Modifier::Win};
    struct Case {
        const char* label;
        Skill skill;
        bool offered;
    };
    // The chord cases change one thing at a time from Win+Left: letter case, key, an extra
    // modifier, a repeated one, none. The two toggles differ only in version, 9 against 8. The
    // last rows aim at the checks made before the action is looked at: "with off actions" and "two
    // actions" set the kind to Skill, so they get past the mode test and are refused by the off
    // side and by the count, while "a mode" is refused by its kind alone.
    const Case cases[] = {
        {"win+Left", plain_skill(1, {hotkey(win, "Left")}), true},
        {"win+D", plain_skill(1, {hotkey(win, "D")}), true},
        {"win+V", plain_skill(1, {hotkey(win, "V")}), true},
        {"win+Up", plain_skill(1, {hotkey(win, "Up")}), true},
        {"win+Right", plain_skill(1, {hotkey(win, "Right")}), true},
        {"win+left", plain_skill(1, {hotkey(win, "left")}), false},
        {"win+E", plain_skill(1, {hotkey(win, "E")}), false},
        {"win+shift+Left", plain_skill(1, {hotkey({Modifier::Win, Modifier::Shift}, "Left")}), false},
        {"win+win+Left", plain_skill(1, {hotkey({Modifier::Win, Modifier::Win}, "Left")}), false},
        {"Left alone", plain_skill(1, {hotkey({}, "Left")}), false},
        {"toggle audio v9",
         plain_skill(9, {action::ToggleAudioDevice{{AudioDirection::Output, "a", "b"}}}, SkillKind::Skill),
         true},
        {"toggle audio v8",
         plain_skill(8, {action::ToggleAudioDevice{{AudioDirection::Output, "a", "b"}}}, SkillKind::Skill),
         false},
        {"play_pause", plain_skill(4, {action::DeviceControl{device_command::PlayPause{}}}), false},
        {"toggle_mute", plain_skill(4, {action::DeviceControl{device_command::ToggleMute{}}}), true},
        {"capture region", plain_skill(4, {action::Capture{capture_command::Region{}}}), true},
        {"capture full screen",
         plain_skill(4, {action::Capture{capture_command::FullScreen{capture_output::Clipboard{}}}}), false},
        {"typed text", plain_skill(4, {typed("x")}), true},
        {"typed input", plain_skill(5, {text_input()}), false},
        {"open_app", plain_skill(1, {open_app()}), true},
        {"open_web", plain_skill(1, {open_web()}), true},
        {"copy_text", plain_skill(1, {copy_text()}), true},
        {"set_device", plain_skill(6, {set_volume(1)}), true},
        {"study", plain_skill(3, {action::StudyMode{study_command::Stop{}}}), true},
        {"utility", plain_skill(8, {action::WindowsUtility{windows_utility::Sleep{}}}, SkillKind::Skill),
         true},
        {"schedule", plain_skill(8, {action::ProgramSchedule{}}, SkillKind::Skill), true},
        {"file or folder", plain_skill(1, {action::OpenFileOrFolder{}}), true},
        {"browser", plain_skill(1, {action::BrowserUtility{browser_command::TogglePin{}}}), false},
        {"notify", plain_skill(1, {action::Notify{}}), false},
        {"open_link", plain_skill(5, {link_input()}), false},
        {"open_document", plain_skill(5, {document_input()}), false},
        {"file_work", plain_skill(4, {action::FileWork{}}), false},
        {"open_tab_set", plain_skill(1, {action::OpenTabSet{}}), false},
        {"arrange_window", plain_skill(1, {action::ArrangeWindow{}}), false},
        {"arrange_windows", plain_skill(1, {action::ArrangeWindows{}}), false},
        {"compose", plain_skill(6, {compose(flow_of({wait_ms(0)}))}), false},
        {"apply_environment", plain_skill(8, {action::ApplyEnvironment{}}, SkillKind::Skill), false},
        {"with off actions", plain_skill(7, {open_app()}, SkillKind::Skill, {open_app()}), false},
        {"a mode", plain_skill(7, {open_app()}, SkillKind::Mode), false},
        {"two actions", plain_skill(5, {open_app(), open_app()}, SkillKind::Skill), false},
        {"no actions", plain_skill(5, {}), false},
    };
    // EXPECT lets the loop go on after a mismatch, and the label tells which case it was.
    for (const auto& c : cases) EXPECT_EQ(is_offered_skill(c.skill), c.offered) << c.label;
}

// With equal apps and the defaults this gives the accepted shape. The condition's app and the
// opened app are separate arguments so that a case can make them differ, and `wait` and `on_error`
// each break one more requirement.
FlowStep open_unless_running(AppRef condition_app, AppRef opened, std::uint32_t wait = 0,
                             FailurePolicy on_error = FailurePolicy::Continue) {
    return flow_step::If{condition::AppRunning{std::move(condition_app)},
                         {wait_ms(wait)},
                         {action_step(action::OpenApp{{std::move(opened)}}, on_error)}};
}

TEST(SkillPredicates, LegacySetupFlows) {
    const AppRef app{"b", "App"};
    // These three steps carry Continue explicitly, since the policy is part of what the predicate
    // accepts. The case "an action that stops on error" uses the same kind of action without that
    // argument and is refused.
    const FlowStep volume = action_step(set_volume(10), FailurePolicy::Continue);
    const FlowStep web = action_step(open_web(), FailurePolicy::Continue);
    const FlowStep windows = action_step(action::ArrangeWindows{}, FailurePolicy::Continue);
    struct Case {
        const char* label;
        Flow flow;
        bool legacy;
    };
    // The first flow mixes all accepted shapes, so it also shows that they may stand side by side.
    // The target slot case keeps a valid volume step, which leaves the slot as the only ground for
    // refusal. Opening an app is refused as a plain step, even with Continue, because it counts
    // only inside the else branch. Likewise a 0 ms wait is refused on its own but required in the
    // then branch.
    const Case cases[] = {
        {"the three action shapes and the if", flow_of({volume, web, windows, open_unless_running(app, app)}),
         true},
        {"only waits", flow_of({wait_ms(0)}), false},
        {"no steps", flow_of({}), false},
        {"with a target slot", Flow{{TargetSlot{"a", "A", TargetKind::App, {}}}, {volume}}, false},
        {"an action that stops on error", flow_of({action_step(set_volume(10))}), false},
        {"another action kind", flow_of({action_step(open_app(), FailurePolicy::Continue)}), false},
        {"else opens another app", flow_of({open_unless_running(app, AppRef{"c", "App"})}), false},
        {"else opens the app under another name", flow_of({open_unless_running(app, AppRef{"b", "App2"})}),
         false},
        {"the wait is not 0", flow_of({open_unless_running(app, app, 1)}), false},
        {"the open stops on error", flow_of({open_unless_running(app, app, 0, FailurePolicy::Stop)}), false},
        {"the condition is app_available",
         flow_of({flow_step::If{condition::AppAvailable{app},
                                {wait_ms(0)},
                                {action_step(action::OpenApp{{app}}, FailurePolicy::Continue)}}}),
         false},
        {"two steps in then",
         flow_of({flow_step::If{condition::AppRunning{app},
                                {wait_ms(0), wait_ms(0)},
                                {action_step(action::OpenApp{{app}}, FailurePolicy::Continue)}}}),
         false},
        {"an empty else", flow_of({flow_step::If{condition::AppRunning{app}, {wait_ms(0)}, {}}}), false},
    };
    for (const auto& c : cases) EXPECT_EQ(is_legacy_setup_flow(c.flow), c.legacy) << c.label;
}

}  // namespace
}  // namespace ostrel::core

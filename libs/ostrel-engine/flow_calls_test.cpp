/*
 * Exercises skill calls in three stages: following them through a fake lookup, running them on a
 * harness with a recorded platform, and inlining them for sharing. The expansion cases reduce
 * success and failure to one string, so ids and Korean error sentences share a table. The run
 * tests hand the harness a ready map of callees and so reach the pre-check without
 * expand_skill_calls. The sharing tests compare whole step lists, which pins order, renamed slots
 * and failure policies together.
 */
#include <gtest/gtest.h>

#include "internal/flow_run.hpp"
#include "ostrel-core/validation/validation_error.hpp"
#include "ostrel-engine/flow.hpp"
#include "ostrel-engine/testing/builders.hpp"

namespace ostrel::engine {
namespace {

using namespace testing;
namespace pe = platform_error;
using core::FailurePolicy;
using Strings = std::vector<std::string>;

// Shared by the cycle and the depth cases, because both end in CallCycle, and by the run test
// whose cycle the pre-check refuses.
const std::string kCycle = "다른 Skill 호출이 순환하거나 너무 깊습니다";

TEST(ExpandSkillCalls, ChainsCyclesAndCounts) {
    // Refused for its stated kind: the caller is built like the version 6 one below, from which an
    // unkinded callee is accepted.
    const core::Skill mode_kind = as_mode(numbered_skill(0x0c, 1));
    const core::Skill mode_caller = as_mode(calling_skill(0x01, {0x0d}));
    // The lookup keeps it under 0x0e while the skill itself says 0x0f, which is what
    // CalleeMismatch is for.
    core::Skill wrong_id = numbered_skill(0x0e, 1);
    wrong_id.id = uuid(0x0f);

    struct Case {
        std::string name;
        core::Skill start;
        std::vector<core::Skill> library;
        // The called ids in one string on success, the error's sentence on failure.
        std::string result;
    };
    // The self-call has one skill in the chain, so the id search alone refuses it; the chain to D
    // has no repeated id, so the length alone does. When B and C call each other, both conditions
    // hold at the second B. The last case shows that a callee is validated as the start skill is:
    // the caller is fine and the callee has no actions.
    const Case cases[] = {
        {"a skill calling itself", calling_skill(0x01, {0x01}), {calling_skill(0x01, {0x01})}, kCycle},
        {"A calls B calls C",
         calling_skill(0x01, {0x02}),
         {calling_skill(0x02, {0x03}), calling_skill(0x03, {})},
         "02 03"},
        {"A calls B calls C calls D",
         calling_skill(0x01, {0x02}),
         {calling_skill(0x02, {0x03}), calling_skill(0x03, {0x04}), calling_skill(0x04, {})},
         kCycle},
        {"B and C call each other",
         calling_skill(0x01, {0x02}),
         {calling_skill(0x02, {0x03}), calling_skill(0x03, {0x02})},
         kCycle},
        {"A calls B twice", calling_skill(0x01, {0x02, 0x02}), {numbered_skill(0x02, 3)}, "02"},
        {"a callee not found", calling_skill(0x01, {0x09}), {}, "호출할 Skill을 찾지 못했습니다"},
        {"a callee under another id", calling_skill(0x01, {0x0e}), {wrong_id}, "호출할 Skill을 확인하세요"},
        {"a mode callee",
         calling_skill(0x01, {0x0c}),
         {mode_kind},
         "Mode 안에는 단일 기능 Skill만 넣을 수 있습니다"},
        {"an unkinded two-action callee from a version 6 skill",
         calling_skill(0x01, {0x0d}),
         {numbered_skill(0x0d, 2)},
         "0d"},
        {"the same callee from a version 7 mode",
         mode_caller,
         {numbered_skill(0x0d, 2)},
         "Mode 안에는 단일 기능 Skill만 넣을 수 있습니다"},
        // The caller's own action, nine calls of 50 and one of 49 or 50.
        {"exactly 500 actions",
         calling_skill(0x01, {2, 2, 2, 2, 2, 2, 2, 2, 2, 3}),
         {numbered_skill(0x02, 50), numbered_skill(0x03, 49)},
         "02 03"},
        {"501 actions",
         calling_skill(0x01, {2, 2, 2, 2, 2, 2, 2, 2, 2, 3}),
         {numbered_skill(0x02, 50), numbered_skill(0x03, 50)},
         "호출을 펼친 동작이 500개를 넘습니다"},
        {"an invalid callee",
         calling_skill(0x01, {0x05}),
         {numbered_skill(0x05, 0)},
         core::validation_error_text(core::validation_error::NoActions{})},
    };
    for (const auto& c : cases) {
        // A new lookup per case, so no skill of an earlier library can answer a later call.
        FakeSkillLookup lookup;
        for (const auto& s : c.library)
            lookup.skills[c.name == "a callee under another id" ? uuid(0x0e) : s.id] = s;
        auto result = expand_skill_calls(c.start, lookup);
        const std::string got = result ? called_ids(*result) : result.error().display();
        EXPECT_EQ(got, c.result) << c.name;
    }
}

// The returned map holds 02 and 03 once each, so the repeated walk shows in the lookup's record
// alone. The second 02 is accepted because the first was taken off the chain when its calls were
// done.
TEST(ExpandSkillCalls, ACalleeCalledTwiceIsExpandedTwice) {
    FakeSkillLookup lookup;
    lookup.skills[uuid(0x02)] = calling_skill(0x02, {0x03});
    lookup.skills[uuid(0x03)] = numbered_skill(0x03, 1);
    ASSERT_TRUE(expand_skill_calls(calling_skill(0x01, {0x02, 0x02}), lookup));
    EXPECT_EQ(lookup.looked_up, (std::vector<core::Uuid>{uuid(0x02), uuid(0x03), uuid(0x02), uuid(0x03)}));
}

// Caller and callee both name a slot app, and the callee's has no value of its own, so the launch
// shows which value reaches it.
TEST(CallStep, RunsTheCalleeInTheSameRun) {
    const core::TargetValue notepad = core::target_value::App{app("notepad")};
    core::Skill callee = compose_skill(flow({fs::TargetApp{"app", std::nullopt}, step(notify("called"))},
                                            {slot("app", core::TargetKind::App)}),
                                       0x02);
    core::Skill start = compose_skill(
        flow({step(copy_text("first")), call_step(0x02), call_step(0x03), step(copy_text("last"))},
             {slot("app", core::TargetKind::App)}),
        0x01);
    // Given to the run directly; the call steps find their callees here by id.
    CallableSkills callable{{uuid(0x02), callee}, {uuid(0x03), numbered_skill(0x03, 2)}};

    Harness h;
    const auto summary = h.run_flow(start, {{"app", notepad}}, callable);
    // The numbers run on through the calls: 0 is the caller's first step, 1 and 2 the called flow,
    // 3 and 4 the plain callee's two actions, 5 the caller's last step.
    EXPECT_EQ(statuses(summary),
              (Strings{"0 copy_text succeeded", "1 open_app succeeded", "2 notify succeeded",
                       "3 copy_text succeeded", "4 copy_text succeeded", "5 copy_text succeeded"}));
    EXPECT_EQ(h.platform.calls_starting("launch_app"), Strings{"launch_app(notepad)"});  // the caller's value
}

// What the pre-check settled the run does not ask again: a slot's app is resolved once before its
// step launches it, a called plain skill is preflighted once before its action runs.
TEST(CallStep, TheRunResolvesItsTargetsAndPreflightsOnce) {
    const core::TargetValue notepad = core::target_value::App{app("notepad")};
    core::Skill editor = plain_skill({open_app("editor")});
    editor.id = uuid(0x03);
    core::Skill start = compose_skill(
        flow({fs::TargetApp{"app", std::nullopt}, call_step(0x03)}, {slot("app", core::TargetKind::App)}),
        0x01);
    Harness h;
    const auto summary = h.run_flow(start, {{"app", notepad}}, {{uuid(0x03), editor}});
    EXPECT_EQ(statuses(summary), (Strings{"0 open_app succeeded", "1 open_app succeeded"}));
    // Both apps are resolved before either is resolved again, so the first pass covers the whole
    // flow, callee included. A further check inside the call step would add another entry for
    // editor.
    EXPECT_EQ(h.platform.calls_starting("resolve_app"),
              (Strings{"resolve_app(notepad)", "resolve_app(editor)", "resolve_app(notepad)",
                       "resolve_app(editor)"}));
}

// The caller binds nothing and the callee's slot has no fixed value, so there is nothing to open.
// The failure is reported once, for the caller's compose action at 0, and names the slot as the
// user sees it.
TEST(CallStep, AnUnboundCalleeSlotStopsTheRun) {
    core::Skill callee = compose_skill(
        flow({fs::TargetApp{"other", std::nullopt}}, {slot("other", core::TargetKind::App)}), 0x02);
    Harness h;
    const auto summary = h.run_flow(calling_skill(0x01, {0x02}), {}, {{uuid(0x02), callee}});
    EXPECT_EQ(statuses(summary), Strings{"0 compose failed(‘대상 other’ 대상을 선택하세요, repairable)"});
    EXPECT_TRUE(h.platform.calls_starting("copy_text").empty());  // the pre-check refused before anything ran
}

// The map says that the skill calls itself, and expand_skill_calls is not there to refuse it. The
// pre-check therefore has to bound the chain itself.
TEST(CallStep, AHandMadeCycleIsRefusedInsteadOfRecursing) {
    Harness h;
    const auto looping = calling_skill(0x01, {0x01});
    const auto summary = h.run_flow(looping, {}, {{uuid(0x01), looping}});
    EXPECT_EQ(statuses(summary), Strings{"0 compose failed(" + kCycle + ", repairable)"});
}

// Both skills name their slot app, so inlining without renaming would make the callee's steps use
// the caller's slot. The callee uses its slot in a step, in a condition and inside a branch, and
// all three have to follow the new id.
TEST(CollectSharedSkills, InlinesCalledFlowsAndRenamesTheirSlots) {
    const core::Uuid callee_id = uuid(0x02);
    const std::string renamed = core::to_string(callee_id) + "-app";
    core::Skill callee = compose_skill(
        flow({fs::TargetApp{"app", core::WindowPreset::Full},
              fs::If{core::condition::InputProvided{"app"}, {fs::TargetApp{"app", std::nullopt}}, {}}},
             {slot("app", core::TargetKind::App, core::target_value::App{app("fixed")})}),
        0x02);
    core::Skill start =
        compose_skill(flow({fs::TargetApp{"app", std::nullopt}, call_step(0x02), call_step(0x03)},
                           {slot("app", core::TargetKind::App)}),
                      0x01);
    FakeSkillLookup lookup;
    lookup.skills[callee_id] = callee;
    lookup.skills[uuid(0x03)] = numbered_skill(0x03, 2);

    auto shared = collect_shared_skills(start, lookup);
    ASSERT_TRUE(shared) << shared.error().display();
    const core::Flow& content = std::get<act::Compose>(shared->actions.at(0)).params;
    ASSERT_EQ(content.targets.size(), 2u);
    EXPECT_EQ(content.targets[0].id, "app");
    EXPECT_EQ(content.targets[1].id, renamed);
    EXPECT_EQ(content.targets[1].name, "대상 app");
    // The slot is copied whole and just its id changes, so the name and the fixed value come
    // along.
    EXPECT_EQ(content.targets[1].fixed,
              std::optional<core::TargetValue>(core::target_value::App{app("fixed")}));
    // Order of the result: the caller's own step, the called flow's two steps, then the plain
    // callee's two actions, which get the Stop policy when they are wrapped as steps.
    const std::vector<core::FlowStep> expected = {
        fs::TargetApp{"app", std::nullopt},
        fs::TargetApp{renamed, core::WindowPreset::Full},
        fs::If{core::condition::InputProvided{renamed}, {fs::TargetApp{renamed, std::nullopt}}, {}},
        step(copy_text("p"), FailurePolicy::Stop),
        step(copy_text("p"), FailurePolicy::Stop),
    };
    EXPECT_EQ(content.steps, expected);
    // The copy stays the caller's skill; the callees' ids survive merely as prefixes of slot ids.
    EXPECT_EQ(shared->id, start.id);
}

// Neither side has a call, so both must come back as they were. The two have different actions,
// which would reveal swapped sides or a lost off side.
TEST(CollectSharedSkills, ModesCollectEachSide) {
    FakeSkillLookup lookup;
    lookup.skills[uuid(0x03)] = numbered_skill(0x03, 1);
    core::Skill mode = plain_skill({open_web("https://a.example")}, 7);
    mode.kind = core::SkillKind::Mode;
    mode.off_actions = {copy_text("off")};
    auto shared = collect_shared_skills(mode, lookup);
    ASSERT_TRUE(shared) << shared.error().display();
    EXPECT_EQ(shared->actions, mode.actions);
    EXPECT_EQ(shared->off_actions, mode.off_actions);
}

// An empty map stands for a skill that was never expanded; flattening reports the id it cannot
// find instead of dropping the step.
TEST(FlattenFlowSteps, ACallToASkillNotCollected) {
    std::vector<core::TargetSlot> targets;
    const std::vector<core::FlowStep> steps{call_step(0x07)};
    EXPECT_EQ(flatten_flow_steps(steps, {}, targets).error().display(), "공유할 Skill을 찾지 못했습니다");
}

// Covers the three step types that name a slot, the condition that does, and both branches of an
// If, one of them nested. The name a is used both for an app and for a slot: the AppRunning
// condition keeps it, while the TargetApp step under it becomes A. The last step has no entry in
// the map and stays.
TEST(RenameSlotReferences, ReachesEveryDepth) {
    std::vector<core::FlowStep> steps = {
        fs::TargetDevice{"d", core::target_device_operation::SelectOutput{}, FailurePolicy::Stop},
        fs::If{core::condition::InputProvided{"f"},
               {fs::EachFile{"f", core::batch_file_operation::Copy{"C:\\x"}, FailurePolicy::Stop}},
               {fs::If{core::condition::AppRunning{app("a")}, {fs::TargetApp{"a", std::nullopt}}, {}}}},
        fs::TargetApp{"untouched", std::nullopt},
    };
    rename_slot_references(steps, {{"d", "D"}, {"f", "F"}, {"a", "A"}});
    const std::vector<core::FlowStep> expected = {
        fs::TargetDevice{"D", core::target_device_operation::SelectOutput{}, FailurePolicy::Stop},
        fs::If{core::condition::InputProvided{"F"},
               {fs::EachFile{"F", core::batch_file_operation::Copy{"C:\\x"}, FailurePolicy::Stop}},
               {fs::If{core::condition::AppRunning{app("a")}, {fs::TargetApp{"A", std::nullopt}}, {}}}},
        fs::TargetApp{"untouched", std::nullopt},
    };
    EXPECT_EQ(steps, expected);
}

}  // namespace
}  // namespace ostrel::engine

/*
 * Tests the model's plain functions and records: telling a mode from a skill, turning one side of
 * a mode into a skill, the two flow queries, the name tables, and copying and comparing nested
 * records. The small builders at the top make the values, and the tests share no state. The skill
 * tests run tables of cases, while the flow tests build one nested flow and compare the order of
 * what is found.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ostrel-core/model/flow.hpp"
#include "ostrel-core/model/skill.hpp"

namespace ostrel::core {
namespace {

// Only the last byte is set, so ids built from different values differ and those in a test are
// easy to tell apart.
Uuid uuid_ending(std::uint8_t last) {
    Uuid id;
    id.bytes[15] = last;
    return id;
}

// The outer braces build the action, the next pair its params and the innermost the AppRef. The
// binding is what tells two of these actions apart, as the display name is fixed.
Action open_app(std::string binding) { return action::OpenApp{{AppRef{std::move(binding), "App"}}}; }
Action compose(Flow flow = {}) { return action::Compose{std::move(flow)}; }
Action copy_text(std::string text) { return action::CopyText{{std::move(text)}}; }

Skill skill_of(std::uint32_t version, std::vector<Action> actions,
               std::optional<SkillKind> kind = std::nullopt, std::vector<Action> off = {}) {
    return Skill{version, uuid_ending(1), "Skill", IconRef{IconKind::Builtin, "play"}, std::move(actions),
                 kind,    std::move(off)};
}

TEST(SkillRecord, IsModeByKindAndActions) {
    struct Case {
        const char* label;
        Skill skill;
        bool mode;
    };
    // A set kind decides alone, even against the action count. With no kind, two actions or a
    // single compose make a mode, while none or one open_app does not. Off actions count for
    // nothing: one action on each side is still not a mode.
    const Case cases[] = {
        {"unset, one compose", skill_of(6, {compose()}), true},
        {"kind skill, one compose", skill_of(8, {compose()}, SkillKind::Skill), false},
        {"unset, no actions", skill_of(5, {}), false},
        {"unset, one open_app", skill_of(5, {open_app("a")}), false},
        {"unset, two actions", skill_of(5, {open_app("a"), open_app("b")}), true},
        {"kind mode, no actions", skill_of(7, {}, SkillKind::Mode), true},
        {"kind skill, two actions", skill_of(7, {open_app("a"), open_app("b")}, SkillKind::Skill), false},
        {"off actions alone decide nothing", skill_of(7, {open_app("a")}, std::nullopt, {open_app("b")}),
         false},
    };
    for (const auto& c : cases) EXPECT_EQ(skill_is_mode(c.skill), c.mode) << c.label;
}

// The version of the mode decides the form of the resulting skill. From 8 on the version stays and
// the kind is written as Skill; 7 drops to 6 with no kind; 5 and 6 stay as they are, also with no
// kind.
TEST(SkillRecord, ModeSideAsSkillByVersion) {
    struct Case {
        std::uint32_t version;
        bool off;
        std::uint32_t side_version;
        std::optional<SkillKind> side_kind;
        std::vector<Action> side_actions;
    };
    const std::vector<Action> on{open_app("on")};
    // Two off actions against one on action, so a mix-up of the sides shows in the count as well
    // as the content.
    const std::vector<Action> off{copy_text("off"), copy_text("off2")};
    const Case cases[] = {
        {5, false, 5, std::nullopt, on},     {7, false, 6, std::nullopt, on},
        {7, true, 6, std::nullopt, off},     {8, false, 8, SkillKind::Skill, on},
        {9, true, 9, SkillKind::Skill, off}, {6, false, 6, std::nullopt, on},
    };
    for (const auto& c : cases) {
        Skill mode = skill_of(c.version, on, SkillKind::Mode, off);
        // Differs from the icon skill_of gives, so the check below shows that the mode's own icon
        // is carried over.
        mode.icon = IconRef{IconKind::Embedded, "data"};
        const Skill side = mode_side_as_skill(mode, c.off);
        EXPECT_EQ(side.schema_version, c.side_version) << c.version;
        EXPECT_EQ(side.kind, c.side_kind) << c.version;
        EXPECT_EQ(side.actions, c.side_actions) << c.version;
        EXPECT_TRUE(side.off_actions.empty()) << c.version;
        EXPECT_EQ(side.id, mode.id);
        EXPECT_EQ(side.name, mode.name);
        EXPECT_EQ(side.icon, mode.icon);
    }
    // A mode without off actions still has an off side: a skill with no actions.
    EXPECT_TRUE(mode_side_as_skill(skill_of(7, on, SkillKind::Mode), true).actions.empty());
}

TEST(Flow, CalledSkillIdsWalkBranchesInPlace) {
    const Uuid a = uuid_ending(0xA), b = uuid_ending(0xB), c = uuid_ending(0xC), d = uuid_ending(0xD);
    Flow flow;
    flow.steps.push_back(flow_step::Call{a});
    flow.steps.push_back(flow_step::If{
        condition::CurrentTabDuplicate{}, {flow_step::Call{b}}, {flow_step::Call{c}, flow_step::Call{a}}});
    flow.steps.push_back(flow_step::Wait{5});
    flow.steps.push_back(flow_step::Call{d});
    // The ids of the branches stand between those of the steps around them, then before else, and
    // the second a is kept.
    EXPECT_EQ(called_skill_ids(flow), (std::vector<Uuid>{a, b, c, a, d}));
    EXPECT_TRUE(called_skill_ids(Flow{{}, {flow_step::Wait{1}}}).empty());
}

TEST(Flow, EmbeddedActionsAreReferencesInWalkOrder) {
    Flow flow;
    flow.steps.push_back(flow_step::Action{open_app("x")});
    flow.steps.push_back(flow_step::Wait{0});
    flow.steps.push_back(flow_step::Parallel{{open_app("y"), open_app("z")}});
    flow.steps.push_back(flow_step::Call{});
    flow.steps.push_back(
        flow_step::If{condition::CurrentTabDuplicate{}, {flow_step::Action{open_app("w")}}, {}});
    // An action holding a flow is listed, but what it holds is not.
    flow.steps.push_back(flow_step::Action{compose(Flow{{}, {flow_step::Action{open_app("inner")}}})});
    const auto found = embedded_actions(flow);
    // x, y, z and w, then the compose action; "inner" is not counted. The assertion guards the
    // indexing below, and the loop stops at 4 because std::get would throw on the compose action.
    ASSERT_EQ(found.size(), 5u);
    std::vector<std::string> bindings;
    for (std::size_t i = 0; i < 4; ++i)
        bindings.push_back(std::get<action::OpenApp>(found[i].get()).params.app.binding_id);
    EXPECT_EQ(bindings, (std::vector<std::string>{"x", "y", "z", "w"}));
    // Equal addresses show that the result refers into the flow itself. Growing flow.steps after
    // the query could move the steps and leave the references dangling.
    EXPECT_EQ(&found[0].get(), &std::get<flow_step::Action>(flow.steps[0]).action);
    EXPECT_EQ(found[4].get().kind(), ActionKind::Compose);
}

TEST(ModelNames, TablesFollowDeclaredOrder) {
    EXPECT_EQ(name_of(ActionKind::OpenLink), "open_link");
    EXPECT_EQ(name_of(Action{copy_text("x")}), "copy_text");
    EXPECT_EQ(name_of(FailurePolicy::Continue), "continue");
    EXPECT_EQ(name_of(WindowPreset::BottomRight), "bottom_right");
    EXPECT_EQ(name_of(TextSource{text_source::Input{}}), "input");
    EXPECT_EQ(name_of(DocumentSource{document_source::Input{}}), "input");
    EXPECT_EQ(NameTable<TextSource>::names[0], "fixed");
    EXPECT_EQ(NameTable<CaptureCommand>::tag_key, "area");
    EXPECT_EQ(enum_from_name<Modifier>("win"), Modifier::Win);
    // Names match exactly, case included, and an unknown name gives nullopt instead of a default.
    EXPECT_EQ(enum_from_name<Modifier>("Win"), std::nullopt);
    EXPECT_EQ(index_of_name<Action>("open-link"), std::nullopt);
    // Indices follow declared order, so adding a step type ahead of `if` changes this number.
    EXPECT_EQ(index_of_name<FlowStep>("if"), 3u);
    // The six destinations have indices 0 to 5, so 6 is the first one out of range.
    EXPECT_EQ(enum_from_index<SettingsDestination>(5), SettingsDestination::DefaultApps);
    EXPECT_EQ(enum_from_index<SettingsDestination>(6), std::nullopt);
}

TEST(ModelRecords, CopiesAreDeepAndCompareEqual) {
    Flow inner{{TargetSlot{"s", "Slot", TargetKind::Files, TargetValue{target_value::Files{{"C:\\a"}}}}},
               {flow_step::If{condition::InputProvided{"s"}, {flow_step::Wait{1}}, {}}}};
    Skill original = skill_of(6, {compose(inner)});
    Skill copy = original;
    EXPECT_EQ(copy, original);
    // Changes a wait from 1 to 2 inside an `if` inside a flow inside an action. If the copy shared
    // any of these levels, the original would change too and the two would still be equal.
    std::get<flow_step::Wait>(
        std::get<flow_step::If>(std::get<action::Compose>(copy.actions[0]).params.steps[0]).then_steps[0])
        .milliseconds = 2;
    EXPECT_NE(copy, original);
    // Visiting works on the derived unions as on their variants.
    const int visited =
        std::visit([](const auto& kind) { return sizeof(kind) > 0 ? 1 : 0; }, original.actions[0]);
    // sizeof is at least 1 for every type, so the result says only that std::visit accepts an
    // Action and called the lambda.
    EXPECT_EQ(visited, 1);
}

}  // namespace
}  // namespace ostrel::core

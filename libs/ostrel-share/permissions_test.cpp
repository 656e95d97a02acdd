/*
 * Checks which permissions a skill asks for and which of its actions need a new target after
 * import. Small builders make single actions, plain_skill, compose and flow_of wrap them into
 * skills and flows, and tables pair each input with its expected result. Two tests cover
 * permissions, for a whole skill and for one action. Two cover remap needs, for single actions and
 * for both sides of a mode. Result lists are compared as whole vectors, so order and length count
 * as much as content.
 */
#include "ostrel-share/permissions.hpp"

#include <gtest/gtest.h>

#include "ostrel-core/model/model_testing.hpp"

namespace ostrel::share {
namespace {

using namespace core;
using core::testing::action_step;
using core::testing::compose;
using core::testing::flow_of;
using core::testing::open_app;
using core::testing::plain_skill;
using P = Permission;

Action hotkey() { return action::SendHotkey{{KeyChord{{Modifier::Win}, "D"}}}; }
// One action that needs two permissions: the table expects WriteClipboard, then ManageBrowserTabs,
// both inside a flow and at the top level.
Action copy_links() { return action::BrowserUtility{browser_command::CopyLinks{}}; }
// The binding id is built from the name, so a repeated name means the same app again: "Chrome"
// gives "id-Chrome" both times.
Action arrange(std::vector<std::string> names) {
    ArrangeWindowsParams params;
    for (auto& name : names)
        params.windows.push_back(WindowPlacement{AppRef{"id-" + name, name}, 0, 0, 0, 1, 1, false});
    return action::ArrangeWindows{params};
}
Action capture(CaptureCommand command) { return action::Capture{std::move(command)}; }

TEST(Permissions, ActionListsAndFlows) {
    struct Case {
        const char* what;
        Skill skill;
        std::vector<Permission> expected;
    };
    // Repeats collapse: volume changes on both sides of a mode expect a single ChangeDevices. A
    // flow that is the skill's sole action is looked into, so its hotkey yields SendKeys, while
    // the same hotkey in a flow beside a copy-text action adds nothing. Both branches of an If
    // count: ManageFiles comes from the Copy in one and ChangeDevices from the Restore in the
    // other.
    const Case cases[] = {
        {"one app", plain_skill(9, {open_app()}), {P::LaunchApps}},
        {"a flow opens an app, then presses keys",
         plain_skill(9, {compose(flow_of({action_step(open_app()), action_step(hotkey())}))}),
         {P::LaunchApps, P::SendKeys}},
        {"a flow copying links",
         plain_skill(9, {compose(flow_of({action_step(copy_links())}))}),
         {P::WriteClipboard, P::ManageBrowserTabs}},
        {"a flow placing its target app",
         plain_skill(9, {compose(flow_of({flow_step::TargetApp{"t", WindowPreset::LeftHalf}}))}),
         {P::LaunchApps, P::ArrangeWindows}},
        {"a target app without a preset",
         plain_skill(9, {compose(flow_of({flow_step::TargetApp{"t", {}}}))}),
         {P::LaunchApps}},
        {"a mode changing devices on both sides",
         plain_skill(9, {core::testing::set_volume(10)}, SkillKind::Mode, {core::testing::set_volume(50)}),
         {P::ChangeDevices}},
        {"a mode with a flow among its actions: nothing from inside the flow",
         plain_skill(9, {compose(flow_of({action_step(hotkey())})), core::testing::copy_text()},
                     SkillKind::Mode),
         {P::LaunchApps, P::WriteClipboard}},
        {"the sound settings",
         plain_skill(9, {action::DeviceControl{device_command::OpenSettings{}}}),
         {P::OpenSettings}},
        {"a skipped track",
         plain_skill(9, {action::DeviceControl{device_command::NextTrack{}}}),
         {P::ControlMedia}},
        {"the colour picker",
         plain_skill(9, {action::WindowsUtility{windows_utility::ColorPicker{}}}),
         {P::WriteClipboard}},
        {"copying links at the top",
         plain_skill(9, {copy_links()}),
         {P::WriteClipboard, P::ManageBrowserTabs}},
        {"the steps of a flow",
         plain_skill(
             9, {compose(flow_of({flow_step::EachTab{TabOperation::CollectLinks, false},
                                  flow_step::If{condition::CurrentTabDuplicate{},
                                                {flow_step::EachFile{"f", batch_file_operation::Copy{"d"}}},
                                                {flow_step::Restore{"r"}}},
                                  flow_step::Wait{5}}))}),
         {P::WriteClipboard, P::ManageBrowserTabs, P::ManageFiles, P::ChangeDevices}},
        {"utilities by command",
         plain_skill(9,
                     {action::WindowsUtility{windows_utility::Notepad{}},
                      action::WindowsUtility{windows_utility::Sleep{}},
                      action::WindowsUtility{windows_utility::CurrentWindow{}}},
                     SkillKind::Mode),
         {P::LaunchApps, P::ArrangeWindows, P::ChangeWindows}},
    };
    // EXPECT_EQ lets the loop go on after a mismatch, so one run reports every failing row by its
    // label.
    for (const Case& c : cases) EXPECT_EQ(skill_permissions(c.skill), c.expected) << c.what;
}

// action_permission yields one value for an action, where skill_permissions yields a list.
TEST(Permissions, EveryKindHasItsPermission) {
    // Rows such as ProgramSchedule{} carry default parameters and still expect a permission, so
    // the result must not depend on their being filled in.
    const std::pair<Action, Permission> cases[] = {
        {action::ProgramSchedule{}, P::ScheduleApps},
        {action::StudyMode{study_command::Stop{}}, P::KeepAwake},
        {action::OpenTabSet{}, P::OpenTabs},
        {action::Notify{}, P::Notify},
        {capture(capture_command::Region{}), P::CaptureScreen},
        {core::testing::typed("x"), P::TypeText},
        {action::FileWork{file_operation::Rename{"a", "b"}}, P::ManageFiles},
        {core::testing::link_input(), P::OpenWeb},
        {core::testing::document_input(), P::OpenFiles},
        {action::ApplyEnvironment{}, P::LaunchApps},
    };
    // The name table is indexed by the variant's position, so the label is right only while both
    // keep the same order.
    for (const auto& [action, permission] : cases)
        EXPECT_EQ(action_permission(action), permission) << kActionTypeNames[action.index()];
}

TEST(RemapNeeds, WhichActionsAskForATargetAgain) {
    // display_name is compared only where needs is true; the other rows leave it empty.
    struct Case {
        const char* what;
        Action action;
        bool needs;
        std::string display_name;
    };
    // The same kind of action can go either way, depending on its contents. A capture needs a
    // target when it saves to a folder but not when it goes to the clipboard, and a document does
    // when it is fixed but not when it is asked for on each run. An empty name with needs set to
    // true still expects an entry. For several windows the names are joined without repeats:
    // Chrome, Excel, Chrome gives "Chrome, Excel".
    const Case cases[] = {
        {"an app", open_app("b", "Excel"), true, "Excel"},
        {"a document asked each run", core::testing::document_input(), false, ""},
        {"a fixed document", action::OpenDocument{{document_source::Fixed{"C:\\a.pdf"}}}, true, ""},
        {"windows of three apps", arrange({"Chrome", "Excel", "Chrome"}), true, "Chrome, Excel"},
        {"a file", action::OpenFileOrFolder{{LocalPath{"plan.xlsx", LocalPathKind::File}}}, true,
         "plan.xlsx"},
        {"a tab set", action::OpenTabSet{{"s", "Morning"}}, true, "Morning"},
        {"one window", action::ArrangeWindow{{AppRef{"b", "Word"}, WindowPreset::Full, {}}}, true, "Word"},
        {"a region capture", capture(capture_command::Region{}), false, ""},
        {"a full screen to the clipboard", capture(capture_command::FullScreen{capture_output::Clipboard{}}),
         false, ""},
        {"a window to a folder", capture(capture_command::ActiveWindow{capture_output::Folder{"D:\\"}}), true,
         ""},
        {"a wallpaper", action::WindowsUtility{windows_utility::Wallpaper{"C:\\w.png"}}, true, ""},
        {"the lock screen", action::WindowsUtility{windows_utility::LockScreen{}}, false, ""},
        {"a flow", compose(flow_of({action_step(open_app())})), true, ""},
        {"a web address", core::testing::open_web(), false, ""},
        {"a device", core::testing::set_volume(5), true, ""},
    };
    for (const Case& c : cases) {
        // Each skill holds just this one action, so an expected need has index 0 and phase On.
        const auto needs = collect_remap_needs(plain_skill(9, {c.action}));
        if (!c.needs) {
            EXPECT_TRUE(needs.empty()) << c.what;
            continue;
        }
        EXPECT_EQ(needs, (std::vector<RemapNeed>{{0, RemapPhase::On, c.action.kind(), c.display_name}}))
            << c.what;
    }
}

TEST(RemapNeeds, OffActionsCountFromZero) {
    // Each side mixes an app, which needs a target, with a web address, which does not. The
    // address still takes up a position: "B" is second on the off side and expects index 1.
    // Counting on from the two on actions would give 3, and counting only actions with needs would
    // give 0.
    const Skill mode = plain_skill(9, {open_app("a", "A"), core::testing::open_web()}, SkillKind::Mode,
                                   {core::testing::open_web(), open_app("b", "B")});
    EXPECT_EQ(collect_remap_needs(mode),
              (std::vector<RemapNeed>{{0, RemapPhase::On, ActionKind::OpenApp, "A"},
                                      {1, RemapPhase::Off, ActionKind::OpenApp, "B"}}));
}

}  // namespace
}  // namespace ostrel::share

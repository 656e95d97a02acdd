/*
 * Checks the rewriting rules of the shared copy against exact expected values. One table runs the
 * same action through the top-level and the in-flow rules; further tests cover windows that share
 * an app, whole flows, whole skills and the splitting of paths. SequenceUuids counts its draws, so
 * expected ids also pin down the order in which the code asks for them. A change that adds or
 * moves a draw shows up here as a different id, even if the result is otherwise valid.
 */
#include "ostrel-share/shared_copy.hpp"

#include <gtest/gtest.h>

#include "ostrel-core/model/model_testing.hpp"
#include "ostrel-core/text/unicode.hpp"
#include "ostrel-share/share_testing.hpp"

namespace ostrel::share {
namespace {

using namespace core;
using core::testing::action_step;
using core::testing::compose;
using core::testing::flow_of;
using core::testing::open_app;
using core::testing::plain_skill;
using testing::SequenceUuids;

// What SequenceUuids returns on its first and second draw: the count fills the first four bytes
// and the last one, and the 4 and the 8 are fixed marks.
constexpr std::string_view kFirstId = "00000001-0000-4000-8000-000000000001";
constexpr std::string_view kSecondId = "00000002-0000-4000-8000-000000000002";

Action fixed_document() { return action::OpenDocument{{document_source::Fixed{"C:\\Docs\\plan.pdf"}}}; }
Action open_path(std::string path) {
    return action::OpenFileOrFolder{{LocalPath{std::move(path), LocalPathKind::File}}};
}
// Takes binding id and name separately, so a test can repeat an id and see whether the windows
// stay together.
Action arrange(std::vector<std::pair<std::string, std::string>> apps) {
    ArrangeWindowsParams params;
    for (auto& [id, name] : apps)
        params.windows.push_back(WindowPlacement{AppRef{id, name}, 0, 0, 0, 10, 10, false});
    return action::ArrangeWindows{params};
}
// Holds two ids on purpose: the shared copy is expected to have three placeholders, so the
// original count must not carry over.
Action output_roles() {
    return action::SetDevice{{device_setting::OutputDevice{}, device_value::OutputRoles{{"spk-1", "spk-2"}}}};
}

// The action at the top level and the action inside a flow's `action` step.
Action shared_top(const Action& action) {
    // A new source for each call makes the first draw kFirstId, whatever ran before. The span
    // covers this single action, so front() is its shared form.
    SequenceUuids uuids;
    return share_actions(std::span(&action, 1), uuids).front();
}
Action shared_in_flow(const Action& action) {
    SequenceUuids uuids;
    return share_embedded_action(action, uuids);
}

TEST(SharedCopy, TopLevelAndInFlowRulesDiffer) {
    struct Case {
        const char* what;
        Action action;
        Action top;
        Action in_flow;
    };
    // Each row gives the input, then the top-level result, then the in-flow result. Apps, tab
    // sets, stashes, folder captures and file work stay as they are at the top level and change
    // only in a flow, while a device setting gets the same placeholders in both. A file keeps just
    // its name at the top level but gains the placeholder folder in a flow. The wallpaper row
    // expects no change in either place.
    const Case cases[] = {
        {"a fixed document", fixed_document(), action::OpenDocument{{document_source::Input{}}},
         action::OpenDocument{{document_source::Fixed{"C:\\Ostrel-Choose-File\\document.pdf"}}}},
        {"a document asked each run", core::testing::document_input(), core::testing::document_input(),
         action::OpenDocument{{document_source::Fixed{"C:\\Ostrel-Choose-File\\document.pdf"}}}},
        {"a file", open_path("C:\\Users\\me\\Desktop\\plan.xlsx"), open_path("plan.xlsx"),
         open_path("C:\\Ostrel-Choose-File\\plan.xlsx")},
        {"an app", open_app("bind-1", "Excel"), open_app("bind-1", "Excel"),
         open_app(std::string(kFirstId), "Excel")},
        {"a device pair", action::ToggleAudioDevice{{AudioDirection::Input, "mic-1", "mic-2"}},
         action::ToggleAudioDevice{{AudioDirection::Input, "choose-device-a", "choose-device-b"}},
         action::ToggleAudioDevice{{AudioDirection::Input, "mic-1", "mic-2"}}},
        {"the output roles", output_roles(),
         action::SetDevice{{device_setting::OutputDevice{},
                            device_value::OutputRoles{{"choose-device", "choose-device", "choose-device"}}}},
         action::SetDevice{{device_setting::OutputDevice{},
                            device_value::OutputRoles{{"choose-device", "choose-device", "choose-device"}}}}},
        {"a volume", core::testing::set_volume(40, "spk-1"), core::testing::set_volume(40, "choose-device"),
         core::testing::set_volume(40, "choose-device")},
        {"a tab set", action::OpenTabSet{{"set-1", "Morning"}}, action::OpenTabSet{{"set-1", "Morning"}},
         action::OpenTabSet{{std::string(kFirstId), "Morning"}}},
        {"a stash", action::BrowserUtility{browser_command::RestoreStash{"stash-1", {0, 2}}},
         action::BrowserUtility{browser_command::RestoreStash{"stash-1", {0, 2}}},
         action::BrowserUtility{browser_command::RestoreStash{std::string(kFirstId), {0, 2}}}},
        {"a capture to a folder",
         action::Capture{capture_command::FullScreen{capture_output::Folder{"D:\\Shots"}}},
         action::Capture{capture_command::FullScreen{capture_output::Folder{"D:\\Shots"}}},
         action::Capture{capture_command::FullScreen{capture_output::Folder{"C:\\Ostrel-Choose-Folder"}}}},
        {"a copy", action::FileWork{file_operation::Copy{"C:\\a\\b.txt", "D:\\out"}},
         action::FileWork{file_operation::Copy{"C:\\a\\b.txt", "D:\\out"}},
         action::FileWork{file_operation::Copy{"C:\\Ostrel-Choose-File\\b.txt", "C:\\Ostrel-Choose-Folder"}}},
        {"a rename", action::FileWork{file_operation::Rename{"C:\\a\\b.txt", "c.txt"}},
         action::FileWork{file_operation::Rename{"C:\\a\\b.txt", "c.txt"}},
         action::FileWork{file_operation::Rename{"C:\\Ostrel-Choose-File\\b.txt", "c.txt"}}},
        {"a wallpaper", action::WindowsUtility{windows_utility::Wallpaper{"C:\\w.png"}},
         action::WindowsUtility{windows_utility::Wallpaper{"C:\\w.png"}},
         action::WindowsUtility{windows_utility::Wallpaper{"C:\\w.png"}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shared_top(c.action), c.top) << c.what;
        EXPECT_EQ(shared_in_flow(c.action), c.in_flow) << c.what;
    }
}

TEST(SharedCopy, WindowsOfOneAppKeepSharingOneFreshId) {
    // Three windows of two apps: the first two draw ids one and two, and the third must reuse the
    // first instead of drawing a third.
    const Action shared =
        shared_in_flow(arrange({{"chrome", "Chrome"}, {"excel", "Excel"}, {"chrome", "Chrome"}}));
    const auto& windows = std::get<action::ArrangeWindows>(shared).params.windows;
    EXPECT_EQ(windows[0].app.binding_id, kFirstId);
    EXPECT_EQ(windows[1].app.binding_id, kSecondId);
    EXPECT_EQ(windows[2].app.binding_id, kFirstId);
    EXPECT_EQ(windows[2].app.display_name, "Chrome");
}

TEST(SharedCopy, FlowsLoseFixedTargetsAndShareOneSuffix) {
    // Longer than the 60 characters that are kept, and three bytes per character in UTF-8, so a
    // cut counted in bytes would give a different name.
    const std::string korean70 = core::testing::repeat("가", 70);
    // The same name appears in the Remember and in a Restore nested in a branch, which tests that
    // the suffix reaches nested steps. The slot starts with a fixed app so that its removal can be
    // seen.
    Flow flow{{TargetSlot{"t", "앱", TargetKind::App, target_value::App{AppRef{"b", "Excel"}}}},
              {flow_step::Remember{korean70, {device_setting::Volume{"spk"}, device_setting::OutputDevice{}}},
               flow_step::If{condition::AppRunning{AppRef{"b", "Excel"}},
                             {flow_step::Restore{korean70}},
                             {flow_step::EachFile{"files", batch_file_operation::Move{"D:\\x"}}}},
               flow_step::If{condition::DeviceConnected{"spk"}, {}, {}},
               flow_step::EachFile{"files", batch_file_operation::Rename{"p", "s", 3}},
               flow_step::Call{core::testing::uuid_ending(9)}}};
    // One source serves both exports below, so the second continues the count where the first
    // stopped.
    SequenceUuids uuids;
    const Flow shared = share_flow(flow, uuids);

    const std::vector<TargetSlot> slots{{"t", "앱", TargetKind::App, std::nullopt}};
    EXPECT_EQ(shared.targets, slots);
    const auto& remember = std::get<flow_step::Remember>(shared.steps[0]);
    EXPECT_EQ(remember.name, core::testing::repeat("가", 60) + "-00000001");
    // 60 characters kept, one hyphen and eight suffix characters make 69.
    EXPECT_EQ(core::count_code_points(remember.name), 69u);
    const std::vector<DeviceSetting> settings{device_setting::Volume{"choose-device"},
                                              device_setting::OutputDevice{}};
    EXPECT_EQ(remember.settings, settings);
    const auto& branch = std::get<flow_step::If>(shared.steps[1]);
    // The restore must come out with the very name of the remember, or it would no longer refer to
    // it.
    EXPECT_EQ(std::get<flow_step::Restore>(branch.then_steps[0]).name, remember.name);
    // The suffix used the first id, so the app in the condition gets the second. The AppRef in the
    // target slot draws none, because its value is dropped.
    const Condition running{condition::AppRunning{AppRef{std::string(kSecondId), "Excel"}}};
    EXPECT_EQ(branch.condition, running);
    const FlowStep moved{
        flow_step::EachFile{"files", batch_file_operation::Move{"C:\\Ostrel-Choose-Folder"}}};
    EXPECT_EQ(branch.else_steps[0], moved);
    const Condition connected{condition::DeviceConnected{"choose-device"}};
    EXPECT_EQ(std::get<flow_step::If>(shared.steps[2]).condition, connected);
    // A batch rename has no folder and a call has nothing to replace, so both steps must equal the
    // originals.
    EXPECT_EQ(shared.steps[3], flow.steps[3]);
    EXPECT_EQ(shared.steps[4], flow.steps[4]);

    // A second export draws a new suffix.
    const Flow again = share_flow(flow, uuids);
    // The first export drew twice, for the suffix and for the app condition, so this suffix comes
    // from the third draw.
    EXPECT_EQ(std::get<flow_step::Remember>(again.steps[0]).name,
              core::testing::repeat("가", 60) + "-00000003");
}

TEST(SharedCopy, SkillKeepsItsFieldsAndRewritesBothSides) {
    // Both sides of the mode hold a path, which shows that the off actions go through the same
    // table as the on actions.
    Skill mode =
        plain_skill(9, {open_path("C:\\a\\one.txt"), compose(flow_of({action_step(open_app("b", "B"))}))},
                    SkillKind::Mode, {open_path("D:/work/")});
    // Has a fixed target and a fixed document, both of which a compose action's flow would lose,
    // so the check on actions[2] can tell the two treatments apart.
    Flow environment{{TargetSlot{"t", "앱", TargetKind::App, target_value::App{AppRef{"b", "B"}}}},
                     {action_step(fixed_document())}};
    mode.actions.push_back(action::ApplyEnvironment{environment});
    SequenceUuids uuids;
    const Skill shared = shared_copy(mode, uuids);
    EXPECT_EQ(shared.id, mode.id);
    EXPECT_EQ(shared.name, mode.name);
    EXPECT_EQ(shared.icon, mode.icon);
    EXPECT_EQ(shared.kind, mode.kind);
    EXPECT_EQ(shared.actions[0], open_path("one.txt"));
    // The file action before it draws nothing and the flow's suffix takes the first id, which
    // leaves the second for the app.
    EXPECT_EQ(shared.actions[1], compose(flow_of({action_step(open_app(std::string(kSecondId), "B"))})));
    EXPECT_EQ(shared.actions[2], mode.actions[2]) << "an environment setup is shared as it is";
    // "D:/work/" ends in a separator, so this also covers trimming on the way to "work".
    EXPECT_EQ(shared.off_actions, (std::vector<Action>{open_path("work")}));
}

TEST(SharedCopy, LastPathComponent) {
    // Covers both separators, mixed in one path, and trailing ones, single or doubled. With
    // nothing but separators, or no text, the input comes back whole, while a plain name has no
    // separator to cut at.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"C:\\Users\\me\\report.docx", "report.docx"},
        {"D:/work/", "work"},
        {"a\\b/c", "c"},
        {"plain", "plain"},
        {"\\\\", "\\\\"},
        {"", ""},
        {"C:\\dir\\\\", "dir"},
    };
    for (auto [path, last] : cases) EXPECT_EQ(last_path_component(path), last) << path;
}

}  // namespace
}  // namespace ostrel::share

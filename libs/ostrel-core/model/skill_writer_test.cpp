/*
 * Checks the written JSON in several ways: whole documents against stored files, documents read
 * back into equal skills, and small fragments against literal text. The skills come from builder
 * functions that between them reach unusual values, such as empty strings, unset options, repeated
 * entries and integer limits. The stored files depend on those builders, so a change to a
 * builder's values has to be matched in its file.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "ostrel-core/model/model_testing.hpp"
#include "ostrel-core/model/skill_writer.hpp"
#include "ostrel-core/model_json/skill.hpp"
#include "test_paths.hpp"

namespace ostrel::core {
namespace {

using namespace ostrel::core::testing;

// Opens in binary mode so that line ends arrive as stored, because the text is compared byte for
// byte. A file that cannot be opened gives an empty string, which the caller has to check for.
std::string read_golden(const std::string& name) {
    std::ifstream in(std::string(OSTREL_TESTDATA_DIR) + "/model/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

Uuid uuid(std::string_view text) { return parse_uuid(text).value(); }

// The name outside ASCII shows that such text is written as it stands: the compact test below
// expects the same characters, with no escapes.
const AppRef kEditor{"binding-editor", "메모장"};
const AppRef kBrowser{"binding-browser", "Browser"};

// Must hold at least one action of every kind; EveryActionKindIsCovered fails otherwise. A new
// kind therefore needs an entry here and in the stored document.
Skill every_action_skill() {
    // Values are picked for how they are written, not for being sensible to run. The repeated Ctrl
    // and the repeated index 3 show that the writer does not merge duplicates.
    // 18446744073709551615 is the largest 64-bit unsigned value, which would lose digits if it
    // passed through a double. The expression -2147483647 - 1 gives the smallest 32-bit int
    // without the literal 2147483648, which does not fit in one. Several kinds appear twice, with
    // an optional member set and unset.
    std::vector<Action> actions{
        action::ApplyEnvironment{flow_of({action_step(set_volume(30, "spk"), FailurePolicy::Continue)})},
        action::WindowsUtility{windows_utility::Notepad{}},
        action::WindowsUtility{windows_utility::CurrentWindow{WindowPreset::LeftHalf}},
        action::WindowsUtility{windows_utility::Wallpaper{"C:\\Pictures\\sea.png"}},
        action::WindowsUtility{windows_utility::ShutdownTimer{30}},
        action::WindowsUtility{windows_utility::CancelShutdown{}},
        action::ProgramSchedule{{kEditor, 1700000000, std::nullopt}},
        action::ProgramSchedule{{kEditor, std::nullopt, std::nullopt}},
        action::SetDevice{{device_setting::OutputMute{"spk"}, device_value::Toggle{true}}},
        action::SetDevice{{device_setting::OutputDevice{}, device_value::OutputRoles{{"a", "b", "c"}}}},
        action::ToggleAudioDevice{{AudioDirection::Input, "mic-1", "mic-2"}},
        compose(flow_of({wait_ms(0)})),
        action::StudyMode{study_command::Start{45, true}},
        action::StudyMode{study_command::Stop{}},
        document_input(),
        action::OpenDocument{{document_source::Fixed{"C:\\Docs\\a.pdf"}}},
        action::OpenApp{{kBrowser}},
        open_web("https://example.com/a?b=c"),
        action::OpenFileOrFolder{{LocalPath{"D:/Work", LocalPathKind::Folder}}},
        action::OpenTabSet{{"tabs-1", ""}},
        action::SendHotkey{{KeyChord{{Modifier::Ctrl, Modifier::Shift, Modifier::Ctrl}, "K"}}},
        action::SendHotkey{{KeyChord{{}, "F5"}}},
        action::ArrangeWindow{{kEditor, WindowPreset::BottomRight, 1}},
        action::ArrangeWindow{{kEditor, WindowPreset::Full, std::nullopt}},
        action::ArrangeWindows{{{WindowPlacement{kEditor, 0, -1200, 0, 800, 600, false},
                                 WindowPlacement{kBrowser, 255, 2147483647, -2147483647 - 1, 1, 1, true}}}},
        copy_text("line\r\nnext\bform\f"),
        action::Notify{{"알림", "done"}},
        action::BrowserUtility{browser_command::EachTab{TabOperation::CollectLinks, true}},
        action::BrowserUtility{browser_command::RestoreStash{"{67E55044-10B1-426F-9247-BB680E5FE0C8}",
                                                             {3, 1, 3, 18446744073709551615u}}},
        action::BrowserUtility{
            browser_command::CopyLinks{CopyLinkScope::CurrentWindow, CopyLinkFormat::Markdown}},
        action::BrowserUtility{browser_command::SnapshotCurrentTabs{}},
        action::DeviceControl{device_command::PlayPause{}},
        action::DeviceControl{device_command::OpenSettings{SettingsDestination::DefaultApps}},
        action::Capture{capture_command::Region{}},
        action::Capture{capture_command::ActiveWindow{capture_output::Clipboard{}}},
        action::Capture{capture_command::FullScreen{capture_output::Folder{"C:\\Shots"}}},
        typed("line1\nline2"),
        text_input(),
        action::FileWork{file_operation::Copy{"C:\\a.txt", "C:\\b"}},
        action::FileWork{file_operation::Move{"C:\\a.txt", "C:\\c"}},
        action::FileWork{file_operation::Rename{"C:\\a.txt", "b.txt"}},
        link_input(),
        action::OpenLink{{link_source::Fixed{"http://a"}}},
    };
    // The name mixes characters JSON requires to be escaped (quote, backslash, tab, \x01, \x1f)
    // with some it does not (slash, \x7f, Korean text). The space after \x7f matters: a hex escape
    // takes every hex digit that follows, so it would swallow the "c" of "ctl".
    return Skill{9,
                 uuid("5f0c2a8e-1d3b-4c6a-9e7f-0123456789ab"),
                 "Quote \" backslash \\ tab \t 한국어 slash / del \x7f ctl \x01 \x1f",
                 IconRef{IconKind::Builtin, "play-pause"},
                 std::move(actions),
                 SkillKind::Skill,
                 {}};
}

FlowStep target_device(target_device_operation::Volume op, FailurePolicy on_error) {
    return flow_step::TargetDevice{"speaker", op, on_error};
}

// Builds one compose action whose flow nests steps inside the branches of its conditions. Inside
// this function a bare Volume or OutputMute means the target device operation, which is why the
// settings in the Remember step are written with their device_setting prefix.
Skill full_flow_skill() {
    using namespace target_device_operation;
    // The first slot has no value and the others hold one that suits their kind, so both forms are
    // written. Later steps refer to slots by id, as "photos" in the condition and in the file
    // steps. Some else branches are empty, some steps leave out their failure policy while others
    // set it, and 4294967295 is the largest 32-bit unsigned value.
    Flow flow{
        {
            TargetSlot{"editor", "Editor", TargetKind::App, std::nullopt},
            TargetSlot{"browser", "Browser", TargetKind::App, target_value::App{kBrowser}},
            TargetSlot{"photos", "Photos", TargetKind::Files,
                       target_value::Files{{"C:\\p\\1.jpg", "C:\\p\\2.jpg"}}},
            TargetSlot{"speaker", "Speaker", TargetKind::Device, target_value::Device{"spk-1"}},
        },
        {
            flow_step::EachTab{TabOperation::Close, false},
            action_step(action::OpenApp{{kEditor}}),
            flow_step::Parallel{{action::OpenApp{{kBrowser}}, open_web("https://a")}},
            flow_step::If{condition::AppRunning{kEditor},
                          {wait_ms(0)},
                          {action_step(action::OpenApp{{kEditor}}, FailurePolicy::Continue)}},
            flow_step::If{
                condition::AppAvailable{kBrowser}, {flow_step::TargetApp{"browser", std::nullopt}}, {}},
            flow_step::If{condition::DeviceConnected{"spk-1"},
                          {target_device(Volume{50}, FailurePolicy::Continue)},
                          {}},
            flow_step::If{
                condition::InputProvided{"photos"},
                {flow_step::EachFile{"photos", batch_file_operation::Copy{"D:\\Backup"}}},
                {flow_step::EachFile{"photos", batch_file_operation::Move{"D:\\Old"},
                                     FailurePolicy::Continue},
                 flow_step::EachFile{"photos", batch_file_operation::Rename{"photo_", "_x", 4294967295u}}}},
            flow_step::If{condition::CurrentTabDuplicate{},
                          {flow_step::TargetDevice{"speaker", OutputMute{true}},
                           flow_step::TargetDevice{"speaker", MicrophoneMute{false}},
                           flow_step::TargetDevice{"speaker", Brightness{255}},
                           flow_step::TargetDevice{"speaker", SelectOutput{}, FailurePolicy::Continue}},
                          {}},
            flow_step::TargetApp{"editor", WindowPreset::TopLeft},
            flow_step::Call{uuid("0a1b2c3d-4e5f-4061-8293-a4b5c6d7e8f9")},
            wait_ms(1500),
            flow_step::Remember{"before",
                                {device_setting::Volume{"spk-1"}, device_setting::OutputMute{"spk-1"},
                                 device_setting::MicrophoneMute{"mic-1"}, device_setting::Brightness{"panel"},
                                 device_setting::OutputDevice{}}},
            flow_step::Restore{"before"},
        },
    };
    // The kind stays unset, so the document has no `kind` key for the skill, although a lone
    // compose makes it a mode for skill_is_mode.
    return Skill{6,
                 uuid("00000000-0000-4000-8000-0000000000ff"),
                 "Morning",
                 IconRef{IconKind::Embedded, "iVBORw0KGgo="},
                 {compose(std::move(flow))},
                 std::nullopt,
                 {}};
}

// The one builder here that fills off_actions, and so the one whose document carries that key.
Skill mode_skill() {
    return Skill{7,
                 Uuid{},
                 "Focus",
                 IconRef{IconKind::Builtin, "moon"},
                 {action::StudyMode{study_command::Start{60, false}}},
                 SkillKind::Mode,
                 {action::StudyMode{study_command::Stop{}}}};
}

// The smallest document: empty name, empty icon value, no actions and no kind. The id is filled
// byte by byte, without going through the UUID parser, so that every hex digit of it is at its
// highest.
Skill empty_skill() {
    Uuid all_ones;
    all_ones.bytes.fill(0xff);
    return Skill{1, all_ones, "", IconRef{IconKind::Builtin, ""}, {}, std::nullopt, {}};
}

TEST(SkillWriter, GoldenDocuments) {
    struct Case {
        const char* golden;
        Skill skill;
    };
    const Case cases[] = {
        {"skill_every_action.json", every_action_skill()},
        {"skill_full_flow.json", full_flow_skill()},
        {"skill_mode.json", mode_skill()},
        {"skill_empty.json", empty_skill()},
    };
    for (const auto& c : cases) {
        // Read before the comparison so that a missing file is told apart from a wrong one: the
        // assertion below ends the test with the file's name, rather than showing a whole document
        // as a mismatch.
        const std::string golden = read_golden(c.golden);
        ASSERT_FALSE(golden.empty()) << c.golden;
        // Compares the full text, so key order, indentation and the absence of a final line break
        // all count.
        EXPECT_EQ(write_skill_pretty_json(c.skill), golden) << c.golden;
    }
}

// What is written reads back as the same skill, whenever its values pass the readers' own checks.
TEST(SkillWriter, WrittenDocumentsReadBack) {
    // Kept in a variable that can be changed, because its stash action is corrected after the
    // loop. The braced list below works on copies and leaves it as it was.
    Skill every = every_action_skill();
    for (const Skill& skill : {every, full_flow_skill(), mode_skill(), empty_skill()}) {
        const std::string text = write_skill_pretty_json(skill);
        const auto read = parse_skill_json(text);
        // The one value a reader refuses: a stash selection outside the stash rule.
        if (skill == every) {
            // The reader has to refuse this one, and for the expected reason. Only the start of
            // the message is compared, so the wording after it may change.
            ASSERT_FALSE(read);
            const auto* json_error = std::get_if<skill_document_error::Json>(&read.error());
            ASSERT_NE(json_error, nullptr);
            EXPECT_TRUE(json_error->error.message.starts_with("invalid stash selection"))
                << json_error->error.display();
            continue;
        }
        // An assertion, because the next line dereferences the result and must not run after a
        // failed read.
        ASSERT_TRUE(read) << skill.name;
        EXPECT_EQ(*read, skill) << skill.name;
    }
    // Both get_if calls have to succeed, so other actions and other browser commands are left
    // alone.
    for (auto& action : every.actions)
        if (auto* stash = std::get_if<action::BrowserUtility>(&action))
            if (auto* restore = std::get_if<browser_command::RestoreStash>(&stash->params)) {
                // Replaces the repeated 3 and the huge index with distinct small ones. The order
                // 3, 1 is deliberately not ascending and has to survive the round trip.
                restore->indices = {3, 1, 199};
                restore->id = "67e55044-10b1-426f-9247-bb680e5fe0c8";  // readers keep stash ids canonical
            }
    // With the stash action corrected, the complete skill must now read back equal, which covers
    // the actions the loop could not compare after the refusal.
    const auto read = parse_skill_json(write_skill_pretty_json(every));
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, every);
}

TEST(SkillWriter, EveryActionKindIsCovered) {
    // One flag per written name. An action's variant index is also its position in the name table,
    // so the same number serves for both.
    std::vector<bool> seen(kActionTypeNames.size());
    // The loop binds to a member of the temporary skill, which keeps the whole skill alive until
    // the loop ends.
    for (const Action& action : every_action_skill().actions) seen[action.index()] = true;
    for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_TRUE(seen[i]) << kActionTypeNames[i];
}

TEST(SkillWriter, OptionalKeysAndCompactLayout) {
    // An unset kind writes no key, whatever the actions make of the skill; a set kind is written
    // even when the actions alone would say the same.
    Skill plain = plain_skill(5, {open_app("b", "A")});
    // The value is part of the searched text, so a `kind` key elsewhere that holds another name
    // cannot match. The space after the colon belongs to the pretty layout.
    EXPECT_EQ(write_skill_pretty_json(plain).find("\"kind\": \"skill\""), std::string::npos);
    plain.kind = SkillKind::Skill;
    EXPECT_NE(write_skill_pretty_json(plain).find("\"kind\": \"skill\""), std::string::npos);
    Skill mode = mode_skill();
    // The skill still has the kind Mode, which shows that the key depends on the list being empty
    // and not on the kind.
    mode.off_actions.clear();
    EXPECT_EQ(write_skill_pretty_json(mode).find("off_actions"), std::string::npos);

    // A writer made without arguments uses the compact layout. Each check has its own, since
    // take() is called on a moved writer and uses it up.
    json::JsonWriter compact;
    // The unset last member leaves no key behind: the expected parameters end with the preset.
    write_action_json(compact, action::ArrangeWindow{{kEditor, WindowPreset::Full, std::nullopt}});
    EXPECT_EQ(
        std::move(compact).take(),
        R"({"type":"arrange_window","params":{"target":{"binding_id":"binding-editor","display_name":"메모장"},"preset":"full"}})");

    json::JsonWriter command;
    // The id "x" and the empty selection are written unchecked, and the empty list still appears
    // as []. Unlike an action, a browser command puts its fields beside its name, with no `params`
    // object around them.
    write_browser_command_json(command, browser_command::RestoreStash{"x", {}});
    EXPECT_EQ(std::move(command).take(), R"({"command":"restore_stash","id":"x","indices":[]})");

    json::JsonWriter value;
    // The percentage is written as a bare number under `value`, not as an object of its own.
    write_device_value_json(value, device_value::Percent{7});
    EXPECT_EQ(std::move(value).take(), R"({"kind":"percent","value":7})");
}

}  // namespace
}  // namespace ostrel::core

/*
 * Supplies test data files and sample actions for checking how actions are stored. The short
 * every_* lists give the values of one union each; every_leaf_action and flow_with_every_step draw
 * on them, and every_action joins the leaves and the flows in one vector. one_action_of_each_kind
 * stands apart, since nothing else here calls it. Values are built anew on each call. The lists
 * are not independent: steps name target slots whose ids come from positions in
 * every_target_value.
 */
#pragma once
// Actions for the tests of the stored forms: one sample of each kind (the same actions that
// scripts/make-stored-form-goldens writes out by hand), and a corpus that reaches every kind, every
// variant of every union and both states of every optional member.
#include <cstdint>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "ostrel-core/model/action.hpp"
#include "ostrel-core/support/uuid.hpp"
#include "test_paths.hpp"

namespace ostrel::storage::testing {

using namespace ostrel::core;

// Copies the whole file through its stream buffer. Binary mode keeps the bytes as stored, so \r\n
// stays two bytes on Windows too. A file that cannot be opened gives an empty string and no error,
// so a mistyped name shows up only as missing content.
inline std::string read_testdata(const std::string& name) {
    std::ifstream in(std::string(OSTREL_TESTDATA_DIR) + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Splits at \n without keeping it. A newline at the end adds no last empty line, while a blank
// line in the middle stays: "a\n\nb\n" gives "a", "" and "b". A \r before the newline remains part
// of its line.
inline std::vector<std::string> testdata_lines(const std::string& name) {
    std::istringstream text(read_testdata(name));
    std::vector<std::string> lines;
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    return lines;
}

inline Uuid uuid(std::string_view text) { return parse_uuid(text).value(); }

inline const AppRef kNotes{"b1", "Notes"};
inline const AppRef kPlayer{"binding-player", "플레이어 \"Pro\""};
// Mixes characters with short escapes, control bytes, multi-byte Korean, a decomposed accented e
// that normalizing would alter, and a character beyond 16 bits. The space after \x7f must stay: a
// hex escape takes in every hex digit that follows, and the c of "ctl" is one.
inline const std::string kTricky =
    "tab\t quote\" back\\ slash/ del\x7f ctl\x01\x1f 한국어 e\u0301 \U0001F600";

inline FlowStep action_step(Action action, FailurePolicy on_error) {
    return flow_step::Action{std::move(action), on_error};
}

// One action of each kind, in the kinds' order.
inline std::vector<Action> one_action_of_each_kind() {
    const std::string stash = "67e55044-10b1-426f-9247-bb680e5fe0c8";
    // An entry changed, added or moved here has to be matched in the script that writes these
    // actions by hand. In the second WindowPlacement, 2147483647 and -2147483647 - 1 are the two
    // ends of a signed 32-bit integer; the lower one is a subtraction because 2147483648 does not
    // fit that type.
    return {
        action::ApplyEnvironment{Flow{
            {TargetSlot{"speaker", "Speaker", TargetKind::Device, TargetValue{target_value::Device{"spk"}}}},
            {flow_step::TargetDevice{"speaker", target_device_operation::Volume{40}, FailurePolicy::Continue},
             flow_step::If{condition::AppRunning{kPlayer},
                           {flow_step::Wait{0}},
                           {action_step(action::OpenApp{{kPlayer}}, FailurePolicy::Continue)}}}}},
        action::WindowsUtility{windows_utility::CurrentWindow{WindowPreset::LeftHalf}},
        action::ProgramSchedule{{kNotes, 1700000000, std::nullopt}},
        action::SetDevice{{device_setting::OutputDevice{},
                           device_value::OutputRoles{{"console", "multimedia", "communications"}}}},
        action::ToggleAudioDevice{{AudioDirection::Output, "{0.0.0.00000000}.{a}", "{0.0.0.00000000}.{b}"}},
        action::Compose{Flow{
            {},
            {action_step(action::Notify{{"Break", "Stand up"}}, FailurePolicy::Stop),
             flow_step::EachTab{TabOperation::CollectLinks, false},
             flow_step::Parallel{{action::OpenWeb{{"https://a.example/"}}, action::OpenApp{{kNotes}}}},
             flow_step::TargetApp{"notes", std::nullopt},
             flow_step::EachFile{"photos", batch_file_operation::Rename{"p_", ".jpg", 1},
                                 FailurePolicy::Stop},
             flow_step::Call{uuid("0a1b2c3d-4e5f-4061-8293-a4b5c6d7e8f9")},
             flow_step::Remember{"before", {device_setting::Volume{"spk"}, device_setting::OutputDevice{}}},
             flow_step::Restore{"before"}}}},
        action::StudyMode{study_command::Start{25, true}},
        action::OpenDocument{{document_source::Fixed{"C:\\문서\\보고서.pdf"}}},
        action::OpenApp{{kPlayer}},
        action::OpenWeb{{"https://example.com/a?b=c&d=%20"}},
        action::OpenFileOrFolder{{LocalPath{"C:\\Work", LocalPathKind::Folder}}},
        action::OpenTabSet{{stash, "아침 탭"}},
        action::SendHotkey{{KeyChord{{Modifier::Ctrl, Modifier::Shift}, "T"}}},
        action::ArrangeWindow{{kNotes, WindowPreset::LeftHalf, 1}},
        action::ArrangeWindows{{{WindowPlacement{kNotes, 0, -1920, 0, 960, 1040, false},
                                 WindowPlacement{kPlayer, 255, 2147483647, -2147483647 - 1, 1, 1, true}}}},
        action::CopyText{{kTricky}},
        action::Notify{{"Break", "Stand up"}},
        action::BrowserUtility{browser_command::RestoreStash{stash, {5, 0, 3}}},
        action::DeviceControl{device_command::OpenSettings{SettingsDestination::Bluetooth}},
        action::Capture{capture_command::FullScreen{capture_output::Folder{"D:\\Shots"}}},
        action::TypeText{{text_source::Input{}}},
        action::FileWork{file_operation::Rename{"C:\\a.txt", "b.txt"}},
        action::OpenLink{{link_source::Input{}}},
    };
}

// flow_with_every_step names its slots by position in this list: the app becomes slot-0, the two
// paths slot-1, the empty file list slot-2 and the device slot-3. Its steps refer to slot-0,
// slot-1 and slot-3 by name, so new values belong at the end.
inline std::vector<TargetValue> every_target_value() {
    return {target_value::App{kNotes}, target_value::Files{{"C:\\p\\1.jpg", kTricky}},
            target_value::Files{{}}, target_value::Device{"spk"}};
}
inline std::vector<Condition> every_condition() {
    return {condition::AppAvailable{kNotes}, condition::AppRunning{kPlayer},
            condition::DeviceConnected{"spk"}, condition::InputProvided{"photos"},
            condition::CurrentTabDuplicate{}};
}
// Rename comes twice to reach both ends of its number, 0 and 4294967295, the largest unsigned
// 32-bit value.
inline std::vector<BatchFileOperation> every_batch_operation() {
    return {batch_file_operation::Copy{"D:\\Backup"}, batch_file_operation::Move{"D:\\Old"},
            batch_file_operation::Rename{"", "", 0}, batch_file_operation::Rename{"p_", "_x", 4294967295u}};
}
inline std::vector<TargetDeviceOperation> every_device_operation() {
    return {target_device_operation::Volume{0}, target_device_operation::OutputMute{true},
            target_device_operation::MicrophoneMute{false}, target_device_operation::Brightness{255},
            target_device_operation::SelectOutput{}};
}
// Used twice: every_leaf_action pairs each setting with four values, and flow_with_every_step
// remembers the whole list in one step.
inline std::vector<DeviceSetting> every_device_setting() {
    return {device_setting::Volume{"spk"}, device_setting::OutputMute{"spk"},
            device_setting::MicrophoneMute{"mic"}, device_setting::Brightness{"wmi:panel"},
            device_setting::OutputDevice{}};
}

// Leaf actions: every kind but the two that hold a flow, each with every variant of its parameters.
inline std::vector<Action> every_leaf_action() {
    std::vector<Action> out;
    // Each element is wrapped in WindowsUtility because a loop over a braced list needs elements
    // of a single type, and the bare alternatives are all of different types.
    for (WindowsUtility u :
         {WindowsUtility{windows_utility::Notepad{}}, WindowsUtility{windows_utility::Calculator{}},
          WindowsUtility{windows_utility::TaskManager{}}, WindowsUtility{windows_utility::ToggleTheme{}},
          WindowsUtility{windows_utility::Sleep{}}, WindowsUtility{windows_utility::ColorPicker{}},
          WindowsUtility{windows_utility::CurrentWindow{WindowPreset::BottomRight}},
          WindowsUtility{windows_utility::Wallpaper{"C:\\a \"b\"\\c.png"}},
          WindowsUtility{windows_utility::LockScreen{}},
          WindowsUtility{windows_utility::ShutdownTimer{65535}},
          WindowsUtility{windows_utility::CancelShutdown{}}})
        out.push_back(action::WindowsUtility{u});
    using Time = std::optional<std::int64_t>;
    // The pairs cover the four states of two optionals: neither, start only, close only, both.
    // They also hold the ends of a signed 64-bit integer; the lowest is written as
    // -9223372036854775807 - 1 since 9223372036854775808 fits no signed 64-bit type.
    const std::vector<std::pair<Time, Time>> times{
        {}, {-1, std::nullopt}, {std::nullopt, 9223372036854775807}, {-9223372036854775807 - 1, 0}};
    for (const auto& [start, close] : times) out.push_back(action::ProgramSchedule{{kNotes, start, close}});
    // Crosses settings with values whether or not they belong together, so Volume also meets
    // Toggle and OutputRoles. Five settings by four values give 20 actions. OutputRoles comes with
    // three names and with none.
    for (const DeviceSetting& setting : every_device_setting())
        for (DeviceValue value :
             {DeviceValue{device_value::Percent{255}}, DeviceValue{device_value::Toggle{true}},
              DeviceValue{device_value::OutputRoles{{"a", "b", "c"}}},
              DeviceValue{device_value::OutputRoles{}}})
            out.push_back(action::SetDevice{{setting, value}});
    out.push_back(action::ToggleAudioDevice{{AudioDirection::Input, "mic-1", "mic-2"}});
    out.push_back(action::ToggleAudioDevice{{AudioDirection::Output, "", ""}});
    out.push_back(action::StudyMode{study_command::Start{0, false}});
    out.push_back(action::StudyMode{study_command::Start{65535, true}});
    out.push_back(action::StudyMode{study_command::Stop{}});
    out.push_back(action::OpenDocument{{document_source::Input{}}});
    out.push_back(action::OpenDocument{{document_source::Fixed{""}}});
    out.push_back(action::OpenApp{{AppRef{"", ""}}});
    // The corpus is not held to actions that could run: this address is the tricky text, which is
    // no URL.
    out.push_back(action::OpenWeb{{kTricky}});
    out.push_back(action::OpenFileOrFolder{{LocalPath{"C:\\a.txt", LocalPathKind::File}}});
    out.push_back(action::OpenTabSet{{"", ""}});
    out.push_back(action::SendHotkey{{KeyChord{{}, "F5"}}});
    out.push_back(action::SendHotkey{
        {KeyChord{{Modifier::Win, Modifier::Alt, Modifier::Shift, Modifier::Ctrl, Modifier::Ctrl}, "K"}}});
    // The cast turns an index of the name table into a preset, which works only while the enum
    // counts up from 0 without gaps and the table has one name for each value. The optional last
    // member stays unset here; the two actions after the loop set it to 0 and 255.
    for (std::size_t preset = 0; preset < kWindowPresetNames.size(); ++preset)
        out.push_back(action::ArrangeWindow{{kNotes, static_cast<WindowPreset>(preset), std::nullopt}});
    out.push_back(action::ArrangeWindow{{kPlayer, WindowPreset::Full, 0}});
    out.push_back(action::ArrangeWindow{{kPlayer, WindowPreset::Full, 255}});
    out.push_back(action::ArrangeWindows{{}});
    out.push_back(action::ArrangeWindows{{{WindowPlacement{kNotes, 3, -1, -2, 0, -5, true}}}});
    out.push_back(action::CopyText{{""}});
    out.push_back(action::Notify{{kTricky, "\r\n"}});
    // The flag is true for even operations here and for odd ones in flow_with_every_step, so
    // operation 0 has true here and false there, and every_action holds each operation with both
    // states.
    for (std::size_t op = 0; op < kTabOperationNames.size(); ++op)
        out.push_back(
            action::BrowserUtility{browser_command::EachTab{static_cast<TabOperation>(op), op % 2 == 0}});
    for (BrowserCommand command :
         {BrowserCommand{browser_command::CurrentTabHasDuplicate{}},
          BrowserCommand{browser_command::StashCurrentWindow{}},
          BrowserCommand{browser_command::RestoreLastStash{}},
          BrowserCommand{browser_command::RestoreStash{"67e55044-10b1-426f-9247-bb680e5fe0c8", {199, 0}}},
          BrowserCommand{browser_command::RestoreStash{"00000000-0000-0000-0000-000000000000", {7}}},
          BrowserCommand{browser_command::RestoreRecentlyClosed{}},
          BrowserCommand{browser_command::CloseDuplicates{}}, BrowserCommand{browser_command::CloseOthers{}},
          BrowserCommand{browser_command::CloseRight{}}, BrowserCommand{browser_command::TogglePin{}},
          BrowserCommand{browser_command::ToggleMute{}},
          BrowserCommand{browser_command::SnapshotCurrentTabs{}}})
        out.push_back(action::BrowserUtility{command});
    for (std::size_t scope = 0; scope < kCopyLinkScopeNames.size(); ++scope)
        for (std::size_t format = 0; format < kCopyLinkFormatNames.size(); ++format)
            out.push_back(action::BrowserUtility{browser_command::CopyLinks{
                static_cast<CopyLinkScope>(scope), static_cast<CopyLinkFormat>(format)}});
    for (DeviceCommand command :
         {DeviceCommand{device_command::PlayPause{}}, DeviceCommand{device_command::NextTrack{}},
          DeviceCommand{device_command::PreviousTrack{}}, DeviceCommand{device_command::ToggleMute{}},
          DeviceCommand{device_command::VolumeUp{}}, DeviceCommand{device_command::VolumeDown{}}})
        out.push_back(action::DeviceControl{command});
    for (std::size_t destination = 0; destination < kSettingsDestinationNames.size(); ++destination)
        out.push_back(action::DeviceControl{
            device_command::OpenSettings{static_cast<SettingsDestination>(destination)}});
    out.push_back(action::Capture{capture_command::Region{}});
    // Region has no output to choose, so only the other two captures are made for both outputs,
    // four actions in all. The loop variable goes into two actions, so the first push must not
    // move it.
    for (CaptureOutput output :
         {CaptureOutput{capture_output::Clipboard{}}, CaptureOutput{capture_output::Folder{"D:\\"}}}) {
        out.push_back(action::Capture{capture_command::ActiveWindow{output}});
        out.push_back(action::Capture{capture_command::FullScreen{output}});
    }
    out.push_back(action::TypeText{{text_source::Fixed{""}}});
    out.push_back(action::TypeText{{text_source::Fixed{kTricky}}});
    out.push_back(action::TypeText{{text_source::Input{}}});
    out.push_back(action::FileWork{file_operation::Copy{"C:\\a", "D:\\"}});
    out.push_back(action::FileWork{file_operation::Move{"C:\\a", "D:\\"}});
    out.push_back(action::FileWork{file_operation::Rename{"C:\\a", "b"}});
    out.push_back(action::OpenLink{{link_source::Input{}}});
    out.push_back(action::OpenLink{{link_source::Fixed{"https://a"}}});
    return out;
}

// A flow with every step kind, every condition, operation, target value and setting, every leaf action
// in action and parallel steps, and steps nested three deep.
inline Flow flow_with_every_step() {
    const std::vector<Action> leaves = every_leaf_action();
    Flow flow;
    // The size is read before the slot is added, which numbers the slots from slot-0. The kind
    // comes from the index of the alternative the value holds, so TargetKind must keep its values
    // in the order of TargetValue's alternatives.
    for (const TargetValue& value : every_target_value())
        flow.targets.push_back(TargetSlot{"slot-" + std::to_string(flow.targets.size()), kTricky,
                                          static_cast<TargetKind>(value.index()), value});
    // Adds one slot without a value for each kind. They all share the id "open", so ids in this
    // flow are not unique.
    for (std::size_t kind = 0; kind < kTargetKindNames.size(); ++kind)
        flow.targets.push_back(TargetSlot{"open", "", static_cast<TargetKind>(kind), std::nullopt});
    for (std::size_t op = 0; op < kTabOperationNames.size(); ++op)
        flow.steps.push_back(flow_step::EachTab{static_cast<TabOperation>(op), op % 2 == 1});
    for (std::size_t i = 0; i < leaves.size(); ++i)
        flow.steps.push_back(action_step(leaves[i], i % 2 ? FailurePolicy::Continue : FailurePolicy::Stop));
    flow.steps.push_back(flow_step::Parallel{leaves});
    flow.steps.push_back(flow_step::Parallel{{}});
    for (const Condition& condition : every_condition())
        flow.steps.push_back(flow_step::If{condition, {flow_step::Wait{1}}, {}});
    flow.steps.push_back(flow_step::TargetApp{"slot-0", std::nullopt});
    for (std::size_t preset = 0; preset < kWindowPresetNames.size(); ++preset)
        flow.steps.push_back(flow_step::TargetApp{"slot-0", static_cast<WindowPreset>(preset)});
    for (const TargetDeviceOperation& operation : every_device_operation())
        flow.steps.push_back(flow_step::TargetDevice{"slot-3", operation, FailurePolicy::Continue});
    for (const BatchFileOperation& operation : every_batch_operation())
        flow.steps.push_back(flow_step::EachFile{"slot-1", operation, FailurePolicy::Stop});
    flow.steps.push_back(flow_step::Call{uuid("ffffffff-ffff-ffff-ffff-ffffffffffff")});
    flow.steps.push_back(flow_step::Call{Uuid{}});
    flow.steps.push_back(flow_step::Wait{0});
    flow.steps.push_back(flow_step::Wait{4294967295u});
    flow.steps.push_back(flow_step::Remember{"all", every_device_setting()});
    flow.steps.push_back(flow_step::Remember{"", {}});
    flow.steps.push_back(flow_step::Restore{"all"});
    // Three levels of if steps, each branch holding the next.
    FlowStep nested = flow_step::If{condition::CurrentTabDuplicate{}, {flow_step::Restore{"deep"}}, {}};
    // Each round puts the step so far into both branches, so the number of if steps goes 1, 3, 7,
    // 15; one more round would make 31. The new step is built from copies before it replaces
    // nested, which is why nested may stand on both sides.
    for (std::uint32_t depth = 0; depth < 3; ++depth)
        nested =
            flow_step::If{condition::InputProvided{"slot-1"}, {nested}, {nested, flow_step::Wait{depth}}};
    flow.steps.push_back(nested);
    return flow;
}

// Every leaf action, and flows: empty, with targets only, the flow with every step under both kinds,
// and a compose whose action step holds an apply_environment.
inline std::vector<Action> every_action() {
    std::vector<Action> out = every_leaf_action();
    out.push_back(action::Compose{Flow{}});
    out.push_back(action::ApplyEnvironment{Flow{}});
    out.push_back(action::Compose{Flow{{TargetSlot{"s", "S", TargetKind::App, std::nullopt}}, {}}});
    // Built once, then copied into three actions. Each leaf therefore occurs seven times in the
    // result: once by itself, and in an action step and a parallel step of each of the three
    // flows.
    const Flow big = flow_with_every_step();
    out.push_back(action::Compose{big});
    out.push_back(action::ApplyEnvironment{big});
    out.push_back(
        action::Compose{Flow{{}, {action_step(action::ApplyEnvironment{big}, FailurePolicy::Continue)}}});
    return out;
}

}  // namespace ostrel::storage::testing

/*
 * Builds a fixed set of skills from literals, for tests that compare what was written with what is
 * read back. One function lists single actions, another builds one large flow, and
 * `reading_corpus` places both into skills. The two kinds that hold a flow, Compose and
 * ApplyEnvironment, are missing from the action list and come in only through the second skill, so
 * the action list alone does not cover every kind. Nothing is derived from the name tables: a new
 * kind, variant or name has to be added here by hand. Each call builds new values and no state is
 * kept.
 */
#pragma once
// Skills that together hold every action kind, every variant of every union, every plain name, each
// optional field set and unset and each defaulted field at and off its default: the corpus that the
// reading tests write and read back.
#include <vector>

#include "ostrel-core/model/model_testing.hpp"
#include "ostrel-core/model/skill.hpp"

namespace ostrel::core::testing {

// The values are chosen for the edges of their types and not for sense: a shutdown timer of 65535
// minutes is the largest 16-bit count, monitors run from 0 to 255, and one window has width 0 and
// height -5. Optional fields appear both set and unset, so the monitor is none in one entry and 0
// in the next, which a reader must not confuse. The lowest 64-bit time is written as
// -9223372036854775807 - 1 because 9223372036854775808 does not fit a signed 64-bit literal before
// the minus sign applies; the lowest x position follows the same pattern.
inline std::vector<Action> every_variant_actions() {
    namespace wu = windows_utility;
    namespace bc = browser_command;
    namespace dc = device_command;
    // The Korean name sends text outside ASCII through each action that uses this app. Entries
    // copy it, and the braces below form an initializer list whose elements are copied into the
    // vector, so Action has to stay copyable. The text to copy gathers characters that JSON must
    // escape: tab, new line, quote, backslash and a control character. Its `\x01` stands last
    // because a hex escape takes in all hex digits that follow it. One hotkey repeats Ctrl after
    // the other modifiers, so a reader that dropped duplicates or sorted them would give back a
    // different chord.
    const AppRef app{"binding-1", "메모장"};
    return {
        action::WindowsUtility{wu::Notepad{}},
        action::WindowsUtility{wu::Calculator{}},
        action::WindowsUtility{wu::TaskManager{}},
        action::WindowsUtility{wu::ToggleTheme{}},
        action::WindowsUtility{wu::Sleep{}},
        action::WindowsUtility{wu::ColorPicker{}},
        action::WindowsUtility{wu::CurrentWindow{WindowPreset::RightHalf}},
        action::WindowsUtility{wu::Wallpaper{"C:\\w.png"}},
        action::WindowsUtility{wu::LockScreen{}},
        action::WindowsUtility{wu::ShutdownTimer{65535}},
        action::WindowsUtility{wu::CancelShutdown{}},
        action::ProgramSchedule{{app, 1700000000, 1700003600}},
        action::ProgramSchedule{{app, std::nullopt, -9223372036854775807 - 1}},
        action::ProgramSchedule{{app, std::nullopt, std::nullopt}},
        action::SetDevice{{device_setting::Volume{"spk"}, device_value::Percent{255}}},
        action::SetDevice{{device_setting::OutputMute{"spk"}, device_value::Toggle{true}}},
        action::SetDevice{{device_setting::MicrophoneMute{"mic"}, device_value::Toggle{false}}},
        action::SetDevice{{device_setting::Brightness{"panel"}, device_value::Percent{0}}},
        action::SetDevice{{device_setting::OutputDevice{}, device_value::OutputRoles{{"a", "b", "c"}}}},
        action::SetDevice{{device_setting::OutputDevice{}, device_value::OutputRoles{}}},
        action::ToggleAudioDevice{{AudioDirection::Output, "a", "b"}},
        action::ToggleAudioDevice{{AudioDirection::Input, "m1", "m2"}},
        action::StudyMode{study_command::Start{0, true}},
        action::StudyMode{study_command::Stop{}},
        action::OpenDocument{{document_source::Input{}}},
        action::OpenDocument{{document_source::Fixed{"C:\\a.pdf"}}},
        action::OpenApp{{app}},
        action::OpenWeb{{"https://example.com/?q=\"x\""}},
        action::OpenFileOrFolder{{LocalPath{"C:\\a.txt", LocalPathKind::File}}},
        action::OpenFileOrFolder{{LocalPath{"D:/Work", LocalPathKind::Folder}}},
        action::OpenTabSet{{"set-1", "작업"}},
        action::SendHotkey{
            {KeyChord{{Modifier::Ctrl, Modifier::Alt, Modifier::Shift, Modifier::Win, Modifier::Ctrl}, "K"}}},
        action::SendHotkey{{KeyChord{{}, ""}}},
        action::ArrangeWindow{{app, WindowPreset::Full, std::nullopt}},
        action::ArrangeWindow{{app, WindowPreset::LeftHalf, 0}},
        action::ArrangeWindow{{app, WindowPreset::TopLeft, 255}},
        action::ArrangeWindow{{app, WindowPreset::TopRight, 1}},
        action::ArrangeWindow{{app, WindowPreset::BottomLeft, 2}},
        action::ArrangeWindow{{app, WindowPreset::BottomRight, 3}},
        action::ArrangeWindows{{{WindowPlacement{app, 0, -2147483647 - 1, 2147483647, 0, -5, false},
                                 WindowPlacement{app, 255, 10, 20, 800, 600, true}}}},
        action::ArrangeWindows{{}},
        action::CopyText{{"tab\tnew line\nquote\" backslash\\ \x01"}},
        action::Notify{{"알림", ""}},
        action::BrowserUtility{bc::EachTab{TabOperation::Close, false}},
        action::BrowserUtility{bc::EachTab{TabOperation::Pin, true}},
        action::BrowserUtility{bc::EachTab{TabOperation::Unpin, false}},
        action::BrowserUtility{bc::EachTab{TabOperation::Mute, false}},
        action::BrowserUtility{bc::EachTab{TabOperation::Unmute, false}},
        action::BrowserUtility{bc::EachTab{TabOperation::CollectLinks, true}},
        action::BrowserUtility{bc::CurrentTabHasDuplicate{}},
        action::BrowserUtility{bc::StashCurrentWindow{}},
        action::BrowserUtility{bc::RestoreLastStash{}},
        action::BrowserUtility{bc::RestoreStash{"67e55044-10b1-426f-9247-bb680e5fe0c8", {199, 0, 7}}},
        action::BrowserUtility{bc::RestoreRecentlyClosed{}},
        action::BrowserUtility{bc::CloseDuplicates{}},
        action::BrowserUtility{bc::CloseOthers{}},
        action::BrowserUtility{bc::CloseRight{}},
        action::BrowserUtility{bc::TogglePin{}},
        action::BrowserUtility{bc::ToggleMute{}},
        action::BrowserUtility{bc::SnapshotCurrentTabs{}},
        action::BrowserUtility{bc::CopyLinks{CopyLinkScope::CurrentTab, CopyLinkFormat::Url}},
        action::BrowserUtility{bc::CopyLinks{CopyLinkScope::CurrentWindow, CopyLinkFormat::TitleUrl}},
        action::BrowserUtility{bc::CopyLinks{CopyLinkScope::CurrentTab, CopyLinkFormat::Markdown}},
        action::DeviceControl{dc::PlayPause{}},
        action::DeviceControl{dc::NextTrack{}},
        action::DeviceControl{dc::PreviousTrack{}},
        action::DeviceControl{dc::ToggleMute{}},
        action::DeviceControl{dc::VolumeUp{}},
        action::DeviceControl{dc::VolumeDown{}},
        action::DeviceControl{dc::OpenSettings{SettingsDestination::Sound}},
        action::DeviceControl{dc::OpenSettings{SettingsDestination::Bluetooth}},
        action::DeviceControl{dc::OpenSettings{SettingsDestination::Display}},
        action::DeviceControl{dc::OpenSettings{SettingsDestination::Network}},
        action::DeviceControl{dc::OpenSettings{SettingsDestination::Clipboard}},
        action::DeviceControl{dc::OpenSettings{SettingsDestination::DefaultApps}},
        action::Capture{capture_command::Region{}},
        action::Capture{capture_command::ActiveWindow{capture_output::Clipboard{}}},
        action::Capture{capture_command::ActiveWindow{capture_output::Folder{"C:\\Shots"}}},
        action::Capture{capture_command::FullScreen{capture_output::Folder{""}}},
        action::TypeText{{text_source::Fixed{"line1\nline2"}}},
        action::TypeText{{text_source::Fixed{""}}},
        action::TypeText{{text_source::Input{}}},
        action::FileWork{file_operation::Copy{"C:\\a.txt", "C:\\b"}},
        action::FileWork{file_operation::Move{"C:\\a.txt", "C:\\c"}},
        action::FileWork{file_operation::Rename{"C:\\a.txt", "b.txt"}},
        action::OpenLink{{link_source::Input{}}},
        action::OpenLink{{link_source::Fixed{"http://a"}}},
    };
}

// A flow with every slot kind and value, every step, condition and step operation, both failure
// policies (and the default), a preset and none, and `if` steps three levels deep.
inline Flow every_variant_flow() {
    namespace fs = flow_step;
    namespace td = target_device_operation;
    namespace bf = batch_file_operation;
    // Steps name slots by the first text of each slot, so `browser`, `editor`, `speaker` and
    // `photos` must stay the same in both lists for the flow to hang together; likewise Restore
    // names the `before` that an earlier Remember sets. The `editor` slot has no value while
    // `none` holds an empty file list, which keeps absent and empty apart. Waits of 0 and
    // 4294967295 are the two ends of an unsigned 32-bit number. The deepest `if` is reached
    // through the first branch twice: app available, then app running, then current tab duplicate,
    // with an empty second branch at the end.
    const AppRef app{"binding-2", "Browser"};
    return Flow{
        {
            TargetSlot{"editor", "Editor", TargetKind::App, std::nullopt},
            TargetSlot{"browser", "Browser", TargetKind::App, target_value::App{app}},
            TargetSlot{"photos", "Photos", TargetKind::Files,
                       target_value::Files{{"C:\\p\\1.jpg", "C:\\p\\2.jpg"}}},
            TargetSlot{"none", "No files", TargetKind::Files, target_value::Files{}},
            TargetSlot{"speaker", "Speaker", TargetKind::Device, target_value::Device{"spk-1"}},
        },
        {
            fs::EachTab{TabOperation::Unmute, true},
            fs::Action{action::OpenApp{{app}}, FailurePolicy::Stop},
            fs::Action{action::TypeText{{text_source::Input{}}}, FailurePolicy::Continue},
            fs::Parallel{{action::OpenApp{{app}}, action::OpenWeb{{"https://a"}}}},
            fs::Parallel{{}},
            fs::If{condition::AppAvailable{app},
                   {fs::If{condition::AppRunning{app},
                           {fs::If{condition::CurrentTabDuplicate{}, {fs::Wait{0}}, {}}},
                           {fs::TargetApp{"browser", WindowPreset::BottomLeft}}}},
                   {fs::TargetApp{"editor", std::nullopt}}},
            fs::If{condition::DeviceConnected{"spk-1"},
                   {fs::TargetDevice{"speaker", td::Volume{50}, FailurePolicy::Continue},
                    fs::TargetDevice{"speaker", td::OutputMute{true}, FailurePolicy::Stop},
                    fs::TargetDevice{"speaker", td::MicrophoneMute{false}, FailurePolicy::Stop},
                    fs::TargetDevice{"speaker", td::Brightness{255}, FailurePolicy::Stop},
                    fs::TargetDevice{"speaker", td::SelectOutput{}, FailurePolicy::Continue}},
                   {}},
            fs::If{condition::InputProvided{"photos"},
                   {fs::EachFile{"photos", bf::Copy{"D:\\Backup"}, FailurePolicy::Stop},
                    fs::EachFile{"photos", bf::Move{"D:\\Old"}, FailurePolicy::Continue},
                    fs::EachFile{"photos", bf::Rename{"photo_", "", 4294967295u}, FailurePolicy::Stop}},
                   {fs::Wait{4294967295u}}},
            fs::Call{uuid_ending(9)},
            fs::Remember{"before",
                         {device_setting::Volume{"spk-1"}, device_setting::OutputMute{"spk-1"},
                          device_setting::MicrophoneMute{"mic-1"}, device_setting::Brightness{"panel"},
                          device_setting::OutputDevice{}}},
            fs::Remember{"nothing", {}},
            fs::Restore{"before"},
        },
    };
}

// The five skills differ in how their outer fields are filled. The kind is Skill once, Mode once
// and unset three times, and off actions are present in the third and fourth only. The second
// skill puts the same flow under both flow kinds and adds an empty flow, so a reader has to cope
// with a flow without slots or steps. The fourth has an empty name, an empty icon value and no
// main actions, yet still has an off action. The last one mixes Korean with quotes in its name and
// opens an empty address.
inline std::vector<Skill> reading_corpus() {
    // A separate variable is needed because the bytes are filled by a call, which cannot be
    // written inside the braces of the list. Until that call the id must not be used.
    Uuid all_ones;
    // Each byte 0xff is written as `ff`, so this id's text has letters for all its hex digits,
    // unlike the `Uuid{}` of the last skill. The fill covers the whole array whatever its length.
    all_ones.bytes.fill(0xff);
    return {
        Skill{9,
              uuid_ending(1),
              "Every action",
              IconRef{IconKind::Builtin, "play"},
              every_variant_actions(),
              SkillKind::Skill,
              {}},
        Skill{6,
              uuid_ending(2),
              "Flows",
              IconRef{IconKind::Embedded, "iVBORw0KGgo="},
              {action::Compose{every_variant_flow()}, action::ApplyEnvironment{every_variant_flow()},
               action::Compose{Flow{}}},
              std::nullopt,
              {}},
        // A mode whose kind is unset but which has off actions (the array form must hold a null kind).
        Skill{7,
              uuid_ending(3),
              "Focus",
              IconRef{IconKind::Builtin, "moon"},
              {action::StudyMode{study_command::Start{60, false}}},
              std::nullopt,
              {action::StudyMode{study_command::Stop{}}}},
        Skill{8,
              all_ones,
              "",
              IconRef{IconKind::Builtin, ""},
              {},
              SkillKind::Mode,
              {action::DeviceControl{device_command::ToggleMute{}}}},
        Skill{1,
              Uuid{},
              "한국어 \"quoted\"",
              IconRef{IconKind::Builtin, "x"},
              {action::OpenWeb{{""}}},
              std::nullopt,
              {}},
    };
}

}  // namespace ostrel::core::testing

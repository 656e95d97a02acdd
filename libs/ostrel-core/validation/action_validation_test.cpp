/*
 * These tests run validate_action and its public helper checks on labelled cases and compare the
 * whole result, numbers included. Small builders wrap the parameters of interest in a complete
 * Action and fill the rest with fixed values that pass. The first test goes through the action
 * kinds in turn, the second takes the kinds that hold a flow, and the last two call the device and
 * text checks directly. Many cases come in pairs around a limit, one on it and one just past it,
 * so a changed constant or comparison shows up as a named failure.
 */
#include <gtest/gtest.h>

#include <limits>

#include "ostrel-core/model/model_testing.hpp"
#include "ostrel-core/validation/action_validation.hpp"
#include "ostrel-core/validation/validation_testing.hpp"

namespace ostrel::core {
namespace {

using namespace ostrel::core::testing;
namespace ve = validation_error;

// Not zero, so an error built with a default index in place of the one passed in would not match.
constexpr std::uint64_t kIndex = 4;
const ValidationResult kUnconfigured = refused(ve::UnconfiguredAction{kIndex});
const ValidationResult kControl = refused(ve::ControlCharacter{kIndex});
const ValidationResult kInvalidFlow = refused(ve::InvalidFlow{});

// Takes both numbers, so a case also fails when the right error carries a wrong length or limit.
ValidationResult too_long(std::uint64_t len, std::uint64_t limit) {
    return refused(ve::TextTooLong{kIndex, len, limit});
}

// The name stands before the binding here, the reverse of AppRef, so a case can change the name
// and leave the binding at its default. std::nullopt leaves a time out.
Action schedule(std::optional<std::int64_t> start, std::optional<std::int64_t> close,
                std::string name = "App", std::string binding = "b") {
    return action::ProgramSchedule{{AppRef{std::move(binding), std::move(name)}, start, close}};
}
Action wallpaper(std::string path) {
    return action::WindowsUtility{windows_utility::Wallpaper{std::move(path)}};
}
Action shutdown(std::uint16_t minutes) {
    return action::WindowsUtility{windows_utility::ShutdownTimer{minutes}};
}
// The flag after the minutes is not read by the check, so its value is fixed.
Action study(std::uint16_t minutes) { return action::StudyMode{study_command::Start{minutes, true}}; }
Action document(std::string path) { return action::OpenDocument{{document_source::Fixed{std::move(path)}}}; }
Action link(std::string url) { return action::OpenLink{{link_source::Fixed{std::move(url)}}}; }
Action file_or_folder(std::string path) {
    return action::OpenFileOrFolder{{LocalPath{std::move(path), LocalPathKind::Folder}}};
}
Action tab_set(std::string id, std::string name) {
    return action::OpenTabSet{{std::move(id), std::move(name)}};
}
Action hotkey(std::string key) { return action::SendHotkey{{KeyChord{{}, std::move(key)}}}; }
// The preset and the number after it are outside the check, which looks at the binding and the
// name alone.
Action arrange(std::string binding, std::string name) {
    return action::ArrangeWindow{{AppRef{std::move(binding), std::move(name)}, WindowPreset::LeftHalf, 200}};
}
// The binding and name are good ones, so a refusal comes from the four numbers. The 255 and the
// flag are not read by the check.
WindowPlacement placement(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
    return WindowPlacement{AppRef{"b", "App"}, 255, x, y, width, height, true};
}
Action windows(std::vector<WindowPlacement> list) { return action::ArrangeWindows{{std::move(list)}}; }
Action notify(std::string title, std::string message) {
    return action::Notify{{std::move(title), std::move(message)}};
}
// A folder on an active window capture would take the same path, since check_capture treats the
// two outputs alike.
Action capture_to(std::string folder) {
    return action::Capture{capture_command::FullScreen{capture_output::Folder{std::move(folder)}}};
}
// Copy and move share one folder check, so the cases try a relative folder on a copy and a blank
// one on a move.
Action copy_file(std::string source, std::string folder) {
    return action::FileWork{file_operation::Copy{std::move(source), std::move(folder)}};
}
Action move_file(std::string source, std::string folder) {
    return action::FileWork{file_operation::Move{std::move(source), std::move(folder)}};
}
// The second argument is a bare file name, unlike the folder path the two builders above take.
Action rename_file(std::string source, std::string name) {
    return action::FileWork{file_operation::Rename{std::move(source), std::move(name)}};
}
// Accepts any setting with any value, since a mismatched pair is one of the things under test.
Action set_device(DeviceSetting setting, DeviceValue value) {
    return action::SetDevice{{std::move(setting), std::move(value)}};
}
// The direction is fixed because the check reads the two ids alone.
Action toggle_audio(std::string a, std::string b) {
    return action::ToggleAudioDevice{{AudioDirection::Input, std::move(a), std::move(b)}};
}

TEST(ActionValidation, EveryKindsChecks) {
    // The syllable takes three bytes, so this is 360 bytes but 120 characters, and a limit counted
    // in bytes would refuse it. Appending one x makes the 121 of the failing cases.
    const std::string name120 = repeat("가", 120);
    // Eight bytes of scheme and 2041 letters. open_web reports this address as UrlTooLong with
    // 2049 and 2048, while a fixed link reports UnsupportedUrlScheme, which has no length.
    const std::string long_url = "https://" + std::string(2041, 'a');  // 2049 bytes
    // Some cases break two rules at once to settle which error wins. A title of 121 letters comes
    // with a message of 501, and the title is reported; a window name of 121 characters comes with
    // a width and height of 0, and the name is reported; 1000 typed letters and a tab give
    // TextTooLong, not ControlCharacter.
    struct Case {
        // An app name of 121 characters gives TextTooLong for open_app and the two arrange kinds,
        // but UnconfiguredAction for a schedule.
        const char* label;
        // A relative path is answered differently by kind: ControlCharacter for a wallpaper or a
        // file work source, InvalidCaptureFolder for a target folder, InvalidDocument for a
        // document, and success for open_file_or_folder.
        Action action;
        ValidationResult expected;
    };
    // Window positions run from -32767 to 32767, so -32768 is refused. The most negative 32-bit
    // value has a case of its own because its absolute value does not fit the type, which would
    // trip a range check written that way.
    const Case cases[] = {
        // windows_utility
        {"notepad", action::WindowsUtility{windows_utility::Notepad{}}, kValid},
        {"wallpaper", wallpaper("C:\\p\\a.png"), kValid},
        {"wallpaper blank", wallpaper(" "), kUnconfigured},
        {"wallpaper relative", wallpaper("a.png"), kControl},
        {"shutdown 0", shutdown(0), kUnconfigured},
        {"shutdown 1", shutdown(1), kValid},
        {"shutdown 1440", shutdown(1440), kValid},
        {"shutdown 1441", shutdown(1441), kUnconfigured},
        // program_schedule
        {"schedule close only", schedule(std::nullopt, 1), kValid},
        {"schedule start only", schedule(253402300799, std::nullopt), kValid},
        {"schedule neither", schedule(std::nullopt, std::nullopt), kUnconfigured},
        {"schedule equal times", schedule(100, 100), kUnconfigured},
        {"schedule start before close", schedule(100, 101), kValid},
        {"schedule start past 9999", schedule(253402300800, std::nullopt), kUnconfigured},
        {"schedule start 0", schedule(0, std::nullopt), kUnconfigured},
        {"schedule negative close", schedule(std::nullopt, -5), kUnconfigured},
        {"schedule close past 9999", schedule(1, 253402300800), kUnconfigured},
        {"schedule blank binding", schedule(1, std::nullopt, "App", "  "), kUnconfigured},
        {"schedule name 121", schedule(1, std::nullopt, name120 + "x"), kUnconfigured},
        {"schedule name 120", schedule(1, std::nullopt, name120), kValid},
        // set_device
        {"volume percent", set_device(device_setting::Volume{"d"}, device_value::Percent{100}), kValid},
        {"volume toggle", set_device(device_setting::Volume{"d"}, device_value::Toggle{true}), kInvalidFlow},
        {"brightness 101", set_device(device_setting::Brightness{"d"}, device_value::Percent{101}),
         kInvalidFlow},
        {"output_device two roles",
         set_device(device_setting::OutputDevice{}, device_value::OutputRoles{{"a", "b"}}), kInvalidFlow},
        {"output_device three roles",
         set_device(device_setting::OutputDevice{}, device_value::OutputRoles{{"a", "a", "a"}}), kValid},
        // toggle_audio_device
        {"toggle same ids", toggle_audio("x", "x"), kUnconfigured},
        {"toggle two ids", toggle_audio("x", "y"), kValid},
        {"toggle blank a", toggle_audio(" ", "y"), kUnconfigured},
        // study_mode
        {"study 0", study(0), kUnconfigured},
        {"study 180", study(180), kValid},
        {"study 181", study(181), kUnconfigured},
        {"study stop", action::StudyMode{study_command::Stop{}}, kValid},
        // open_document
        {"document input", document_input(), kValid},
        {"document pdf", document("C:\\doc.PDF"), kValid},
        {"document blank", document(""), kUnconfigured},
        {"document not pdf", document("C:\\doc.txt"), refused(ve::InvalidDocument{})},
        {"document relative", document("doc.pdf"), refused(ve::InvalidDocument{})},
        // open_app
        {"open_app", open_app("b", name120), kValid},
        {"open_app name 121", open_app("b", name120 + "x"), too_long(121, 120)},
        {"open_app blank binding", open_app("\u3000", "App"), kUnconfigured},
        // open_web
        {"open_web 2049 bytes", open_web(long_url), refused(ve::UrlTooLong{kIndex, 2049, 2048})},
        {"open_web 2048 bytes", open_web("https://" + std::string(2040, 'a')), kValid},
        {"open_web empty", open_web(""), refused(ve::UnsupportedUrlScheme{kIndex})},
        {"open_web ftp", open_web("ftp://x"), refused(ve::UnsupportedUrlScheme{kIndex})},
        {"open_web", open_web("HTTPS://x"), kValid},
        // open_file_or_folder
        {"file or folder relative", file_or_folder("relative\\x"), kValid},
        {"file or folder blank", file_or_folder(" "), kUnconfigured},
        {"file or folder tab", file_or_folder("C:\\a\tb"), kControl},
        // open_tab_set
        {"tab set", tab_set("t", name120), kValid},
        {"tab set blank id", tab_set("", "x"), kUnconfigured},
        {"tab set name 121", tab_set("t", name120 + "x"), too_long(121, 120)},
        // send_hotkey
        {"hotkey", hotkey("V"), kValid},
        {"hotkey blank", hotkey(" "), refused(ve::EmptyHotkey{kIndex})},
        {"hotkey control", hotkey("V\x01"), kControl},
        // arrange_window
        {"arrange", arrange("b", "App"), kValid},
        {"arrange blank binding", arrange("", "App"), kUnconfigured},
        {"arrange name 121", arrange("b", name120 + "x"), too_long(121, 120)},
        // arrange_windows
        {"windows none", windows({}), kUnconfigured},
        {"windows 32", windows(std::vector<WindowPlacement>(32, placement(0, 0, 10, 10))), kValid},
        {"windows 33", windows(std::vector<WindowPlacement>(33, placement(0, 0, 10, 10))),
         refused(ve::TooManyActions{33, 32})},
        {"window x -32767", windows({placement(-32767, 0, 10, 10)}), kValid},
        {"window x -32768", windows({placement(-32768, 0, 10, 10)}), kUnconfigured},
        {"window y most negative", windows({placement(0, std::numeric_limits<std::int32_t>::min(), 10, 10)}),
         kUnconfigured},
        {"window y 32768", windows({placement(0, 32768, 10, 10)}), kUnconfigured},
        {"window width 0", windows({placement(0, 0, 0, 10)}), kUnconfigured},
        {"window width 32767", windows({placement(0, 0, 32767, 32767)}), kValid},
        {"window height 32768", windows({placement(0, 0, 1, 32768)}), kUnconfigured},
        {"window blank binding",
         windows({placement(0, 0, 10, 10), WindowPlacement{AppRef{"", "A"}, 0, 0, 0, 1, 1}}), kUnconfigured},
        {"window name 121", windows({WindowPlacement{AppRef{"b", name120 + "x"}, 0, 0, 0, 0, 0}}),
         too_long(121, 120)},
        // copy_text
        {"copy 10000", copy_text(repeat("가", 10000)), kValid},
        {"copy 10001", copy_text(std::string(10001, 'a')), too_long(10001, 10000)},
        {"copy empty", copy_text(""), kValid},
        {"copy control", copy_text("a\tb"), kValid},
        // notify
        {"notify empty", notify("", ""), kValid},
        {"notify title 121", notify(std::string(121, 't'), std::string(501, 'm')), too_long(121, 120)},
        {"notify message 501", notify("t", std::string(501, 'm')), too_long(501, 500)},
        // browser_utility and device_control
        {"browser stash", action::BrowserUtility{browser_command::RestoreStash{"not a uuid", {}}}, kValid},
        {"device settings",
         action::DeviceControl{device_command::OpenSettings{SettingsDestination::DefaultApps}}, kValid},
        // capture
        {"capture region", action::Capture{capture_command::Region{}}, kValid},
        {"capture clipboard", action::Capture{capture_command::ActiveWindow{capture_output::Clipboard{}}},
         kValid},
        {"capture folder", capture_to("D:/shots"), kValid},
        {"capture blank folder", capture_to(""), kUnconfigured},
        {"capture relative folder", capture_to("shots"), refused(ve::InvalidCaptureFolder{kIndex})},
        // type_text
        {"typed input", text_input(), kValid},
        {"typed two lines", typed("one\ntwo"), kValid},
        {"typed tab", typed("one\ttwo"), kControl},
        {"typed carriage return", typed("one\r\ntwo"), kControl},
        {"typed C1 control", typed("a\u0085"), kControl},
        {"typed blank", typed("\n \n"), kUnconfigured},
        {"typed 1000", typed(repeat("가", 1000)), kValid},
        {"typed 1001 with a tab", typed(std::string(1000, 'a') + "\t"), too_long(1001, 1000)},
        // file_work
        {"copy into relative folder", copy_file("C:\\a.txt", "folder"),
         refused(ve::InvalidCaptureFolder{kIndex})},
        {"copy", copy_file("C:\\a.txt", "C:\\b"), kValid},
        {"move blank folder", move_file("C:\\a.txt", ""), kUnconfigured},
        {"copy blank source", copy_file(" ", "C:\\b"), kUnconfigured},
        {"copy relative source", copy_file("a.txt", "C:\\b"), kControl},
        {"rename to aux.txt", rename_file("C:\\a.txt", "aux.txt"), refused(ve::InvalidFileName{kIndex})},
        {"rename to a path", rename_file("C:\\a.txt", "x\\b.txt"), refused(ve::InvalidFileName{kIndex})},
        {"rename blank", rename_file("C:\\a.txt", ""), kUnconfigured},
        {"rename", rename_file("C:\\a.txt", "b.txt"), kValid},
        // open_link
        {"link input", link_input(), kValid},
        {"link fixed", link("http://a"), kValid},
        {"link 2049 bytes", link(long_url), refused(ve::UnsupportedUrlScheme{kIndex})},
        {"link mailto", link("mailto:a"), refused(ve::UnsupportedUrlScheme{kIndex})},
    };
    // The label tells which row failed, as all rows share this one expectation.
    for (const auto& c : cases) EXPECT_EQ(validate_action(kIndex, c.action), c.expected) << c.label;
}

TEST(ActionValidation, FlowHoldingKinds) {
    const Flow legacy = flow_of({action_step(set_volume(10), FailurePolicy::Continue)});
    // A wait is outside the legacy shape, so ApplyEnvironment refuses this flow while Compose
    // takes it.
    const Flow waits = flow_of({wait_ms(0)});
    // Shaped like the first flow, but with a volume one over the limit of 100. A failed shape test
    // and a failed device check both lead to InvalidFlow, so the result does not tell which of
    // them refused it.
    const Flow legacy_but_over = flow_of({action_step(set_volume(101), FailurePolicy::Continue)});
    EXPECT_EQ(validate_action(3, action::ApplyEnvironment{legacy}), kValid);
    EXPECT_EQ(validate_action(3, action::ApplyEnvironment{waits}), kInvalidFlow);
    EXPECT_EQ(validate_action(3, action::ApplyEnvironment{legacy_but_over}), kInvalidFlow);
    EXPECT_EQ(validate_action(3, compose(waits)), kValid);
    // The expected index is 0, the place of the step inside the flow, and not the 3 passed in for
    // the action that holds it.
    EXPECT_EQ(validate_action(3, compose(flow_of({action_step(copy_text(std::string(10001, 'a')))}))),
              refused(ve::TextTooLong{0, 10001, 10000}));
}

TEST(ActionValidation, DeviceChecks) {
    // The longest id allowed. One more letter makes 513 bytes, which both device checks refuse.
    const std::string id512(512, 'd');
    struct Case {
        const char* label;
        SetDevice params;
        bool ok;
    };
    // The rows vary the percent, the form of the id, the pairing of setting and value, and the
    // number of roles. An id of one space passes here, while the toggle rows further down refuse
    // it.
    const Case cases[] = {
        {"volume 100", {device_setting::Volume{"d"}, device_value::Percent{100}}, true},
        {"volume 101", {device_setting::Volume{"d"}, device_value::Percent{101}}, false},
        {"brightness 0", {device_setting::Brightness{id512}, device_value::Percent{0}}, true},
        {"brightness id 513", {device_setting::Brightness{id512 + "d"}, device_value::Percent{0}}, false},
        {"volume empty id", {device_setting::Volume{""}, device_value::Percent{5}}, false},
        {"volume blank id", {device_setting::Volume{" "}, device_value::Percent{5}}, true},
        {"volume control id", {device_setting::Volume{"a\x7f"}, device_value::Percent{5}}, false},
        {"output mute toggle", {device_setting::OutputMute{"d"}, device_value::Toggle{true}}, true},
        {"microphone toggle", {device_setting::MicrophoneMute{"d"}, device_value::Toggle{false}}, true},
        {"microphone percent", {device_setting::MicrophoneMute{"d"}, device_value::Percent{1}}, false},
        {"volume roles", {device_setting::Volume{"d"}, device_value::OutputRoles{{"a", "b", "c"}}}, false},
        {"output device toggle", {device_setting::OutputDevice{}, device_value::Toggle{true}}, false},
        {"roles three", {device_setting::OutputDevice{}, device_value::OutputRoles{{"a", "b", "c"}}}, true},
        {"roles four",
         {device_setting::OutputDevice{}, device_value::OutputRoles{{"a", "b", "c", "d"}}},
         false},
        {"roles one empty",
         {device_setting::OutputDevice{}, device_value::OutputRoles{{"a", "", "c"}}},
         false},
    };
    for (const auto& c : cases) EXPECT_EQ(validate_set_device(c.params), c.ok) << c.label;

    struct Toggle {
        std::string a, b;
        bool ok;
    };
    // Bad ids are tried on either side, since both must be usable. Equal ids fail, but "A" and "a"
    // pass because the comparison is exact.
    const Toggle toggles[] = {
        {"a", "b", true},   {"a", "a", false},         {"", "b", false},    {"a", " ", false},
        {id512, "b", true}, {id512 + "x", "b", false}, {"a\n", "b", false}, {"A", "a", true},
    };
    // The direction is Output here and Input in the builder used by the first test; the result
    // does not depend on it.
    for (const auto& t : toggles)
        EXPECT_EQ(validate_toggle_audio_device({AudioDirection::Output, t.a, t.b}), t.ok)
            << t.a << " / " << t.b;
}

TEST(ActionValidation, TextCharsCountCodePoints) {
    // Three syllables are nine bytes, so a limit of 3 holds only when characters are counted. The
    // limit is inclusive: a fourth syllable gives the error with a length of 4.
    EXPECT_EQ(check_text_chars(2, repeat("가", 3), 3), kValid);
    EXPECT_EQ(check_text_chars(2, repeat("가", 4), 3), refused(ve::TextTooLong{2, 4, 3}));
}

}  // namespace
}  // namespace ostrel::core

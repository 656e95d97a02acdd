/*
 * Checks the key-name table, the events built for chords and texts, and how typing brings a window
 * back, all on a simulated desktop with a fake clock. The first tests call the builders directly
 * and compare event lists. The `Typing` tests go through the platform object, then read the
 * desktop's journal, the text each window received and the recorded sleeps. Their shared set-up
 * leaves the pad in front of the editor and empties the journal, so the journal holds what the
 * test itself caused.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ostrel-platform-windows/testing/sim_platform.hpp"
#include "ostrel-platform-windows/text.hpp"

namespace ostrel::platform {
namespace {

using ::testing::ElementsAre;
using namespace std::chrono_literals;
namespace call = sim::call;
namespace kf = win::key_flag;
using win::Hwnd;
using win::KeyboardInput;

using testing::describe;

// The expected event for one UTF-16 unit: the unit travels in the scan field under the Unicode
// flag, and no virtual key is set.
KeyboardInput unit(char16_t u, bool up) {
    return {.scan = u, .flags = kf::kUnicode | (up ? kf::kKeyUp : 0u)};
}
KeyboardInput vk(std::uint16_t code, bool up) { return {.virtual_key = code, .flags = up ? kf::kKeyUp : 0u}; }

TEST(KeyCodeFor, TheKeyTable) {
    struct Case {
        std::string key;
        std::optional<std::uint16_t> code;
    };
    // The number after "F" may have one plus sign and leading zeros, and counts up from 0x70, so
    // F24 is 0x70 + 23 = 0x87. "F65537" guards against a wrap to 16 bits, which would turn it into
    // F1.
    const Case cases[] = {
        {"a", 0x41},
        {"Z", 0x5A},
        {"7", 0x37},
        {" v ", 0x56},
        {"F", 0x46},
        {"f1", 0x70},
        {"F12", 0x7B},
        {"F24", 0x87},
        {"F007", 0x76},
        {"F+5", 0x74},
        {"f0012", 0x7B},
        {"F0", std::nullopt},
        {"F25", std::nullopt},
        {"F-1", std::nullopt},
        {"F++5", std::nullopt},
        {"FX", std::nullopt},
        {"F 5", std::nullopt},
        {"F65537", std::nullopt},
        {"Space", 0x20},
        {"spacebar", 0x20},
        {"Enter", 0x0D},
        {"RETURN", 0x0D},
        {"esc", 0x1B},
        {"Escape", 0x1B},
        {"tab", 0x09},
        {"Backspace", 0x08},
        {"Delete", 0x2E},
        {"DEL", 0x2E},
        {"insert", 0x2D},
        {"Home", 0x24},
        {"end", 0x23},
        {"PageUp", 0x21},
        {"PAGE UP", 0x21},
        {"page down", 0x22},
        {"PAGE  UP", std::nullopt},
        {"up", 0x26},
        {"Down", 0x28},
        {"Left", 0x25},
        {"left", 0x25},
        {"  LEFT\t", 0x25},
        {"Right", 0x27},
        {"PrintScreen", 0x2C},
        {"prtsc", 0x2C},
        {"ArrowLeft", std::nullopt},
        {"", std::nullopt},
        {"  ", std::nullopt},
        {"+", std::nullopt},
        {"é", std::nullopt},
        {"ㄱ", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(key_code_for(c.key), c.code) << '"' << c.key << '"';
}

TEST(BuildChordInputs, ModifiersInOrderAroundTheKeyAndBackInReverse) {
    using M = core::Modifier;
    auto events = build_chord_inputs({{M::Ctrl, M::Shift}, "v"});
    ASSERT_TRUE(events);
    EXPECT_THAT(*events, ElementsAre(vk(0x11, false), vk(0x10, false), vk(0x56, false), vk(0x56, true),
                                     vk(0x10, true), vk(0x11, true)));
    EXPECT_EQ(build_chord_inputs({{M::Win, M::Alt, M::Win}, "d"})->size(), 8u);  // 2m + 2, repeats kept
    EXPECT_EQ(build_chord_inputs({{}, "ArrowLeft"}).error().debug(),
              R"(NotSupported { operation: "단축키 누르기" })");
}

TEST(TextInputs, LineFeedsAreEnterAndEverythingElseUnicodeUnits) {
    // Each of these syllables is a single UTF-16 unit, so it gives one down and one up event.
    EXPECT_THAT(text_inputs("안\n녕"), ElementsAre(unit(u'안', false), unit(u'안', true), vk(0x0D, false),
                                                   vk(0x0D, true), unit(u'녕', false), unit(u'녕', true)));
    // An emoji above U+FFFF is its two surrogates: four events.
    EXPECT_THAT(text_inputs("😀"), ElementsAre(unit(0xD83D, false), unit(0xD83D, true), unit(0xDE00, false),
                                              unit(0xDE00, true)));
    // Only the line feed becomes a key; a carriage return and a tab go out as characters.
    EXPECT_THAT(text_inputs("\r\t"),
                ElementsAre(unit(u'\r', false), unit(u'\r', true), unit(u'\t', false), unit(u'\t', true)));
    EXPECT_TRUE(text_inputs("").empty());
}

struct Typing : ::testing::Test {
    testing::SimPlatform s;
    Hwnd editor = 0, pad = 0;
    void SetUp() override {
        s.standard_desktop();
        editor = s.desktop.add_app_window({.image_path = u"C:\\Windows\\notepad.exe"},
                                          {.title = u"a.txt - Notepad"});
        // The person clicked the pad: it is in front, the editor just below.
        pad = s.desktop.create_window({.title = u"pad", .activate = true});
        s.desktop.clear_journal();
    }
};

TEST_F(Typing, BringsTheEditorBackAndTypesInOneCall) {
    ASSERT_EQ(describe(s.platform.send_text_input("a\nb")), "ok");
    // Three characters, each down and up, make the six events.
    EXPECT_THAT(s.desktop.journal(),
                ElementsAre(fmt::format("SetForegroundWindow({:#x})", editor), "SendInput(6 events)"));
    EXPECT_EQ(s.desktop.received_text(editor), u"a\nb");
    EXPECT_EQ(s.desktop.received_text(pad), u"");
}

TEST_F(Typing, AnEmptyTextSendsNothingEvenWithNoWindowToReturnTo) {
    // With the editor gone there is nothing to return to, so "ok" shows that an empty text ends
    // before the window is looked for; the next test gets an error from the same desktop.
    s.desktop.destroy_window(editor);
    ASSERT_EQ(describe(s.platform.send_text_input("")), "ok");
    EXPECT_TRUE(s.desktop.journal().empty());
}

TEST_F(Typing, OnlyTheProgramsOwnWindowsMeansNoTarget) {
    s.desktop.destroy_window(editor);
    EXPECT_EQ(describe(s.platform.send_text_input("a")), R"(WindowNotFound { display_name: "입력할 대상" })");
    EXPECT_EQ(describe(s.platform.press_key_chord({{}, "a"})),
              R"(WindowNotFound { display_name: "입력할 대상" })");
    EXPECT_TRUE(s.desktop.input_journal().empty());
}

TEST_F(Typing, AWindowSlowToComeBackIsWaitedForUpTo400MsOnFakeTime) {
    s.desktop.set_foreground_rule(editor, sim::ForegroundRule::Delay, 120ms);
    ASSERT_EQ(describe(s.platform.send_text_input("x")), "ok");
    // 120 ms at one look every 10 ms is twelve sleeps.
    EXPECT_EQ(s.sleeper.sleeps, std::vector<std::chrono::milliseconds>(12, 10ms));

    // The first text left the editor in front, where no return would be needed, so the pad has to
    // be put back before the timeout can be tested.
    s.desktop.focus(pad);
    s.sleeper.sleeps.clear();
    s.desktop.set_foreground_rule(editor, sim::ForegroundRule::Ignore);
    const auto start = s.clock.since_start();
    EXPECT_EQ(describe(s.platform.press_key_chord({{core::Modifier::Ctrl}, "s"})),
              R"(Timeout { operation: "입력할 창으로 돌아가기" })");
    // The fake clock moves with the sleeps: 40 of 10 ms reach the 400 ms limit exactly.
    EXPECT_EQ(s.clock.since_start() - start, 400ms);
    EXPECT_EQ(s.sleeper.sleeps.size(), 40u);
    EXPECT_EQ(s.desktop.input_journal().size(), 1u);  // only the text before; the chord was never sent
}

TEST_F(Typing, AnEditorAlreadyInFrontIsNotAskedAgain) {
    s.desktop.focus(editor);
    s.desktop.clear_journal();
    ASSERT_EQ(describe(s.platform.press_key_chord({{core::Modifier::Ctrl, core::Modifier::Shift}, "v"})),
              "ok");
    EXPECT_THAT(s.desktop.journal(), ElementsAre("SendInput(6 events)"));
}

TEST_F(Typing, AnUnknownKeyFailsBeforeAnyWindowIsTouched) {
    EXPECT_EQ(describe(s.platform.press_key_chord({{}, "ArrowLeft"})),
              R"(NotSupported { operation: "단축키 누르기" })");
    EXPECT_TRUE(s.desktop.journal().empty());
    // Not even the foreground window was read, so the key is looked up before the target window.
    EXPECT_EQ(s.desktop.call_count(call::kGetForegroundWindow), 0u);
}

TEST_F(Typing, FewerEventsTakenThanSentIsRefusedAndNotUndone) {
    // Three of the six events are taken: "a" down, "a" up and "b" down. A character arrives with
    // its down event, so the editor ends up with "ab" although the call reports an error.
    s.desktop.fail(call::kSendInput, {.code = 3, .times = 1});
    EXPECT_EQ(describe(s.platform.send_text_input("abc")), R"(PermissionDenied { operation: "글자 입력" })");
    EXPECT_EQ(s.desktop.received_text(editor), u"ab");
    // Taking no events at all gives the same error, now under the chord's operation name.
    s.desktop.fail(call::kSendInput, {.code = 0, .times = 1});
    EXPECT_EQ(describe(s.platform.press_key_chord({{}, "F5"})),
              R"(PermissionDenied { operation: "단축키 누르기" })");
}

TEST_F(Typing, SendChordGoesWithoutBringingAWindowBack) {
    ASSERT_EQ(describe(send_chord(s.sims.input, {{core::Modifier::Win, core::Modifier::Shift}, "s"})), "ok");
    EXPECT_THAT(s.desktop.journal(), ElementsAre("SendInput(6 events)"));
    // The pad still has the focus, so the chord went to whatever was in front.
    EXPECT_EQ(s.desktop.foreground(), pad);
}

}  // namespace
}  // namespace ostrel::platform

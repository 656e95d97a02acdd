/*
 * Runs the picker on a simulated platform: each test queues window messages, starts the utility
 * and then inspects the clipboard, the paint records, the call journal or the objects still alive.
 * The picker's loop runs on the test's own thread, so the input has to be queued before the run
 * starts. The fixture's two monitors form a virtual screen of 80 by 30 whose origin is at x = -40,
 * so client x is screen x plus 40. Injected faults are limited to one call, which lets later runs
 * in the same test succeed.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ostrel-platform-windows/color_picker.hpp"
#include "ostrel-platform-windows/testing/sim_platform.hpp"

namespace ostrel::platform {
namespace {

using ::testing::Contains;
using testing::describe;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using win::Message;
namespace call = sim::call;
namespace wm = win::wm;
using namespace std::chrono_literals;

// Positions in these messages are client coordinates, unlike those given to `move_cursor`.
Message move_to(std::int32_t x, std::int32_t y) { return {0, wm::kMouseMove, 0, win::point_lparam(x, y)}; }
Message click_at(std::int32_t x, std::int32_t y) { return {0, wm::kLButtonUp, 0, win::point_lparam(x, y)}; }
Message key(std::uint16_t vk) { return {0, wm::kKeyDown, vk, 0}; }

// Two monitors, the left one left of the primary, so the picker's window starts at x = -40.
class Picker : public ::testing::Test {
protected:
    Picker() {
        s.desktop.add_monitor({.bounds = {0, 0, 40, 30}, .primary = true});
        s.desktop.add_monitor({.bounds = {-40, 0, 0, 30}});
        // Red sits in the top-left corner and black in the bottom-right one, so a position clamped
        // to either corner has a known colour.
        paint_window({-40, 0, -30, 10}, {0xFF, 0, 0});       // client 0..10
        paint_window({10, 10, 20, 20}, {0x1A, 0x2B, 0x3C});  // client 50..60
        paint_window({30, 20, 40, 30}, {0, 0, 0});           // client 70..80, the bottom right
    }
    // The language flag belongs to the process, not to the fixture, so a test that switches it
    // would otherwise change the texts of the next one.
    ~Picker() override { set_english_ui(false); }

    void paint_window(win::Rect rect, sim::Pixel colour) {
        const win::Hwnd w =
            s.desktop.add_app_window({.image_path = u"C:\\Apps\\a.exe"}, {.title = u"A", .rect = rect});
        s.sims.gdi.set_window_colour(w, colour);
    }
    engine::PlatformResult<void> pick(std::vector<Message> input) {
        s.sims.ui.queue_input(std::move(input));
        return s.platform.run_windows_utility(core::windows_utility::ColorPicker{});
    }
    std::string clipboard() const { return from_utf16(s.sims.clipboard.text().value_or(u"(nothing)")); }
    // Counting GDI objects as well catches a brush or capture bitmap that outlives the run.
    void expect_window_gone() const {
        EXPECT_EQ(s.sims.ui.live_windows(), 0u);
        EXPECT_EQ(s.sims.gdi.live_objects(), 0u);
    }

    testing::SimPlatform s;
};

TEST_F(Picker, AClickCopiesTheColourUnderItInUpperCaseHex) {
    const std::pair<Message, std::string> cases[] = {
        {click_at(5, 5), "#FF0000"}, {click_at(55, 15), "#1A2B3C"}, {click_at(75, 25), "#000000"}};
    // The move to (1, 1) lands on red, so the second and third cases pass only if the click's own
    // position decides. Black checks that each channel keeps two digits.
    for (const auto& [click, colour] : cases) {
        ASSERT_EQ(describe(pick({move_to(1, 1), click})), "ok");
        EXPECT_EQ(clipboard(), colour);
        expect_window_gone();
    }
}

TEST_F(Picker, EnterAndSpaceTakeTheLastKnownPositionAndTheCursorWhereThePickerOpened) {
    // Screen x = -35 becomes client x = -35 - (-40) = 5. No mouse move is queued, so the key has
    // to use the position read at the start.
    s.desktop.move_cursor({-35, 5});  // on the red window, in screen coordinates
    ASSERT_EQ(describe(pick({key(win::kVkSpace)})), "ok");
    EXPECT_EQ(clipboard(), "#FF0000");
    ASSERT_EQ(describe(pick({move_to(52, 12), key(win::kVkReturn)})), "ok");
    EXPECT_EQ(clipboard(), "#1A2B3C");
    // A position past the edge counts as the edge pixel.
    ASSERT_EQ(describe(pick({move_to(500, 500), key(win::kVkReturn)})), "ok");
    // (500, 500) is clamped to (79, 29), inside the black window.
    EXPECT_EQ(clipboard(), "#000000");
    // Without a cursor position the picker starts at the top-left corner.
    s.desktop.fail(call::kGetCursorPos, {.times = 1});
    ASSERT_EQ(describe(pick({key(win::kVkSpace)})), "ok");
    EXPECT_EQ(clipboard(), "#FF0000");
}

TEST_F(Picker, EscClosingAndTheEndOfTheMessagesCancelAndLeaveTheClipboardAlone) {
    // A known text is put there first, so an untouched clipboard can be told from an emptied one.
    ASSERT_EQ(describe(s.platform.copy_text_to_clipboard("before")), "ok");
    for (const std::vector<Message>& input :
         {std::vector<Message>{move_to(5, 5), key(win::kVkEscape)},
          std::vector<Message>{{0, wm::kClose, 0, 0}}, std::vector<Message>{key('A'), key(win::kVkEscape)}}) {
        EXPECT_EQ(describe(pick(input)), "Cancelled");
        EXPECT_EQ(clipboard(), "before");
        expect_window_gone();
    }
}

TEST_F(Picker, TwoMinutesWithoutAChoiceCancelOnFakeTime) {
    const auto start = s.clock.since_start();
    // The single move is no choice, so only the deadline can end this run.
    EXPECT_EQ(describe(pick({move_to(5, 5)})), "Cancelled");
    EXPECT_EQ(s.clock.since_start() - start, 120s);  // woken every 100 ms by its timer
    expect_window_gone();
}

TEST_F(Picker, TheSnapshotFillsTheWindowAndTheLabelStaysInsideTheScreen) {
    testing::SimPlatform t;
    t.desktop.add_monitor({.bounds = {0, 0, 1920, 1080}, .primary = true});
    t.desktop.move_cursor({1919, 1079});
    t.sims.ui.queue_input({key(win::kVkEscape)});
    EXPECT_EQ(describe(t.platform.run_windows_utility(core::windows_utility::ColorPicker{})), "Cancelled");
    const auto paints = t.sims.gdi.paint_records();
    ASSERT_EQ(paints.size(), 3u);
    EXPECT_EQ(paints[0].kind, sim::PaintRecord::Kind::Bits);
    EXPECT_EQ(paints[0].rect, (win::Rect{0, 0, 1920, 1080}));
    EXPECT_EQ(paints[1].kind, sim::PaintRecord::Kind::FillRect);
    // The cursor in the last pixel pushes the label against both limits: left is 1920 - 320 = 1600
    // and top 1080 - 46 = 1034, with 310 and 40 added for the far sides.
    EXPECT_EQ(paints[1].rect, (win::Rect{1600, 1034, 1910, 1074}));
    EXPECT_EQ(paints[1].colour, (sim::Pixel{38, 38, 38}));
    EXPECT_EQ(paints[2].kind, sim::PaintRecord::Kind::Text);
    // The text starts 12 right of and 10 below the box's corner: 1600 + 12 and 1034 + 10.
    EXPECT_EQ(paints[2].rect.left, 1612);
    EXPECT_EQ(paints[2].rect.top, 1044);
    EXPECT_EQ(paints[2].colour, (sim::Pixel{255, 255, 255}));
    EXPECT_TRUE(paints[2].transparent);
    // The first seven characters are "#RRGGBB"; they are taken from the output because the colour
    // of the bare desktop is not what is tested.
    const std::string colour = from_utf16(paints[2].text).substr(0, 7);
    EXPECT_EQ(from_utf16(paints[2].text), colour + "   클릭: 복사 · Esc: 취소");

    // A screen narrower than the label keeps it at the left and top edges.
    ColourPickerState small{
        .snapshot = {.pixels = std::vector<std::uint8_t>(80 * 30 * 4), .width = 80, .height = 30},
        .cursor = {70, 25}};
    // The limits would be 80 - 320 = -240 and 30 - 46 = -16; both are raised to 0, so the label
    // overhangs on the right and at the bottom.
    EXPECT_EQ(label_box(small), (win::Rect{0, 0, 310, 40}));
}

TEST_F(Picker, TheInterfaceLanguageChoosesTheTitleAndHintOfTheNextRun) {
    ASSERT_EQ(describe(pick({key(win::kVkEscape)})), "Cancelled");
    EXPECT_THAT(s.desktop.journal(),
                Contains("CreateWindowExW(OstrelColorPicker, 색 고르기 — 클릭하여 복사, Esc로 취소)"));
    set_english_ui(true);
    // Drops the first run's calls, so the match below can come only from the second run.
    s.desktop.clear_journal();
    ASSERT_EQ(describe(pick({key(win::kVkEscape)})), "Cancelled");
    EXPECT_THAT(s.desktop.journal(),
                Contains("CreateWindowExW(OstrelColorPicker, Pick a color — click to copy, Esc to cancel)"));
    // The text is the last thing a paint draws, so the last record holds the hint.
    EXPECT_THAT(from_utf16(s.sims.gdi.paint_records().back().text),
                ::testing::EndsWith("Click: copy · Esc: cancel"));
}

TEST_F(Picker, ASnapshotWindowOrClipboardThatFailsIsReportedAndLeavesNothingOpen) {
    s.desktop.fail(call::kBitBlt, {.times = 1});
    EXPECT_EQ(describe(pick({click_at(5, 5)})),
              R"(Unexpected { operation: "화면 캡처", detail: "capture 80x30 failed" })");
    // The capture comes before the window, so its failure must mean that none was created.
    EXPECT_EQ(s.desktop.call_count(call::kCreateWindowEx), 0u);
    for (const std::string_view fault : {call::kLoadCursor, call::kCreateWindowEx}) {
        s.desktop.fail(fault, {.times = 1});
        // No input is queued because these runs fail before the message loop.
        EXPECT_EQ(describe(pick({})), R"(NotSupported { operation: "색 고르기" })") << fault;
        expect_window_gone();
    }
    s.desktop.fail(call::kSetClipboardText, {.text = "busy", .times = 1});
    EXPECT_EQ(describe(pick({click_at(5, 5)})),
              R"(Unexpected { operation: "글자 복사하기", detail: "busy" })");
    // The window is destroyed before the copy starts, so a busy clipboard leaves nothing on the
    // screen.
    expect_window_gone();
}

}  // namespace
}  // namespace ostrel::platform

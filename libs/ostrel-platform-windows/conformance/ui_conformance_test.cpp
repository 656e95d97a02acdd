/*
 * Drives real windows, timers, cursors, icons and message boxes through the UI interface and
 * checks what comes back. Window cases register a class with one shared recording procedure and
 * hand the address of a local Received to creation. The procedure keeps that address in the
 * window's user data and writes there what it is told, which the case then reads. Messages reach
 * it by posting, get_message and dispatch, or directly by send_message. Message box cases first
 * arrange an answer through UiWorld, then show the box and compare what was seen.
 */
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "ostrel-platform-windows/conformance/backend.hpp"
#include "ostrel-platform-windows/conformance/ui_world.hpp"
#include "ostrel-platform-windows/program_icon.hpp"

namespace ostrel::platform::conformance {
namespace {

using ::testing::ElementsAre;

// Messages of the application's own range, which no system sends by itself.
constexpr std::uint32_t kFirst = 0x8001;
constexpr std::uint32_t kAnswered = 0x8002;
constexpr std::uint32_t kLast = 0x8003;
// Not zero, so that an answer carried back from the procedure differs from the 0 which the other
// recorded messages get.
constexpr std::intptr_t kAnswer = 4711;

// What a window of the cases' class was told.
struct Received {
    // Stays 0 until the creation message arrives, so a case can tell that the procedure was
    // reached.
    std::int64_t create_param = 0;
    std::vector<win::Message> messages{};
    int paints = 0;
    bool paint_had_dc = false;
    // True only when begin_paint gave a device context and end_paint then succeeded on it.
    bool paint_ended = false;
};

// The first branch ties the window to its Received; every later message finds it again through the
// user data. Paints and the three application messages are recorded, and the rest goes to the
// default procedure.
std::intptr_t recording_procedure(const win::UiSystem& ui, win::Hwnd window, std::uint32_t message,
                                  std::uint64_t wparam, std::int64_t lparam) {
    if (message == win::wm::kNcCreate) {
        (void)ui.set_window_long_ptr(window, win::kGwlpUserData, static_cast<std::intptr_t>(lparam));
        // Here lparam is the creation parameter itself, the address make_window passed, and not a
        // pointer to a creation structure.
        reinterpret_cast<Received*>(lparam)->create_param = lparam;
        return ui.def_window_proc(window, message, wparam, lparam);
    }
    auto* received = reinterpret_cast<Received*>(ui.get_window_long_ptr(window, win::kGwlpUserData));
    // Windows sends some messages, such as WM_GETMINMAXINFO, before WM_NCCREATE, when the user
    // data is still 0.
    if (received == nullptr) return ui.def_window_proc(window, message, wparam, lparam);
    if (message == win::wm::kPaint) {
        ++received->paints;
        // Beginning the paint also validates the window's update region; without it the system
        // would keep producing paint messages.
        const auto dc = ui.begin_paint(window);
        received->paint_had_dc = dc.has_value();
        received->paint_ended = dc && ui.end_paint(window, *dc);
        return 0;
    }
    if (message >= kFirst && message <= kLast) {
        received->messages.push_back({window, message, wparam, lparam});
        // Sending kFirst gives 0, kAnswered gives 4711 and kLast gives 0.
        return message == kAnswered ? kAnswer : 0;
    }
    return ui.def_window_proc(window, message, wparam, lparam);
}

class UiSystemConformance : public ConformanceTest {
protected:
    ~UiSystemConformance() override {
        // A case may have destroyed its window already, so each one is checked before it is
        // destroyed here.
        for (win::Hwnd window : made_)
            if (systems().windows.is_window(window)) (void)ui().destroy_window(window);
    }
    const win::UiSystem& ui() const { return systems().ui; }

    // Classes stay registered for the life of a process on Windows, so each case names its own.
    win::Hwnd make_window(std::u16string_view class_name, Received& received) {
        // Registration answers 0 on failure, also for a name already taken, so two cases that
        // share a name would fail here.
        EXPECT_NE(ui().register_class({.name = class_name, .procedure = recording_procedure}), 0);
        // The rectangle holds edges, not a size: the window is 200 wide and 150 high. The address
        // of received travels as the creation parameter, so received must outlive the messages
        // recorded into it.
        const auto window = ui().create_window(0, class_name, u"conformance", win::kWsPopup,
                                               {10, 10, 210, 160}, reinterpret_cast<std::int64_t>(&received));
        EXPECT_TRUE(window);
        // The expectation above has already failed the case; 0 lets the helper return a value
        // without reading an empty result.
        if (!window) return 0;
        made_.push_back(*window);
        return *window;
    }

    // The next message of the window's stream, dispatched; fails the case on the end or a failure.
    win::Message next(win::Hwnd window) {
        win::Message message;
        // get_message gives 0 when the quit message comes and a negative number on failure, so
        // only a positive result is a message.
        EXPECT_GT(ui().get_message(message, window), 0);
        (void)ui().translate_message(message);
        (void)ui().dispatch_message(message);
        return message;
    }

private:
    std::vector<win::Hwnd> made_;
};

TEST_F(UiSystemConformance, AClassRegistersOnce) {
    const win::WindowClass window_class{.name = u"OstrelUiOnce", .procedure = recording_procedure};
    EXPECT_NE(ui().register_class(window_class), 0);
    // The same class again is refused with 0 while the first registration stands.
    EXPECT_EQ(ui().register_class(window_class), 0);
}

TEST_F(UiSystemConformance, CreationReachesTheProcedureWithItsParameterBeforeItReturns) {
    Received received;
    const win::Hwnd window = make_window(u"OstrelUiCreate", received);
    // No message loop has run yet, so the value can only have come from a call made during
    // creation.
    EXPECT_EQ(received.create_param, reinterpret_cast<std::int64_t>(&received));
    EXPECT_EQ(ui().get_window_long_ptr(window, win::kGwlpUserData),
              reinterpret_cast<std::intptr_t>(&received));

    const win::WindowSystem& windows = systems().windows;
    EXPECT_TRUE(windows.is_window(window));
    EXPECT_FALSE(windows.is_window_visible(window));  // until it is shown
    EXPECT_EQ(windows.class_name(window, 64), u"OstrelUiCreate");
    EXPECT_EQ(windows.window_text(window, 64), u"conformance");
    EXPECT_EQ(windows.window_rect(window), (win::Rect{10, 10, 210, 160}));

    EXPECT_TRUE(ui().destroy_window(window));
    EXPECT_FALSE(windows.is_window(window));
    // The handle is dead after the first call, so destroying it again reports failure.
    EXPECT_FALSE(ui().destroy_window(window));
}

TEST_F(UiSystemConformance, PostedMessagesComeInOrderAndDispatchAnswersWhatTheProcedureDid) {
    Received received;
    const win::Hwnd window = make_window(u"OstrelUiPost", received);
    // The negative lparams show that the sign survives the queue, and the differing wparams tell
    // the messages apart.
    ASSERT_TRUE(ui().post_message(window, kFirst, 1, -1));
    ASSERT_TRUE(ui().post_message(window, kAnswered, 2, -2));
    ASSERT_TRUE(ui().post_message(window, kLast, 3, -3));

    win::Message message;
    std::vector<std::intptr_t> answers;
    for (int i = 0; i < 3; ++i) {
        ASSERT_GT(ui().get_message(message, window), 0);
        EXPECT_EQ(message.window, window);
        // Dispatch calls the procedure and hands back its result, so answers fills in the same
        // order as received.messages.
        answers.push_back(ui().dispatch_message(message));
    }
    EXPECT_THAT(received.messages,
                ElementsAre(win::Message{window, kFirst, 1, -1}, win::Message{window, kAnswered, 2, -2},
                            win::Message{window, kLast, 3, -3}));
    EXPECT_THAT(answers, ElementsAre(0, kAnswer, 0));
}

TEST_F(UiSystemConformance, SendMessageReachesTheProcedureAtOnce) {
    Received received;
    const win::Hwnd window = make_window(u"OstrelUiSend", received);
    // No get_message or dispatch is needed: the procedure has run and its answer is back when the
    // call returns.
    EXPECT_EQ(ui().send_message(window, kAnswered, 5, 6), kAnswer);
    EXPECT_THAT(received.messages, ElementsAre(win::Message{window, kAnswered, 5, 6}));
}

TEST_F(UiSystemConformance, ATimerWakesTheLoopWithItsId) {
    Received received;
    const win::Hwnd window = make_window(u"OstrelUiTimer", received);
    // Timer 7 fires after about 10 milliseconds; its id comes back as the wparam of the timer
    // message.
    ASSERT_TRUE(ui().set_timer(window, 7, 10));
    const win::Message message = next(window);
    EXPECT_EQ(message.message, win::wm::kTimer);
    EXPECT_EQ(message.wparam, 7u);
    EXPECT_TRUE(ui().kill_timer(window, 7));
    // The timer is gone after the first call, so a second one has nothing to stop.
    EXPECT_FALSE(ui().kill_timer(window, 7));
}

TEST_F(UiSystemConformance, AShownWindowThatIsInvalidatedIsPainted) {
    Received received;
    const win::Hwnd window = make_window(u"OstrelUiPaint", received);
    (void)systems().windows.show_window(window, win::ShowCommand::ShowNoActivate);
    // Marks the whole window as needing paint; false leaves its background unerased.
    ASSERT_TRUE(ui().invalidate_rect(window, false));
    // A timer ends the wait should the paint never come.
    constexpr std::uint64_t kBackstop = 99;
    ASSERT_TRUE(ui().set_timer(window, kBackstop, 5000));
    // Three things end the loop: a paint was recorded, the 5 second timer fired, or 64 messages
    // went by. The paint count is read after next has dispatched, so a paint ends it before
    // another wait.
    for (int i = 0; i < 64 && received.paints == 0; ++i) {
        const win::Message message = next(window);
        if (message.message == win::wm::kTimer && message.wparam == kBackstop) break;
    }
    (void)ui().kill_timer(window, kBackstop);
    // More than one paint is fine, since the system may ask again after showing the window.
    EXPECT_GE(received.paints, 1);
    EXPECT_TRUE(received.paint_had_dc);
    EXPECT_TRUE(received.paint_ended);
}

TEST_F(UiSystemConformance, AClosedWindowTakesNoMessages) {
    Received received;
    const win::Hwnd window = make_window(u"OstrelUiClosed", received);
    ASSERT_TRUE(ui().destroy_window(window));
    // Posting names the reason for its failure, while sending gives a plain 0, which differs from
    // the 4711 a live window would answer.
    EXPECT_EQ(ui().post_message(window, kFirst, 0, 0), std::unexpected(win::kErrorInvalidWindowHandle));
    EXPECT_EQ(ui().send_message(window, kAnswered, 0, 0), 0);
    EXPECT_FALSE(ui().set_timer(window, 1, 10));
    EXPECT_FALSE(ui().invalidate_rect(window, false));
    EXPECT_TRUE(received.messages.empty());
}

TEST_F(UiSystemConformance, TheCursorIsOnTheVirtualScreen) {
    const auto at = ui().get_cursor_pos();
    ASSERT_TRUE(at);
    const win::GdiSystem& gdi = systems().gdi;
    // The left and top edges can be negative when a monitor sits left of or above the primary one,
    // so the cursor is not compared with 0.
    const std::int32_t left = gdi.get_system_metrics(win::SystemMetric::XVirtualScreen);
    const std::int32_t top = gdi.get_system_metrics(win::SystemMetric::YVirtualScreen);
    EXPECT_GE(at->x, left);
    EXPECT_GE(at->y, top);
    // The right and bottom edges are exclusive: with left -1920 and a width of 3840, the last
    // column is 1919.
    EXPECT_LT(at->x, left + gdi.get_system_metrics(win::SystemMetric::CxVirtualScreen));
    EXPECT_LT(at->y, top + gdi.get_system_metrics(win::SystemMetric::CyVirtualScreen));
}

TEST_F(UiSystemConformance, SystemCursorsLoadAndAMissingIconResourceDoesNot) {
    EXPECT_TRUE(ui().load_cursor(win::kIdcCross));
    // This program carries no icon under that number.
    EXPECT_EQ(ui().load_icon_resource(4711, 32), std::nullopt);
}

// One pixel of a 32-bit top-down row image.
struct Pixel {
    // The order follows the bytes in memory, blue first, as 32-bit device-independent bitmaps
    // store them.
    std::uint8_t blue, green, red, alpha;
};
// Rows follow each other without padding, four bytes a pixel. In an image 16 wide, pixel (8, 8)
// starts at byte (8 * 16 + 8) * 4 = 544 and its alpha is byte 547. The coordinates are not
// checked, so they must lie inside the image.
Pixel pixel_at(const std::vector<std::uint8_t>& bgra, std::int32_t width, std::int32_t x, std::int32_t y) {
    const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 4;
    return {bgra[at], bgra[at + 1], bgra[at + 2], bgra[at + 3]};
}

// The program's icon is a rounded square: its corner is see-through and its middle is not.
TEST_F(UiSystemConformance, TheProgramIconsBitmapsHaveItsSizeAndItsTransparency) {
    const win::GdiSystem& gdi = systems().gdi;
    const auto screen = gdi.get_screen_dc();
    ASSERT_TRUE(screen);
    for (const std::int32_t size : {16, 32, 48}) {
        const auto icon = ui().load_icon_resource(kProgramIconResource, size);
        ASSERT_TRUE(icon) << size;
        const auto info = ui().get_icon_info(*icon);
        ASSERT_TRUE(info) << size;
        ASSERT_NE(info->colour, 0u) << size;
        ASSERT_NE(info->mask, 0u) << size;
        const auto colour = gdi.get_bitmap_object(info->colour);
        ASSERT_TRUE(colour) << size;
        EXPECT_EQ(colour->width, size);
        EXPECT_EQ(colour->height, size);
        // A colour icon's mask has the icon's size too (a monochrome one would be twice as tall).
        const auto mask = gdi.get_bitmap_object(info->mask);
        ASSERT_TRUE(mask) << size;
        EXPECT_EQ(mask->width, size);
        EXPECT_EQ(mask->height, size);

        // Holds every row at four bytes a pixel, 1024 bytes for size 16.
        std::vector<std::uint8_t> bgra(static_cast<std::size_t>(size) * size * 4);
        // The negative height asks for rows from the top down, which pixel_at relies on; the
        // result is the number of rows copied.
        EXPECT_EQ(gdi.get_di_bits(*screen, info->colour, 0, static_cast<std::uint32_t>(size), bgra,
                                  win::BitmapInfoHeader{.width = size, .height = -size}, win::kDibRgbColors),
                  size);
        // Alpha 0 is fully see-through and 0xFF fully opaque; for size 16 the middle pixel is (8,
        // 8).
        EXPECT_EQ(pixel_at(bgra, size, 0, 0).alpha, 0) << size;
        EXPECT_EQ(pixel_at(bgra, size, size / 2, size / 2).alpha, 0xFF) << size;

        // The bitmaps are the caller's, each call new ones.
        const auto again = ui().get_icon_info(*icon);
        ASSERT_TRUE(again) << size;
        // The first pair is still alive here. Had it been deleted before the second call, Windows
        // could give the same handle value again and the comparison would prove nothing.
        EXPECT_NE(again->colour, info->colour);
        for (const win::Hbitmap bitmap : {info->colour, info->mask, again->colour, again->mask})
            EXPECT_TRUE(gdi.delete_object(bitmap)) << size;
    }
    // Released only after the loop, since every size reads its pixels through this one device
    // context.
    EXPECT_TRUE(gdi.release_screen_dc(*screen));
}

TEST_F(UiSystemConformance, WhatIsNoIconHasNoIconInfo) { EXPECT_EQ(ui().get_icon_info(0), std::nullopt); }

TEST_F(UiSystemConformance, AMessageBoxShowsItsTextAndButtonsAndAnswersTheOnePressed) {
    UiWorld world{backend};
    const std::u16string text = u"Open the page? \u00e9 \ud55c\uad6d\uc5b4\nsecond line";
    for (const std::int32_t pressed : {win::kIdYes, win::kIdNo}) {
        // The answer has to be arranged first, because message_box does not return until a button
        // is chosen.
        world.answer_next_message_box(pressed);
        EXPECT_EQ(ui().message_box(text, u"Conformance", win::kMbYesNo | win::kMbIconWarning), pressed);
        EXPECT_EQ(world.answered_message_box(),
                  (MessageBoxSeen{u"Conformance", text, {win::kIdYes, win::kIdNo}}));
    }
}

TEST_F(UiSystemConformance, AMessageBoxPreselectsTheButtonItsFlagsName) {
    UiWorld world{backend};
    // With no default flag the first button, Yes, is preselected; kMbDefButton2 moves that to the
    // second, No.
    world.answer_next_message_box_with_default();
    EXPECT_EQ(ui().message_box(u"First by default", u"Conformance", win::kMbYesNo), win::kIdYes);
    world.answer_next_message_box_with_default();
    EXPECT_EQ(ui().message_box(u"Second by default", u"Conformance", win::kMbYesNo | win::kMbDefButton2),
              win::kIdNo);
}

TEST_F(UiSystemConformance, TheInterfaceLanguageIsALanguageId) {
    // For example 0x0412, Korean, gives 0x12 once the sublanguage bits above are masked off.
    const std::uint16_t language = ui().user_default_ui_language();
    // The primary language sits in the low ten bits and is never 0 (LANG_NEUTRAL) for a user's choice.
    EXPECT_NE(language & 0x3FF, 0);
}

}  // namespace
}  // namespace ostrel::platform::conformance

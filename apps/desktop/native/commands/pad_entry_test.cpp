// The first-run guide's and the drawer's commands, through the dispatcher: exact replies, the plain-text
// refusals the pages show, the reset told to every window, and the drawer opened, asked to close and
// closed with the keyboard handed back.
#include "commands/pad_entry.hpp"

#include <gtest/gtest.h>

#include "commands/command_testing.hpp"
#include "pad_entry/pad_entry.hpp"

namespace ostrel::desktop::commands {
namespace {

using testing::answered;
using testing::CommandHarness;
using testing::refused_text;
using Strings = std::vector<std::string>;

// Builds the whole get_pad_onboarding reply as text, so the key order here has to match the
// reply's. The three flags without a parameter stay false in both tests' expected states.
std::string onboarding(bool quickbar_guide, int stage, bool gallery, bool bar_tip = false) {
    return R"({"quickbar_guide":)" + std::string(quickbar_guide ? "true" : "false") + R"(,"tip_stage":)" +
           std::to_string(stage) + R"(,"gallery":)" + (gallery ? "true" : "false") +
           R"(,"return_tip":false,"bar_tip":)" + (bar_tip ? "true" : "false") +
           R"(,"first_success":false,"after_success_tip":false})";
}

TEST(PadEntryCommands, TheGuideAdvancesNeverBackAndResetStartsItAgain) {
    CommandHarness h;
    h.app.set_setting("pad_gallery_seen", "off");
    // The reply is the stage now stored, not the one asked for: 2 is taken, and the later 1 also
    // answers 2 because a lower stage is no error.
    EXPECT_EQ(h.call("panel", "advance_pad_onboarding", R"({"stage":2})"), answered("2"));
    EXPECT_EQ(h.call("panel", "advance_pad_onboarding", R"({"stage":1})"), answered("2"));
    EXPECT_EQ(h.app.setting(kOnboardingStageKey), "2");
    // 4 is a readable number and gets the guide's own sentence. The text "3" in the next call is
    // the wrong type, so there only the failure is checked. Neither moves the stored 2.
    EXPECT_EQ(h.call("panel", "advance_pad_onboarding", R"({"stage":4})"),
              refused_text("처음 안내 단계를 확인하세요."));
    EXPECT_EQ(h.call("panel", "advance_pad_onboarding", R"({"stage":"3"})").ok, false);
    EXPECT_EQ(h.app.setting(kOnboardingStageKey), "2");

    EXPECT_EQ(h.call("panel", "dismiss_pad_onboarding", R"({"part":"nothing"})"),
              refused_text("안내 항목을 찾지 못했습니다"));
    EXPECT_EQ(h.call("panel", "get_pad_onboarding"), answered(onboarding(true, 2, true, true)));
    EXPECT_EQ(h.call("panel", "dismiss_pad_onboarding", R"({"part":"quickbar"})"), answered("null"));
    EXPECT_EQ(h.call("panel", "dismiss_pad_onboarding", R"({"part":"bar_tip"})"), answered("null"));
    // Each dismissal turns off its own part only: quickbar_guide and bar_tip are now false, while
    // stage 2 and the gallery stay.
    EXPECT_EQ(h.call("panel", "get_pad_onboarding"), answered(onboarding(false, 2, true)));

    // Emptied first, so that the comparison below sees nothing but the reset's own event, heard in
    // a window that did not ask for it.
    h.app.shell.clear_events();
    EXPECT_EQ(h.call("main", "reset_onboarding"), answered("null"));
    EXPECT_EQ(h.app.heard("bar"), (Strings{"ostrel://onboarding-reset null"}));
    // The reset brings back the dismissed quickbar guide and stage 0. The bar tip is not back at
    // stage 0, though it showed at stage 2 before its dismissal.
    EXPECT_EQ(h.call("panel", "get_pad_onboarding"), answered(onboarding(true, 0, true)));
}

TEST(PadEntryCommands, AStoredStageThatDoesNotReadIsRefusedWithItsSentence) {
    CommandHarness h;
    h.app.set_setting(kOnboardingStageKey, "x");
    // Unreadable text is not taken for stage 0, which would start the guide again for someone who
    // had finished it.
    EXPECT_EQ(h.call("panel", "get_pad_onboarding"), refused_text("처음 안내 상태를 불러오지 못했습니다."));
}

TEST(PadEntryCommands, TheDrawerOpensIsAskedToCloseAndClosesBackToTheProgramInFront) {
    CommandHarness h;
    // Kept for the end of the test, where closing the drawer has to bring this window to the front
    // again.
    const auto editor = h.app.shell.focus_other_program("Editor");
    h.app.shell.drain();
    h.app.shell.clear_events();
    EXPECT_EQ(h.call("panel", "open_drawer"), answered("null"));
    EXPECT_TRUE(*h.app.shell.is_visible("popup"));
    EXPECT_TRUE(*h.app.shell.is_focused("popup"));
    const Strings opened = h.app.heard("popup");
    // The size check has to end the test on failure, since opened[0] is read right after it.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_TRUE(opened[0].starts_with("ostrel://popup-opened {")) << opened[0];
    EXPECT_FALSE(h.app.surface_state.drawer_from_hotkey.load());

    h.app.shell.clear_events();
    // With the drawer visible, the toggle only asks its page to close. The window is hidden by
    // close_pad, which the page calls itself.
    EXPECT_EQ(h.call("popup", "toggle_drawer"), answered("null"));
    EXPECT_EQ(h.app.heard("popup"), (Strings{"ostrel://surface-close-requested null"}));
    EXPECT_EQ(h.call("popup", "close_pad"), answered("null"));
    EXPECT_FALSE(*h.app.shell.is_visible("popup"));
    EXPECT_EQ(h.app.shell.foreground_window(), editor);

    // Hidden: the toggle opens it again.
    EXPECT_EQ(h.call("bar", "toggle_drawer"), answered("null"));
    EXPECT_TRUE(*h.app.shell.is_visible("popup"));
}

TEST(PadEntryCommands, WithoutADrawerOpeningIsRefusedAndTheToggleStillAnswers) {
    CommandHarness h;
    ASSERT_TRUE(h.app.shell.destroy("popup"));
    h.app.shell.drain();
    EXPECT_EQ(h.call("bar", "open_drawer"), refused_text("패드를 찾지 못했습니다"));
    // Unlike open_drawer, the toggle answers null without a drawer window, and it creates none
    // either.
    EXPECT_EQ(h.call("bar", "toggle_drawer"), answered("null"));
    EXPECT_FALSE(h.app.shell.has_window("popup"));
}

}  // namespace
}  // namespace ostrel::desktop::commands

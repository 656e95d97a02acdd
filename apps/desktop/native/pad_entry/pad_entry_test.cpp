// The pad's first meeting and the drawer: first-run defaults on new and older libraries in one
// transaction, the guide's stage and flags, and the drawer's open, toggle and close with the keyboard
// handed back.
#include "pad_entry/pad_entry.hpp"

#include <gtest/gtest.h>

#include "app/testing/app_testing.hpp"
#include "codecs/memory_log.hpp"
#include "ostrel-storage/settings.hpp"
#include "process/ui_locale.hpp"
#include "surfaces/surfaces.hpp"

namespace ostrel::desktop {
namespace {

namespace fs = std::filesystem;

// A result with its failure as the sentence the page shows.
template <class T>
std::expected<T, std::string> text_of(PadEntryResult<T> result) {
    // Lets a test compare a failure with the literal sentence instead of building the error case.
    // The void form needs its own branch, since there is no value to move out.
    if (!result) return std::unexpected(result.error().display());
    if constexpr (std::is_void_v<T>)
        return {};
    else
        return std::move(*result);
}
using testing::AppHarness;
using testing::ScratchFolder;
using Strings = std::vector<std::string>;

// For an older library the file is opened once and let go, so the second opening finds it there
// and does not count as having created it.
storage::Database library(const ScratchFolder& scratch, bool made_now) {
    const fs::path path = scratch.path() / "ostrel.db";
    if (!made_now) (void)storage::open_database(path);
    auto db = storage::open_database(path);
    EXPECT_TRUE(db);
    return std::move(*db);
}

// nullopt means the key is absent, which the tests tell apart from an empty text.
std::optional<std::string> setting(storage::Database& db, std::string_view key) {
    return *storage::read_setting(db, key);
}

TEST(PadEntryDefaults, ANewLibraryGetsAnEmptyPadAndTheTipsToShow) {
    ScratchFolder scratch;
    auto db = library(scratch, true);
    ASSERT_TRUE(init_pad_entry_defaults(db));
    EXPECT_EQ(setting(db, "pad_layout_v3"), R"({"version":3,"controls":[],"order":[],"sizes":{}})");
    EXPECT_EQ(setting(db, "pad_frame_v1"), R"({"columns":1,"rows":1})");
    for (std::string_view key : {"bar_visible", "edge_handle_v1", "pad_gallery_seen", "pad_return_tip_seen"})
        EXPECT_EQ(setting(db, key), "off") << key;
    EXPECT_EQ(setting(db, kPadEntryInitializedKey), "1");
    // Once only: a later start changes nothing.
    ASSERT_TRUE(storage::write_setting(db, "pad_gallery_seen", "on"));
    ASSERT_TRUE(init_pad_entry_defaults(db));
    EXPECT_EQ(setting(db, "pad_gallery_seen"), "on");
}

// Covers both ways to miss the empty layout: a file that existed before, and a created one that
// already holds a layout. The tips differ from a new library's: "on" here means seen.
TEST(PadEntryDefaults, AnOlderLibraryKeepsItsPadAndMarksTheTipsSeen) {
    ScratchFolder scratch;
    auto db = library(scratch, false);
    ASSERT_TRUE(init_pad_entry_defaults(db));
    EXPECT_EQ(setting(db, "pad_layout_v3"), std::nullopt);
    EXPECT_EQ(setting(db, "bar_visible"), std::nullopt);
    EXPECT_EQ(setting(db, "edge_handle_v1"), std::nullopt);
    EXPECT_EQ(setting(db, "pad_gallery_seen"), "on");
    EXPECT_EQ(setting(db, "pad_return_tip_seen"), "on");

    // A new library that already holds an older layout gets no new one, and still the "off" values.
    ScratchFolder other;
    auto fresh = library(other, true);
    // A version 2 layout alone is enough to hold back the version 3 layout and the frame.
    ASSERT_TRUE(storage::write_setting(fresh, "pad_layout_v2", "{}"));
    ASSERT_TRUE(init_pad_entry_defaults(fresh));
    EXPECT_EQ(setting(fresh, "pad_layout_v3"), std::nullopt);
    EXPECT_EQ(setting(fresh, "pad_frame_v1"), std::nullopt);
    EXPECT_EQ(setting(fresh, "edge_handle_v1"), "off");
}

// The trigger refuses the marker, which is the last write of the step. The writes before it have
// gone through by then, so finding those keys absent shows that the transaction took them back.
TEST(PadEntryDefaults, AFailedWriteLeavesNothingWrittenAndRunsAgainNextStart) {
    ScratchFolder scratch;
    auto db = library(scratch, true);
    ASSERT_TRUE(
        db.execute("CREATE TRIGGER refuse BEFORE INSERT ON settings WHEN NEW.key = 'pad_entry_initialized' "
                   "BEGIN SELECT RAISE(ABORT, 'read only'); END"));
    EXPECT_FALSE(init_pad_entry_defaults(db));
    for (const char* key : {"pad_layout_v3", "pad_frame_v1", "bar_visible", "edge_handle_v1",
                            "pad_gallery_seen", "pad_entry_initialized"})
        EXPECT_EQ(setting(db, key), std::nullopt) << key;
    // With the trigger gone, the same call succeeds, as no marker was left to stop it.
    ASSERT_TRUE(db.execute("DROP TRIGGER refuse"));
    ASSERT_TRUE(init_pad_entry_defaults(db));
    EXPECT_EQ(setting(db, kPadEntryInitializedKey), "1");
}

TEST(Onboarding, TheStageReadsFromItsTextOrTheSuccessFlags) {
    AppHarness h;
    MemoryLog log;
    // Takes the lock for one read and lets it go on return, so it is not held while the settings
    // are changed between the calls.
    const auto stage = [&] {
        auto db = take_lock(*h.state->storage);
        return read_onboarding_stage(*db, log);
    };
    // Neither a stage nor a success flag is stored yet.
    EXPECT_EQ(stage(), 0);
    h.set_setting("first_success_v1", "on");
    h.set_setting("after_success_tip_v1", "off");
    EXPECT_EQ(stage(), 2);
    h.set_setting("after_success_tip_v1", "on");
    EXPECT_EQ(stage(), 3);
    // Once a stage is stored, the flags set above no longer matter; both spellings give 3 through
    // the parser.
    for (std::string_view text : {"+3", "03"}) {
        h.set_setting(kOnboardingStageKey, text);
        EXPECT_EQ(stage(), 3) << text;
    }
    // Each text fails for its own reason: "4" is past the last stage, "" and "x" have no digit to
    // read, "-1" and "+-1" reach a minus sign, and " 1" starts with a space, which from_chars does
    // not skip. Both success flags are still "on", so these also show that a bad text does not
    // fall back to them.
    for (std::string_view text : {"4", "", "-1", "x", "+-1", " 1"}) {
        h.set_setting(kOnboardingStageKey, text);
        EXPECT_EQ(text_of(stage()), std::unexpected(std::string("처음 안내 상태를 불러오지 못했습니다.")))
            << text;
    }
}

TEST(Onboarding, AdvanceNeverGoesBackAndResetStartsAgain) {
    AppHarness h;
    MemoryLog log;
    h.set_setting(kOnboardingStageKey, "2");
    // The smaller stage is no error: the stored 2 is answered and stays.
    EXPECT_EQ(advance_pad_onboarding(*h.state->storage, 1, log), 2);
    EXPECT_EQ(h.setting(kOnboardingStageKey), "2");
    EXPECT_EQ(advance_pad_onboarding(*h.state->storage, 3, log), 3);
    EXPECT_EQ(text_of(advance_pad_onboarding(*h.state->storage, 4, log)),
              std::unexpected(std::string("처음 안내 단계를 확인하세요.")));
    EXPECT_EQ(text_of(dismiss_pad_onboarding(*h.state->storage, "nothing")),
              std::unexpected(std::string("안내 항목을 찾지 못했습니다")));
    ASSERT_TRUE(dismiss_pad_onboarding(*h.state->storage, "quickbar"));
    ASSERT_TRUE(dismiss_pad_onboarding(*h.state->storage, "bar_tip"));
    // Stored by hand because the gallery is shown only for a stored "off", not for an absent
    // setting.
    h.set_setting("pad_gallery_seen", "off");
    auto before = get_pad_onboarding(*h.state->storage, log);
    ASSERT_TRUE(before);
    // Only the gallery is left to show: the quickbar guide and the bar tip were dismissed just
    // above, the return tip has no stored "off", and neither success flag is "on". The 3 is the
    // stage from the second advance.
    EXPECT_EQ(*before, (PadOnboarding{false, 3, true, false, false, false, false}));

    // Drops earlier events, so what is heard below comes from the reset.
    h.shell.clear_events();
    ASSERT_TRUE(reset_onboarding(*h.state->storage, h.shell));
    auto after = get_pad_onboarding(*h.state->storage, log);
    ASSERT_TRUE(after);
    // The quickbar guide is back and the stage is 0, while the bar tip stays dismissed because the
    // reset does not touch it.
    EXPECT_EQ(*after, (PadOnboarding{true, 0, true, false, false, false, false}));
    EXPECT_EQ(h.heard("main").size(), 0u);  // no home window
    EXPECT_EQ(h.heard("bar"), (Strings{"ostrel://onboarding-reset null"}));
}

TEST(Drawer, OpensInTheCornerForThePadKeyAndHandsTheKeyboardBackOnClose) {
    AppHarness h;
    register_surface_windows(h.surfaces());
    // The editor must be in front before the drawer opens, as that is the window the opening notes
    // for the way back.
    const auto editor = h.shell.focus_other_program("Editor");
    h.shell.drain();
    h.shell.clear_events();
    ASSERT_TRUE(open_popup_pad(h.surfaces(), true));
    h.shell.drain();
    EXPECT_TRUE(*h.shell.is_visible("popup"));
    EXPECT_TRUE(*h.shell.is_focused("popup"));
    // The corner is 1920 - 640 = 1280 across and 1040 - 520 = 520 down, so the drawer's right and
    // bottom edges end at 1920 and 1040.
    EXPECT_EQ(h.shell.window_state("popup")->position, (shell::PhysicalPosition{1920 - 640, 1040 - 520}));
    EXPECT_EQ(h.heard("popup"),
              (Strings{R"(ostrel://popup-opened {"edge":"right","anchor":0.0,"corner":true})"}));

    // Pressed again while it is out: the drawer is asked to close itself.
    h.shell.clear_events();
    // With the drawer visible, the toggle only sends the request and hides nothing itself, so the
    // test calls close_pad as the next step.
    toggle_popup_pad(h.surfaces(), true);
    h.shell.drain();
    EXPECT_EQ(h.heard("popup"), (Strings{"ostrel://surface-close-requested null"}));
    ASSERT_TRUE(close_pad(h.surfaces()));
    h.shell.drain();
    EXPECT_FALSE(*h.shell.is_visible("popup"));
    // The drawer was in front when it was closed, so the keyboard went back to the noted editor.
    EXPECT_EQ(h.shell.foreground_window(), editor);
}

// The two differ on purpose: opening has nothing to show and fails, while closing finds its work
// already done and succeeds.
TEST(Drawer, WithoutADrawerOpeningFailsAndClosingAnswers) {
    AppHarness h(false);
    EXPECT_EQ(text_of(open_popup_pad(h.surfaces(), false)),
              std::unexpected(std::string("패드를 찾지 못했습니다")));
    EXPECT_TRUE(close_pad(h.surfaces()));
}

}  // namespace
}  // namespace ostrel::desktop

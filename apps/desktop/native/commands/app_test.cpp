// The program's own state over its commands: the interface language, the what's-new notice and the
// home window's kept intent.
#include "commands/app.hpp"

#include <gtest/gtest.h>

#include "app/home_window.hpp"
#include "app/tray.hpp"
#include "app/whats_new.hpp"
#include "commands/command_testing.hpp"
#include "process/ui_locale.hpp"

namespace ostrel::desktop::commands {
namespace {

using testing::answered;
using testing::CommandHarness;
using testing::kStorageUnavailable;
using testing::refused;
using testing::refused_text;

// Only text that reaches the command as a string gets this refusal; a missing key, null or bytes
// are turned away while the arguments are decoded, with other wording.
constexpr std::string_view kUnsupported =
    R"({"message":"Unsupported language. Choose Korean or English.","repairable":false})";

// Only the exact texts "ko" and "en" count as stored languages. "EN" and "en-US" fall back to
// Korean just as an absent setting does, with no case folding and no cutting at the hyphen.
TEST(GetUiLocale, AnswersTheStoredLocaleOrKorean) {
    const std::pair<std::optional<std::string_view>, std::string_view> cases[] = {
        {std::nullopt, R"("ko")"}, {"ko", R"("ko")"},    {"en", R"("en")"}, {"fr", R"("ko")"},
        {"EN", R"("ko")"},         {"en-US", R"("ko")"}, {"", R"("ko")"},
    };
    for (const auto& [stored, answer] : cases) {
        // Each case needs its own harness: once a language has been answered it is kept in memory,
        // and a second stored value would never be read.
        CommandHarness h;
        h.app.set_setting(kUiLocaleKey, stored);
        // Whatever the call carries, from any window.
        EXPECT_EQ(h.call("bar", "get_ui_locale", R"({"locale":"en"})"), answered(std::string(answer)))
            << stored.value_or("(none)");
    }
}

// Korean stands in for a missing or unknown value, not for a failed read, which is refused and
// leaves one log line.
TEST(GetUiLocale, AStorageFailureIsLoggedAndAnsweredAsAUiError) {
    CommandHarness h;
    // Broken before the first call, because a language already known would be answered without
    // touching the table.
    h.break_settings_table();
    EXPECT_EQ(h.call("main", "get_ui_locale"), refused(std::string(kStorageUnavailable)));
    EXPECT_EQ(h.log.lines(),
              (std::vector<MemoryLog::Line>{{"storage", "the local database could not be used"}}));
}

// The first call reads "en" from the table. Breaking the table afterwards makes any further read
// fail, so the two later answers can only come from memory, and the empty log shows no read was
// tried.
TEST(GetUiLocale, OnceKnownTheLanguageIsAnsweredWithoutReadingTheSettings) {
    CommandHarness h;
    h.app.set_setting(kUiLocaleKey, "en");
    EXPECT_EQ(h.call("main", "get_ui_locale"), answered(R"("en")"));
    h.break_settings_table();
    EXPECT_EQ(h.call("bar", "get_ui_locale"), answered(R"("en")"));
    EXPECT_EQ(h.call("popup", "get_ui_locale"), answered(R"("en")"));
    EXPECT_TRUE(h.log.lines().empty());
}

// Each test starts with a recording platform layer in place, a tray already built and no events
// pending, so what it observes was caused by its own commands.
class SetUiLocale : public ::testing::Test {
protected:
    SetUiLocale() {
        h.app.platform_services.serve(system);
        EXPECT_TRUE(build_tray(h.handle().home(), h.handle().surfaces));
        // Clears whatever the setup left behind; without this the tests that expect no events at
        // all could fail on events that no command sent.
        h.app.shell.clear_events();
    }
    // Gives the labels in menu order. The tray is dereferenced unchecked, which relies on the
    // constructor having built it.
    std::vector<std::string> tray_labels() {
        std::vector<std::string> labels;
        const auto tray = h.app.shell.tray_state(kTrayId);  // the loop must not outlive its snapshot
        for (const auto& item : tray->menu) labels.push_back(item.label);
        return labels;
    }

    // The platform layer's language, as the program sets it.
    std::vector<bool> english_flags;
    // Keeps every flag in call order, so a test sees how often the language was set as well as its
    // last value. The override is const and can still append, because constness of the object does
    // not reach through a reference member.
    struct System : DesktopPlatformServices {
        explicit System(std::vector<bool>& flags) : flags(flags) {}
        void set_platform_english_texts(bool english) const override { flags.push_back(english); }
        // Refers to english_flags, which must stay declared before `system`: members are built in
        // declaration order and destroyed in reverse.
        std::vector<bool>& flags;
    } system{english_flags};
    // Declared after `system`, so the harness that was handed that object is destroyed first.
    CommandHarness h;
};

// One successful save has four effects, each checked here: the stored setting, the platform flag,
// the tray labels and an event heard by windows other than the caller.
TEST_F(SetUiLocale, StoresTheLocaleThenRelabelsTheTrayAndTellsEveryWindow) {
    EXPECT_EQ(h.call("main", "set_ui_locale", R"({"locale":"en"})"), answered(R"("en")"));
    EXPECT_EQ(h.app.setting(kUiLocaleKey), "en");
    EXPECT_EQ(english_flags, std::vector<bool>{true});
    EXPECT_EQ(tray_labels(), (std::vector<std::string>{"Open", "Settings", "Temporary pad", "Quit"}));
    for (std::string_view window : {"bar", "panel", "popup"})
        EXPECT_EQ(h.app.heard(window), std::vector<std::string>{R"(ostrel://ui-locale-changed "en")"})
            << window;

    // The value already stored is stored again and announced as a change.
    h.app.shell.clear_events();
    // The events were cleared just above because the lists are compared whole: with the first
    // announcement still there, the bar would have heard two.
    EXPECT_EQ(h.call("popup", "set_ui_locale", R"({"locale":"en"})"), answered(R"("en")"));
    EXPECT_EQ(h.app.heard("bar"), std::vector<std::string>{R"(ostrel://ui-locale-changed "en")"});
    EXPECT_EQ(h.call("popup", "set_ui_locale", R"({"locale":"ko"})"), answered(R"("ko")"));
    // One flag for each save: "en" gives true, the repeated "en" gives true again, and "ko" gives
    // false.
    EXPECT_EQ(english_flags, (std::vector<bool>{true, true, false}));
    EXPECT_EQ(tray_labels(), (std::vector<std::string>{"열기", "설정", "임시 패드", "종료"}));
}

// Two layers refuse here. A string other than "ko" or "en" gets the command's own UI error, while
// a missing key, null or a bytes payload gets the argument decoder's plain text.
TEST_F(SetUiLocale, RefusesAnythingButKoOrEnAndChangesNothing) {
    struct Case {
        std::string_view args;
        testing::Outcome answer;
    };
    const Case cases[] = {
        {R"({"locale":"fr"})", refused(std::string(kUnsupported))},
        {R"({"locale":"KO"})", refused(std::string(kUnsupported))},
        {R"({"locale":"english"})", refused(std::string(kUnsupported))},
        {R"({"locale":""})", refused(std::string(kUnsupported))},
        // Keys are exact: a capital L leaves `locale` missing.
        {R"({"Locale":"en"})",
         refused_text(
             "invalid args `locale` for command `set_ui_locale`: command set_ui_locale missing required "
             "key locale")},
        {R"({"locale":null})",
         refused_text(
             "invalid args `locale` for command `set_ui_locale`: invalid type: null, expected a string")},
    };
    // The cases can share one harness because a refusal leaves nothing behind; the checks after
    // the last call cover all of them together.
    for (const auto& c : cases) EXPECT_EQ(h.call("main", "set_ui_locale", c.args), c.answer) << c.args;
    EXPECT_EQ(
        h.call_bytes("main", "set_ui_locale", "en"),
        refused_text("invalid args `locale` for command `set_ui_locale`: command set_ui_locale expected a "
                     "value for key locale but the IPC call used a bytes payload"));
    // Still absent, not "ko": refusing a language does not write the default in its place.
    EXPECT_EQ(h.app.setting(kUiLocaleKey), std::nullopt);
    EXPECT_TRUE(english_flags.empty());
    EXPECT_TRUE(h.app.shell.events().empty());
}

// The write has to succeed before anything else is touched. If the flag, tray or event came first,
// a failed save would leave the program showing a language that was not stored.
TEST_F(SetUiLocale, AFailedWriteLeavesTheFlagTheTrayAndThePagesAsTheyWere) {
    // Stored before writes are refused, so the later check finds a real value that survived, not
    // merely an absent one.
    h.app.set_setting(kUiLocaleKey, "ko");
    h.refuse_settings_writes();
    EXPECT_EQ(h.call("main", "set_ui_locale", R"({"locale":"en"})"),
              refused(std::string(kStorageUnavailable)));
    EXPECT_EQ(h.app.setting(kUiLocaleKey), "ko");
    EXPECT_TRUE(english_flags.empty());
    EXPECT_EQ(tray_labels(), (std::vector<std::string>{"열기", "설정", "임시 패드", "종료"}));
    EXPECT_TRUE(h.app.shell.events().empty());
    // One failed save leaves one log line, under the storage target.
    ASSERT_EQ(h.log.lines().size(), 1u);
    EXPECT_EQ(h.log.lines()[0].target, "storage");
}

TEST_F(SetUiLocale, ASavedLanguageIsAskedForFromThenOnAndAFailedSaveChangesNoAnswer) {
    // This first read puts Korean in memory. Without it the test would not show that a later save
    // replaces a language already kept.
    EXPECT_EQ(h.call("main", "get_ui_locale"), answered(R"("ko")"));
    EXPECT_EQ(h.call("main", "set_ui_locale", R"({"locale":"en"})"), answered(R"("en")"));
    EXPECT_EQ(h.call("bar", "get_ui_locale"), answered(R"("en")"));
    // From here the kept language is "en". The refused save must leave it alone, or the panel
    // would be told "ko" while the table still holds "en".
    h.refuse_settings_writes();
    EXPECT_EQ(h.call("main", "set_ui_locale", R"({"locale":"ko"})"),
              refused(std::string(kStorageUnavailable)));
    EXPECT_EQ(h.call("panel", "get_ui_locale"), answered(R"("en")"));
}

// The stored version is compared for difference, not for order, so "2.0.0" is announced although
// it is later than the running 1.3.2. Only an exact match gives null at the first call.
TEST(TakeWhatsNew, AnnouncesTheRunningVersionOnceAfterAChange) {
    const std::pair<std::optional<std::string_view>, std::vector<std::string_view>> cases[] = {
        // Never stored (an update from a version that did not keep it), an earlier or later version,
        // an empty text: announced once, then null.
        {std::nullopt, {R"("1.3.2")", "null"}},
        {"1.2.0", {R"("1.3.2")", "null"}},
        {"2.0.0", {R"("1.3.2")", "null"}},
        {"", {R"("1.3.2")", "null"}},
        {"1.3.2", {"null", "null"}},
    };
    for (const auto& [stored, answers] : cases) {
        CommandHarness h;
        h.app.set_setting(kLastSeenVersionKey, stored);
        for (std::string_view answer : answers)
            EXPECT_EQ(h.call("main", "take_whats_new"), answered(std::string(answer)))
                << stored.value_or("(none)");
        // Holds in every row: the announcing call stores the running version, which is why the
        // second call answers null.
        EXPECT_EQ(h.app.setting(kLastSeenVersionKey), "1.3.2");
    }
}

// Covers two failures in turn, first a refused write and then a table that cannot be used at all.
TEST(TakeWhatsNew, AStorageFailureKeepsTheStoredVersion) {
    CommandHarness h;
    h.app.set_setting(kLastSeenVersionKey, "1.2.0");
    h.refuse_settings_writes();
    EXPECT_EQ(h.call("main", "take_whats_new"), refused(std::string(kStorageUnavailable)));
    // The notice is still owed, since the refused call gave no version to the page. Checked now,
    // while the table can still be read.
    EXPECT_EQ(h.app.setting(kLastSeenVersionKey), "1.2.0");
    h.break_settings_table();
    EXPECT_EQ(h.call("main", "take_whats_new"), refused(std::string(kStorageUnavailable)));
    // One line for each of the two failed calls.
    EXPECT_EQ(h.log.lines().size(), 2u);
}

// The rows fix the JSON the page receives: an intent without data has only a kind, and Create
// writes its value even when it is false.
TEST(TakeMainIntent, GivesTheKeptIntentOnceAndIgnoresItsArguments) {
    const std::pair<MainIntent, std::string_view> cases[] = {
        {intent::Home{}, R"({"kind":"home"})"},
        {intent::Settings{}, R"({"kind":"settings"})"},
        {intent::PadEditor{}, R"({"kind":"pad-editor"})"},
        {intent::Create{true}, R"({"kind":"create","value":true})"},
        {intent::Create{false}, R"({"kind":"create","value":false})"},
        {intent::Editor{"0b8a6f0e-4a47-4d5c-9b43-6f2a8c1d2e3f"},
         R"({"kind":"editor","value":"0b8a6f0e-4a47-4d5c-9b43-6f2a8c1d2e3f"})"},
        {intent::Quickbar{}, R"({"kind":"quickbar"})"},
    };
    for (const auto& [intent, answer] : cases) {
        CommandHarness h;
        // With nothing kept the answer is null, and this call also marks the page as ready, which
        // the steps below rely on.
        EXPECT_EQ(h.call("main", "take_main_intent"), answered("null"));
        // The page that took its start intent is ready: the next home window's page starts afresh.
        dismiss_main_window(h.handle().home());
        h.app.shell.drain();
        // The shell is drained before and after this call, so the dismissal has taken effect
        // before the window opens again, and the opening before the intent is taken.
        open_main_window_with_intent(h.handle().home(), intent);
        h.app.shell.drain();
        // The arguments always say "home", yet the answer follows the kept intent, so the payload
        // plays no part.
        EXPECT_EQ(h.call("main", "take_main_intent", R"({"kind":"home"})"), answered(std::string(answer)));
        // Taking the intent clears it; a page that asks twice does not act on it twice.
        EXPECT_EQ(h.call("main", "take_main_intent"), answered("null"));
    }
}

}  // namespace
}  // namespace ostrel::desktop::commands

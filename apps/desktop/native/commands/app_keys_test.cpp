// The two app keys through the dispatcher on the simulated shortcut registry: what start-up registers,
// each way a change is refused (and the old keys kept working), the rollback when the library refuses
// the write, the event only on a stored change, and what a press does.
#include "commands/app_keys.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/home_window.hpp"
#include "app_keys/app_keys.hpp"
#include "commands/command_testing.hpp"
#include "ostrel-core/model/model_testing.hpp"
#include "ostrel-storage/skills.hpp"

namespace ostrel::desktop::commands {
namespace {

using testing::answered;
using testing::CommandHarness;
using testing::kStorageUnavailable;
using testing::refusal;
using testing::refused;
using testing::refused_text;
using Strings = std::vector<std::string>;

// Seen in two places: as the kept error in a key's state, and as the message of a refused change.
constexpr std::string_view kHeldElsewhere =
    "다른 프로그램이 이미 이 키를 쓰고 있습니다. 다른 키를 지정하세요.";
constexpr std::string_view kHeldByBar = "이미 ‘빠른 실행바’에서 사용 중입니다. 다른 키를 누르세요.";

// The exact JSON a hotkey command answers with: state("Alt+Space") gives
// {"keys":"Alt+Space","error":null}. Nothing is escaped, so the texts passed in must not need it.
std::string state(std::optional<std::string_view> keys, std::optional<std::string_view> error = {}) {
    const auto text = [](std::optional<std::string_view> v) {
        return v ? "\"" + std::string(*v) + "\"" : std::string("null");
    };
    return R"({"keys":)" + text(keys) + R"(,"error":)" + text(error) + "}";
}
// Quotes the keys without escaping them. Null and missing keys are written out by hand in the
// tests that need them.
std::string keys_args(std::string_view keys) { return R"({"keys":")" + std::string(keys) + "\"}"; }

class AppKeysTest : public ::testing::Test {
protected:
    // Start-up's registration, the bar key first.
    void start() {
        register_app_hotkey(h.handle().app_keys(), AppKey::Bar);
        register_app_hotkey(h.handle().app_keys(), AppKey::Pad);
    }
    Strings registered() { return h.app.shell.registered_shortcuts(); }
    // Returns the names of the events since the last clear and empties the list, so a second call
    // sees only what came after the first.
    Strings events() {
        Strings out;
        for (const auto& e : h.app.shell.events()) out.push_back(e.event);
        h.app.shell.clear_events();
        return out;
    }
    CommandHarness h;
};

// Start-up is run twice: first with no setting stored, where the defaults are registered but the
// settings stay absent, then with stored text.
TEST_F(AppKeysTest, StartUpRegistersTheStoredKeysOrTheDefaultsWithoutWritingThem) {
    EXPECT_EQ(h.call("main", "get_bar_hotkey"), answered(state(std::nullopt))) << "before start-up";
    start();
    // The bar key is registered first yet listed second, so this list does not follow the order of
    // registration.
    EXPECT_EQ(registered(), (Strings{"Alt+Shift+Space", "Alt+Space"}));
    EXPECT_EQ(h.call("main", "get_bar_hotkey"), answered(state("Alt+Space")));
    EXPECT_EQ(h.call("panel", "get_pad_hotkey"), answered(state("Alt+Shift+Space")));
    EXPECT_EQ(h.app.setting("bar_hotkey"), std::nullopt);
    EXPECT_EQ(h.app.setting("pad_hotkey"), std::nullopt);

    // Kept text is trimmed; blank text is a key switched off.
    (void)h.app.shell.unregister_shortcut("Alt+Space");
    (void)h.app.shell.unregister_shortcut("Alt+Shift+Space");
    // Both defaults were unregistered just above, so the next start() begins with nothing
    // registered and the list afterwards shows only what the stored text led to.
    h.app.set_setting("bar_hotkey", " Ctrl+Alt+B\t");
    // Blank is not the same as absent: an absent setting gives the default keys, while this one
    // registers nothing and reads back as null.
    h.app.set_setting("pad_hotkey", "   ");
    start();
    EXPECT_EQ(registered(), (Strings{"Ctrl+Alt+B"}));
    EXPECT_EQ(h.call("main", "get_bar_hotkey"), answered(state("Ctrl+Alt+B")));
    EXPECT_EQ(h.call("main", "get_pad_hotkey"), answered(state(std::nullopt)));
    EXPECT_TRUE(events().empty());
}

// A failed registration at start-up keeps the wanted keys together with the reason, so the
// settings page can show both. The pad key is registered all the same.
TEST_F(AppKeysTest, KeysAnotherProgramHoldsAtStartShowTheirReasonAndAreTriedAgain) {
    h.app.shell.take_shortcut_elsewhere("Alt+Space");
    start();
    EXPECT_EQ(registered(), (Strings{"Alt+Shift+Space"}));
    EXPECT_EQ(h.call("main", "get_bar_hotkey"), answered(state("Alt+Space", kHeldElsewhere)));
    const auto log = h.app.log();
    // Counted rather than merely found, so that the failure is logged once and not repeated.
    EXPECT_EQ(std::count(log.begin(), log.end(), "[bar-hotkey] " + std::string(kHeldElsewhere)), 1);

    // The same keys again are not "unchanged" while they carry an error: registering is tried again.
    EXPECT_EQ(h.call("main", "set_bar_hotkey", keys_args("Alt+Space")), refused(refusal(kHeldElsewhere)));
    EXPECT_EQ(h.call("main", "get_bar_hotkey"), answered(state("Alt+Space", kHeldElsewhere)));
    // The refusal is written in the language in force when the command is called, so the same
    // request now gives the English sentence.
    h.app.set_setting("ui_locale_v1", "en");
    EXPECT_EQ(h.call("main", "set_bar_hotkey", keys_args("Alt+Space")),
              refused(refusal("Another program already uses this shortcut. Choose a different one.")));

    // Other keys clear the error for good.
    EXPECT_EQ(h.call("main", "set_bar_hotkey", keys_args("Ctrl+Alt+B")), answered(state("Ctrl+Alt+B")));
    EXPECT_EQ(h.call("main", "get_bar_hotkey"), answered(state("Ctrl+Alt+B")));
    EXPECT_EQ(registered(), (Strings{"Alt+Shift+Space", "Ctrl+Alt+B"}));
}

// After each kind of refusal the registrations, the stored settings and the events must be as they
// were. The refusals run first and the state is checked once at the end, which covers them all
// together.
TEST_F(AppKeysTest, RefusedKeysChangeNothing) {
    start();
    h.app.shell.clear_events();
    struct Case {
        std::string_view command;
        std::string args;
        std::string rejection;
    };
    // Keys are compared by meaning and not as text: " alt+space " still meets the bar's Alt+Space,
    // and Shift+Alt+Space meets the pad's Alt+Shift+Space. K+Ctrl fails for its form, before any
    // question of who owns it.
    const Case cases[] = {
        {"set_pad_hotkey", keys_args("Alt+Space"), refusal(kHeldByBar)},
        {"set_pad_hotkey", keys_args(" alt+space "), refusal(kHeldByBar)},
        {"set_bar_hotkey", keys_args("Shift+Alt+Space"),
         refusal("이미 ‘패드 호출 키’에서 사용 중입니다. 다른 키를 누르세요.")},
        {"set_bar_hotkey", keys_args("K+Ctrl"), refusal(kShortcutKeyRefused)},
    };
    for (const auto& c : cases) EXPECT_EQ(h.call("main", c.command, c.args), refused(c.rejection)) << c.args;
    // A number is turned away while the arguments are read, with a text that names the argument
    // and the command instead of a sentence for the person.
    EXPECT_EQ(h.call("main", "set_bar_hotkey", R"({"keys":5})"),
              refused_text("invalid args `keys` for command `set_bar_hotkey`: invalid type: integer `5`, "
                           "expected a string"));

    h.app.set_setting("ui_locale_v1", "en");
    EXPECT_EQ(h.call("main", "set_pad_hotkey", keys_args("Alt+Space")),
              refused(refusal("The quick access bar already uses this key. Press another one.")));
    EXPECT_EQ(h.call("main", "set_bar_hotkey", keys_args("Alt+Shift+Space")),
              refused(refusal("The pad shortcut already uses this key. Press another one.")));

    EXPECT_EQ(registered(), (Strings{"Alt+Shift+Space", "Alt+Space"}));
    EXPECT_EQ(h.app.setting("bar_hotkey"), std::nullopt);
    EXPECT_EQ(h.app.setting("pad_hotkey"), std::nullopt);
    EXPECT_TRUE(events().empty());

    // Its own keys are no conflict: answered at once, nothing written or told.
    EXPECT_EQ(h.call("main", "set_pad_hotkey", keys_args(" Alt+Shift+Space ")),
              answered(state("Alt+Shift+Space")));
    EXPECT_EQ(h.app.setting("pad_hotkey"), std::nullopt);
    EXPECT_TRUE(events().empty());
}

// App keys and the shortcuts that start skills share one set of keys, and the check is made from
// both sides: an app key cannot take a skill's keys, nor a skill an app key's.
TEST_F(AppKeysTest, KeysASkillStartsWithAreRefusedWithItsName) {
    core::Skill skill = core::testing::plain_skill(9, {core::testing::copy_text()}, core::SkillKind::Skill);
    skill.id = core::testing::uuid_ending(1);
    skill.name = "메모";
    // The lock is a temporary that ends with this statement, so the commands called below can take
    // it themselves.
    auto stored = storage::store_skill(*take_lock(*h.app.state->storage), skill);
    ASSERT_TRUE(stored) << stored.error().debug();
    start();
    const std::string id = core::to_string(skill.id);
    // Gives the skill its shortcut through the command, after start-up has registered the app
    // keys.
    EXPECT_EQ(
        h.call("main", "set_starts",
               R"({"id":")" + id +
                   R"(","starts":{"enabled":true,"methods":[{"kind":"shortcut","keys":"Ctrl+Alt+K"}]}})"),
        answered("null"));
    // Other letter case and another order of modifiers still find the skill that holds Ctrl+Alt+K.
    EXPECT_EQ(h.call("main", "set_bar_hotkey", keys_args("alt+ctrl+k")),
              refused(refusal("이미 ‘메모’에서 사용 중입니다. 다른 키를 누르세요.")));
    h.app.set_setting("ui_locale_v1", "en");
    EXPECT_EQ(h.call("main", "set_pad_hotkey", keys_args("Ctrl+Alt+K")),
              refused(refusal("‘메모’ already uses this shortcut. Press another one.")));
    EXPECT_EQ(h.call("main", "get_bar_hotkey"), answered(state("Alt+Space")));

    // And the other way round: a start shortcut cannot take an app key's keys, which the owner check
    // names, except for the key that asks.
    h.app.set_setting("ui_locale_v1", "ko");
    EXPECT_EQ(
        h.call("main", "set_starts",
               R"({"id":")" + id +
                   R"(","starts":{"enabled":true,"methods":[{"kind":"shortcut","keys":"Alt+Space"}]}})"),
        refused(refusal(kHeldByBar)));
    // `except` names the key that is asking. For the pad, Alt+Space belongs to the bar; for the
    // bar they are its own keys, so the next call answers null.
    EXPECT_EQ(h.call("main", "shortcut_owner", R"({"keys":"alt+space","except":"pad"})"),
              answered("\"빠른 실행바\""));
    EXPECT_EQ(h.call("main", "shortcut_owner", R"({"keys":"Alt+Space","except":"bar"})"), answered("null"));
}

// A stored change has three effects, checked in turn: the old keys are unregistered and the new
// ones registered, the trimmed text is stored, and windows are told.
TEST_F(AppKeysTest, AChangeMovesTheRegistrationStoresTheKeysAndIsTold) {
    start();
    h.app.shell.clear_events();
    EXPECT_EQ(h.call("main", "set_bar_hotkey", keys_args(" Ctrl+Alt+B ")), answered(state("Ctrl+Alt+B")));
    EXPECT_EQ(registered(), (Strings{"Alt+Shift+Space", "Ctrl+Alt+B"}));
    EXPECT_EQ(h.app.setting("bar_hotkey"), "Ctrl+Alt+B");
    // To every window.
    EXPECT_EQ(h.app.heard("panel"), (Strings{"ostrel://bar-hotkey-changed null"}));
    EXPECT_EQ(h.app.heard("bar"), (Strings{"ostrel://bar-hotkey-changed null"}));
    h.app.shell.clear_events();

    // Null and blank switch a key off: the empty text is kept.
    for (std::string_view args : {R"({"keys":null})", R"({"keys":"   "})", "{}"}) {
        EXPECT_EQ(h.call("main", "set_pad_hotkey", args), answered(state(std::nullopt))) << args;
    }
    EXPECT_EQ(registered(), (Strings{"Ctrl+Alt+B"}));
    // Empty text is stored instead of removing the setting, because an absent setting would bring
    // Alt+Shift+Space back at the next start.
    EXPECT_EQ(h.app.setting("pad_hotkey"), "");
    EXPECT_EQ(h.app.heard("popup"), (Strings{"ostrel://pad-hotkey-changed null"}))
        << "switching off twice more changes nothing";
}

// Registration and storage must not drift apart: when the write fails, the registered keys go back
// to what they were, whether the change was to new keys or to none.
TEST_F(AppKeysTest, AWriteTheLibraryRefusesPutsTheOldKeysBack) {
    start();
    h.app.shell.clear_events();
    h.refuse_settings_writes();
    EXPECT_EQ(h.call("main", "set_bar_hotkey", keys_args("Ctrl+Alt+B")),
              refused(std::string(kStorageUnavailable)));
    EXPECT_EQ(h.call("main", "set_bar_hotkey", R"({"keys":null})"),
              refused(std::string(kStorageUnavailable)));
    EXPECT_EQ(registered(), (Strings{"Alt+Shift+Space", "Alt+Space"}));
    EXPECT_EQ(h.call("main", "get_bar_hotkey"), answered(state("Alt+Space")));
    // One line for each of the two refused writes.
    EXPECT_EQ(h.log.lines().size(), 2u);
    EXPECT_TRUE(h.app.shell.events().empty());

    // Keys another program holds: the old ones stay registered.
    h.app.shell.take_shortcut_elsewhere("Ctrl+Alt+N");
    EXPECT_EQ(h.call("main", "set_pad_hotkey", keys_args("Ctrl+Alt+N")), refused(refusal(kHeldElsewhere)));
    EXPECT_EQ(registered(), (Strings{"Alt+Shift+Space", "Alt+Space"}));
    EXPECT_EQ(h.call("main", "get_pad_hotkey"), answered(state("Alt+Shift+Space")));
}

TEST_F(AppKeysTest, APressSummonsTheBarOrOpensTheDrawerUnlessARecordingTakesIt) {
    start();
    // Asserts that the accelerator is registered, then drains the shell so that work queued by the
    // press has run before the state is checked.
    const auto press = [&](std::string_view accelerator) {
        ASSERT_TRUE(h.app.shell.press_shortcut(accelerator));
        h.app.shell.drain();
    };
    // The bar key is a toggle: the first press summons the bar, the second hides it again.
    press("Alt+Space");
    EXPECT_TRUE(h.app.surface_state.bar_summoned.load());
    EXPECT_TRUE(*h.app.shell.is_visible("bar"));
    press("Alt+Space");
    EXPECT_FALSE(h.app.surface_state.bar_summoned.load());
    EXPECT_FALSE(*h.app.shell.is_visible("bar"));

    press("Alt+Shift+Space");
    EXPECT_TRUE(*h.app.shell.is_visible("popup"));
    EXPECT_TRUE(h.app.surface_state.drawer_from_hotkey.load()) << "the pad key's drawer goes to the corner";

    // A recording on the settings page takes the press and the release; nothing else happens.
    (void)h.call("main", "close_pad");
    // The main window is opened and focused before capturing starts, as the recording belongs to
    // its settings page. The drawer from the press above is closed first.
    open_main_window_with_intent(h.handle().home());
    (void)h.app.shell.set_focus("main");
    h.app.shell.drain();
    ASSERT_EQ(h.call("main", "set_shortcut_capture", R"({"capturing":true,"session":"s-1"})"),
              answered("null"));
    // Cleared after capturing has started, so the events compared below come from the press alone.
    h.app.shell.clear_events();
    press("Alt+Space");
    // One press gives two events, captured and then released, both carrying the session "s-1" that
    // the page passed in. The bar must stay hidden even though Alt+Space is its key.
    EXPECT_EQ(h.app.heard("main"),
              (Strings{R"(ostrel://shortcut-captured {"session":"s-1","keys":"Alt+Space"})",
                       R"(ostrel://shortcut-capture-released {"session":"s-1","keys":"Alt+Space"})"}));
    EXPECT_FALSE(h.app.surface_state.bar_summoned.load());
    EXPECT_FALSE(*h.app.shell.is_visible("bar"));
}

}  // namespace
}  // namespace ostrel::desktop::commands

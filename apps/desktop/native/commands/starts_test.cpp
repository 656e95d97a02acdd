// Start methods and their shortcuts through the dispatcher on the simulated desktop: the rules and
// sentences of a save, the registration it moves (and puts back when the shell or the library
// refuses), the start-up pass and the retry, presses that run a skill or reach a recording page.
#include "commands/starts.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/home_window.hpp"
#include "commands/command_testing.hpp"
#include "ostrel-core/model/model_testing.hpp"
#include "ostrel-core/packs/packs.hpp"
#include "ostrel-engine/testing/fake_platform.hpp"
#include "ostrel-platform-windows/sim/sim_clipboard.hpp"
#include "ostrel-platform-windows/utf16.hpp"
#include "ostrel-storage/skills.hpp"
#include "runs/start_methods.hpp"
#include "shortcuts/shortcut_keys.hpp"

namespace ostrel::desktop::commands {
namespace {

using namespace std::chrono_literals;
using testing::answered;
using testing::CommandHarness;
using testing::id_text;
using testing::refusal;
using testing::refused;

// The number picks the skill's id, so a test names the stored skill again as id_text(last).
void store(CommandHarness& h, std::uint8_t last, std::string name, std::vector<core::Action> actions,
           core::SkillKind kind = core::SkillKind::Skill, std::uint32_t version = 9) {
    testing::store_in_library(
        h, testing::numbered_skill(last, std::move(actions), std::move(name), kind, version));
}

// The methods are ready JSON objects joined by commas, and an empty text gives an empty list. The
// spacing and field order must stay as they are, since tests compare this text directly with
// replies and with the stored setting.
std::string starts_json(bool enabled, std::string_view methods) {
    return std::string(R"({"enabled":)") + (enabled ? "true" : "false") + R"(,"methods":[)" +
           std::string(methods) + "]}";
}
// The keys are not escaped, so they must hold no quote or backslash.
std::string shortcut(std::string_view keys) {
    return R"({"kind":"shortcut","keys":")" + std::string(keys) + "\"}";
}
std::string set_args(std::string_view id, std::string_view starts) {
    return R"({"id":")" + std::string(id) + R"(","starts":)" + std::string(starts) + "}";
}

// What the simulated shell holds at this moment, which can differ from the stored starts, as with
// a mode.
std::vector<std::string> registered(CommandHarness& h) { return h.app.shell.registered_shortcuts(); }

// The one sentence for starts that break a rule of form, whichever rule it is.
constexpr std::string_view kCheckStarts = "시작 방법을 확인하세요";
// Used when the shell refuses a chord, be it held by another program or already registered by the
// same call.
constexpr std::string_view kHeldElsewhere =
    "Windows 또는 다른 프로그램이 사용하는 키일 수 있습니다. 다른 단축키를 지정하세요.";

TEST(ShortcutKeys, ParseAsTheShellTakesThem) {
    struct Case {
        std::string_view keys;
        std::optional<std::string_view> chord;
    };
    // The result is one fixed spelling: Win becomes Super, KeyK becomes K, and the modifiers get a
    // fixed order, so "Win+Shift+1" gives "Shift+Super+1". Numpad1 stays apart from 1. There must
    // be exactly one key and it must come last; modifiers are optional, as F5 shows.
    const Case cases[] = {
        {"ctrl+win+k", "Ctrl+Super+K"},
        {"Ctrl+Alt+KeyK", "Ctrl+Alt+K"},
        {"Win+Shift+1", "Shift+Super+1"},
        {"Shift+Numpad1", "Shift+Numpad1"},
        {"F5", "F5"},
        {"Ctrl+ Win+K", std::nullopt},  // " Win" is not rewritten, and the shell has no "Win"
        {"Ctrl+Win +K", std::nullopt},
        {"Ctrl+Winx+K", std::nullopt},
        {"K+Ctrl", std::nullopt},
        {"Ctrl+K+L", std::nullopt},
        {"Ctrl++K", std::nullopt},
        {"Ctrl", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        auto parsed = parse_shortcut_keys(c.keys);
        if (c.chord) {
            ASSERT_TRUE(parsed) << c.keys;
            EXPECT_EQ(parsed->accelerator, *c.chord) << c.keys;
            // The chord's own text parses back to it.
            EXPECT_EQ(parse_shortcut_keys(parsed->accelerator).value(), *parsed);
        } else {
            ASSERT_FALSE(parsed) << c.keys;
            // Each refused text gets the same message, whatever is wrong with it.
            EXPECT_EQ(parsed.error().message, kShortcutKeyRefused);
        }
    }
}

TEST(SetStarts, RefusesWhatBreaksTheRulesAndStoresTheRest) {
    CommandHarness h;
    store(h, 1, "버튼", {core::testing::copy_text()});
    store(h, 2, "입력", {core::testing::text_input()});
    const std::string id = id_text(1);
    // Nine different chords, Ctrl+F1 to Ctrl+F9, so their number is what the refusal is about.
    std::string nine;
    for (int i = 1; i <= 9; ++i) nine += (i > 1 ? "," : "") + shortcut("Ctrl+F" + std::to_string(i));
    // An app start that is well formed: it is refused below when switched on and stored when
    // switched off.
    const std::string app =
        R"({"kind":"app","app":{"binding_id":"b","display_name":"메모장"},"running":true})";
    struct Case {
        std::string name;
        std::string args;
        std::string reply;
    };
    // Most rows have the starts switched off, which shows that the rules of form hold for those
    // too. The long chord is "Ctrl+" with 5 bytes and 76 more, 81 in all. The device id keeps its
    // escape because the literal is raw, so the JSON reader is what turns it into a control
    // character. Days start at 0 and 7 is out; hour 24 is out. The later rows are well formed and
    // fail on support, on the id or on what the skill needs.
    const Case cases[] = {
        {"nine methods", set_args(id, starts_json(false, nine)), refusal(kCheckStarts)},
        {"enabled with none", set_args(id, starts_json(true, "")), refusal(kCheckStarts)},
        {"the same text twice",
         set_args(id, starts_json(true, shortcut("Ctrl+K") + "," + shortcut("Ctrl+K"))),
         refusal(kCheckStarts)},
        {"keys that do not parse", set_args(id, starts_json(false, shortcut("K+Ctrl"))),
         refusal(kCheckStarts)},
        {"81 bytes of keys", set_args(id, starts_json(false, shortcut("Ctrl+" + std::string(76, 'K')))),
         refusal(kCheckStarts)},
        {"an empty app",
         set_args(id,
                  starts_json(false,
                              R"({"kind":"app","app":{"binding_id":"","display_name":"x"},"running":true})")),
         refusal(kCheckStarts)},
        {"a device id with a control character",
         set_args(id, starts_json(false, R"({"kind":"device","id":"a\u0085b","connected":true})")),
         refusal(kCheckStarts)},
        {"a day twice",
         set_args(id, starts_json(false, R"({"kind":"time","days":[1,1],"hour":9,"minute":0})")),
         refusal(kCheckStarts)},
        {"day 7", set_args(id, starts_json(false, R"({"kind":"time","days":[7],"hour":9,"minute":0})")),
         refusal(kCheckStarts)},
        {"hour 24", set_args(id, starts_json(false, R"({"kind":"time","days":[0],"hour":24,"minute":0})")),
         refusal(kCheckStarts)},
        {"an app start switched on", set_args(id, starts_json(true, app)),
         refusal("V1에서는 버튼과 단축키로 시작할 수 있습니다. 자동 시작은 아직 지원하지 않습니다")},
        {"an id that is no UUID", set_args("abc", starts_json(false, "")),
         refusal("찾을 수 없는 Skill입니다")},
        {"a template's id",
         set_args(core::to_string(core::find_template("windows.capture-region")->skill.id),
                  starts_json(false, "")),
         refusal("Skill을 먼저 저장하세요")},
        {"no such skill", set_args(id_text(9), starts_json(false, "")), refusal("Skill을 먼저 저장하세요")},
        {"a skill that asks for its text", set_args(id_text(2), starts_json(true, shortcut("Ctrl+Alt+T"))),
         refusal("단축키 실행에는 미리 지정한 대상이 필요합니다. 입력·캡처는 버튼으로 실행하세요")},
    };
    for (const auto& c : cases) EXPECT_EQ(h.call("main", "set_starts", c.args), refused(c.reply)) << c.name;
    // After the whole table the setting has never been written and no chord is registered, so a
    // refusal leaves nothing behind.
    EXPECT_EQ(h.app.setting(runs::kStartMethodsKey), std::nullopt);
    EXPECT_TRUE(registered(h).empty());

    // Off, other kinds of start are kept as they are; the id is kept in its canonical form.
    std::string upper = id;
    // The cast matters because toupper is undefined for negative values, which a plain char can
    // have.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(h.call("main", "set_starts", set_args(upper, starts_json(false, app))), answered("null"));
    EXPECT_EQ(h.call("main", "get_starts", R"({"id":")" + id + "\"}"), answered(starts_json(false, app)));
    // The stored key is the id as id_text writes it, although the call used the upper-case form.
    EXPECT_EQ(h.app.setting(runs::kStartMethodsKey), "{\"" + id + "\":" + starts_json(false, app) + "}");
    // Reading is milder than saving: an id without starts and a text that is no UUID both answer
    // as switched off with no methods, where set_starts refuses such ids.
    EXPECT_EQ(h.call("main", "get_starts", R"({"id":")" + id_text(5) + "\"}"),
              answered(starts_json(false, "")));
    EXPECT_EQ(h.call("main", "get_starts", R"({"id":"abc"})"), answered(starts_json(false, "")));
}

TEST(SetStarts, RegistersTheChordsAndRefusesOnesOthersHold) {
    CommandHarness h;
    store(h, 1, "메모", {core::testing::copy_text()});
    store(h, 2, "둘째", {core::testing::copy_text()});
    store(h, 3, "모드", {core::testing::open_web(), core::testing::copy_text()}, core::SkillKind::Mode, 7);

    EXPECT_EQ(h.call("main", "set_starts", set_args(id_text(1), starts_json(true, shortcut("Ctrl+Alt+K")))),
              answered("null"));
    EXPECT_EQ(registered(h), (std::vector<std::string>{"Ctrl+Alt+K"}));
    // A successful save announces that the shortcut status may have changed; the payload is null,
    // so a listener has to ask for the status itself.
    EXPECT_EQ(h.app.heard("bar").back(), "ostrel://shortcut-status-changed null");

    // The same chord, however it is written, belongs to the first skill.
    EXPECT_EQ(
        h.call("main", "set_starts", set_args(id_text(2), starts_json(true, shortcut("alt+ctrl+KeyK")))),
        refused(refusal("이미 ‘메모’에서 사용 중입니다. 다른 키를 누르세요.")));
    // The except argument leaves one skill out of the search. "bar" is no stored skill's id, so
    // the holder is named; with the holder's own id the answer is null, so a skill does not
    // conflict with itself.
    EXPECT_EQ(h.call("main", "shortcut_owner", R"({"keys":"Ctrl+Alt+K","except":"bar"})"),
              answered("\"메모\""));
    EXPECT_EQ(h.call("main", "shortcut_owner", R"({"keys":"Ctrl+Alt+K","except":")" + id_text(1) + "\"}"),
              answered("null"));
    EXPECT_EQ(h.call("main", "shortcut_owner", R"({"keys":"Alt+Space","except":"bar"})"), answered("null"));
    // Keys that do not parse are an error here, not a chord without an owner.
    EXPECT_EQ(h.call("main", "shortcut_owner", R"({"keys":"K+Ctrl","except":"bar"})"),
              refused(refusal(kShortcutKeyRefused)));

    // The refusal carries the key of the row it was written from, with the holder's name.
    const auto keyed =
        h.call_keyed("main", "set_starts", set_args(id_text(2), starts_json(true, shortcut("Ctrl+Alt+K"))));
    EXPECT_EQ(keyed.outcome, refused(refusal("이미 ‘메모’에서 사용 중입니다. 다른 키를 누르세요.")));
    // The key and the slot values let the same refusal be written in another language; the name is
    // a value and is not translated.
    EXPECT_EQ(keyed.text, (shell::RejectionText{"starts.held_by_skill", R"({"name":"메모"})"}));

    // Switched off, a skill's chord is nobody's.
    EXPECT_EQ(h.call("main", "set_starts", set_args(id_text(1), starts_json(false, shortcut("Ctrl+Alt+K")))),
              answered("null"));
    // Switching off takes the chord from the shell as well, which is why the second skill can have
    // it next.
    EXPECT_TRUE(registered(h).empty());
    EXPECT_EQ(h.call("main", "set_starts", set_args(id_text(2), starts_json(true, shortcut("Ctrl+Alt+K")))),
              answered("null"));

    // Two texts of one chord: the second fails at the shell, and nothing of the call stays.
    EXPECT_EQ(
        h.call("main", "set_starts",
               set_args(id_text(1), starts_json(true, shortcut("Ctrl+J") + "," + shortcut("Ctrl+KeyJ")))),
        refused(refusal(kHeldElsewhere)));
    // "Ctrl+J" and "Ctrl+KeyJ" differ as texts, so the rule against the same text twice lets them
    // through, but both are the chord Ctrl+J. The first is registered, the second is refused, and
    // the first is taken back; what remains is the second skill's chord.
    EXPECT_EQ(registered(h), (std::vector<std::string>{"Ctrl+Alt+K"}));

    // In English the conflicts are the rows' English, with the same keys.
    ASSERT_EQ(h.call("main", "set_ui_locale", R"({"locale":"en"})"), answered(R"("en")"));
    // The second skill holds the chord by now, so the conflict names that one, untranslated inside
    // the English sentence.
    const auto english =
        h.call_keyed("main", "set_starts", set_args(id_text(1), starts_json(true, shortcut("Ctrl+Alt+K"))));
    EXPECT_EQ(english.outcome,
              refused(refusal("‘둘째’ already uses this shortcut. Choose a different one.")));
    EXPECT_EQ(english.text, (shell::RejectionText{"starts.held_by_skill", R"({"name":"둘째"})"}));
    const auto elsewhere = h.call_keyed(
        "main", "set_starts",
        set_args(id_text(1), starts_json(true, shortcut("Ctrl+J") + "," + shortcut("Ctrl+KeyJ"))));
    EXPECT_EQ(elsewhere.outcome,
              refused(refusal("Windows or another app may be using this shortcut. Choose a different one.")));
    EXPECT_EQ(elsewhere.text, (shell::RejectionText{"starts.held_elsewhere", "{}"}));
    // Back to Korean, since the busy refusal at the end is compared with its Korean text.
    ASSERT_EQ(h.call("main", "set_ui_locale", R"({"locale":"ko"})"), answered(R"("ko")"));

    // A mode keeps its starts but registers nothing, with no status.
    EXPECT_EQ(h.call("main", "set_starts", set_args(id_text(3), starts_json(true, shortcut("Ctrl+F9")))),
              answered("null"));
    EXPECT_EQ(registered(h), (std::vector<std::string>{"Ctrl+Alt+K"}));
    // An empty list means no failed registration; the mode's unregistered chord does not count as
    // one.
    EXPECT_EQ(h.call("main", "get_shortcut_status"), answered("[]"));

    // A held slot refuses at once.
    auto guard = begin_exclusive_action(h.app.state->active_run);
    EXPECT_EQ(
        h.call("main", "set_starts", set_args(id_text(1), starts_json(false, ""))),
        refused(
            R"({"code":"busy","message":"다른 작업을 처리 중입니다. 끝난 뒤 다시 시도하세요","repairable":false})"));
}

TEST(SetStarts, PutsTheOldRegistrationBackWhenTheShellOrTheLibraryRefuses) {
    CommandHarness h;
    store(h, 1, "메모", {core::testing::copy_text()});
    ASSERT_EQ(h.call("main", "set_starts", set_args(id_text(1), starts_json(true, shortcut("Ctrl+Alt+J")))),
              answered("null"));
    // The stored text is kept for comparison: both failures below must leave it exactly as it is.
    const auto stored = h.app.setting(runs::kStartMethodsKey);

    // The shell refuses the second chord: the first is given back and the old one registered again.
    h.app.shell.take_shortcut_elsewhere("Ctrl+Alt+L");
    EXPECT_EQ(h.call("main", "set_starts",
                     set_args(id_text(1),
                              starts_json(true, shortcut("Ctrl+Alt+K") + "," + shortcut("Ctrl+Alt+L")))),
              refused(refusal(kHeldElsewhere)));
    EXPECT_EQ(registered(h), (std::vector<std::string>{"Ctrl+Alt+J"}));
    EXPECT_EQ(h.app.setting(runs::kStartMethodsKey), stored);
    // The old chord is registered again, so no failure is left to report.
    EXPECT_EQ(h.call("main", "get_shortcut_status"), answered("[]"));

    // The setting cannot be written: the new chord goes, the old one comes back.
    h.refuse_settings_writes();
    const auto reply =
        h.call("main", "set_starts", set_args(id_text(1), starts_json(true, shortcut("Ctrl+Alt+K"))));
    EXPECT_FALSE(reply.ok);
    EXPECT_EQ(registered(h), (std::vector<std::string>{"Ctrl+Alt+J"}));
    EXPECT_EQ(h.app.setting(runs::kStartMethodsKey), stored);
    EXPECT_EQ(h.call("main", "get_shortcut_status"), answered("[]"));
    // The failed write also leaves a line in the log, beyond the refused reply.
    EXPECT_FALSE(h.log.lines().empty());

    // Removing starts that were never there writes and announces nothing.
    h.app.shell.clear_events();
    EXPECT_TRUE(runs::remove_skill_starts(h.starts(), h.log, id_text(7)));
    EXPECT_TRUE(h.app.heard("bar").empty());
}

TEST(StartShortcuts, TheStartUpPassAndTheRetry) {
    CommandHarness h;
    store(h, 1, "메모", {core::testing::copy_text()});
    // A template's id, which set_starts refuses, so the test writes the setting directly.
    const std::string capture = core::to_string(core::find_template("windows.capture-region")->skill.id);
    // An undecodable setting is the empty id's status, which a retry clears once it reads.
    h.app.set_setting(runs::kStartMethodsKey, "{not json");
    // The pass at start-up has no caller to answer, so its failure is kept as a status for a later
    // question.
    runs::register_start_shortcuts(h.starts(), {});
    EXPECT_EQ(h.call("main", "get_shortcut_status"),
              answered(R"([{"id":"","message":"시작 방법을 읽지 못했습니다"}])"));
    // The setting is still unreadable, so the retry is refused and does not answer with a list.
    EXPECT_EQ(h.call("main", "retry_failed_shortcuts"), refused(refusal("시작 방법을 읽지 못했습니다")));

    // A template's id in the map registers at start-up; a chord held elsewhere becomes a status.
    h.app.shell.take_shortcut_elsewhere("Ctrl+Alt+M");
    // Replaces the broken text with a readable map of two entries: a free chord for the template
    // and the taken one for the skill.
    h.app.set_setting(runs::kStartMethodsKey,
                      "{\"" + capture + "\":" + starts_json(true, shortcut("Ctrl+Alt+C")) + ",\"" +
                          id_text(1) + "\":" + starts_json(true, shortcut("Ctrl+Alt+M")) + "}");
    // The retry reads the map afresh. The entry with the empty id is gone, the template's chord is
    // registered, and the skill's chord is reported under its own id.
    EXPECT_EQ(
        h.call("main", "retry_failed_shortcuts"),
        answered(R"([{"id":")" + id_text(1) + R"(","message":")" + std::string(kHeldElsewhere) + "\"}]"));
    EXPECT_EQ(registered(h), (std::vector<std::string>{"Ctrl+Alt+C"}));
}

// Three skills with a chord each, for three ends of a press: the first copies its text, the second
// names an app that is not on this PC, and the third copies until a test makes the clipboard fail.
class PressTest : public ::testing::Test {
protected:
    PressTest() {
        store(h, 1, "메모", {core::testing::copy_text("눌러서 복사")});
        store(h, 2, "앱", {core::testing::open_app("missing", "없는 앱")});
        store(h, 3, "복사", {core::testing::copy_text("못 넣는 글")});
        // EXPECT is used because a fatal assertion cannot be used in a constructor.
        EXPECT_EQ(
            h.call("main", "set_starts", set_args(id_text(1), starts_json(true, shortcut("Ctrl+Alt+K")))),
            answered("null"));
        EXPECT_EQ(
            h.call("main", "set_starts", set_args(id_text(2), starts_json(true, shortcut("Ctrl+Alt+Win+A")))),
            answered("null"));
        EXPECT_EQ(
            h.call("main", "set_starts", set_args(id_text(3), starts_json(true, shortcut("Ctrl+Alt+C")))),
            answered("null"));
        // The main window is opened and focused because a recording is accepted just from a window
        // in front. What this causes is then drained and cleared, so a test sees its own events
        // alone.
        open_main_window_with_intent(h.handle().home());
        (void)h.app.shell.set_focus("main");
        h.app.shell.drain();
        h.app.shell.clear_events();
    }
    void press(std::string_view accelerator) {
        // Fails when the chord is not registered, so a test cannot pass merely because its press
        // reached nobody.
        ASSERT_TRUE(h.app.shell.press_shortcut(accelerator));
        // The press is handled through the shell's queue; draining it makes the effects visible
        // before the test looks.
        h.app.shell.drain();
    }
    // Tells whether the first skill ran, by its own text; the clipboard holds UTF-16.
    bool copied() { return h.sim.sims.clipboard.text() == platform::to_utf16("눌러서 복사"); }
    CommandHarness h;
};

TEST_F(PressTest, APressRunsTheSkillAndOnlyAFailedRunIsToldToTheBar) {
    // Written in lower case on purpose: the shell matches the chord and not the spelling.
    press("ctrl+alt+k");
    EXPECT_TRUE(copied());
    for (const auto& heard : h.app.heard("main"))
        EXPECT_FALSE(heard.starts_with("ostrel://shortcut-run-failed")) << heard;

    // A refused run is told to every window; a run whose action failed only to the bar.
    h.app.shell.clear_events();
    // Saved as Ctrl+Alt+Win+A and pressed with Super, which is the same chord. The app cannot be
    // found, so the run is refused.
    press("Ctrl+Alt+Super+A");
    const std::string refused_run =
        R"(ostrel://start-error {"message":"'없는 앱' 앱을 이 PC에서 찾지 못했습니다","repairable":false})";
    // The lists are compared whole, so each window heard this one event and nothing else.
    EXPECT_EQ(h.app.heard("main"), (std::vector<std::string>{refused_run}));
    EXPECT_EQ(h.app.heard("bar"), (std::vector<std::string>{refused_run}));
    // Beside the payload, as beside a rejection: the key of its row and the values of its slots.
    EXPECT_EQ(h.app.shell.events().back().text,
              (shell::RejectionText{"platform.app_not_found", R"({"display_name":"없는 앱"})"}));

    h.app.shell.clear_events();
    // The simulated clipboard refuses the next write, so this run starts and its action fails,
    // unlike the refused one above.
    h.sim.desktop.fail(platform::sim::call::kSetClipboardText);
    press("Ctrl+Alt+C");
    const auto to_bar = h.app.heard("bar");
    ASSERT_FALSE(to_bar.empty());
    // Compared up to the skill's id, which leaves the rest of the payload open.
    EXPECT_TRUE(to_bar.back().starts_with(R"(ostrel://shortcut-run-failed {"skill_id":")" + id_text(3)))
        << to_bar.back();
    for (const auto& heard : h.app.heard("main"))
        EXPECT_FALSE(heard.starts_with("ostrel://shortcut-run-failed")) << heard;

    // While another action runs, a press does nothing and says nothing.
    h.app.shell.clear_events();
    {
        // Both chords are pressed while the slot is held. Each has just produced an event at the
        // bar, so the silence below comes from the slot.
        auto guard = begin_exclusive_action(h.app.state->active_run);
        press("Ctrl+Alt+Super+A");
        press("Ctrl+Alt+C");
    }
    EXPECT_TRUE(h.app.heard("bar").empty());
}

// A run that ends abnormally is told to every window as a task that could not finish, and frees the slot.
TEST_F(PressTest, ARunThatEndsAbnormallyIsToldAsAFailedTask) {
    auto fake = std::make_shared<engine::testing::FakePlatform>();
    // The exception leaves the platform call in the middle of the run, a different path from an
    // action that reports its failure.
    fake->on_call = [](const std::string& call) {
        if (call.starts_with("copy_text_to_clipboard")) throw std::runtime_error("the clipboard fell over");
    };
    // Put in place after the fixture has saved the starts and before the press, so the run meets
    // the fake.
    h.app.state->platform = fake;
    press("Ctrl+Alt+K");
    const std::string failed =
        R"(ostrel://start-error {"message":"작업을 끝내지 못했습니다","repairable":false})";
    for (std::string_view window : {"main", "bar"}) {
        const auto heard = h.app.heard(window);
        ASSERT_FALSE(heard.empty()) << window;
        EXPECT_EQ(heard.back(), failed) << window;  // after the run's own start
        // Exactly one event for each window, so the failure is not told twice on its way out.
        EXPECT_EQ(std::ranges::count(heard, failed), 1) << window;
    }
    EXPECT_EQ(h.app.shell.events().back().text, (shell::RejectionText{"codecs.task_failed", "{}"}));
    const auto log = h.app.log();
    ASSERT_FALSE(log.empty());
    // The exception's own text goes to the log, while the windows get the general sentence.
    EXPECT_NE(log.back().find("[runtime] the clipboard fell over"), std::string::npos) << log.back();
    // A slot still held by the broken run would refuse this and block each later action.
    EXPECT_TRUE(begin_exclusive_action(h.app.state->active_run));
}

TEST_F(PressTest, ARecordingTakesThePressAndTheQuietPeriodDropsIt) {
    // The bar may not record shortcuts, whatever the session is.
    EXPECT_EQ(h.call("bar", "set_shortcut_capture", R"({"capturing":true,"session":"s1"})"),
              refused(refusal("단축키는 설정 화면에서 지정하세요")));
    // A session of 129 characters, one with a dot and an empty one are refused; "s-1" below
    // passes, so a hyphen is allowed.
    for (std::string session : {std::string(129, 'a'), std::string("a.b"), std::string()})
        EXPECT_EQ(
            h.call("main", "set_shortcut_capture", R"({"capturing":true,"session":")" + session + "\"}"),
            refused(refusal("단축키 입력을 다시 시작하세요")));
    EXPECT_EQ(h.call("main", "set_shortcut_capture", R"({"capturing":true,"session":"s-1"})"),
              answered("null"));

    press("Ctrl+Alt+K");
    // The press goes to the page as two events, captured and then released, both with the session
    // so the page can tell whether they are for its current recording.
    EXPECT_EQ(h.app.heard("main"),
              (std::vector<std::string>{
                  R"(ostrel://shortcut-captured {"session":"s-1","keys":"Ctrl+Alt+K"})",
                  R"(ostrel://shortcut-capture-released {"session":"s-1","keys":"Ctrl+Alt+K"})"}));
    EXPECT_FALSE(copied());

    // A stop with another session leaves the recording; the page's own stop starts the quiet period.
    EXPECT_EQ(h.call("main", "set_shortcut_capture", R"({"capturing":false,"session":"other"})"),
              answered("null"));
    EXPECT_TRUE(h.app.captures.current_shortcut_capture());
    EXPECT_EQ(h.call("main", "set_shortcut_capture", R"({"capturing":false,"session":"s-1"})"),
              answered("null"));
    h.app.shell.clear_events();
    // 100 ms after the stop the chord is dropped without an event, so keys still held from the
    // recording do not start the skill.
    h.app.clock.advance(100ms);
    press("Ctrl+Alt+K");
    EXPECT_FALSE(copied());
    EXPECT_TRUE(h.app.heard("main").empty());
    // 300 ms after the stop the quiet period is over and the same press runs the skill.
    h.app.clock.advance(200ms);
    press("Ctrl+Alt+K");
    EXPECT_TRUE(copied());
}

TEST_F(PressTest, ARecordingWhoseWindowIsBehindIsCancelledByAPress) {
    // The fixture left the main window in front, which is why this recording is accepted.
    EXPECT_EQ(h.call("main", "set_shortcut_capture", R"({"capturing":true,"session":"s1"})"),
              answered("null"));
    // A second window's recording replaces it and tells the first.
    (void)h.app.shell.show("panel");
    (void)h.app.shell.set_focus("panel");
    h.app.shell.drain();
    h.app.shell.clear_events();
    EXPECT_EQ(h.call("panel", "set_shortcut_capture", R"({"capturing":true,"session":"s2"})"),
              answered("null"));
    // The event names the window and session that lost the recording, so a page can tell whether
    // it is meant.
    EXPECT_EQ(h.app.heard("main"),
              (std::vector<std::string>{
                  R"(ostrel://shortcut-capture-cancelled {"window":"main","session":"s1"})"}));
    // The panel is in front now, so the main window is refused and the panel's recording stays, as
    // the cancellation below shows.
    EXPECT_EQ(h.call("main", "set_shortcut_capture", R"({"capturing":true,"session":"s1"})"),
              refused(refusal("설정 화면을 선택한 뒤 단축키를 지정하세요")));

    h.app.shell.focus_other_program("Editor");
    h.app.shell.drain();
    h.app.shell.clear_events();
    // With another program in front the press is not handed to the page as a recorded chord. It
    // ends the recording and is used up by that, so the skill does not run either.
    press("Ctrl+Alt+K");
    // The main window hears of the panel's cancelled recording, so a listener must look at the
    // window in the payload.
    EXPECT_EQ(h.app.heard("main"),
              (std::vector<std::string>{
                  R"(ostrel://shortcut-capture-cancelled {"window":"panel","session":"s2"})"}));
    EXPECT_FALSE(h.app.captures.current_shortcut_capture());
    EXPECT_FALSE(copied());
}

}  // namespace
}  // namespace ostrel::desktop::commands

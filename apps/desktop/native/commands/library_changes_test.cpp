// Deleting and saving skills through the dispatcher over a real library and the simulated desktop:
// what each failing step leaves behind, the setup save on both of its paths, and the undo that puts a
// setup back when a step fails after the skill was written.
#include <gtest/gtest.h>

#include "app/reservation_watcher.hpp"
#include "commands/command_testing.hpp"
#include "ostrel-core/json/document.hpp"
#include "ostrel-core/model/model_testing.hpp"
#include "ostrel-core/model_json/skill.hpp"
#include "ostrel-core/packs/packs.hpp"
#include "ostrel-storage/bindings.hpp"
#include "ostrel-storage/events.hpp"
#include "ostrel-storage/quick_deck.hpp"
#include "ostrel-storage/reservations.hpp"
#include "ostrel-storage/skills.hpp"
#include "runs/appearances.hpp"
#include "runs/start_methods.hpp"

namespace ostrel::desktop::commands {
namespace {

using testing::answered;
using testing::CommandHarness;
using testing::id_args;
using testing::id_text;
using testing::kBusy;
using testing::refusal;
using testing::refused;

// These four are entries as `heard` gives them: the event name, a space and the JSON payload.
constexpr std::string_view kLibraryChanged = "ostrel://library-changed null";
constexpr std::string_view kAppearancesChanged = "ostrel://button-appearances-changed null";
constexpr std::string_view kShortcutStatusChanged = "ostrel://shortcut-status-changed null";
constexpr std::string_view kReservationsChanged = "ostrel://reservations-changed null";
constexpr std::string_view kAppearance = R"({"background":"#112233","radius":12})";
// Differs from `kAppearance` in both fields, so a look that was put back cannot be mistaken for
// the new one.
constexpr std::string_view kOtherAppearance = R"({"background":"","radius":50})";
// Shared by `open_program`, `kPendingMail` and `schedule_of`, so a skill and its pending program
// refer to the same row.
const std::string kBinding = "00000000-0000-4000-8000-0000000000b1";

// `last` picks the id: the tests find the skill again through `uuid_ending(last)` and
// `id_text(last)`.
core::Skill skill_of(std::uint8_t last, core::Action action, std::string name = "버튼") {
    return testing::numbered_skill(last, {std::move(action)}, std::move(name));
}

// Leaves no execution event behind, so the event lists checked later hold only what the commands
// under test recorded.
core::Skill store(CommandHarness& h, core::Skill skill) {
    return testing::store_in_library(h, std::move(skill));
}

void execute(CommandHarness& h, const std::string& sql) {
    auto done = take_lock(*h.app.state->storage)->execute(sql);
    // A failed ASSERT returns from this helper only; the calling test goes on with the failure
    // recorded.
    ASSERT_TRUE(done) << sql << ": " << done.error().debug();
}

// Every write of a table fails from here on; `allow` lets them through again.
void refuse_inserts(CommandHarness& h, std::string_view table, std::string_view when = "INSERT") {
    // Only the statement kind in `when` is refused, INSERT unless a test asks for DELETE. ABORT
    // undoes the failing statement and reports an error, but leaves an open transaction for the
    // code under test to roll back. The trigger is named after the table alone, so a table can
    // have one at a time, until `allow` drops it.
    execute(h, "CREATE TRIGGER refuse_" + std::string(table) + " BEFORE " + std::string(when) + " ON " +
                   std::string(table) + " BEGIN SELECT RAISE(ABORT, 'refused'); END");
}
void allow(CommandHarness& h, std::string_view table) {
    execute(h, "DROP TRIGGER refuse_" + std::string(table));
}

// Asks storage directly rather than through `get_skill`, so a check does not rest on the command
// layer being tested.
std::optional<core::Skill> stored_skill(CommandHarness& h, std::uint8_t last) {
    return storage::load_skill(*take_lock(*h.app.state->storage), core::testing::uuid_ending(last)).value();
}

// Reduces the recorded events to their types and keeps their order; the save test relies on
// created coming before edited.
std::vector<storage::ExecutionEventType> events(CommandHarness& h) {
    const auto stored = storage::load_execution_events(*take_lock(*h.app.state->storage)).value();
    std::vector<storage::ExecutionEventType> types;
    for (const auto& event : stored) types.push_back(event.event_type);
    return types;
}

// Goes through the `set_starts` command, as a page would, instead of writing the setting. Returns
// the reply's JSON, where "null" means success, so callers compare against that.
std::string set_shortcut(CommandHarness& h, std::uint8_t last, std::string_view keys) {
    return h
        .call("main", "set_starts",
              R"({"id":")" + id_text(last) +
                  R"(","starts":{"enabled":true,"methods":[{"kind":"shortcut","keys":")" + std::string(keys) +
                  R"("}]}})")
        .json;
}

// Reads what is stored, while `registered` reads what the shell holds; a test needs both to see
// that they agree. A skill without starts compares equal to `Starts{}`.
Starts starts_of(CommandHarness& h, std::uint8_t last) {
    return runs::starts_of(runs::load_start_methods(*h.app.state, h.log).value(), id_text(last));
}
// The value `set_shortcut` leaves in storage: switched on, with the shortcut as the single method.
Starts shortcut_starts(std::string keys) { return Starts{true, {start_method::Shortcut{std::move(keys)}}}; }

std::vector<std::string> registered(CommandHarness& h) { return h.app.shell.registered_shortcuts(); }

// The appearance map with one entry for the skill.
std::string appearances_with(std::uint8_t last, std::string_view appearance) {
    return R"({")" + id_text(last) + R"(":)" + std::string(appearance) + "}";
}
// Parsing and writing the map again gives the form a save stores, so a comparison does not hang on
// how the literal above is laid out.
std::string stored_appearances_with(std::uint8_t last, std::string_view appearance) {
    return write_button_appearances_json(
        parse_button_appearances_json(appearances_with(last, appearance)).value());
}

// ---- delete_skill ----

TEST(DeleteSkill, RemovesTheSkillItsStartsAndItsLookAnnouncingBoth) {
    CommandHarness h;
    store(h, skill_of(1, core::testing::copy_text()));
    ASSERT_EQ(set_shortcut(h, 1, "Ctrl+Alt+K"), "null");
    h.app.set_setting(runs::kButtonAppearancesKey, appearances_with(1, kAppearance));
    // Drops whatever the preparation announced, so the list below holds the delete's own events.
    h.app.shell.clear_events();

    EXPECT_EQ(h.call("main", "delete_skill", id_args(id_text(1))), answered("true"));
    EXPECT_FALSE(stored_skill(h, 1));
    EXPECT_EQ(starts_of(h, 1), Starts{});
    EXPECT_TRUE(registered(h).empty());
    EXPECT_EQ(h.app.setting(runs::kButtonAppearancesKey), "{}");
    EXPECT_EQ(events(h), (std::vector{storage::ExecutionEventType::SkillDeleted}));
    // The library event comes last although the rows go first: it is sent only once the starts and
    // the look are cleared as well, and a failure in between keeps it back.
    EXPECT_EQ(h.app.heard("bar"),
              (std::vector<std::string>{std::string(kShortcutStatusChanged), std::string(kAppearancesChanged),
                                        std::string(kLibraryChanged)}));
    h.app.shell.clear_events();

    // The second time nothing is stored: false, nothing recorded, nothing announced.
    EXPECT_EQ(h.call("main", "delete_skill", id_args(id_text(1))), answered("false"));
    EXPECT_EQ(events(h).size(), 1u);
    EXPECT_TRUE(h.app.heard("bar").empty());

    // Without a look, only the library changes.
    store(h, skill_of(2, core::testing::copy_text()));
    // This skill never had a shortcut either, so no shortcut event is due.
    EXPECT_EQ(h.call("main", "delete_skill", id_args(id_text(2))), answered("true"));
    EXPECT_EQ(h.app.heard("bar"), (std::vector<std::string>{std::string(kLibraryChanged)}));
}

// An id never stored answers false whatever the settings hold: a value that cannot be read is left as it
// is, nothing is recorded and nothing announced.
TEST(DeleteSkill, AnUnknownIdAnswersFalseEvenBesideAnUnreadableSetting) {
    struct Case {
        std::string_view key;
        std::string_view value;
    };
    // Each setting is tried with text that is no JSON at all; the look also with valid JSON of the
    // wrong shape, the starts also with an object cut short.
    for (const Case& c :
         {Case{runs::kButtonAppearancesKey, "not json"}, Case{runs::kStartMethodsKey, "not json"},
          Case{runs::kButtonAppearancesKey, "[1]"}, Case{runs::kStartMethodsKey, "{"}}) {
        CommandHarness h;
        store(h, skill_of(1, core::testing::copy_text()));
        h.app.set_setting(c.key, c.value);
        h.app.shell.clear_events();
        // A well-formed id, unlike the `abc` of the next test, so it is looked up and simply finds
        // no row.
        EXPECT_EQ(h.call("main", "delete_skill", id_args("00000000-0000-4000-8000-000000000042")),
                  answered("false"))
            << c.key << " = " << c.value;
        EXPECT_EQ(h.app.setting(c.key), c.value);
        EXPECT_TRUE(events(h).empty());
        EXPECT_TRUE(h.app.heard("bar").empty());
        EXPECT_TRUE(stored_skill(h, 1));
        // A slot left claimed would make every later exclusive action answer busy.
        EXPECT_FALSE(take_lock(*h.app.state->active_run)->has_value());
    }
}

TEST(DeleteSkill, EachFailingStepLeavesWhatFollowsItAndARetryClearsTheRest) {
    CommandHarness h;
    const auto template_id = core::to_string(core::find_template("windows.capture-region")->skill.id);
    // Brings back the full starting state between the steps: the skill is stored again only if an
    // earlier step removed it, while the shortcut and the look are set each time.
    const auto prepare = [&] {
        if (!stored_skill(h, 1)) store(h, skill_of(1, core::testing::copy_text()));
        ASSERT_EQ(set_shortcut(h, 1, "Ctrl+Alt+K"), "null");
        h.app.set_setting(runs::kButtonAppearancesKey, appearances_with(1, kAppearance));
        h.app.shell.clear_events();
    };
    prepare();
    // This holds the refusal for an id that is no UUID. Such an id is refused as not found, where
    // a well-formed unknown one answers false.
    const std::string storage_failure = h.call("main", "delete_skill", id_args("abc")).json;
    EXPECT_EQ(storage_failure, refusal("찾을 수 없는 Skill입니다"));
    EXPECT_EQ(h.call("main", "delete_skill", id_args(template_id)),
              refused(refusal("기본팩은 사본을 만들어 수정하세요")));
    {
        // Stands in for another running action; the inner scope gives the slot back before the
        // next delete.
        auto guard = begin_exclusive_action(h.app.state->active_run);
        ASSERT_TRUE(guard);
        EXPECT_EQ(h.call("main", "delete_skill", id_args(id_text(1))), refused(std::string(kBusy)));
    }
    EXPECT_TRUE(stored_skill(h, 1));

    // The transaction fails: everything stays.
    refuse_inserts(h, "skills", "DELETE");
    // The reply is kept because the next step expects the same text when the event insert is
    // refused: a page sees one storage refusal whichever table failed.
    const auto refused_delete = h.call("main", "delete_skill", id_args(id_text(1)));
    EXPECT_FALSE(refused_delete.ok);
    allow(h, "skills");
    EXPECT_TRUE(stored_skill(h, 1));
    EXPECT_EQ(starts_of(h, 1), shortcut_starts("Ctrl+Alt+K"));
    EXPECT_EQ(h.app.setting(runs::kButtonAppearancesKey), appearances_with(1, kAppearance));
    EXPECT_TRUE(events(h).empty());

    // The event is not recorded: the rows are gone, the starts and the look stay, nothing is announced;
    // the retry finds no rows, answers false and clears both.
    refuse_inserts(h, "execution_events");
    EXPECT_EQ(h.call("main", "delete_skill", id_args(id_text(1))), refused(refused_delete.json));
    allow(h, "execution_events");
    EXPECT_FALSE(stored_skill(h, 1));
    EXPECT_EQ(starts_of(h, 1), shortcut_starts("Ctrl+Alt+K"));
    EXPECT_EQ(h.app.setting(runs::kButtonAppearancesKey), appearances_with(1, kAppearance));
    EXPECT_TRUE(h.app.heard("bar").empty());
    // False says only that no rows were found, not that nothing was done. The starts and the look
    // are announced, but not the library, whose rows went in the earlier call.
    EXPECT_EQ(h.call("main", "delete_skill", id_args(id_text(1))), answered("false"));
    EXPECT_EQ(starts_of(h, 1), Starts{});
    EXPECT_TRUE(registered(h).empty());
    EXPECT_EQ(h.app.setting(runs::kButtonAppearancesKey), "{}");
    EXPECT_EQ(h.app.heard("bar"), (std::vector<std::string>{std::string(kShortcutStatusChanged),
                                                            std::string(kAppearancesChanged)}));

    // The starts cannot be read: the rows and the event are written, the look stays.
    prepare();
    // Kept so that the step after this one can begin from readable starts again.
    const auto starts_text = h.app.setting(runs::kStartMethodsKey);
    h.app.set_setting(runs::kStartMethodsKey, "{");
    EXPECT_EQ(h.call("main", "delete_skill", id_args(id_text(1))),
              refused(refusal("시작 방법을 읽지 못했습니다")));
    EXPECT_FALSE(stored_skill(h, 1));
    // The only event so far: the earlier delete had its insert refused, and its retry found no
    // rows to record.
    EXPECT_EQ(events(h), (std::vector{storage::ExecutionEventType::SkillDeleted}));
    EXPECT_EQ(h.app.setting(runs::kButtonAppearancesKey), appearances_with(1, kAppearance));
    EXPECT_TRUE(h.app.heard("bar").empty());

    // The look cannot be read: the starts are removed by then.
    h.app.set_setting(runs::kStartMethodsKey, starts_text);
    prepare();
    h.app.set_setting(runs::kButtonAppearancesKey, "[");
    EXPECT_EQ(h.call("main", "delete_skill", id_args(id_text(1))),
              refused(refusal("버튼 모양을 읽지 못했습니다")));
    EXPECT_FALSE(stored_skill(h, 1));
    EXPECT_EQ(starts_of(h, 1), Starts{});
    // The unreadable text is left as it was, not replaced by an empty map.
    EXPECT_EQ(h.app.setting(runs::kButtonAppearancesKey), "[");
    EXPECT_FALSE(take_lock(*h.app.state->active_run)->has_value());
}

// ---- save_skill ----

TEST(SaveSkill, StoresRecordsCreatedThenEditedAndKeepsTheSkillWhenTheEventFails) {
    CommandHarness h;
    const auto args = [](const core::Skill& skill) {
        return R"({"skill":)" + core::json::write_json_document_as(skill) + "}";
    };
    EXPECT_EQ(h.call("main", "save_skill", args(skill_of(1, core::testing::copy_text()))), answered("null"));
    // The same id with another name: saving over a stored skill replaces it and counts as an edit.
    EXPECT_EQ(h.call("main", "save_skill", args(skill_of(1, core::testing::copy_text(), "새 이름"))),
              answered("null"));
    EXPECT_EQ(stored_skill(h, 1)->name, "새 이름");
    EXPECT_EQ(events(h), (std::vector{storage::ExecutionEventType::SkillCreated,
                                      storage::ExecutionEventType::SkillEdited}));
    // One library event for each save, whether it created or edited.
    EXPECT_EQ(h.app.heard("bar"), (std::vector<std::string>(2, std::string(kLibraryChanged))));

    h.app.shell.clear_events();
    refuse_inserts(h, "execution_events");
    // The skill is written before its event, and this command does not take it back: it fails, the
    // skill stays and no page is told. `save_skill_setup` undoes its work in the same situation.
    EXPECT_FALSE(h.call("main", "save_skill", args(skill_of(2, core::testing::copy_text()))).ok);
    EXPECT_TRUE(stored_skill(h, 2));
    EXPECT_TRUE(h.app.heard("bar").empty());

    // A name of two spaces is refused just like a missing one.
    auto unnamed = skill_of(3, core::testing::copy_text(), "  ");
    EXPECT_EQ(h.call("main", "save_skill", args(unnamed)), refused(refusal("이름을 입력하세요")));
    // Held to the end of the test, so the valid skill below is turned away by the slot alone.
    auto guard = begin_exclusive_action(h.app.state->active_run);
    EXPECT_EQ(h.call("main", "save_skill", args(skill_of(3, core::testing::copy_text()))),
              refused(std::string(kBusy)));
}

// A megabyte of text where a name was expected is refused by its beginning, not echoed whole.
TEST(SaveSkill, ARefusalQuotesOnlyTheBeginningOfAHugeValue) {
    CommandHarness h;
    // 1 << 20 is 1,048,576 characters. They go in as the action's `type`, where parsing fails on
    // an unknown variant and wants to quote it.
    const std::string huge(1 << 20, 'x');
    const std::string skill = R"({"schema_version":9,"id":"00000000-0000-4000-8000-000000000001","name":"a",)"
                              R"("icon":{"kind":"builtin","value":"copy"},"actions":[{"type":")" +
                              huge + R"(","params":{}}],"kind":"skill"})";
    const auto reply = h.call("main", "save_skill", R"({"skill":)" + skill + "}");
    EXPECT_FALSE(reply.ok);
    // The quote stops after 100 characters and is marked with an ellipsis (U+2026) inside the
    // backticks; the expected variants follow.
    EXPECT_TRUE(
        reply.json.starts_with(R"("invalid args `skill` for command `save_skill`: unknown variant `)" +
                               std::string(100, 'x') + "\u2026`, expected one of `apply_environment`"))
        << reply.json.substr(0, 300);
    // Bounds the whole reply, the list of variants included, not just the quoted part.
    EXPECT_LT(reply.json.size(), 1000u);
}

// ---- save_skill_setup ----

std::string setup_args(const core::Skill& skill, std::string_view appearance = kAppearance,
                       std::string_view shortcut = "null", std::string_view pending = "null") {
    // The look, shortcut and program are pasted in as raw JSON, so a caller passes `null` bare but
    // a shortcut with its own quotes.
    return R"({"skill":)" + core::json::write_json_document_as(skill) + R"(,"appearance":)" +
           std::string(appearance) + R"(,"shortcut":)" + std::string(shortcut) + R"(,"pendingApp":)" +
           std::string(pending) + "}";
}

// The action only names `kBinding`; a test that needs the program's row stores it or passes
// `kPendingMail`.
core::Skill open_program(std::uint8_t last, std::string name = "메일") {
    return skill_of(last, core::testing::open_app(kBinding, "메일"), std::move(name));
}
const std::string kPendingMail =
    R"({"binding_id":")" + kBinding + R"(","display_name":"메일","kind":"apps_folder","target":"Mail!App"})";

// A deck whose single place belongs to skill 1, used to see that the skill keeps its place when an
// edit is undone.
std::vector<storage::QuickDeckBinding> deck_of_one() {
    return {storage::QuickDeckBinding{core::testing::uuid_ending(1), std::nullopt, std::nullopt}};
}

std::optional<storage::AppBindingRecord> binding(CommandHarness& h) {
    return storage::load_app_binding(*take_lock(*h.app.state->storage), kBinding).value();
}

TEST(SaveSkillSetup, StoresTheSkillItsLookItsProgramAndItsTrimmedShortcut) {
    CommandHarness h;
    // The skill and the program are both new here, and the spaces round the keys are there to be
    // trimmed.
    EXPECT_EQ(h.call("main", "save_skill_setup",
                     setup_args(open_program(1), kAppearance, R"("  Ctrl+Alt+K ")", kPendingMail)),
              answered("null"));
    EXPECT_EQ(stored_skill(h, 1), open_program(1));
    EXPECT_EQ(binding(h)->target, "Mail!App");
    EXPECT_EQ(h.app.setting(runs::kButtonAppearancesKey), stored_appearances_with(1, kAppearance));
    EXPECT_EQ(starts_of(h, 1), shortcut_starts("Ctrl+Alt+K"));
    EXPECT_EQ(registered(h), (std::vector<std::string>{"Ctrl+Alt+K"}));
    EXPECT_EQ(events(h), (std::vector{storage::ExecutionEventType::SkillCreated}));
    // The same order as after a delete: starts, look, library.
    EXPECT_EQ(h.app.heard("bar"),
              (std::vector<std::string>{std::string(kShortcutStatusChanged), std::string(kAppearancesChanged),
                                        std::string(kLibraryChanged)}));

    // Saved again with a shortcut of only spaces: the starts are stored off.
    EXPECT_EQ(h.call("main", "save_skill_setup", setup_args(open_program(1), kAppearance, R"("   ")")),
              answered("null"));
    // The stored starts and the shell are checked separately, since a key could be forgotten in
    // one and still held by the other.
    EXPECT_EQ(starts_of(h, 1), Starts{});
    EXPECT_TRUE(registered(h).empty());
    EXPECT_EQ(events(h).back(), storage::ExecutionEventType::SkillEdited);
}

TEST(SaveSkillSetup, RefusesBeforeTheSlotWhatNeedsNoLibraryAndTheRestOnlyWithTheSlot) {
    CommandHarness h;
    const auto template_skill = core::find_template("windows.capture-region")->skill;
    auto unnamed = open_program(1, " ");
    // The start lies one second in the past, which would be refused with a message about the time.
    // With the slot taken the answer is busy instead, so the time is checked only after the slot
    // is claimed.
    const auto schedule =
        skill_of(2, core::action::ProgramSchedule{
                        {core::AppRef{kBinding, "메일"}, h.app.clock.wall_s() - 1, std::nullopt}});
    // Held through the whole test. A refusal with a text of its own was therefore decided before
    // the slot was asked for, while a busy one got as far as the slot.
    auto guard = begin_exclusive_action(h.app.state->active_run);
    ASSERT_TRUE(guard);
    EXPECT_EQ(h.call("main", "save_skill_setup", setup_args(unnamed)), refused(refusal("이름을 입력하세요")));
    EXPECT_EQ(h.call("main", "save_skill_setup", setup_args(template_skill)),
              refused(refusal("기본팩은 사본을 만들어 수정하세요")));
    // First a background that is no usable color, then a radius of 51; both give the same message.
    EXPECT_EQ(
        h.call("main", "save_skill_setup", setup_args(open_program(1), R"({"background":"red","radius":1})")),
        refused(refusal("버튼 색상, 모서리 또는 이미지를 확인하세요")));
    EXPECT_EQ(
        h.call("main", "save_skill_setup", setup_args(open_program(1), R"({"background":"","radius":51})")),
        refused(refusal("버튼 색상, 모서리 또는 이미지를 확인하세요")));
    EXPECT_EQ(h.call("main", "save_skill_setup", setup_args(schedule)), refused(std::string(kBusy)));
    // Nothing is wrong with this setup, so the slot is all that stands in its way.
    EXPECT_EQ(h.call("main", "save_skill_setup", setup_args(open_program(1))), refused(std::string(kBusy)));
    EXPECT_FALSE(stored_skill(h, 1));
    EXPECT_FALSE(stored_skill(h, 2));
    // Arguments are parsed before the handler runs, so a wrong type is named even while the slot
    // is taken.
    EXPECT_EQ(h.call("main", "save_skill_setup", R"({"skill":5,"appearance":{}})"),
              refused(R"("invalid args `skill` for command `save_skill_setup`: invalid type: integer `5`, )"
                      R"(expected struct Skill")"));
}

TEST(SaveSkillSetup, AFailedEventPutsANewSkillBackToNothing) {
    CommandHarness h;
    refuse_inserts(h, "execution_events");
    // Every part of this setup is new, so afterwards each must be gone rather than back at an
    // older value.
    const auto failed = h.call("main", "save_skill_setup",
                               setup_args(open_program(1), kAppearance, R"("Ctrl+Alt+K")", kPendingMail));
    EXPECT_FALSE(failed.ok);
    EXPECT_NE(failed.json.find("message"), std::string::npos) << failed.json;
    EXPECT_FALSE(stored_skill(h, 1));
    EXPECT_FALSE(binding(h));
    // The setting ends up absent, as it was before the save, and not as the empty map a delete
    // leaves behind.
    EXPECT_EQ(h.app.setting(runs::kButtonAppearancesKey), std::nullopt);
    EXPECT_EQ(starts_of(h, 1), Starts{});
    EXPECT_TRUE(registered(h).empty());
    EXPECT_FALSE(take_lock(*h.app.state->active_run)->has_value());
}

TEST(SaveSkillSetup, AFailedEventPutsAnEditedSkillBackWithItsDeckPlaceLookAndStarts) {
    CommandHarness h;
    // The old name, program, look and shortcut all differ from the new ones, so each can be told
    // apart after the undo.
    store(h, open_program(1, "옛 이름"));
    ASSERT_TRUE(
        storage::upsert_app_binding(*take_lock(*h.app.state->storage),
                                    {kBinding, "메일", storage::AppBindingKind::AppsFolder, "Mail!App"}));
    ASSERT_TRUE(storage::replace_quick_deck(*take_lock(*h.app.state->storage), deck_of_one()));
    ASSERT_EQ(set_shortcut(h, 1, "Ctrl+Alt+J"), "null");
    const std::string old_look = appearances_with(1, kOtherAppearance);
    h.app.set_setting(runs::kButtonAppearancesKey, old_look);

    // The new version names a program of its own, picked in the editor and not stored yet.
    const std::string picked = "00000000-0000-4000-8000-0000000000b2";
    auto edited = skill_of(1, core::testing::open_app(picked, "사진"), "새 이름");
    const std::string pending = R"({"binding_id":")" + picked +
                                R"(","display_name":"사진","kind":"apps_folder","target":"Photos!App"})";
    // Only the event insert is refused, so the skill itself can be written and then has to be put
    // back.
    refuse_inserts(h, "execution_events");
    EXPECT_FALSE(
        h.call("main", "save_skill_setup", setup_args(edited, kAppearance, R"("Ctrl+Alt+K")", pending)).ok);

    EXPECT_EQ(stored_skill(h, 1), open_program(1, "옛 이름"));
    EXPECT_EQ(storage::load_quick_deck(*take_lock(*h.app.state->storage)).value(), deck_of_one());
    // Compared with the text exactly as it was set, not rewritten by the codec: the undo must
    // return the setting unchanged.
    EXPECT_EQ(h.app.setting(runs::kButtonAppearancesKey), old_look);
    // The newly picked program's row is gone, while the one under `kBinding`, which the restored
    // skill uses, is still there.
    EXPECT_FALSE(storage::load_app_binding(*take_lock(*h.app.state->storage), picked).value());
    EXPECT_TRUE(binding(h));
    EXPECT_EQ(starts_of(h, 1), shortcut_starts("Ctrl+Alt+J"));
    // The old key is the only one registered, so the shell has followed the stored starts back.
    EXPECT_EQ(registered(h), (std::vector<std::string>{"Ctrl+Alt+J"}));
}

TEST(SaveSkillSetup, RefusedStartsPutTheSkillBack) {
    CommandHarness h;
    store(h, skill_of(2, core::testing::copy_text(), "다른 버튼"));
    // Another skill takes the keys first, which makes the starts the failing step of the save
    // below.
    ASSERT_EQ(set_shortcut(h, 2, "Ctrl+Alt+K"), "null");
    const auto taken = h.call("main", "save_skill_setup",
                              setup_args(open_program(1), kAppearance, R"("Ctrl+Alt+K")", kPendingMail));
    // The refusal names the skill that holds the keys.
    EXPECT_EQ(taken, refused(refusal("이미 ‘다른 버튼’에서 사용 중입니다. 다른 키를 누르세요.")));
    EXPECT_FALSE(stored_skill(h, 1));
    EXPECT_FALSE(binding(h));
    EXPECT_EQ(h.app.setting(runs::kButtonAppearancesKey), std::nullopt);
    // No created event remains for a save that was put back; `store` and `set_shortcut` record
    // none themselves.
    EXPECT_EQ(events(h).size(), 0u);
}

// Times are wall-clock seconds, and either may be missing: a schedule can be made with only a
// start or only a close.
core::Skill schedule_of(std::uint8_t last, std::optional<std::int64_t> start,
                        std::optional<std::int64_t> close) {
    return skill_of(last, core::action::ProgramSchedule{{core::AppRef{kBinding, "메일"}, start, close}},
                    "예약");
}

TEST(SaveSkillSetup, AScheduleIsOneTransactionWithItsReservationsAndRemovesTheSkillsStarts) {
    CommandHarness h;
    const std::int64_t now = h.app.clock.wall_s();
    // The button was a shortcut start before it became a schedule.
    store(h, skill_of(1, core::testing::copy_text()));
    ASSERT_EQ(set_shortcut(h, 1, "Ctrl+Alt+K"), "null");
    h.app.shell.clear_events();

    // `now` itself is already too late, for a start and for a close alike. Further down `now + 1`
    // is accepted, so the time must be strictly later.
    EXPECT_EQ(h.call("main", "save_skill_setup", setup_args(schedule_of(1, now, std::nullopt))),
              refused(refusal("예약할 시각은 지금보다 나중으로 지정하세요.")));
    EXPECT_EQ(h.call("main", "save_skill_setup", setup_args(schedule_of(1, std::nullopt, now))),
              refused(refusal("예약할 시각은 지금보다 나중으로 지정하세요.")));
    // The time is fine here, so the shortcut alone is refused. The later save passes two spaces
    // instead, which count as no shortcut.
    EXPECT_EQ(h.call("main", "save_skill_setup",
                     setup_args(schedule_of(1, now + 60, std::nullopt), kAppearance, R"("Ctrl+Alt+L")")),
              refused(refusal("예약은 단축키로 시작하지 않습니다.")));
    // None of the three refusals has touched the starts the button had before.
    EXPECT_EQ(starts_of(h, 1), shortcut_starts("Ctrl+Alt+K"));

    // Its transaction fails: nothing of it stays, and the starts it removed are back.
    refuse_inserts(h, "program_reservations");
    EXPECT_FALSE(h.call("main", "save_skill_setup",
                        setup_args(schedule_of(1, now + 60, std::nullopt), kAppearance, "null", kPendingMail))
                     .ok);
    allow(h, "program_reservations");
    // The trigger sits on the reservations table, yet the schedule and its program row are missing
    // too: the three are stored together or not at all.
    EXPECT_EQ(stored_skill(h, 1), skill_of(1, core::testing::copy_text()));
    EXPECT_FALSE(binding(h));
    EXPECT_EQ(starts_of(h, 1), shortcut_starts("Ctrl+Alt+K"));
    EXPECT_EQ(registered(h), (std::vector<std::string>{"Ctrl+Alt+K"}));
    // Drops what the failed save may have announced while it removed the starts and put them back.
    h.app.shell.clear_events();

    // Only a close time, in the future: saved with its look, program and reservation, no event recorded.
    EXPECT_EQ(h.call("main", "save_skill_setup",
                     setup_args(schedule_of(1, std::nullopt, now + 1), kAppearance, R"("  ")", kPendingMail)),
              answered("null"));
    EXPECT_EQ(stored_skill(h, 1), schedule_of(1, std::nullopt, now + 1));
    EXPECT_TRUE(binding(h));
    EXPECT_EQ(h.app.setting(runs::kButtonAppearancesKey), stored_appearances_with(1, kAppearance));
    const auto reservations =
        storage::list_skill_reservations(*take_lock(*h.app.state->storage), core::testing::uuid_ending(1))
            .value();
    // Only the close time was given, so there is a single row, due at `now + 1`. The ASSERT ends
    // the test before the index below could reach into an empty list.
    ASSERT_EQ(reservations.size(), 1u);
    EXPECT_EQ(reservations[0].due_at, now + 1);
    EXPECT_EQ(starts_of(h, 1), Starts{});
    EXPECT_TRUE(registered(h).empty());
    EXPECT_TRUE(events(h).empty());
    // The reservations are announced last. There is no appearance event here, unlike after the
    // setup save of a program button, although the look was stored.
    EXPECT_EQ(h.app.heard("bar"),
              (std::vector<std::string>{std::string(kShortcutStatusChanged), std::string(kLibraryChanged),
                                        std::string(kReservationsChanged)}));
}

}  // namespace
}  // namespace ostrel::desktop::commands

// The library's commands through the dispatcher over a real library: the list and its visibility rule,
// one unreadable row failing the list and the count, reading, copying and renaming.
#include "commands/library.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "commands/command_testing.hpp"
#include "library/kept.hpp"
#include "ostrel-core/json/value.hpp"
#include "ostrel-core/json/writer.hpp"
#include "ostrel-core/model/model_testing.hpp"
#include "ostrel-core/model/skill_predicates.hpp"
#include "ostrel-core/model_json/skill.hpp"
#include "ostrel-core/packs/packs.hpp"
#include "ostrel-storage/data_folder.hpp"
#include "ostrel-storage/events.hpp"
#include "ostrel-storage/skills.hpp"

namespace ostrel::desktop::commands {
namespace {

using testing::answered;
using testing::CommandHarness;
using testing::id_args;
using testing::id_text;
using testing::kBusy;
using testing::refusal;
using testing::refused;

// The defaults describe a skill that the list shows, so a test spells out only the part it varies.
// `last` sets the ending of the id, and `id_text` with the same number gives that id back as text.
core::Skill store(CommandHarness& h, std::uint8_t last, std::vector<core::Action> actions,
                  std::optional<core::SkillKind> kind = core::SkillKind::Skill, std::uint32_t version = 9,
                  std::string name = "버튼") {
    return testing::store_in_library(
        h, testing::numbered_skill(last, std::move(actions), std::move(name), kind, version));
}

// Wraps a single chord in the list SendHotkey takes. The key goes in exactly as given, letter case
// included, and the "D" and "d" rows of the visibility table depend on that.
core::Action hotkey(std::vector<core::Modifier> modifiers, std::string key) {
    return core::action::SendHotkey{{core::KeyChord{std::move(modifiers), std::move(key)}}};
}

// The ids of the listed entries, in list order.
std::vector<std::string> listed_ids(CommandHarness& h) {
    // A refusal is recorded with its JSON as the failure text. EXPECT is used because gtest's
    // ASSERT macros return void and cannot stand in a function that has a result.
    const auto reply = h.call("main", "list_skills");
    EXPECT_TRUE(reply.ok) << reply.json;
    auto value = core::json::parse_json_value(reply.json);
    std::vector<std::string> ids;
    for (const auto& entry : value->as_array()) ids.push_back(std::string(entry.find("id")->as_string()));
    return ids;
}

// Builds the expected tail of the list: pack order first, then the order within each pack, leaving
// out what `is_offered_skill` turns down. Comparing it with listed ids therefore checks order as
// well as membership.
std::vector<std::string> template_ids() {
    std::vector<std::string> ids;
    for (const core::Pack& pack : core::basic_packs())
        for (const auto& entry : pack.skills)
            if (core::is_offered_skill(entry.skill)) ids.push_back(core::to_string(entry.skill.id));
    return ids;
}

// The lock guard is a temporary that ends with the statement, so later dispatcher calls can take
// the storage lock again. A load that fails also gives 0.
std::size_t events_recorded(CommandHarness& h) {
    auto events = storage::load_execution_events(*take_lock(*h.app.state->storage));
    return events ? events->size() : 0;
}

TEST(ListSkills, AnEmptyLibraryListsTheOfferedTemplatesWithTimesZero) {
    CommandHarness h;
    EXPECT_EQ(listed_ids(h), template_ids());
    const auto reply = h.call("main", "list_skills");
    const auto list = core::json::parse_json_value(reply.json);
    // Without this an empty list would skip the loop below and pass without checking a time.
    ASSERT_FALSE(list->as_array().empty());
    // Joins the two times as JSON text, so one comparison covers both: 0 and 0 give "00", while 0
    // and 15 would give "015".
    for (const auto& entry : list->as_array())
        EXPECT_EQ(core::json::to_compact_json(*entry.find("created_at")) +
                      core::json::to_compact_json(*entry.find("updated_at")),
                  "00");
    EXPECT_EQ(h.call("main", "count_hidden_buttons"), answered("0"));
}

TEST(ListSkills, ListsOnlyWhatThisVersionOffersAndCountsTheRestAsHidden) {
    CommandHarness h;
    using core::Modifier;
    // `version` comes last with a default, so only the two rows that need an older one, 7 and 5,
    // have to give it.
    struct Case {
        const char* label;
        std::uint8_t id;
        std::vector<core::Action> actions;
        std::optional<core::SkillKind> kind;
        bool listed;
        std::uint32_t version = 9;
    };
    // Rows 1 and 2 are the ones expected in the list. Rows 2 and 3 differ only in the case of the
    // key, so between them they pin down that "D" is offered and "d" is not.
    const Case cases[] = {
        {"copy text", 1, {core::testing::copy_text()}, core::SkillKind::Skill, true},
        {"win+D", 2, {hotkey({Modifier::Win}, "D")}, core::SkillKind::Skill, true},
        {"win+d", 3, {hotkey({Modifier::Win}, "d")}, core::SkillKind::Skill, false},
        {"ctrl+shift+V", 4, {hotkey({Modifier::Ctrl, Modifier::Shift}, "V")}, core::SkillKind::Skill, false},
        {"saved mode", 5, {core::testing::copy_text()}, core::SkillKind::Mode, false, 7},
        {"two actions, no kind",
         6,
         {core::testing::copy_text(), core::testing::open_web()},
         std::nullopt,
         false,
         5},
        {"open document", 7, {core::testing::document_input()}, core::SkillKind::Skill, false},
        {"notify", 8, {core::action::Notify{{"제목", "본문"}}}, core::SkillKind::Skill, false},
        {"full-screen capture",
         9,
         {core::action::Capture{{core::capture_command::FullScreen{core::capture_output::Clipboard{}}}}},
         core::SkillKind::Skill,
         false},
    };
    // Counted from the table and not written as a number, so a new row keeps the last check right.
    // With the nine rows here, two are listed and `hidden` ends at 7.
    std::size_t hidden = 0;
    for (const Case& c : cases) {
        store(h, c.id, c.actions, c.kind, c.version);
        if (!c.listed) ++hidden;
    }
    // The two listed rows come first in either order and take indexes 0 and 1, which is why the
    // last check compares with the templates from index 2 on. A further listed row means raising
    // that offset.
    const auto ids = listed_ids(h);
    for (const Case& c : cases) {
        // Looks for the id anywhere in the list, because skills stored in quick succession have no
        // fixed order among themselves.
        const bool listed = std::ranges::find(ids, id_text(c.id)) != ids.end();
        EXPECT_EQ(listed, c.listed) << c.label;
        // Hidden or not, the skill reads back whole.
        const auto got = h.call("main", "get_skill", id_args(id_text(c.id)));
        EXPECT_TRUE(got.ok && got.json.find(id_text(c.id)) != std::string::npos) << c.label << got.json;
    }
    // The expected reply is "7", the unlisted rows alone, so nothing from the built-in packs may
    // add to the count.
    EXPECT_EQ(h.call("main", "count_hidden_buttons"), answered(std::to_string(hidden)));
    // Stored skills first, then the templates.
    EXPECT_EQ(std::vector<std::string>(ids.begin() + 2, ids.end()), template_ids());
}

TEST(ListSkills, OneUnreadableStoredSkillFailsTheListAndTheCount) {
    CommandHarness h;
    store(h, 1, {core::testing::copy_text()});
    store(h, 2, {core::testing::copy_text()});
    // Raw SQL gets past the store functions. The row stays valid JSON but has the number 5 where
    // the action's text belongs. Skill 1 is left intact, so the refusals below show that readable
    // rows are not listed without the broken one.
    ASSERT_TRUE(take_lock(*h.app.state->storage)
                    ->execute("UPDATE actions SET params_json = '{\"text\":5}' WHERE skill_id = '" +
                              id_text(2) + "'"));
    const std::string unreadable = refusal("저장한 Skill을 읽을 수 없습니다");
    EXPECT_EQ(h.call("main", "list_skills"), refused(unreadable));
    EXPECT_EQ(h.call("main", "count_hidden_buttons"), refused(unreadable));
    // `startup` carries the same list in its reply, so it has to fail with the same message and
    // not answer with a part of it.
    EXPECT_EQ(h.call("main", "startup"), refused(unreadable));
}

TEST(ListSkills, TheKeptListFollowsEveryChangeOfTheFileWhoeverMadeIt) {
    CommandHarness h;
    store(h, 1, {core::testing::copy_text()});
    // This call also makes the first read, so the changes below are tested against a list that has
    // already been kept. The one stored skill must be in front, because stored skills precede the
    // templates.
    ASSERT_EQ(listed_ids(h).front(), id_text(1));
    auto first = library::read_library_list(*h.app.state, h.log);
    auto again = library::read_library_list(*h.app.state, h.log);
    ASSERT_TRUE(first && again);
    // Compares the addresses of the two results and not their contents, so a second read that
    // built an equal list would still fail here.
    EXPECT_EQ(first->get(), again->get()) << "an unchanged file is not read again";

    // A commit by another connection, as the bridge makes them.
    {
        // The second connection closes at the end of this block. Its commit passes through nothing
        // the program's own connection does, so the kept list has to find the change in the
        // database file.
        auto other = storage::open_database(storage::database_path(h.app.data_folder));
        ASSERT_TRUE(other);
        ASSERT_TRUE(storage::store_skill(*other, testing::numbered_skill(2, {core::testing::copy_text()})));
    }
    // Skills stored within one tick of the clock tie on their time, so the tests look for an id and
    // not for its place.
    const auto committed = listed_ids(h);
    EXPECT_EQ(std::count(committed.begin(), committed.end(), id_text(2)), 1);

    // A change on the program's own connection.
    ASSERT_TRUE(take_lock(*h.app.state->storage)
                    ->execute("UPDATE skills SET name = '새 이름' WHERE id = '" + id_text(1) + "'"));
    const auto listed = h.call("main", "list_skills");
    EXPECT_NE(listed.json.find("새 이름"), std::string::npos) << listed.json;

    // A list read inside a transaction that is then rolled back is not kept.
    {
        // `db` holds the storage lock for the whole block. `tx` is never committed and is
        // destroyed before `db`, so the rollback happens under the lock, and the lock is free
        // again before `listed_ids` goes through the dispatcher.
        auto db = take_lock(*h.app.state->storage);
        auto tx = db->begin();
        ASSERT_TRUE(tx);
        ASSERT_TRUE(
            storage::upsert_skill_rows(*tx, testing::numbered_skill(3, {core::testing::copy_text()})));
        // Takes the connection that is already locked, and reads on the one the transaction is
        // open on, so it sees the row for skill 3 before any commit.
        auto inside = library::kept_visible_skills(*h.app.state, *db, h.log);
        ASSERT_TRUE(inside);
        EXPECT_TRUE(std::ranges::any_of((*inside)->entries, [](const library::VisibleSkill& entry) {
            return core::to_string(entry.summary.id) == id_text(3);
        }));
    }
    const auto after = listed_ids(h);
    // Skill 3 was in the list read a moment ago and must be gone, while skill 2, which was
    // committed, must remain. Had the inside list been kept, the first check would find 3.
    EXPECT_EQ(std::count(after.begin(), after.end(), id_text(3)), 0);
    EXPECT_EQ(std::count(after.begin(), after.end(), id_text(2)), 1);
}

TEST(ListSkills, TheLongReadsLeaveTheLibraryConnectionToTheShortCalls) {
    CommandHarness h;
    store(h, 1, {core::testing::copy_text()});
    // While a list or an export holds the reading connection, a short call still answers.
    library::Reader reading(*h.app.state);
    // `reading` lives until the end of the test, so both calls are made while it is held. The
    // theme is null because this fresh library has none stored.
    EXPECT_EQ(h.call("main", "get_theme"), answered("null"));
    EXPECT_EQ(h.call("main", "get_ui_locale"), answered(R"("ko")"));
}

TEST(Startup, AnswersTheLibraryListAndWhetherTheInstalledAppsWereRead) {
    CommandHarness h;
    store(h, 1, {core::testing::copy_text()});
    const auto before = h.call("main", "startup");
    ASSERT_TRUE(before.ok) << before.json;
    const auto list = h.call("main", "list_skills");
    // Builds the expected reply around the text of `list_skills`, so the two commands must write
    // the same entries in the same order, byte for byte.
    EXPECT_EQ(before.json, R"({"skills":)" + list.json + R"(,"apps_ready":false})");
    // An empty value is enough to turn `apps_ready` true: the flag tells that the apps were set,
    // not that there were any.
    h.app.state->installed_apps->set({});
    EXPECT_TRUE(h.call("main", "startup").json.ends_with(R"(,"apps_ready":true})"));
}

TEST(GetSkill, TemplatesFirstThenStoredNullForUnknownRefusalForNoUuid) {
    CommandHarness h;
    // Nothing is stored in this test, so the first answer can only come from the built-in
    // template.
    const auto& capture = core::find_template("windows.capture-region")->skill;
    EXPECT_EQ(h.call("main", "get_skill", id_args(core::to_string(capture.id))),
              answered(core::json::write_json_document_as(capture)));
    // Number 40 makes a well-formed id that nothing has, which is answered with null. "abc" does
    // not parse as an id at all and is refused.
    EXPECT_EQ(h.call("main", "get_skill", id_args(id_text(40))), answered("null"));
    EXPECT_EQ(h.call("main", "get_skill", id_args("abc")), refused(refusal("찾을 수 없는 Skill입니다")));
}

TEST(DuplicateSkill, CopiesUnderANewIdRecordingItsCreationAndRefusesAnOverlongName) {
    CommandHarness h;
    // The copy's suffix " 사본" is 3 characters, so 77 + 3 = 80 just fits and 78 + 3 = 81 is one too
    // many. Each 가 takes 3 bytes in UTF-8, so a limit counted in bytes would refuse both.
    store(h, 1, {core::testing::copy_text()}, core::SkillKind::Skill, 9, core::testing::repeat("가", 77));
    store(h, 2, {core::testing::copy_text()}, core::SkillKind::Skill, 9, core::testing::repeat("가", 78));

    const auto copy = h.call("main", "duplicate_skill", id_args(id_text(1)));
    ASSERT_TRUE(copy.ok) << copy.json;
    const auto value = core::json::parse_json_value(copy.json);
    EXPECT_EQ(value->find("name")->as_string(), core::testing::repeat("가", 77) + " 사본");
    const auto copy_id = core::parse_uuid(value->find("id")->as_string());
    ASSERT_TRUE(copy_id);
    EXPECT_NE(*copy_id, core::testing::uuid_ending(1));
    auto events = storage::load_execution_events(*take_lock(*h.app.state->storage));
    // Exactly one event, and it belongs to the copy: storing the two skills through the test
    // helper recorded none.
    ASSERT_EQ(events->size(), 1u);
    EXPECT_EQ((*events)[0].event_type, storage::ExecutionEventType::SkillCreated);
    EXPECT_EQ((*events)[0].skill_id, *copy_id);
    // Copying sends no event to the window that asked for it.
    EXPECT_TRUE(h.app.heard("main").empty());

    EXPECT_EQ(h.call("main", "duplicate_skill", id_args(id_text(2))),
              refused(refusal("이름은 80자까지 쓸 수 있습니다")));
    // A template's id is refused here although `get_skill` answers it. Templates are copied by
    // `duplicate_template`, which takes a template id and not a skill id.
    const auto capture = core::to_string(core::find_template("windows.capture-region")->skill.id);
    EXPECT_EQ(h.call("main", "duplicate_skill", id_args(capture)),
              refused(refusal("이 Skill을 찾을 수 없습니다")));
    // Still the one event of the successful copy, so neither refusal recorded anything.
    EXPECT_EQ(events_recorded(h), 1u);
    // 3 is the two originals plus the one copy. A refused call that had stored its copy would make
    // it 4.
    EXPECT_EQ(listed_ids(h).size(), 3 + template_ids().size());
}

TEST(RenameSkill, TrimsRefusesBlankAndAnnouncesTheLibraryAndTheModeState) {
    CommandHarness h;
    store(h, 1, {core::testing::copy_text()});
    // Any of the four text forms names the skill.
    EXPECT_EQ(
        h.call("main", "rename_skill", id_args("{" + id_text(1) + "}", R"(,"name":"  새 이름 \u3000")")),
        answered("null"));
    // Reads the stored row and not the reply, which is only null. The trim must take off the plain
    // spaces and the ideographic space U+3000, and leave the space inside the name.
    EXPECT_EQ(
        storage::load_skill(*take_lock(*h.app.state->storage), core::testing::uuid_ending(1)).value()->name,
        "새 이름");
    // Checks the order as well as the two events, and on the bar, a window other than the one that
    // called.
    EXPECT_EQ(h.app.heard("bar"),
              (std::vector<std::string>{"ostrel://library-changed null", "mode-state-changed null"}));
    // Unlike a copy, a rename leaves no execution event.
    EXPECT_EQ(events_recorded(h), 0u);

    const auto capture = core::to_string(core::find_template("windows.capture-region")->skill.id);
    // One row for each way to be refused: a name that is blank once trimmed, an id that nothing
    // has, a template's id, and text that is not an id.
    const struct {
        std::string args;
        std::string reply;
    } refusals[] = {
        {id_args(id_text(1), R"(,"name":"   ")"), refusal("이름을 입력하세요")},
        {id_args(id_text(9), R"(,"name":"이름")"), refusal("이 버튼을 찾지 못했습니다. 홈을 다시 여세요.")},
        {id_args(capture, R"(,"name":"이름")"), refusal("기본팩은 사본을 만들어 수정하세요")},
        {id_args("abc", R"(,"name":"이름")"), refusal("찾을 수 없는 Skill입니다")},
    };
    for (const auto& r : refusals)
        EXPECT_EQ(h.call("main", "rename_skill", r.args), refused(r.reply)) << r.args;
    // The two events are those of the successful rename above, so none of the four refusals
    // announced anything.
    EXPECT_EQ(h.app.heard("bar").size(), 2u);
    // The slot must be empty again after the rename and after each refusal, or the next exclusive
    // action would be turned away as busy.
    EXPECT_FALSE(take_lock(*h.app.state->active_run)->has_value());
}

TEST(RenameSkill, IsRefusedAsBusyWhileAnotherActionHoldsTheSlot) {
    CommandHarness h;
    store(h, 1, {core::testing::copy_text()});
    // The guard keeps the slot taken until the test ends, so the rename finds it occupied.
    auto guard = begin_exclusive_action(h.app.state->active_run);
    ASSERT_TRUE(guard);
    EXPECT_EQ(h.call("main", "rename_skill", id_args(id_text(1), R"(,"name":"새 이름")")),
              refused(std::string(kBusy)));
    // The stored name is still the default that `store` gave, so the refusal came before any
    // write.
    EXPECT_EQ(
        storage::load_skill(*take_lock(*h.app.state->storage), core::testing::uuid_ending(1)).value()->name,
        "버튼");
}

}  // namespace
}  // namespace ostrel::desktop::commands

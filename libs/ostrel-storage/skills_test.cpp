/*
 * Exercises the skills store on a database through its public functions, with raw SQL to look at
 * stored cells and to damage rows in ways a save would refuse. The clock moves only when a test
 * advances it, so times are compared exactly. Several tests hold the two ways of reading against
 * each other: StoredSkills against load_skill for single skills, and against load_skill_summaries
 * for the list. A change to one of those readers therefore has to keep the other's results.
 */
#include "ostrel-storage/skills.hpp"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include "ostrel-storage/testing/skill_store_testing.hpp"

namespace ostrel::storage {
namespace {

using core::InputKind;
using core::Skill;
using core::SkillKind;
using testing::kStartMs;
using testing::ok;
using testing::uuid_ending;
namespace ct = core::testing;
namespace ve = core::validation_error;

// The helpers name a skill by a small number n that becomes the end of its UUID, so 1 stands for
// the id ending in 01. `load` is for loads expected to succeed; tests that expect an error call
// load_skill directly.
class Skills : public testing::LibraryTest {
protected:
    std::optional<Skill> load(std::uint8_t n) { return ok(load_skill(db, uuid_ending(n))); }
    std::string id_text(std::uint8_t n) { return core::to_string(uuid_ending(n)); }
    // Works for tables that have a skill_id column, and gives the count as text, so it is compared
    // with "0" and not with 0.
    std::string count(std::string_view table, std::uint8_t n) {
        return cell("SELECT count(*) FROM " + std::string(table) + " WHERE skill_id = '" + id_text(n) + "'");
    }
};

// Takes one mode with actions and off actions through its whole life and compares complete skills,
// so a member lost on the way to the database or back shows up.
TEST_F(Skills, StoreLoadRenameDeleteRoundTrip) {
    const Skill mode = testing::mode_skill(1, {ct::open_web(), ct::copy_text("x")}, {ct::text_input()});
    store(mode);
    EXPECT_EQ(load(1), mode);
    EXPECT_EQ(cell("SELECT id FROM skills"), "00000000-0000-0000-0000-000000000001");

    // Moves the clock so that the rename's updated_at can be told from created_at, which has to
    // stay at kStartMs.
    clock.advance(1'000);
    // The escape is the ideographic space, so trimming has to know Unicode white space as well as
    // the plain blank and the tab.
    EXPECT_TRUE(ok(rename_skill_row(db, mode.id, "  \u3000New name\t ")));
    Skill renamed = mode;
    renamed.name = "New name";
    EXPECT_EQ(load(1), renamed);
    EXPECT_EQ(cell("SELECT created_at || ' ' || updated_at FROM skills"),
              std::to_string(kStartMs) + " " + std::to_string(kStartMs + 1'000));

    EXPECT_TRUE(ok(delete_skill_rows(db, mode.id)));
    EXPECT_EQ(load(1), std::nullopt);
    // With the row gone, rename and delete answer false and not with an error.
    EXPECT_FALSE(ok(rename_skill_row(db, mode.id, "Again")));
    EXPECT_FALSE(ok(delete_skill_rows(db, mode.id)));
    EXPECT_EQ(count("actions", 1), "0");
    EXPECT_EQ(count("mode_off_actions", 1), "0");
}

// The second save shrinks the actions from three to one and grows the off actions from one to two,
// so leftover rows and missing rows would both be noticed.
TEST_F(Skills, SavingAgainKeepsCreationAndRewritesEveryRowFromZero) {
    store(testing::mode_skill(1, {ct::open_web(), ct::copy_text("a"), ct::copy_text("b")},
                              {ct::copy_text("c")}));
    clock.advance(5'000);
    const Skill fewer =
        testing::mode_skill(1, {ct::copy_text("only")}, {ct::open_web("https://x.test"), ct::copy_text("d")});
    store(fewer);
    EXPECT_EQ(load(1), fewer);
    EXPECT_EQ(cell("SELECT created_at || ' ' || updated_at FROM skills"),
              std::to_string(kStartMs) + " " + std::to_string(kStartMs + 5'000));
    // The old rows at positions 1 and 2 have to be gone, which leaves "0". The inner select does
    // the sorting that group_concat then follows.
    EXPECT_EQ(
        cell("SELECT group_concat(position, ',') FROM (SELECT position FROM actions ORDER BY position)"),
        "0");
    EXPECT_EQ(cell("SELECT group_concat(position, ',') FROM (SELECT position FROM mode_off_actions ORDER BY "
                   "position)"),
              "0,1");
}

// Pins the stored text itself, which a round trip through our own reader would not show.
TEST_F(Skills, ParamsAreStoredWithTheirMembersInByteOrder) {
    store(testing::plain_skill(
        1, core::action::ToggleAudioDevice{{core::AudioDirection::Output, "spk-a", "spk-b"}}));
    store(testing::schedule_skill(2, 1'800'000'000, std::nullopt));
    // The direction comes first in the initializer but last in the text, because the members are
    // sorted by name.
    EXPECT_EQ(
        cell("SELECT action_type || ' ' || params_json FROM actions WHERE skill_id = '" + id_text(1) + "'"),
        R"(toggle_audio_device {"a":"spk-a","b":"spk-b","direction":"output"})");
    // The absent end time is written out as null and not left away.
    EXPECT_EQ(
        cell("SELECT action_type || ' ' || params_json FROM actions WHERE skill_id = '" + id_text(2) + "'"),
        R"(program_schedule {"app":{"binding_id":"app-1","display_name":"Notes"},"close_at":null,"start_at":1800000000})");
}

// A name of one blank is refused as empty, and the row count of 0 shows that the refusal came
// before anything stayed in the database.
TEST_F(Skills, ARefusedSkillWritesNothing) {
    Skill unnamed = testing::plain_skill(1);
    unnamed.name = " ";
    auto stored = store_skill(db, unnamed);
    ASSERT_FALSE(stored);
    EXPECT_EQ(stored.error(), StorageError::invalid_skill(ve::EmptyName{}));
    EXPECT_EQ(cell("SELECT count(*) FROM skills"), "0");
}

TEST_F(Skills, AFailingStepRollsTheWholeSaveBack) {
    const Skill before = testing::mode_skill(1, {ct::open_web()}, {ct::copy_text("off")});
    store(before);
    // Fails the insert of the second off action, the last write of the save. By then the skill
    // row, the new action and the first off action have been written, so the rollback has all of
    // them to undo.
    exec(
        "CREATE TRIGGER refuse BEFORE INSERT ON mode_off_actions WHEN NEW.position = 1 "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    // Without this step a surviving update of updated_at would look the same as the old value.
    clock.advance(1'000);
    Skill after = testing::mode_skill(1, {ct::copy_text("new")}, {ct::copy_text("a"), ct::copy_text("b")});
    after.name = "Changed";
    auto stored = store_skill(db, after);
    ASSERT_FALSE(stored);
    EXPECT_EQ(stored.error().kind(), StorageErrorKind::Sqlite);
    EXPECT_EQ(load(1), before);
    EXPECT_EQ(cell("SELECT updated_at FROM skills"), std::to_string(kStartMs));
}

// Saves the same schedule twice; it is the second save that meets the reservations added in
// between.
TEST_F(Skills, ASaveCancelsOnlyPendingReservations) {
    store(testing::schedule_skill(1, 1'800'000'000, 1'800'000'100));
    // One reservation is pending and one is not, each with a message, to show that only the state
    // of the pending one changes.
    exec("INSERT INTO program_reservations VALUES ('" + id_text(1) +
         "', 'start', 1800000000, 'pending', 'kept'), ('" + id_text(1) +
         "', 'close', 1800000100, 'needs_attention', 'look')");
    store(testing::schedule_skill(1, 1'800'000'000, 1'800'000'100));
    // Ordering by due_at puts the start at 1800000000 before the close at 1800000100, which fixes
    // the order of the joined text.
    EXPECT_EQ(cell("SELECT group_concat(operation || ':' || state || ':' || message, ' ') FROM "
                   "(SELECT * FROM program_reservations ORDER BY due_at)"),
              "start:cancelled:kept close:needs_attention:look");
}

// Covers both sides of a delete: the rows that have to go with the skill, and the event and
// archive rows that stay although they carry its id.
TEST_F(Skills, DeletingTakesActionsReservationsAndTheDeckEntryAndLeavesHistory) {
    store(testing::schedule_skill(1, 1'800'000'000, std::nullopt));
    store(testing::plain_skill(2));
    const std::string id = id_text(1);
    exec("INSERT INTO program_reservations VALUES ('" + id + "', 'start', 1800000000, 'pending', NULL)");
    // Skill 2 gets a deck entry too, so a delete that emptied the whole table would be caught.
    exec("INSERT INTO quick_deck_bindings VALUES ('" + id + "', 0, NULL, NULL), ('" + id_text(2) +
         "', 1, NULL, NULL)");
    exec("INSERT INTO execution_events (skill_id, event_type, at) VALUES ('" + id + "', 'skill_run', 1)");
    exec("INSERT INTO legacy_skill_archive VALUES ('" + id + "', '{}', 1)");
    EXPECT_TRUE(ok(delete_skill_rows(db, uuid_ending(1))));
    EXPECT_EQ(count("actions", 1), "0");
    EXPECT_EQ(count("program_reservations", 1), "0");
    EXPECT_EQ(cell("SELECT group_concat(skill_id) FROM quick_deck_bindings"), id_text(2));
    EXPECT_EQ(count("execution_events", 1), "1");
    EXPECT_EQ(cell("SELECT count(*) FROM legacy_skill_archive"), "1");
    EXPECT_TRUE(load(2));
}

TEST_F(Skills, RenameTrimsAndValidatesTheNewName) {
    const Skill skill = testing::plain_skill(1);
    store(skill);
    struct Case {
        std::string name;
        std::optional<core::ValidationError> refusal;
        std::string stored;
    };
    // The cases run in order on one stored skill, so `stored` depends on the ones before: both
    // refusals leave "Trimmed" from the first. The last name has 82 characters with its blanks and
    // passes, because 80 remain after trimming.
    const Case cases[] = {
        {" Trimmed ", std::nullopt, "Trimmed"},
        {" \u00a0\t ", ve::EmptyName{}, "Trimmed"},
        {std::string(81, 'n'), ve::NameTooLong{81, 80}, "Trimmed"},
        {" " + std::string(80, 'n') + " ", std::nullopt, std::string(80, 'n')},
    };
    for (const auto& c : cases) {
        auto renamed = rename_skill_row(db, skill.id, c.name);
        if (c.refusal) {
            ASSERT_FALSE(renamed) << c.name;
            EXPECT_EQ(renamed.error(), StorageError::invalid_skill(*c.refusal)) << c.name;
        } else {
            EXPECT_EQ(renamed, true) << c.name;
        }
        // Looked up after refusals as well, to show that the stored name was left alone.
        EXPECT_EQ(cell("SELECT name FROM skills"), c.stored) << c.name;
    }
}

// A row the current rules refuse, or that does not read, is never handed out.
TEST_F(Skills, AStoredRowThatNoLongerValidatesOrReadsIsRefusedOnLoad) {
    // `refusal` is set only where validation refuses the skill, and the exact broken rule is then
    // compared. For the other kinds of error only the kind is fixed.
    struct Case {
        std::string change;
        StorageErrorKind kind;
        std::optional<core::ValidationError> refusal;
    };
    // Three groups: values that read but break a rule give InvalidSkill, columns that do not fit
    // their type give Sqlite, and action rows that do not decode give Corrupt. 4294967296 is one
    // more than a 32-bit unsigned number holds. The two broken params differ in that one is cut
    // off and the other is proper JSON without the url member.
    const Case cases[] = {
        {"UPDATE skills SET name = ''", StorageErrorKind::InvalidSkill, ve::EmptyName{}},
        {"UPDATE skills SET schema_version = 3", StorageErrorKind::InvalidSkill, ve::UnsupportedVersion{}},
        {"UPDATE skills SET kind = NULL", StorageErrorKind::InvalidSkill, ve::InvalidSkillKind{}},
        {"UPDATE actions SET params_json = '{\"url\":\"ftp://x\"}'", StorageErrorKind::InvalidSkill,
         ve::UnsupportedUrlScheme{0}},
        {"UPDATE skills SET schema_version = 4294967296", StorageErrorKind::Sqlite, std::nullopt},
        {"UPDATE skills SET schema_version = 'nine'", StorageErrorKind::Sqlite, std::nullopt},
        {"UPDATE actions SET params_json = '{\"url\":'", StorageErrorKind::Corrupt, std::nullopt},
        {"UPDATE actions SET params_json = '{\"address\":\"https://a\"}'", StorageErrorKind::Corrupt,
         std::nullopt},
        {"UPDATE actions SET action_type = 'open_gate'", StorageErrorKind::Corrupt, std::nullopt},
    };
    for (const auto& c : cases) {
        // Clears the damage of the case before. The changes have no WHERE clause, so skill 1 has
        // to be the only row when they run, and skill 2 is stored only afterwards.
        exec("DELETE FROM skills");
        store(testing::plain_skill(1));
        exec(c.change);
        auto loaded = load_skill(db, uuid_ending(1));
        ASSERT_FALSE(loaded) << c.change;
        EXPECT_EQ(loaded.error().kind(), c.kind) << c.change << ": " << loaded.error().debug();
        if (c.refusal) {
            EXPECT_EQ(loaded.error(), StorageError::invalid_skill(*c.refusal)) << c.change;
        }
        // Read with the whole library, the row gives the same error, and only for itself.
        store(testing::plain_skill(2));
        const StoredSkills stored = ok(StoredSkills::read(db));
        auto found = stored.find(uuid_ending(1));
        ASSERT_FALSE(found) << c.change;
        // Compares the whole error and not just its kind, because both readers promise the same
        // account of a row.
        EXPECT_EQ(found.error(), loaded.error()) << c.change;
        // The damaged neighbour must not spoil a skill that reads well.
        EXPECT_TRUE(ok(stored.find(uuid_ending(2)))) << c.change;
        // Nor can it be renamed until it is saved again in a valid form.
        auto renamed = rename_skill_row(db, uuid_ending(1), "Other");
        ASSERT_FALSE(renamed) << c.change;
        EXPECT_EQ(renamed.error().kind(), c.kind) << c.change;
    }
}

// The whole library read at once gives for each id what loading it alone gives: modes with off
// actions, several skills whose rows interleave, an id with no row, and a row whose id text is not in
// the canonical form a lookup uses.
TEST_F(Skills, TheWholeLibraryReadAtOnceGivesWhatEachLoadGives) {
    const Skill mode = testing::mode_skill(1, {ct::open_web(), ct::copy_text("x")}, {ct::text_input()});
    store(mode);
    // The number 0xab puts letters into the id text, so upper() below makes a different key. An id
    // of digits alone would come out unchanged and collide with the existing row.
    store(testing::plain_skill(0xab));
    store(testing::mode_skill(3, {ct::copy_text("a"), ct::copy_text("b"), ct::open_web()}, {}));
    // Its upper-case twin has no actions, so it would not validate; no lookup reaches it.
    exec(
        "INSERT INTO skills (id, name, icon_kind, icon_value, created_at, updated_at, schema_version, kind) "
        "SELECT upper(id), name, icon_kind, icon_value, created_at, updated_at, schema_version, kind "
        "FROM skills WHERE id = '" +
        id_text(0xab) + "'");
    const StoredSkills stored = ok(StoredSkills::read(db));
    // No skill has the number 4, so for it both readers have to report nothing.
    for (std::uint8_t n : {1, 3, 4, 0xab}) {
        const std::optional<Skill> alone = load(n);
        const Skill* found = ok(stored.find(uuid_ending(n)));
        // Presence is settled first, so the contents are compared only when both sides have a
        // skill.
        ASSERT_EQ(found != nullptr, alone.has_value()) << int{n};
        if (found) {
            EXPECT_EQ(*found, *alone) << int{n};
        }
    }
}

TEST_F(Skills, SummariesCarryEveryFieldNewestFirst) {
    using core::action::OpenDocument;
    // `change` is SQL run after the save, for stored texts that the skill itself does not carry.
    // The members after it are the values the summary has to show.
    struct Case {
        Skill skill;
        std::string change;  // applied to the stored rows before listing
        std::uint64_t action_count;
        SkillKind kind;
        std::optional<InputKind> wants_input;
        bool is_schedule;
        core::IconKind icon = core::IconKind::Builtin;
    };
    const std::string one = core::to_string(uuid_ending(1));
    const Case cases[] = {
        // The stored kind decides; without one, two actions or a compose make a mode.
        {testing::plain_skill(1), "", 1, SkillKind::Skill, std::nullopt, false},
        {testing::skill_with(2, 6, {ct::open_web()}), "", 1, SkillKind::Skill, std::nullopt, false},
        {testing::skill_with(3, 6, {ct::open_web(), ct::copy_text()}), "", 2, SkillKind::Mode, std::nullopt,
         false},
        {testing::legacy_setup_skill(4), "", 1, SkillKind::Mode, std::nullopt, false},
        {testing::skill_with(5, 6, {ct::open_web(), ct::copy_text()}),
         "UPDATE skills SET kind = 'skill' WHERE name = 'Skill 5'", 2, SkillKind::Skill, std::nullopt, false},
        {testing::mode_skill(6, {ct::open_web()}, {ct::open_web(), ct::copy_text()}), "", 1, SkillKind::Mode,
         std::nullopt, false},
        // The input kinds; off actions count, a fixed source does not.
        {testing::skill_with(7, 6, {ct::document_input()}), "", 1, SkillKind::Skill, InputKind::Document,
         false},
        {testing::skill_with(8, 6, {ct::open_web(), ct::link_input()}), "", 2, SkillKind::Mode,
         InputKind::Web, false},
        {testing::skill_with(9, 6, {ct::text_input()}), "", 1, SkillKind::Skill, InputKind::Text, false},
        {testing::mode_skill(10, {ct::open_web()}, {ct::copy_text(), ct::text_input()}), "", 1,
         SkillKind::Mode, InputKind::Text, false},
        {testing::skill_with(11, 6, {OpenDocument{{core::document_source::Fixed{"C:\\a.pdf"}}}}), "", 1,
         SkillKind::Skill, std::nullopt, false},
        {testing::skill_with(12, 6, {ct::typed("fixed")}), "", 1, SkillKind::Skill, std::nullopt, false},
        // Schedules, and the icon kind: exactly "embedded" is embedded.
        {testing::schedule_skill(13, 1'800'000'000, std::nullopt), "", 1, SkillKind::Skill, std::nullopt,
         true},
        {testing::plain_skill(14), "UPDATE skills SET icon_kind = 'embedded' WHERE name = 'Skill 14'", 1,
         SkillKind::Skill, std::nullopt, false, core::IconKind::Embedded},
        {testing::plain_skill(15), "UPDATE skills SET icon_kind = 'Embedded' WHERE name = 'Skill 15'", 1,
         SkillKind::Skill, std::nullopt, false, core::IconKind::Builtin},
    };
    std::vector<SkillSummary> expected;
    for (const auto& c : cases) {
        // Gives each skill its own updated_at, 10 ms after the last, so the expected order has no
        // ties.
        clock.advance(10);
        store(c.skill);
        if (!c.change.empty()) exec(c.change);
        const std::int64_t at = clock.wall_ms();
        // Inserting at the front turns the order of saving into newest first. The values are given
        // by position, so this depends on the order of SkillSummary's members, and `at` appears
        // twice because no skill is saved a second time.
        expected.insert(expected.begin(), SkillSummary{c.skill.id,
                                                       c.skill.name,
                                                       {c.icon, c.skill.icon.value},
                                                       c.action_count,
                                                       c.kind,
                                                       at,
                                                       at,
                                                       c.wants_input,
                                                       c.wants_input == InputKind::Document,
                                                       c.is_schedule});
    }
    const auto summaries = ok(load_skill_summaries(db));
    // Stops the test on a different size, since the loop below indexes both lists.
    ASSERT_EQ(summaries.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(summaries[i], expected[i]) << expected[i].name;
}

// The entries built from the whole library's rows are the summary query's, in its order, also where
// its ranking has ties (skills saved in the same millisecond) and for rows it leaves out; a library with
// a row that does not read back builds none, so the caller asks the query and reports its account.
TEST_F(Skills, TheWholeLibraryReadBuildsTheSummaryQuerysEntries) {
    using core::action::OpenDocument;
    // The clock stands still for skills 1 to 8, so they share one updated_at and their order is
    // left to how each query breaks ties. Skill 9 follows 10 ms later.
    store(testing::plain_skill(1));
    // Input-taking actions stand at position 1 among the actions and at position 0 among the off
    // actions, so the ranking has to run across both lists.
    store(testing::mode_skill(2, {ct::copy_text("a"), ct::link_input()}, {ct::link_input()}));
    store(testing::mode_skill(3, {ct::open_web()}, {ct::copy_text("a"), ct::text_input()}));
    store(testing::skill_with(4, 6, {ct::open_web(), ct::copy_text()}));
    store(testing::skill_with(5, 6, {ct::document_input()}));
    store(testing::skill_with(6, 6, {OpenDocument{{core::document_source::Fixed{"C:\\a.pdf"}}}}));
    store(testing::legacy_setup_skill(7));
    store(testing::schedule_skill(8, 1'800'000'000, std::nullopt));
    clock.advance(10);
    store(testing::plain_skill(9));
    exec("UPDATE skills SET icon_kind = 'embedded' WHERE name = 'Skill 9'");
    // This row gets an action of its own below, so it reads and validates like skill 1. It is left
    // out for its id alone and does not withhold the summaries.
    exec(
        "INSERT INTO skills (id, name, icon_kind, icon_value, created_at, updated_at, schema_version, kind) "
        "SELECT 'not-a-uuid', name, icon_kind, icon_value, created_at, updated_at, schema_version, kind "
        "FROM skills WHERE id = '" +
        id_text(1) + "'");
    exec(
        "INSERT INTO actions (skill_id, position, action_type, params_json) "
        "SELECT 'not-a-uuid', position, action_type, params_json FROM actions WHERE skill_id = '" +
        id_text(1) + "'");
    const auto summaries = ok(load_skill_summaries(db));
    // Ten rows are stored and nine are listed.
    ASSERT_EQ(summaries.size(), 9u);
    EXPECT_EQ(ok(StoredSkills::read(db)).take_summaries(), summaries);

    // One change for each way to lose the summaries: a time of the wrong type, params that do not
    // parse under an id the list leaves out, a name the rules refuse, and an id that is not text.
    // The summary query does not validate, so it would still list the skill with the empty name;
    // the combined read has to decline it all the same.
    for (const std::string change : {
             "UPDATE skills SET created_at = 'yesterday' WHERE name = 'Skill 4'",
             "UPDATE actions SET params_json = '{\"url\":' WHERE skill_id = 'not-a-uuid'",
             "UPDATE skills SET name = '' WHERE name = 'Skill 1'",
             "INSERT INTO skills (id, name, icon_kind, icon_value, created_at, updated_at) "
             "VALUES (x'07', 'Blob', 'builtin', 'x', 1, 1)",
         }) {
        // The savepoint lets each change be undone without storing the library again. Opened
        // outside a transaction it starts one, so the read here runs inside a transaction that is
        // already open.
        exec("SAVEPOINT change");
        exec(change);
        EXPECT_EQ(ok(StoredSkills::read(db)).take_summaries(), std::nullopt) << change;
        exec("ROLLBACK TO change");
        // ROLLBACK TO undoes the change but leaves the savepoint open; the release ends it before
        // the next round.
        exec("RELEASE change");
    }
}

// Read with only the rows of an older setup's shape, the entries are those rows' own, in the summary
// query's order; a compose beside off actions or stored as a skill, and a mode of other actions, are
// left out.
TEST_F(Skills, TheLoneComposeReadBuildsTheEntriesOfTheRowsOfAnOlderSetupsShape) {
    // Skills 1, 2 and 7 have the shape. Skill 4 fails it by its off action, skill 5 by the stored
    // kind "skill", and skill 6 by having two actions, neither of them a compose.
    store(testing::legacy_setup_skill(1));
    store(testing::skill_with(2, 7, {ct::compose(testing::legacy_setup_flow())}, SkillKind::Mode));
    store(testing::skill_with(4, 7, {ct::compose(testing::legacy_setup_flow())}, SkillKind::Mode,
                              {ct::open_web()}));
    store(testing::legacy_setup_skill(5));
    exec("UPDATE skills SET kind = 'skill' WHERE name = 'Skill 5'");
    store(testing::skill_with(6, 6, {ct::open_web(), ct::copy_text()}));
    clock.advance(10);
    store(testing::legacy_setup_skill(7));

    // The expected entries are filtered from the full list, so both their contents and their order
    // come from the summary query.
    std::vector<SkillSummary> lone_compose;
    for (const SkillSummary& summary : ok(load_skill_summaries(db)))
        if (summary.name == "Skill 1" || summary.name == "Skill 2" || summary.name == "Skill 7")
            lone_compose.push_back(summary);
    ASSERT_EQ(lone_compose.size(), 3u);
    // Skill 7 was saved 10 ms after the others and has to lead, which shows that the order is not
    // simply that of saving.
    ASSERT_EQ(lone_compose.front().name, "Skill 7");
    EXPECT_EQ(ok(StoredSkills::read(db, StoredSkills::Rows::LoneCompose)).take_summaries(), lone_compose);
}

// A save by the other program between the reads of the skill row and of its actions cannot mix two
// versions: the three reads see one state of the file.
TEST_F(Skills, ALoadSeesOneVersionWhateverIsSavedMeanwhile) {
    // The two versions differ in name and in action, so a load that mixed them would equal
    // neither.
    const Skill first = testing::skill_with(1, core::kMaxSchemaVersion, {ct::open_web()}, SkillKind::Skill);
    Skill second = first;
    second.name = "Second";
    second.actions = {ct::copy_text("second")};
    store(first);

    // A second connection to the same file plays the other program.
    Database other = testing::open_or_fail(dir / "ostrel.db", clock);
    // `saved` keeps the save from running more than once and later proves that the callback was
    // reached at all.
    struct Hook {
        Database* other;
        const Skill* second;
        bool saved = false;
    } hook{&other, &second};
    // Runs the other program's save when the load starts reading the actions.
    sqlite3_trace_v2(
        db.connection(), SQLITE_TRACE_STMT,
        [](unsigned, void* context, void* statement, void*) {
            // The callback is a plain C function pointer, so the lambda captures nothing and gets
            // the hook through the context argument.
            auto& h = *static_cast<Hook*>(context);
            const std::string_view sql = sqlite3_sql(static_cast<sqlite3_stmt*>(statement));
            // The load reads the skill row first, so the first statement with this text falls
            // between its reads. The off-action select does not match, as its table name follows
            // FROM directly.
            if (!h.saved && sql.find("FROM actions") != std::string_view::npos) {
                h.saved = true;
                EXPECT_TRUE(store_skill(*h.other, *h.second));
            }
            return 0;
        },
        &hook);
    const auto loaded = load(1);
    // Taken off before the second load, which is meant to run undisturbed.
    sqlite3_trace_v2(db.connection(), 0, nullptr, nullptr);
    ASSERT_TRUE(hook.saved);
    // The other save has already succeeded, yet the load still gives the old version, because its
    // transaction began before that save.
    EXPECT_EQ(loaded, first);
    // A new load opens a new transaction and sees the saved version.
    EXPECT_EQ(load(1), second);
}

}  // namespace
}  // namespace ostrel::storage

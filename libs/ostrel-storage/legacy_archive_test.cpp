/*
 * Stores skills of the older setup shape and of shapes close to it, runs the start-up conversion
 * and compares the skills, the archive table and the timestamps with what they should be. The
 * conversion reads all its candidates before it writes, then archives and saves in one
 * transaction. The tests therefore cover both ways to fail: a candidate that does not load, and a
 * save refused after its archive row was inserted. The last test needs no database and checks the
 * archive document's optional members.
 */
#include "ostrel-storage/legacy_archive.hpp"

#include <gtest/gtest.h>

#include "ostrel-storage/skills.hpp"
#include "ostrel-storage/testing/skill_store_testing.hpp"

namespace ostrel::storage {
namespace {

using core::Flow;
using core::FlowStep;
using core::Skill;
using testing::kStartMs;
using testing::ok;
using testing::uuid_ending;
namespace ct = core::testing;
namespace fs = core::flow_step;

class LegacyArchive : public testing::LibraryTest {
protected:
    // For runs that must succeed; tests that expect an error call migrate_legacy_compose_skills
    // themselves and look at the result.
    void migrate() {
        auto migrated = migrate_legacy_compose_skills(db);
        ASSERT_TRUE(migrated) << migrated.error().debug();
    }
    std::optional<Skill> load(std::uint8_t n) { return ok(load_skill(db, uuid_ending(n))); }
};

// The expected result, made by changing a copy of the legacy skill instead of calling
// converted_legacy_setup. That function fills an empty skill field by field, so a field it forgot
// would differ here. The first action must be a compose, or std::get throws.
Skill converted(const Skill& legacy) {
    Skill skill = legacy;
    skill.schema_version = 8;
    skill.kind = core::SkillKind::Skill;
    skill.actions = {
        core::action::ApplyEnvironment{std::get<core::action::Compose>(legacy.actions[0]).params}};
    return skill;
}

TEST_F(LegacyArchive, ALegacySetupIsArchivedAndSavedAsAnEnvironmentSetup) {
    const Skill legacy = testing::legacy_setup_skill(1);
    store(legacy);
    // The reservation refers to the skill by foreign key, so the skill is stored first. Saving the
    // converted skill must leave this row in place but cancelled.
    exec("INSERT INTO program_reservations VALUES ('" + core::to_string(legacy.id) +
         "', 'start', 1, 'pending', NULL)");
    // Moves the clock between the store and the conversion so that the two times can be told
    // apart: created_at must stay at kStartMs, while updated_at and archived_at become kStartMs +
    // 1'000.
    clock.advance(1'000);
    migrate();

    EXPECT_EQ(load(1), converted(legacy));
    EXPECT_EQ(cell("SELECT created_at || ' ' || updated_at FROM skills"),
              std::to_string(kStartMs) + " " + std::to_string(kStartMs + 1'000));
    EXPECT_EQ(ok(load_skill_summaries(db)).at(0).kind, core::SkillKind::Skill);
    EXPECT_EQ(cell("SELECT state FROM program_reservations"), "cancelled");
    EXPECT_EQ(cell("SELECT id || ' ' || archived_at FROM legacy_skill_archive"),
              core::to_string(legacy.id) + " " + std::to_string(kStartMs + 1'000));
    // Compared as text with the fixture, so member order and spacing count as well as the values.
    EXPECT_EQ(cell("SELECT skill_json FROM legacy_skill_archive"),
              testing::read_file(testing::fixture_path("legacy_setup_archive.json")));
}

TEST_F(LegacyArchive, TheConversionIsIdempotentAndKeepsTheFirstArchiveDocument) {
    const Skill legacy = testing::legacy_setup_skill(1);
    store(legacy);
    migrate();
    // The document and its time are taken as one string, so a later change to either is seen.
    const std::string first = cell("SELECT skill_json || ' ' || archived_at FROM legacy_skill_archive");
    const std::string rows = cell("SELECT group_concat(id || updated_at) FROM skills");

    // Without this step a needless second save would write the same updated_at and go unnoticed.
    clock.advance(1'000);
    migrate();
    EXPECT_EQ(cell("SELECT group_concat(id || updated_at) FROM skills"), rows);

    // The older shape saved again under the same id is converted again; its archive row stays the first.
    Skill again = legacy;
    again.name = "Renamed";
    // Puts a compose action back under an id that is archived already. The next run converts the
    // renamed skill, but its INSERT OR IGNORE leaves the archive row alone.
    store(again);
    clock.advance(1'000);
    migrate();
    EXPECT_EQ(load(1), converted(again));
    EXPECT_EQ(cell("SELECT count(*) FROM legacy_skill_archive"), "1");
    EXPECT_EQ(cell("SELECT skill_json || ' ' || archived_at FROM legacy_skill_archive"), first);
}

TEST_F(LegacyArchive, OtherShapesAreLeftAsTheyAre) {
    using core::FailurePolicy;
    const core::AppRef player{"binding-player", "Player"};
    const core::AppRef other{"binding-other", "Other"};
    // Builds "if the first app runs, wait 0 ms, else open the second". The case below passes two
    // different apps, so the mismatch is what it tests.
    auto open_unless_running = [](core::AppRef running, core::AppRef opened) -> FlowStep {
        return fs::If{
            core::condition::AppRunning{std::move(running)},
            {ct::wait_ms(0)},
            {ct::action_step(ct::open_app(opened.binding_id, opened.display_name), FailurePolicy::Continue)}};
    };
    // A flow of the setup shape with one target slot added, so the slot is the difference under
    // test.
    Flow with_slot = testing::legacy_setup_flow();
    with_slot.targets.push_back(
        core::TargetSlot{"speaker", "Speaker", core::TargetKind::Device, std::nullopt});
    struct Case {
        std::string label;
        Skill skill;
    };
    // All the cases are stored together and meet one conversion run, so each needs an id of its
    // own, 1 to 8. The last two are turned away by their action lists: one has an off action, the
    // other two actions.
    const Case cases[] = {
        {"a target slot", testing::legacy_setup_skill(1, with_slot)},
        {"a step that stops",
         testing::legacy_setup_skill(2, ct::flow_of({ct::action_step(ct::open_web(), FailurePolicy::Stop)}))},
        {"a parallel step",
         testing::legacy_setup_skill(3, ct::flow_of({fs::Parallel{{ct::open_web(), ct::open_app()}}}))},
        {"another app in the else branch",
         testing::legacy_setup_skill(4, ct::flow_of({open_unless_running(player, other)}))},
        {"a wait that is not 0 ms",
         testing::legacy_setup_skill(
             5, ct::flow_of({fs::If{core::condition::AppRunning{player},
                                    {ct::wait_ms(10)},
                                    {ct::action_step(ct::open_app(player.binding_id, player.display_name),
                                                     FailurePolicy::Continue)}}}))},
        {"an action of another kind",
         testing::legacy_setup_skill(
             6, ct::flow_of({ct::action_step(ct::copy_text(), FailurePolicy::Continue)}))},
        {"an off action",
         testing::mode_skill(7, {ct::compose(testing::legacy_setup_flow())}, {ct::open_web()})},
        {"a mode of two actions", testing::skill_with(8, 6, {ct::open_web(), ct::copy_text()})},
    };
    for (const auto& c : cases) {
        // Calls store_skill directly so that a failure names its case.
        auto stored = store_skill(db, c.skill);
        ASSERT_TRUE(stored) << c.label << ": " << stored.error().debug();
    }
    migrate();
    for (const auto& c : cases) EXPECT_EQ(ok(load_skill(db, c.skill.id)), c.skill) << c.label;
    EXPECT_EQ(cell("SELECT count(*) FROM legacy_skill_archive"), "0");
}

// Covers two ways to have nothing to convert: no skills at all, then one skill of another shape.
TEST_F(LegacyArchive, AnEmptyLibraryChangesNothing) {
    migrate();
    store(testing::plain_skill(1));
    migrate();
    EXPECT_EQ(load(1), testing::plain_skill(1));
    EXPECT_EQ(cell("SELECT count(*) FROM legacy_skill_archive"), "0");
}

// A row of the older shape that does not load stops the conversion before any write.
TEST_F(LegacyArchive, ASetupOfTheOlderShapeThatDoesNotLoadStopsTheConversionBeforeAnyWrite) {
    store(testing::legacy_setup_skill(1));
    store(testing::legacy_setup_skill(2));
    // Skill 2 keeps its action type, so it is still picked as a candidate, but its parameters no
    // longer read back.
    exec("UPDATE actions SET params_json = '{}' WHERE skill_id = '" + core::to_string(uuid_ending(2)) + "'");
    auto migrated = migrate_legacy_compose_skills(db);
    ASSERT_FALSE(migrated);
    EXPECT_EQ(migrated.error().kind(), StorageErrorKind::Corrupt);
    // Skill 1 could have been converted; it stays as it was because no write starts until each
    // candidate has loaded.
    EXPECT_EQ(load(1), testing::legacy_setup_skill(1));
    EXPECT_EQ(cell("SELECT count(*) FROM legacy_skill_archive"), "0");
}

// A row of any other shape is never converted and is not read, so one that does not read back stops
// nothing and the program still starts: a mode with a broken action, a button whose row does not even
// read as a summary, a setup given a second action.
TEST_F(LegacyArchive, ARowOfAnotherShapeThatDoesNotReadBackLeavesTheConversionToGoOn) {
    const Skill legacy = testing::legacy_setup_skill(1);
    const std::string fourth = "'" + core::to_string(uuid_ending(4)) + "'";
    // Each statement harms another skill than the first: the copy_text action of skill 2, the row
    // of a plain skill, and setup 4, which gets a second action at position 1 and so is no longer
    // a lone compose.
    const std::string damages[] = {
        "UPDATE actions SET params_json = '{}' WHERE action_type = 'copy_text'",
        "UPDATE skills SET created_at = 'yesterday' WHERE kind = 'skill'",
        "INSERT INTO actions (skill_id, position, action_type, params_json) VALUES (" + fourth +
            ", 1, 'open_web', '{\"url\":\"https://a.test\"}')",
    };
    for (const std::string& damage : damages) {
        // Each round starts from empty tables, so the same ids can be used again and the damage of
        // one round does not reach the next.
        for (const char* table : {"legacy_skill_archive", "actions", "skills"})
            exec(std::string("DELETE FROM ") + table);
        store(legacy);
        store(testing::skill_with(2, 6, {ct::open_web(), ct::copy_text()}));
        store(testing::plain_skill(3));
        store(testing::legacy_setup_skill(4));
        exec(damage);
        // Proves that the damage took effect: at least one of these reads must fail, or the
        // conversion below would show nothing.
        const bool reads_whole =
            load_skill_summaries(db) && load_skill(db, uuid_ending(2)) && load_skill(db, uuid_ending(4));
        ASSERT_FALSE(reads_whole) << damage;
        migrate();
        EXPECT_EQ(load(1), converted(legacy)) << damage;
    }
}

TEST_F(LegacyArchive, AFailedSaveRollsTheArchiveBack) {
    store(testing::legacy_setup_skill(1));
    // The archive row is inserted before the converted skill is saved, so this trigger fails the
    // transaction when it already holds a write. The count of 0 at the end shows that this write
    // was undone.
    exec(
        "CREATE TRIGGER refuse BEFORE INSERT ON actions WHEN NEW.action_type = 'apply_environment' "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    auto migrated = migrate_legacy_compose_skills(db);
    ASSERT_FALSE(migrated);
    EXPECT_EQ(migrated.error().kind(), StorageErrorKind::Sqlite);
    EXPECT_EQ(load(1), testing::legacy_setup_skill(1));
    EXPECT_EQ(cell("SELECT count(*) FROM legacy_skill_archive"), "0");
}

TEST(LegacyArchiveDocument, KindAndOffActionsOnlyWhenSet) {
    // Left without its closing brace: kind and off_actions are the last members, so each
    // expectation appends what it needs and closes the object.
    const std::string head =
        R"({"schema_version":7,"id":"00000000-0000-0000-0000-000000000001","name":"Skill 1",)"
        R"("icon":{"kind":"builtin","value":"play"},"actions":[{"type":"copy_text","params":{"text":"hi"}}])";
    Skill skill = testing::skill_with(1, 7, {ct::copy_text("hi")});
    EXPECT_EQ(write_skill_compact_json(skill), head + "}");
    skill.kind = core::SkillKind::Mode;
    EXPECT_EQ(write_skill_compact_json(skill), head + R"(,"kind":"mode"})");
    skill.off_actions = {ct::open_web("https://a.test")};
    EXPECT_EQ(
        write_skill_compact_json(skill),
        head + R"(,"kind":"mode","off_actions":[{"type":"open_web","params":{"url":"https://a.test"}}]})");
}

}  // namespace
}  // namespace ostrel::storage

/*
 * Tests the binding store and the two setup transactions against a database with a clock the tests
 * move by hand. Rows the API cannot write, such as an unknown kind or a finished reservation, are
 * planted with plain SQL. Refused and failed setups are checked by comparing one text drawn from
 * all the tables a setup touches, before and after the call.
 */
#include "ostrel-storage/bindings.hpp"

#include <gtest/gtest.h>

#include "ostrel-storage/settings.hpp"
#include "ostrel-storage/skills.hpp"
#include "ostrel-storage/testing/skill_store_testing.hpp"

namespace ostrel::storage {
namespace {

using testing::kStartMs;
using testing::ok;
using testing::uuid_ending;
namespace ct = core::testing;
namespace ve = core::validation_error;

constexpr std::string_view kAppearances = "button_appearances_v1";
// Schedule times are in seconds and the clock in milliseconds, so tests add offsets in seconds to
// this value.
constexpr std::int64_t kNowS = kStartMs / 1000;

const AppBindingRecord kNotes{"app-1", "Notes", AppBindingKind::Path, "C:\\Tools\\notes.exe"};

class Bindings : public testing::LibraryTest {
protected:
    std::string id_text(std::uint8_t n) { return core::to_string(uuid_ending(n)); }
    // Rows come in rowid order, which shows the order of insertion, as in "start:160:pending
    // close:220:pending". `group_concat` over no rows is NULL, which `ifnull` turns into an empty
    // text.
    std::string reservations() {
        return cell(
            "SELECT ifnull(group_concat(operation || ':' || due_at || ':' || state, ' '), '') "
            "FROM (SELECT * FROM program_reservations ORDER BY rowid)");
    }
    // What a setup touches, as one text, to see that a refused one changed nothing.
    std::string everything() {
        // Each part needs its own `ifnull`, since a single NULL would make the whole joined text
        // NULL. `updated_at` is included so that a skill rewritten with the same content still
        // shows once the clock has moved. With all six tables empty, only the five separators
        // remain.
        return cell(
            "SELECT (SELECT ifnull(group_concat(id || '/' || name || '/' || updated_at), '') FROM skills) || "
            "' | ' || "
            "(SELECT ifnull(group_concat(action_type || params_json), '') FROM actions) || ' | ' || "
            "(SELECT ifnull(group_concat(key || '=' || value), '') FROM settings) || ' | ' || "
            "(SELECT ifnull(group_concat(binding_id || '/' || display_name), '') FROM app_bindings) || ' | ' "
            "|| "
            "(SELECT ifnull(group_concat(operation || ':' || state), '') FROM program_reservations) || ' | ' "
            "|| "
            "(SELECT ifnull(group_concat(skill_id), '') FROM quick_deck_bindings)");
    }
};

TEST_F(Bindings, UpsertKeepsTheCreationTimeAndLoadGivesTheRecord) {
    ASSERT_TRUE(upsert_app_binding(db, kNotes));
    // Without this step an overwritten creation time would equal the first one and go unnoticed.
    clock.advance(1'000);
    const AppBindingRecord moved{"app-1", "Notes 2", AppBindingKind::AppsFolder, "Microsoft.Notes!App"};
    ASSERT_TRUE(upsert_app_binding(db, moved));
    EXPECT_EQ(ok(load_app_binding(db, "app-1")), moved);
    EXPECT_EQ(cell("SELECT kind || ' ' || created_at FROM app_bindings"),
              "apps_folder " + std::to_string(kStartMs));
    EXPECT_EQ(ok(load_app_binding(db, "app-2")), std::nullopt);
}

TEST_F(Bindings, TheListFoldsAsciiCaseAndLeavesOutUnknownKinds) {
    ASSERT_TRUE(upsert_app_binding(db, {"b", "Banana", AppBindingKind::Path, "b.exe"}));
    ASSERT_TRUE(upsert_app_binding(db, {"a", "apple", AppBindingKind::Path, "a.exe"}));
    ASSERT_TRUE(upsert_app_binding(db, {"c", "Cherry", AppBindingKind::AppsFolder, "C!App"}));
    // The enum has no value for this kind, so the row can only be planted by SQL.
    exec("INSERT INTO app_bindings VALUES ('x', 'Xylophone', 'shortcut', 'x.lnk', 1)");
    std::vector<std::string> names;
    for (const auto& binding : ok(load_app_bindings(db))) names.push_back(binding.display_name);
    // Plain byte order would put "Banana" before "apple", as capitals sort first.
    EXPECT_EQ(names, (std::vector<std::string>{"apple", "Banana", "Cherry"}));
    EXPECT_EQ(ok(load_app_binding(db, "x")), std::nullopt);
}

TEST_F(Bindings, ASetupSaveWritesTheSkillTheSettingTheBindingAndPendingReservations) {
    const core::Skill start_only = testing::schedule_skill(1, kNowS + 60, std::nullopt);
    ASSERT_TRUE(save_skill_setup_records(db, start_only, kAppearances, R"({"a":1})", kNotes, kNowS));
    EXPECT_EQ(ok(load_skill(db, start_only.id)), start_only);
    EXPECT_EQ(ok(read_setting(db, kAppearances)), R"({"a":1})");
    EXPECT_EQ(ok(load_app_binding(db, "app-1")), kNotes);
    EXPECT_EQ(reservations(), "start:" + std::to_string(kNowS + 60) + ":pending");

    // Saving again replaces every row of the skill, final ones included, start first.
    exec("UPDATE program_reservations SET state = 'completed'");
    // The planted close row carries a message and the start row is now completed, so either one
    // would show in the checks below if the second save kept it.
    exec("INSERT INTO program_reservations VALUES ('" + id_text(1) + "', 'close', 5, 'missed', 'late')");
    const core::Skill both = testing::schedule_skill(1, kNowS + 60, kNowS + 120);
    // No binding this time: "app-1" is already stored, and its plain insert would fail the save.
    ASSERT_TRUE(save_skill_setup_records(db, both, kAppearances, R"({"a":2})", std::nullopt, kNowS));
    EXPECT_EQ(reservations(), "start:" + std::to_string(kNowS + 60) +
                                  ":pending close:" + std::to_string(kNowS + 120) + ":pending");
    EXPECT_EQ(cell("SELECT count(*) FROM program_reservations WHERE message IS NOT NULL"), "0");
}

TEST_F(Bindings, ASetupSaveIsRefusedBeforeItWritesAnything) {
    core::Skill unnamed = testing::schedule_skill(1, kNowS + 60, std::nullopt);
    // An empty name fails validation, though the schedule itself would pass.
    unnamed.name = "";
    struct Case {
        std::string label;
        core::Skill skill;
        core::ValidationError refusal;
    };
    // "start now" and "close now" sit exactly on the limit, which is refused. In "close past" both
    // times lie one second after now and pass the comparison with the clock, so its refusal has to
    // come from the skill's validation.
    const Case cases[] = {
        {"not a schedule", testing::plain_skill(1), ve::InvalidSkillKind{}},
        {"two actions", testing::skill_with(1, 6, {ct::open_web(), ct::copy_text()}), ve::InvalidSkillKind{}},
        {"start now", testing::schedule_skill(1, kNowS, std::nullopt), ve::UnconfiguredAction{0}},
        {"close now", testing::schedule_skill(1, std::nullopt, kNowS), ve::UnconfiguredAction{0}},
        {"close past", testing::schedule_skill(1, kNowS + 1, kNowS + 1), ve::UnconfiguredAction{0}},
        {"invalid", unnamed, ve::EmptyName{}},
    };
    for (const auto& c : cases) {
        // A binding and a setting are passed in each case, so that a write made before the refusal
        // would show.
        auto saved = save_skill_setup_records(db, c.skill, kAppearances, "{}", kNotes, kNowS);
        ASSERT_FALSE(saved) << c.label;
        EXPECT_EQ(saved.error(), StorageError::invalid_skill(c.refusal))
            << c.label << ": " << saved.error().debug();
        // No case stores anything, so the tables are still empty for the next one.
        EXPECT_EQ(everything(), " |  |  |  |  | ") << c.label;
    }
}

// A program already bound under the same id fails the setup, which leaves everything as it was.
TEST_F(Bindings, ADuplicateBindingRollsTheWholeSetupBack) {
    ASSERT_TRUE(save_skill_setup_records(db, testing::schedule_skill(1, kNowS + 60, std::nullopt),
                                         kAppearances, "before", kNotes, kNowS));
    const std::string before = everything();
    // Moves the clock so that a skill row written again would show a new `updated_at`.
    clock.advance(1'000);
    // New times and a new setting value differ from what is stored, so a part of this save that
    // stuck would change the text.
    auto saved = save_skill_setup_records(db, testing::schedule_skill(1, kNowS + 90, kNowS + 100),
                                          kAppearances, "after", kNotes, kNowS);
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.error().kind(), StorageErrorKind::Sqlite);
    EXPECT_EQ(everything(), before);

    // The other setup function uses the same plain insert and must fail the same way, here with a
    // skill that is no schedule.
    auto applied = apply_skill_setup_changes(db, uuid_ending(1), testing::plain_skill(1), kAppearances,
                                             "after", kNotes, std::nullopt);
    ASSERT_FALSE(applied);
    EXPECT_EQ(applied.error().kind(), StorageErrorKind::Sqlite);
    EXPECT_EQ(everything(), before);
}

TEST_F(Bindings, ApplyingAndUndoingASetupChange) {
    // The skill's action names "app-1", the binding added by the same call.
    const core::Skill skill = testing::plain_skill(1, ct::open_app("app-1", "Notes"));
    ASSERT_TRUE(apply_skill_setup_changes(db, skill.id, skill, kAppearances, "picked", kNotes, std::nullopt));
    EXPECT_EQ(ok(load_skill(db, skill.id)), skill);
    EXPECT_EQ(ok(read_setting(db, kAppearances)), "picked");
    EXPECT_EQ(ok(load_app_binding(db, "app-1")), kNotes);

    // A deck entry and a reservation are planted to see that both go when the skill is deleted.
    exec("INSERT INTO quick_deck_bindings VALUES ('" + id_text(1) + "', 0, NULL, NULL)");
    exec("INSERT INTO program_reservations VALUES ('" + id_text(1) + "', 'start', 1, 'missed', NULL)");
    // The undo of a first save: no skill before it, no appearance value, the binding it added.
    ASSERT_TRUE(apply_skill_setup_changes(db, skill.id, std::nullopt, kAppearances, std::nullopt,
                                          std::nullopt, "app-1"));
    EXPECT_EQ(everything(), " |  |  |  |  | ");
}

TEST_F(Bindings, AFailingStepOfAnApplyRollsBack) {
    const core::Skill skill = testing::plain_skill(1);
    ASSERT_TRUE(
        apply_skill_setup_changes(db, skill.id, skill, kAppearances, "v1", std::nullopt, std::nullopt));
    const std::string before = everything();
    // Only deletes from `app_bindings` are refused, so the upsert below still works. The trigger
    // fires per row, which is why "app-1" has to be stored before the apply tries to remove it.
    exec("CREATE TRIGGER refuse BEFORE DELETE ON app_bindings BEGIN SELECT RAISE(ABORT, 'refused'); END");
    ASSERT_TRUE(upsert_app_binding(db, kNotes));
    const std::string with_binding = everything();
    // Removing "app-1" is the last step before the commit. By then "app-2" has been added and the
    // skill and setting deleted, so all three changes must be rolled back.
    auto applied =
        apply_skill_setup_changes(db, skill.id, std::nullopt, kAppearances, std::nullopt,
                                  AppBindingRecord{"app-2", "Other", AppBindingKind::Path, "o.exe"}, "app-1");
    ASSERT_FALSE(applied);
    EXPECT_EQ(everything(), with_binding);
    // Shows that the text does react to a binding, without which the comparison above would prove
    // little.
    EXPECT_NE(before, with_binding);
}

}  // namespace
}  // namespace ostrel::storage

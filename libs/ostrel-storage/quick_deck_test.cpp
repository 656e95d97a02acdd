/*
 * Exercises the quick deck against a library of saved skills, two of them damaged on purpose. One
 * table of decks probes each limit from both sides and checks that a refusal keeps the earlier
 * deck; another test reads the raw rows that a deck leaves behind. The last one writes rows with
 * SQL, past the checks of replace_quick_deck, to see what loading makes of them.
 */
#include "ostrel-storage/quick_deck.hpp"

#include <gtest/gtest.h>

#include "ostrel-core/packs/packs.hpp"
#include "ostrel-storage/skills.hpp"
#include "ostrel-storage/testing/skill_store_testing.hpp"

namespace ostrel::storage {
namespace {

using core::IconKind;
using core::IconRef;
using testing::ok;
using testing::uuid_ending;
namespace ct = core::testing;

// One more than a deck may hold, so the deck of 31 consists of real skills and is refused for its
// length alone.
constexpr std::uint8_t kSavedSkills = 31;

// SetUp stores no skill for this id, so a deck that uses it passes only through the built-in
// lookup.
core::Uuid builtin_id() { return core::basic_packs().front().get().skills.front().skill.id; }

QuickDeckBinding entry(std::uint8_t n, std::optional<std::string> name = std::nullopt,
                       std::optional<IconRef> icon = std::nullopt) {
    return QuickDeckBinding{uuid_ending(n), std::move(name), std::move(icon)};
}

// Ids count from 1: first_entries(3) holds skills 1, 2 and 3, without captions or icons.
std::vector<QuickDeckBinding> first_entries(std::uint8_t count) {
    std::vector<QuickDeckBinding> deck;
    for (std::uint8_t n = 1; n <= count; ++n) deck.push_back(entry(n));
    return deck;
}

class QuickDeck : public testing::LibraryTest {
protected:
    void SetUp() override {
        for (std::uint8_t n = 1; n <= kSavedSkills; ++n)
            ASSERT_TRUE(store_skill(db, testing::plain_skill(n)));
        // Skill 40 no longer passes validation; skill 41 has an action that does not read.
        ASSERT_TRUE(store_skill(db, testing::plain_skill(40)));
        ASSERT_TRUE(store_skill(db, testing::plain_skill(41)));
        // Changed with SQL after store_skill has accepted the rows, so that the damage is met only
        // when the skills are loaded again.
        exec("UPDATE skills SET name = '' WHERE id = '" + core::to_string(uuid_ending(40)) + "'");
        exec("UPDATE actions SET params_json = '{}' WHERE skill_id = '" + core::to_string(uuid_ending(41)) +
             "'");
    }
};

TEST_F(QuickDeck, TheLimitsOfADeck) {
    // 80 characters but 240 bytes in UTF-8, so the case passes only if captions are counted in
    // characters.
    const std::string korean_80 = ct::repeat("한", 80);
    struct Case {
        std::string label;
        std::vector<QuickDeckBinding> deck;
        std::optional<StorageErrorKind> refusal;
    };
    // Captions are counted in characters and icons in bytes: 26 three-byte characters make 78
    // bytes and fit, 27 make 81 and do not. The blank caption includes U+3000, the ideographic
    // space, so blank covers more than ASCII. The last two cases expect the error of loading the
    // skill, not InvalidQuickDeck.
    const Case cases[] = {
        {"empty", {}, std::nullopt},
        {"30 entries", first_entries(30), std::nullopt},
        {"31 entries", first_entries(31), StorageErrorKind::InvalidQuickDeck},
        {"the same skill twice",
         {entry(1, "A"), entry(2), entry(1, "B")},
         StorageErrorKind::InvalidQuickDeck},
        {"80 characters", {entry(1, std::string(80, 'c'))}, std::nullopt},
        {"80 characters of 3 bytes", {entry(1, korean_80)}, std::nullopt},
        {"81 characters", {entry(1, korean_80 + "a")}, StorageErrorKind::InvalidQuickDeck},
        {"80 characters and a space, counted before trimming",
         {entry(1, std::string(80, 'c') + " ")},
         StorageErrorKind::InvalidQuickDeck},
        {"a blank caption", {entry(1, " \u3000\t")}, StorageErrorKind::InvalidQuickDeck},
        {"an empty caption", {entry(1, "")}, StorageErrorKind::InvalidQuickDeck},
        {"an icon of 80 bytes",
         {entry(1, std::nullopt, IconRef{IconKind::Embedded, std::string(80, 'i')})},
         std::nullopt},
        {"an icon of 81 bytes",
         {entry(1, std::nullopt, IconRef{IconKind::Embedded, std::string(81, 'i')})},
         StorageErrorKind::InvalidQuickDeck},
        {"an icon of 26 three-byte characters",
         {entry(1, std::nullopt, IconRef{IconKind::Builtin, ct::repeat("한", 26)})},
         std::nullopt},
        {"an icon of 27 three-byte characters",
         {entry(1, std::nullopt, IconRef{IconKind::Builtin, ct::repeat("한", 27)})},
         StorageErrorKind::InvalidQuickDeck},
        {"a blank icon",
         {entry(1, std::nullopt, IconRef{IconKind::Builtin, "  "})},
         StorageErrorKind::InvalidQuickDeck},
        {"a built-in template without a skill row",
         {QuickDeckBinding{builtin_id(), std::nullopt, std::nullopt}},
         std::nullopt},
        {"an id that names nothing", {entry(1), entry(99)}, StorageErrorKind::InvalidQuickDeck},
        {"a skill that no longer validates", {entry(40)}, StorageErrorKind::InvalidSkill},
        {"a skill whose action does not read", {entry(41)}, StorageErrorKind::Corrupt},
    };
    const std::vector<QuickDeckBinding> standing{entry(5, "Standing")};
    for (const auto& c : cases) {
        // Puts the same known deck back before each case, so a refusal can be seen to have left it
        // alone and no case depends on the one before.
        ASSERT_TRUE(replace_quick_deck(db, standing));
        auto replaced = replace_quick_deck(db, c.deck);
        if (c.refusal) {
            ASSERT_FALSE(replaced) << c.label;
            EXPECT_EQ(replaced.error().kind(), *c.refusal) << c.label << ": " << replaced.error().debug();
            EXPECT_EQ(ok(load_quick_deck(db)), standing) << c.label;
        } else {
            ASSERT_TRUE(replaced) << c.label << ": " << replaced.error().debug();
            EXPECT_EQ(ok(load_quick_deck(db)), c.deck) << c.label;
        }
    }
}

TEST_F(QuickDeck, EntriesAreStoredAsGivenAtPositionsFromZero) {
    // A longer deck goes first, so the two entries that follow must also get rid of its third row.
    ASSERT_TRUE(replace_quick_deck(db, first_entries(3)));
    const std::vector<QuickDeckBinding> deck{
        entry(3, "  spaced  ", IconRef{IconKind::Embedded, "data:image/png;base64,AA=="}),
        entry(1),
    };
    ASSERT_TRUE(replace_quick_deck(db, deck));
    EXPECT_EQ(ok(load_quick_deck(db)), deck);
    // Reads the table directly to pin the stored form: positions 0 and 1, the caption's spaces
    // kept, the icon's kind in lower case, and NULL where an entry has no caption or icon. The
    // inner ORDER BY fixes the order in which the rows are joined.
    EXPECT_EQ(
        cell("SELECT group_concat(position || ':' || skill_id || ':' || ifnull(name, 'NULL') || ':' || "
             "ifnull(icon_json, 'NULL'), ' ') FROM (SELECT * FROM quick_deck_bindings ORDER BY position)"),
        "0:" + core::to_string(uuid_ending(3)) +
            R"(:  spaced  :{"kind":"embedded","value":"data:image/png;base64,AA=="} 1:)" +
            core::to_string(uuid_ending(1)) + ":NULL:NULL");
}

TEST_F(QuickDeck, AStoredRowThatDoesNotReadFailsTheWholeDeck) {
    struct Case {
        std::string row;
        std::optional<StorageErrorKind> refusal;
        std::optional<IconRef> icon;
    };
    const std::string id = core::to_string(uuid_ending(2));
    // All rows use position 1, since first_entries(1) takes position 0. The refused icons have a
    // capitalised kind, an array in place of an object, and text after the document. The last row
    // reads: its kind is an object with one null member, and a newline at the end does no harm.
    const Case cases[] = {
        {"('not-a-uuid', 1, NULL, NULL)", StorageErrorKind::InvalidQuickDeck, std::nullopt},
        {"('" + id + "', 1, NULL, '{\"kind\":\"Builtin\",\"value\":\"x\"}')", StorageErrorKind::Corrupt,
         std::nullopt},
        {"('" + id + "', 1, NULL, '[\"builtin\"]')", StorageErrorKind::Corrupt, std::nullopt},
        {"('" + id + "', 1, NULL, '{\"kind\":\"builtin\",\"value\":\"x\"}x')", StorageErrorKind::Corrupt,
         std::nullopt},
        {"('" + id + "', 1, NULL, '{\"kind\":{\"embedded\":null},\"value\":\"x\"}\n')", std::nullopt,
         IconRef{IconKind::Embedded, "x"}},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(replace_quick_deck(db, first_entries(1)));
        exec("INSERT INTO quick_deck_bindings VALUES " + c.row);
        auto deck = load_quick_deck(db);
        if (c.refusal) {
            ASSERT_FALSE(deck) << c.row;
            EXPECT_EQ(deck.error().kind(), *c.refusal) << c.row;
        } else {
            ASSERT_TRUE(deck) << c.row << ": " << deck.error().debug();
            // The added row has the highest position, so it is the last entry of the deck.
            EXPECT_EQ(deck->back().icon, c.icon) << c.row;
        }
    }
}

}  // namespace
}  // namespace ostrel::storage

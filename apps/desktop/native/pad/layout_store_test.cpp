// The layout store over a real library: loads of every stored form, the expected-placement guard,
// what a save carries over (look, hidden skills, the bar), decorations and the bar's selection.
#include "pad/layout_store.hpp"

#include <algorithm>

#include <gtest/gtest.h>

#include "pad/pad_testing.hpp"

namespace ostrel::desktop::pad {
namespace {

using testing::hidden_skill;
using testing::kStorageSentence;
using testing::offered_skill;
using testing::pad_refusal;
using testing::schedule_skill;
using testing::skill_id_text;
using testing::skill_item;
using testing::storage_sentence;

constexpr std::string_view kEmptyV3 = R"({"version":3,"controls":[],"order":[],"sizes":{}})";
// The fingerprint spells out columns as null although the layout text above leaves the member out.
// It is compared as text, so positions stored under any other spelling would be ignored.
constexpr std::string_view kEmptyFingerprint =
    R"({"version":3,"controls":[],"order":[],"sizes":{},"columns":null})";

// Runs the store functions against the library and log of the base fixture, with helpers that
// load, expect a refusal, or save from the latest placement.
class LayoutStore : public testing::PadStoreTest {
protected:
    // After reporting a failed load it returns an empty layout, so the test goes on to its other
    // checks instead of dereferencing an error.
    PadLayout load() {
        auto layout = load_pad_layout(*db, log);
        EXPECT_TRUE(layout) << layout.error().message;
        return layout ? *layout : PadLayout{};
    }
    // If the load unexpectedly succeeds, the failure is reported here and an empty error is
    // returned for the caller's comparison.
    UiError load_error() {
        auto layout = load_pad_layout(*db, log);
        EXPECT_FALSE(layout);
        return layout ? UiError{} : layout.error();
    }
    // Stores a layout as a save would.
    void put(const PadLayout& layout) { ASSERT_TRUE(store_pad_layout(*db, log, layout, std::nullopt)); }
    // Takes the expected placement from a fresh load, so the conflict guard passes and a test sees
    // what the rest of the save does. The guard's own tests call save_pad_placement directly.
    PadResult<PadLayout> save(PadPlacement next) {
        return save_pad_placement(*db, log, std::move(next), placement_of(load()));
    }
};

TEST_F(LayoutStore, AnEmptyLibraryGivesTheDefaultWithTheDeckFirstThenEverySkillOldestFirst) {
    store(offered_skill(3));
    store(offered_skill(1));
    store(hidden_skill(2));
    deck({2, 1});
    // A deck entry whose skill has gone since.
    execute("INSERT INTO quick_deck_bindings (skill_id, position) VALUES ('" + skill_id_text(9) + "', 5)");
    const PadLayout layout = load();
    // The deck supplies 2 and then 1, skill 9 is dropped because no saved skill has its id, and 3
    // is what remains to append. Skill 2 is hidden and still takes its place.
    EXPECT_EQ(layout.order, (std::vector<std::string>{skill_item(2), skill_item(1), skill_item(3)}));
    EXPECT_TRUE(layout.controls.empty());
    EXPECT_EQ(layout.columns, std::nullopt);
    // Loading never writes.
    EXPECT_EQ(setting(kPadLayoutKey), std::nullopt);
    EXPECT_EQ(setting(kPadPositionsKey), std::nullopt);
}

TEST_F(LayoutStore, StoredPositionsCountOnlyUnderTheirPlacementsFingerprint) {
    const std::string mute_here = R"({"control:mute":{"column":1,"row":2}})";
    // Positions inside the layout's own text are dropped.
    set(kPadLayoutKey,
        R"({"version":3,"controls":["mute"],"order":["control:mute"],"sizes":{},"positions":)" + mute_here +
            "}");
    // No positions row exists yet, so a cell found here could only have come from the layout's own
    // text.
    EXPECT_TRUE(load().positions.empty());
    const std::string fingerprint =
        R"({"version":3,"controls":["mute"],"order":["control:mute"],"sizes":{},"columns":null})";
    set(kPadPositionsKey, write_pad_positions_json(PadPositions{fingerprint, {{"control:mute", {1, 2}}}}));
    // The braces give column first and then row, so this is the cell at column 1, row 2.
    EXPECT_EQ(load().positions, (PadPositionMap{{"control:mute", {1, 2}}}));
    // The same layout with columns added is another placement: the cells wait for the next save.
    set(kPadLayoutKey,
        R"({"version":3,"controls":["mute"],"order":["control:mute"],"sizes":{},"columns":4})");
    // The stored fingerprint still says columns null while the layout now says 4. The mismatch is
    // not an error; the load succeeds without positions.
    const PadLayout layout = load();
    EXPECT_TRUE(layout.positions.empty());
    EXPECT_EQ(layout.columns, 4);
    // A stored v3 layout is not completed: the saved skill it lacks stays out of its order.
    store(offered_skill(1));
    EXPECT_EQ(load().order, (std::vector<std::string>{"control:mute"}));
}

TEST_F(LayoutStore, OlderFormsAreUpgradedOnEveryReadAndCompleted) {
    store(offered_skill(1));
    set(kPadLayoutV1Key,
        R"({"version":1,"controls":["volume","mute"],"order":["control:mute"],"wide":["control:mute"]})");
    PadLayout layout = load();
    // The stored order names just mute. Completion adds the control it lacks and then the saved
    // skill.
    EXPECT_EQ(layout.order, (std::vector<std::string>{"control:mute", "control:volume", skill_item(1)}));
    // Volume comes out as 4x1 although wide does not list it. Completion touches the order alone,
    // so this size is the migration's doing.
    EXPECT_EQ(layout.sizes,
              (PadSizes{{"control:mute", PadTileSize::Size4x1}, {"control:volume", PadTileSize::Size4x1}}));

    // The second form wins over the first; its positions go.
    set(kPadLayoutV2Key,
        R"({"version":2,"controls":["output"],"order":[],"sizes":{},"columns":3,"positions":{"control:output":[0,0]}})");
    layout = load();
    EXPECT_EQ(layout.version, 3);
    // The v1 text is still stored, yet none of its controls appear: the two forms are not merged.
    EXPECT_EQ(layout.order, (std::vector<std::string>{"control:output", skill_item(1)}));
    EXPECT_EQ(layout.columns, 3);
    EXPECT_TRUE(layout.positions.empty());
    EXPECT_EQ(setting(kPadLayoutKey), std::nullopt);

    set(kPadLayoutV2Key, kEmptyV3);
    // A version 3 text under the v2 key is refused for its version, not accepted as a current
    // layout.
    EXPECT_EQ(load_error(), pad_refusal("패드 배치 버전을 확인하세요."));
}

TEST_F(LayoutStore, UnreadableTextsHaveTheirOwnSentences) {
    struct Case {
        std::string_view key;
        std::string_view text;
        std::string_view message;
    };
    // The first sentence is for texts that do not parse, the other for texts that parse and are
    // then refused. That second one appears with and without a final full stop depending on the
    // case, and the comparison is exact, so the two spellings must not be unified.
    const Case cases[] = {
        {kPadLayoutKey, R"({"version":3,"controls":[],"order":[],"sizes":{},"wide":[]})",
         "패드 배치를 불러오지 못했습니다."},
        {kPadLayoutKey, R"({"version":4,"controls":[],"order":[],"sizes":{}})",
         "패드 배치를 다시 확인하세요"},
        {kPadLayoutV2Key, "{", "패드 배치를 불러오지 못했습니다."},
        {kPadLayoutV1Key, R"({"version":1,"controls":[],"order":[]})", "패드 배치를 불러오지 못했습니다."},
        {kPadLayoutV1Key, R"({"version":2,"controls":[],"order":[],"wide":[]})",
         "패드 배치를 다시 확인하세요."},
    };
    for (const Case& c : cases) {
        // Rows from the case before must go, since a leftover v3 row would be read ahead of the
        // older key under test.
        execute("DELETE FROM settings");
        set(c.key, c.text);
        EXPECT_EQ(load_error(), pad_refusal(c.message)) << c.key << " " << c.text;
    }
    execute("DELETE FROM settings");
    set(kPadLayoutKey, kEmptyV3);
    set(kPadPositionsKey, R"({"fingerprint":"f"})");
    // The layout itself is valid here, so the load gets as far as the positions text, which lacks
    // its positions member.
    EXPECT_EQ(load_error(), pad_refusal("패드 위치를 불러오지 못했습니다."));
    // Positions that match but break the rules refuse the whole layout.
    set(kPadPositionsKey,
        write_pad_positions_json(PadPositions{std::string(kEmptyFingerprint), {{"skill:x", {0, 0}}}}));
    // The fingerprint has to match for this refusal. With another one the bad entry would be
    // skipped and the load would succeed.
    EXPECT_EQ(load_error(), pad_refusal("패드 배치를 다시 확인하세요"));
}

TEST_F(LayoutStore, ASaveWritesTheLayoutWithoutPositionsAndThePositionsUnderItsFingerprint) {
    // The fields run version, controls, order, sizes, columns, positions; a placement has no look.
    PadPlacement next{3,
                      {"mute"},
                      {"control:mute"},
                      {{"control:mute", PadTileSize::Size2x1}},
                      4,
                      {{"control:mute", {2, 0}}}};
    auto saved = save(next);
    ASSERT_TRUE(saved) << saved.error().message;
    EXPECT_EQ(
        setting(kPadLayoutKey),
        R"({"version":3,"controls":["mute"],"order":["control:mute"],"sizes":{"control:mute":"2x1"},"columns":4})");
    // The fingerprint is the layout's text carried as a JSON string, hence the escaped quotes.
    // This comparison pins its exact form, on which stored positions depend.
    EXPECT_EQ(
        setting(kPadPositionsKey),
        R"({"fingerprint":"{\"version\":3,\"controls\":[\"mute\"],\"order\":[\"control:mute\"],\"sizes\":{\"control:mute\":\"2x1\"},\"columns\":4}","positions":{"control:mute":{"column":2,"row":0}}})");
    // The save returns the record it wrote, so a fresh load must give the same one, positions
    // included.
    EXPECT_EQ(load(), *saved);
    EXPECT_EQ(placement_of(*saved), next);
    // No positions: the positions row is still written, empty.
    ASSERT_TRUE(save(PadPlacement{3, {}, {}, {}, std::nullopt, {}}));
    // The row now holds the new, empty placement's fingerprint and no cells, so the earlier
    // position of mute is gone.
    EXPECT_EQ(setting(kPadPositionsKey),
              write_pad_positions_json(PadPositions{std::string(kEmptyFingerprint), {}}));
}

TEST_F(LayoutStore, AnyDifferenceFromTheExpectedPlacementIsAConflict) {
    put(PadLayout{3,
                  {"mute", "volume"},
                  {"control:mute", "control:volume"},
                  {{"control:volume", PadTileSize::Size4x1}},
                  4,
                  std::nullopt,
                  {{"control:mute", {0, 1}}}});
    const PadPlacement stored = placement_of(load());
    const std::string before = *setting(kPadLayoutKey);
    // Each copy differs from the stored placement in one respect. Positions are tried twice, once
    // missing and once moved by a row, to show that the entries are compared and not just their
    // presence.
    std::vector<PadPlacement> stale(7, stored);
    stale[0].version = 2;
    stale[1].controls = {"volume", "mute"};
    stale[2].order.pop_back();
    stale[3].sizes.clear();
    stale[4].columns.reset();
    stale[5].positions.clear();
    stale[6].positions["control:mute"].row = 2;
    for (const PadPlacement& expected : stale) {
        // The new placement is the same each time, so the refusal can come from the expected one
        // alone.
        auto saved = save_pad_placement(*db, log, PadPlacement{}, expected);
        ASSERT_FALSE(saved);
        EXPECT_EQ(saved.error(), pad_layout_conflict_error());
        EXPECT_EQ(saved.error().message, "다른 창에서 배치가 바뀌었습니다. 최신 배치에서 다시 시도하세요.");
    }
    EXPECT_EQ(setting(kPadLayoutKey), before);
    // The same placement saves, and a second save from it no longer does.
    ASSERT_TRUE(save_pad_placement(*db, log, PadPlacement{}, stored));
    // The first save replaced the stored placement with the empty one, so the expectation that was
    // right a moment ago is now stale.
    EXPECT_EQ(save_pad_placement(*db, log, PadPlacement{}, stored).error(), pad_layout_conflict_error());
}

TEST_F(LayoutStore, TheLookIsCarriedOverLessTheControlsThatLeft) {
    // The decorations cover three situations: mute stays on the pad, output leaves it, and capture
    // is decorated without being on it.
    PadLayout layout{3, {"mute", "output"}, {}, {}, std::nullopt, PadLook{}, {}};
    layout.look->frame.radius = 8;
    layout.look->controls = {{"mute", {}}, {"output", {}}, {"capture", {}}};
    put(layout);
    auto saved = save(PadPlacement{3, {"mute"}, {}, {}, std::nullopt, {}});
    ASSERT_TRUE(saved);
    ASSERT_TRUE(saved->look);
    // The frame belongs to the look and is not part of a placement, so it can only have come from
    // the stored layout.
    EXPECT_EQ(saved->look->frame.radius, 8);
    // A decoration of a control that was never on the pad stays.
    EXPECT_EQ(saved->look->controls, (std::map<std::string, PadDecoration>{{"capture", {}}, {"mute", {}}}));
}

TEST_F(LayoutStore, ControlsThatLeaveThePadLeaveTheBarInTheSameTransaction) {
    store(offered_skill(1));
    put(PadLayout{3, {"volume", "output", "mute"}, {}, {}, std::nullopt, std::nullopt, {}});
    set(kQuickbarLayoutKey, R"({"ids":["control:volume",")" + skill_id_text(1) + R"(","control:mute"]})");
    ASSERT_TRUE(save(PadPlacement{3, {"mute"}, {}, {}, std::nullopt, {}}));
    // Volume and output both leave the pad. Output was not on the bar, which is harmless, and the
    // remaining entries keep their order.
    EXPECT_EQ(setting(kQuickbarLayoutKey), R"({"ids":[")" + skill_id_text(1) + R"(","control:mute"]})");

    // When the bar's write fails, the layout is not written either.
    const std::string layout_before = *setting(kPadLayoutKey);
    const std::string positions_before = *setting(kPadPositionsKey);
    // Saving an empty placement takes mute off the pad, so the bar's row is part of this write. It
    // comes last in the list, after the layout and the positions, and its failure must undo both.
    refuse_writes_of(kQuickbarLayoutKey);
    auto saved = save(PadPlacement{});
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.error().message, kStorageSentence);
    EXPECT_EQ(setting(kPadLayoutKey), layout_before);
    EXPECT_EQ(setting(kPadPositionsKey), positions_before);
    // The page gets the general storage sentence, while the failure itself goes to the log under
    // the storage target.
    ASSERT_FALSE(log.lines().empty());
    EXPECT_EQ(log.lines().back().target, "storage");
}

TEST_F(LayoutStore, WithoutABarSelectionTheBarIsLeftWithout) {
    put(PadLayout{3, {"volume"}, {}, {}, std::nullopt, std::nullopt, {}});
    ASSERT_TRUE(save(PadPlacement{}));
    // Volume leaves the pad, so the bar is looked up, but with no selection to edit the save
    // creates no row, not even the text null.
    EXPECT_EQ(setting(kQuickbarLayoutKey), std::nullopt);
}

TEST_F(LayoutStore, HiddenSkillsKeepTheirPlaceTheirSizeAndTheirCell) {
    // Skill 8 alone is hidden, and there are enough others that its index can be kept in one save
    // and lie past the end in the next.
    for (std::uint8_t n = 1; n <= 9; ++n) store(n == 8 ? hidden_skill(n) : offered_skill(n));
    std::vector<std::string> order;
    for (std::uint8_t n = 1; n <= 9; ++n) order.push_back(skill_item(n));
    const std::string hidden = skill_item(8);  // at index 7
    put(PadLayout{
        3, {}, order, {{hidden, PadTileSize::Size2x2}}, std::nullopt, std::nullopt, {{hidden, {2, 3}}}});

    // A page that never saw it saves the others in another order.
    std::vector<std::string> shown = order;
    std::erase(shown, hidden);
    std::ranges::reverse(shown);
    // The page sends eight ids, 9 down to 1 without 8. The hidden one goes in at min(7, 8) = 7,
    // which puts it just before skill 1.
    auto saved = save(PadPlacement{3, {}, shown, {}, std::nullopt, {{skill_item(1), {0, 0}}}});
    ASSERT_TRUE(saved) << saved.error().message;
    EXPECT_EQ(saved->order[7], hidden);
    EXPECT_EQ(saved->order.size(), 9u);
    // The page sent no sizes at all, so this one was carried over from the stored layout.
    EXPECT_EQ(saved->sizes.at(hidden), PadTileSize::Size2x2);
    EXPECT_EQ(saved->positions.at(hidden), (PadPosition{2, 3}));

    // A shorter order: at its end. A key the page put over one of its cells takes the cell.
    saved = save(
        PadPlacement{3, {}, {skill_item(1), skill_item(2)}, {}, std::nullopt, {{skill_item(2), {3, 4}}}});
    // The index is now min(7, 2) = 2, the end of the list. The 2x2 key at column 2, row 3 covers
    // columns 2 to 3 and rows 3 to 4, so the page's key at column 3, row 4 takes one of its cells
    // and the whole position is dropped.
    ASSERT_TRUE(saved) << saved.error().message;
    EXPECT_EQ(saved->order, (std::vector<std::string>{skill_item(1), skill_item(2), hidden}));
    EXPECT_FALSE(saved->positions.contains(hidden));
    EXPECT_EQ(load(), *saved);
}

TEST_F(LayoutStore, AControlsDecorationWithOrWithoutAddingIt) {
    // Skill 2 is stored ahead of skill 1 so that the expected order cannot be mistaken for sorting
    // by id.
    store(offered_skill(2));
    store(offered_skill(1));
    PadDecoration look;
    look.name = "소리";
    // Added to an empty order: every saved skill first, oldest first, then the control.
    auto added = set_pad_control_decoration(*db, log, "volume", look, true);
    ASSERT_TRUE(added) << added.error().message;
    EXPECT_EQ(added->order, (std::vector<std::string>{skill_item(2), skill_item(1), "control:volume"}));
    EXPECT_EQ(added->controls, std::vector<std::string>{"volume"});
    EXPECT_EQ(added->look->controls.at("volume"), look);
    EXPECT_EQ(load(), *added);

    const std::string before = *setting(kPadLayoutKey);
    // The refused call carries an empty decoration, so the unchanged text checked below also shows
    // that the earlier name was not overwritten.
    EXPECT_EQ(set_pad_control_decoration(*db, log, "volume", PadDecoration{}, true).error(),
              pad_refusal("이미 추가된 조절기입니다."));
    // Control references are matched with their case, so the capital letter makes this one
    // invalid.
    EXPECT_EQ(set_pad_control_decoration(*db, log, "Volume", look, false).error(),
              pad_refusal("버튼 모양을 다시 확인하세요."));
    PadDecoration bad;
    bad.radius = 51;
    EXPECT_EQ(set_pad_control_decoration(*db, log, "mute", bad, false).error(),
              pad_refusal("버튼 모양을 다시 확인하세요."));
    EXPECT_EQ(setting(kPadLayoutKey), before);

    // Without add only the decoration changes, even of a control the pad does not hold.
    auto decorated = set_pad_control_decoration(*db, log, "mute", look, false);
    ASSERT_TRUE(decorated);
    // Mute gets its decoration without joining the controls, which makes it possible to style a
    // control before it is added.
    EXPECT_EQ(decorated->controls, std::vector<std::string>{"volume"});
    EXPECT_EQ(decorated->look->controls.at("mute"), look);
}

TEST_F(LayoutStore, AddingAControlWhoseIdTheOrderStillHoldsKeepsOneEntry) {
    // The order may name a control that the controls list lacks, and this layout passes validation
    // in that state.
    put(PadLayout{3, {}, {"control:mute"}, {}, std::nullopt, std::nullopt, {}});
    auto added = set_pad_control_decoration(*db, log, "mute", PadDecoration{}, true);
    ASSERT_TRUE(added) << added.error().message;
    // The append finds the id already there and does nothing, while the controls list still gains
    // its entry.
    EXPECT_EQ(added->order, std::vector<std::string>{"control:mute"});
    EXPECT_EQ(added->controls, std::vector<std::string>{"mute"});
}

TEST_F(LayoutStore, TheBarSelectionIsStoredWithItsHiddenSkillsPutBack) {
    store(offered_skill(1));
    store(hidden_skill(2));
    store(schedule_skill(3));
    // Nothing is stored yet. The next save writes the text null, a different row content that
    // loads as the same absent selection.
    EXPECT_EQ(load_quickbar_layout(*db, log).value(), std::nullopt);

    auto saved = save_quickbar_layout(*db, log, std::nullopt);
    ASSERT_TRUE(saved);
    EXPECT_EQ(setting(kQuickbarLayoutKey), "null");
    saved = save_quickbar_layout(*db, log, QuickbarLayout{});
    // An empty selection is not the same as none: it is stored as an empty list and loads back as
    // one.
    EXPECT_EQ(setting(kQuickbarLayoutKey), R"({"ids":[]})");
    EXPECT_EQ(load_quickbar_layout(*db, log).value(), QuickbarLayout{});

    set(kQuickbarLayoutKey, R"({"ids":["control:mute",")" + skill_id_text(2) + R"("]})");
    saved = save_quickbar_layout(*db, log, QuickbarLayout{{skill_id_text(1)}});
    ASSERT_TRUE(saved) << saved.error().message;
    // The stored bar was mute and then hidden skill 2. Mute is not hidden, so its absence counts
    // as a removal; skill 2 returns at min(1, 1) = 1, behind skill 1.
    EXPECT_EQ(**saved, (QuickbarLayout{{skill_id_text(1), skill_id_text(2)}}));
    EXPECT_EQ(setting(kQuickbarLayoutKey), write_quickbar_layout_json(*saved));

    const UiError refused = pad_refusal("빠른 실행바에 담을 버튼을 확인하세요.");
    // In turn: a repeated id, a skill of the schedule kind, an id with no saved skill, and a
    // control the bar does not take. Hidden skill 2 is put back into each one before the check and
    // is not what refuses it.
    for (const QuickbarLayout& selection :
         {QuickbarLayout{{skill_id_text(1), skill_id_text(1)}}, QuickbarLayout{{skill_id_text(3)}},
          QuickbarLayout{{skill_id_text(9)}}, QuickbarLayout{{"control:capture"}}})
        EXPECT_EQ(save_quickbar_layout(*db, log, selection).error(), refused) << selection.ids.front();
}

TEST_F(LayoutStore, AStoredBarSelectionThatBreaksTheRulesCannotBeLoadedOrReplaced) {
    set(kQuickbarLayoutKey, R"({"ids":["a","a"]})");
    const UiError invalid = pad_refusal("빠른 실행바 선택을 확인하세요.");
    EXPECT_EQ(load_quickbar_layout(*db, log).error(), invalid);
    // The new selection is itself valid. The error is the stored row's, because the save loads
    // that row before it looks at anything else.
    EXPECT_EQ(save_quickbar_layout(*db, log, QuickbarLayout{}).error(), invalid);
    set(kQuickbarLayoutKey, "nul");
    // One letter short of null, the text no longer parses, so it gets the unreadable sentence and
    // not the one for broken rules.
    EXPECT_EQ(load_quickbar_layout(*db, log).error(), pad_refusal("빠른 실행바를 불러오지 못했습니다."));
}

TEST_F(LayoutStore, StorageFailuresAreTheStorageSentenceAndWriteNothing) {
    // Reads still work at this point, so the save passes its load and its conflict check and fails
    // at the write.
    refuse_settings_writes();
    auto saved = save(PadPlacement{3, {"mute"}, {}, {}, std::nullopt, {}});
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.error(), storage_sentence());
    EXPECT_EQ(setting(kPadLayoutKey), std::nullopt);
    EXPECT_EQ(save_quickbar_layout(*db, log, std::nullopt).error(), storage_sentence());
    execute("DROP TABLE settings");
    // With the table gone the read itself fails. That must surface as an error and not be taken
    // for an absent key, which would give the default layout.
    EXPECT_EQ(load_error(), storage_sentence());
}

}  // namespace
}  // namespace ostrel::desktop::pad

// The pad's frame and column count over a real library: the keys in display order, the flowing and
// the reserved row rules, growth on a read, and the expected-frame guard.
#include "pad/frame.hpp"

#include <gtest/gtest.h>

#include "pad/layout_store.hpp"
#include "pad/pad_testing.hpp"

namespace ostrel::desktop::pad {
namespace {

using testing::hidden_skill;
using testing::offered_skill;
using testing::pad_refusal;
using testing::skill_item;
using testing::storage_sentence;

// Gives the tests short ways to store a layout, skills and a frame in a real database. Frames set
// as raw JSON skip the checks of a save, which lets a test begin from one that is too small or not
// valid.
class PadFrameStore : public testing::PadStoreTest {
protected:
    // A failed assertion here leaves only this helper; the calling test runs on.
    void put(PadLayout layout) { ASSERT_TRUE(store_pad_layout(*db, log, layout, std::nullopt)); }
    void skills(std::uint8_t count) {
        for (std::uint8_t n = 1; n <= count; ++n) store(offered_skill(n));
    }
    PadResult<PadFrame> load() { return load_pad_frame(*db, log); }
    // Passes the frame a load returns as the expected one, so a save made this way does not meet
    // the conflict check. Tests of that check, or of a load that fails, call save_pad_frame
    // directly.
    PadResult<PadFrame> save(PadFrame frame) {
        auto current = load();
        EXPECT_TRUE(current);
        return save_pad_frame(*db, log, frame, current.value_or(PadFrame{}));
    }
};

TEST(FlowPadRows, ASliderThatDoesNotFitTheRowStartsTheNext) {
    const std::string key = skill_item(1);
    // The key takes 1 cell, the slider skips the 3 left and fills the second row, and the last key
    // opens the third.
    EXPECT_EQ(flow_pad_rows(std::vector<std::string>{key, "control:volume", key}, 4), 3u);
    // With the slider first nothing is skipped: 4 + 2 = 6 cells, so 2 rows.
    EXPECT_EQ(flow_pad_rows(std::vector<std::string>{"control:volume", key, key}, 4), 2u);
    // An empty pad still has one row.
    EXPECT_EQ(flow_pad_rows(std::vector<std::string>{}, 4), 1u);
    EXPECT_EQ(flow_pad_rows(std::vector<std::string>(9, key), 4), 3u);
    // "output" is no slider.
    EXPECT_EQ(flow_pad_rows(std::vector<std::string>{key, "control:output"}, 4), 1u);
}

// Skills are stored in the order 3, 1 and one of them is hidden, so the expected list shows both
// the layout's order and what gets filtered out of it.
TEST_F(PadFrameStore, TheKeysInDisplayOrder) {
    store(offered_skill(3));
    store(offered_skill(1));
    store(hidden_skill(2));
    // The order names two ids the pad does not show: skill 2 is hidden and "control:capture" is
    // not among the controls. Both must vanish without leaving a gap.
    put(PadLayout{3,
                  {"output", "mute"},
                  {skill_item(1), "control:mute", skill_item(2), "control:capture"},
                  {},
                  std::nullopt,
                  std::nullopt,
                  {}});
    auto layout = load_pad_layout(*db, log);
    ASSERT_TRUE(layout);
    auto ids = pad_item_ids(*db, log, *layout);
    ASSERT_TRUE(ids) << ids.error().message;
    // The ordered ones the pad shows, then the rest: controls ("output" as "volume"), skills oldest first.
    EXPECT_EQ(*ids,
              (std::vector<std::string>{skill_item(1), "control:mute", "control:volume", skill_item(3)}));
}

TEST_F(PadFrameStore, WithNothingStoredTheDefaultFitsTheKeysAndIsNotStored) {
    // No keys would need only 1 row, so the 2 here is the default's lower limit.
    EXPECT_EQ(load().value(), (PadFrame{4, 2, false}));
    skills(9);
    // Nine keys at 4 columns need 3 rows, which is more than that limit.
    EXPECT_EQ(load().value(), (PadFrame{4, 3, false}));
    EXPECT_EQ(setting(kPadFrameKey), std::nullopt);
}

TEST_F(PadFrameStore, AFlowingFrameGrowsToItsKeysOnARead) {
    // Together with the slider, five keys take 4 + 5 = 9 cells, so a frame of 4 columns must grow
    // from 2 rows to 3.
    skills(5);
    put(PadLayout{3, {"volume"}, {"control:volume"}, {}, std::nullopt, std::nullopt, {}});
    set(kPadFrameKey, R"({"columns":4,"rows":2})");
    EXPECT_EQ(load().value(), (PadFrame{4, 3, false}));
    EXPECT_EQ(setting(kPadFrameKey), R"({"columns":4,"rows":3})");
    // Big enough: left as it is.
    set(kPadFrameKey, R"({"columns":4,"rows":7})");
    EXPECT_EQ(load().value(), (PadFrame{4, 7, false}));
    EXPECT_EQ(setting(kPadFrameKey), R"({"columns":4,"rows":7})");
}

// Covers the reserved frame: a load widens it to its widest key and then adds rows, while a save
// that is too narrow or too short is refused.
TEST_F(PadFrameStore, AReservedFrameIsWidenedAndPacked) {
    put(PadLayout{3, {"volume"}, {}, {}, std::nullopt, std::nullopt, {}});
    set(kPadFrameKey, R"({"columns":2,"rows":1,"reserved":true})");
    // The slider needs 4 columns, so the stored 2 are widened; at that width one row is enough and
    // the row count stays.
    EXPECT_EQ(load().value(), (PadFrame{4, 1, true}));
    EXPECT_EQ(setting(kPadFrameKey), R"({"columns":4,"rows":1,"reserved":true})");
    EXPECT_EQ(save(PadFrame{3, 5, true}).error(), pad_refusal("모든 버튼이 들어갈 만큼 패드 폭을 늘리세요."));

    // One key and two 2x2 keys pack into 3 rows, not the 4 of the greedy placement.
    skills(3);
    put(PadLayout{3,
                  {},
                  {},
                  {{skill_item(2), PadTileSize::Size2x2}, {skill_item(3), PadTileSize::Size2x2}},
                  std::nullopt,
                  std::nullopt,
                  {}});
    // The new layout has no slider. Its keys cover 1 + 4 + 4 = 9 cells, which cannot fit in 2 rows
    // of 4; the two large keys side by side with the small one below make 3. The frame grown is
    // the 4 by 1 stored above.
    EXPECT_EQ(load().value(), (PadFrame{4, 3, true}));
    EXPECT_EQ(save(PadFrame{4, 2, true}).error(),
              pad_refusal("모든 버튼이 들어갈 만큼 패드 행 수를 늘리세요."));
    // Saved as flowing, the frame is measured by the flow rule alone, where three keys need one
    // row.
    EXPECT_EQ(save(PadFrame{4, 4, false}).value(), (PadFrame{4, 4, false}));
}

TEST_F(PadFrameStore, StoredFramesOutOfRangeFailEveryReadAndSave) {
    struct Case {
        std::string_view text;
        std::string_view message;
    };
    // The first four parse but break a limit, and each gets the sentence for its own field. The
    // last lacks its rows, so it cannot be read at all.
    const Case cases[] = {
        {R"({"columns":7,"rows":2})", "패드 열 수를 확인하세요."},
        {R"({"columns":0,"rows":2})", "패드 열 수를 확인하세요."},
        {R"({"columns":4,"rows":0})", "패드 행 수를 확인하세요."},
        {R"({"columns":4,"rows":10001})", "패드 행 수를 확인하세요."},
        {R"({"columns":4})", "패드 크기를 불러오지 못했습니다."},
    };
    for (const Case& c : cases) {
        set(kPadFrameKey, c.text);
        EXPECT_EQ(load().error(), pad_refusal(c.message)) << c.text;
        // The new frame would be fine by itself; the error comes from reading the stored one,
        // which a save does first.
        EXPECT_EQ(save_pad_frame(*db, log, PadFrame{4, 2, false}, PadFrame{4, 2, false}).error(),
                  pad_refusal(c.message))
            << c.text;
        // Neither call may replace the stored text, even though the save brought a usable frame.
        EXPECT_EQ(setting(kPadFrameKey), c.text);
    }
}

TEST_F(PadFrameStore, ASaveComparesTheFrameAsTheReadLeavesIt) {
    set(kPadFrameKey, R"({"columns":4,"rows":2})");
    // Each differs from the stored frame in one field only, which proves that `reserved`, the
    // columns and the rows all take part in the comparison.
    const PadFrame conflicts[] = {{4, 2, true}, {3, 2, false}, {4, 3, false}};
    for (const PadFrame& expected : conflicts) {
        auto saved = save_pad_frame(*db, log, PadFrame{5, 5, false}, expected);
        ASSERT_FALSE(saved);
        EXPECT_EQ(saved.error(), pad_frame_conflict_error());
        EXPECT_EQ(saved.error().message, "다른 창에서 패드 크기가 바뀌었습니다. 다시 시도하세요.");
    }
    // A frame that grew on the read since the page saw it is a conflict too.
    skills(9);
    // Nine keys need 3 rows, so the load inside the save turns 4 by 2 into 4 by 3 and the expected
    // frame no longer matches.
    EXPECT_EQ(save_pad_frame(*db, log, PadFrame{4, 5, false}, PadFrame{4, 2, false}).error(),
              pad_frame_conflict_error());
    // The growth was stored although the save itself was refused.
    EXPECT_EQ(setting(kPadFrameKey), R"({"columns":4,"rows":3})");

    EXPECT_EQ(save(PadFrame{7, 5, false}).error(), pad_refusal("패드 열 수를 확인하세요."));
    const UiError too_short = pad_refusal("모든 버튼이 들어갈 만큼 패드 행 수를 늘리세요.");
    EXPECT_EQ(save(PadFrame{4, 2, false}).error(), too_short);
    // Too many rows give the same sentence as too few.
    EXPECT_EQ(save(PadFrame{4, 10001, false}).error(), too_short);
    EXPECT_EQ(save(PadFrame{4, UINT32_MAX, false}).error(), too_short);
    // The same frame is stored again.
    EXPECT_EQ(save(PadFrame{4, 3, false}).value(), (PadFrame{4, 3, false}));
    // 10000 rows are still accepted, one fewer than the count refused above.
    EXPECT_EQ(save(PadFrame{3, 10000, false}).value(), (PadFrame{3, 10000, false}));
    EXPECT_EQ(setting(kPadFrameKey), R"({"columns":3,"rows":10000})");
}

TEST_F(PadFrameStore, ColumnCountFrom2To6) {
    EXPECT_EQ(load_pad_columns(*db, log).value(), 4);
    EXPECT_EQ(setting(kPadColumnsKey), std::nullopt);
    const UiError range = pad_refusal("패드 열 수는 2~6개로 설정하세요.");
    // Takes values on both sides of the range; the check after the loop shows that none of them
    // was written.
    for (std::uint8_t columns : {0, 1, 7, 255}) EXPECT_EQ(save_pad_columns(*db, log, columns).error(), range);
    EXPECT_EQ(setting(kPadColumnsKey), std::nullopt);
    EXPECT_EQ(save_pad_columns(*db, log, 6).value(), 6);
    EXPECT_EQ(setting(kPadColumnsKey), "6");
    EXPECT_EQ(load_pad_columns(*db, log).value(), 6);
    set(kPadColumnsKey, "1");
    // A stored number outside the range is refused on reading too, with the same sentence as on
    // saving.
    EXPECT_EQ(load_pad_columns(*db, log).error(), range);
    // None of these reads as a column count; "256" is a whole number but does not fit the 8-bit
    // type.
    for (std::string_view text : {"four", "4.0", "256", "4 4"}) {
        set(kPadColumnsKey, text);
        EXPECT_EQ(load_pad_columns(*db, log).error(), pad_refusal("패드 열 수를 불러오지 못했습니다."))
            << text;
    }
}

TEST_F(PadFrameStore, AFrameThatCannotBeStoredIsTheStorageSentence) {
    skills(5);
    set(kPadFrameKey, R"({"columns":4,"rows":1})");
    // Comes after the frame is set, since that needs a write as well. Five keys need 2 rows, so
    // the load below has to store a growth and fails.
    refuse_settings_writes();
    EXPECT_EQ(load().error(), storage_sentence());  // the growth could not be stored
    EXPECT_EQ(save_pad_columns(*db, log, 3).error(), storage_sentence());
    // The failed growth leaves the old frame in place.
    EXPECT_EQ(setting(kPadFrameKey), R"({"columns":4,"rows":1})");
}

}  // namespace
}  // namespace ostrel::desktop::pad

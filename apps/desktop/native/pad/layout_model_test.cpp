// The rules every stored layout obeys, the upgrades of the older forms, the fingerprint, the sets a
// save works with, and the sentence of a mode's change that fell short.
#include "pad/layout_model.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "pad/pad_testing.hpp"
#include "pad/partial_failure.hpp"
#include "pad/texts.hpp"

namespace ostrel::desktop::pad {
namespace {

using testing::pad_refusal;

// Pads n with zeros to 12 digits, so 7 ends in "000000000007" and the text is 24 + 12 = 36
// characters. Decimal digits are valid hexadecimal, and different numbers give different ids.
std::string uuid_text(unsigned n) { return fmt::format("00000000-0000-4000-8000-{:012}", n); }
// 38 characters: still a UUID text for a skill id, but too long for a control's instance.
std::string braced(unsigned n) { return "{" + uuid_text(n) + "}"; }

// Takes a string rather than a char, so a multi-byte syllable can be repeated whole: "가" is 3
// bytes in UTF-8.
std::string repeat(std::string_view unit, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i) text += unit;
    return text;
}

// A volume control per instance: "volume", then "volume:<uuid>" for the rest.
std::vector<std::string> volume_refs(std::size_t count) {
    // All refs differ, so a list of 129 fails on its length and not on a repeated entry.
    std::vector<std::string> refs;
    for (std::size_t i = 0; i < count; ++i)
        refs.push_back(i == 0 ? "volume" : "volume:" + uuid_text(static_cast<unsigned>(i)));
    return refs;
}

PadDecoration named(std::string name) {
    PadDecoration decoration;
    decoration.name = std::move(name);
    return decoration;
}

PadLook look_of(PadDecoration frame, std::map<std::string, PadDecoration> controls = {}) {
    return PadLook{std::move(frame), std::move(controls)};
}

// The refused instances are UUIDs in other forms, or empty. They show that the length test matters
// as well as the UUID parse.
TEST(PadControlRef, KindsAloneOrWithAHyphenatedInstance) {
    struct Case {
        std::string text;
        std::optional<PadControlKind> kind;
    };
    // The second volume case swaps in "ABCD" to show that upper-case digits are accepted in the
    // instance, while "Volume" shows that the kind itself must be in lower case.
    const Case cases[] = {
        {"capture", PadControlKind::Capture},
        {"open", PadControlKind::Open},
        {"mute", PadControlKind::Mute},
        {"brightness", PadControlKind::Brightness},
        {"output", PadControlKind::Output},
        {"volume:" + uuid_text(7), PadControlKind::Volume},  // 36 characters
        {"volume:" + uuid_text(7).substr(0, 8) + "-ABCD-4000-8000-000000000007", PadControlKind::Volume},
        {"volume:" + braced(7), std::nullopt},  // 38 characters
        {"volume:00000000000040008000000000000007", std::nullopt},
        {"volume:", std::nullopt},
        {"Volume", std::nullopt},
        {"slider", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(parse_pad_control_ref(c.text), c.kind) << c.text;
}

// The same braced UUID is accepted after "skill:" and refused as a control's instance; the two
// prefixes have different rules.
TEST(PadItemId, ControlsWithTheirRefAndSkillsInAnyUuidForm) {
    EXPECT_TRUE(is_pad_item_id("control:output"));
    EXPECT_TRUE(is_pad_item_id("skill:" + braced(1)));
    EXPECT_TRUE(is_pad_item_id("skill:urn:uuid:" + uuid_text(1)));
    EXPECT_TRUE(is_pad_item_id("skill:00000000000040008000000000000001"));
    EXPECT_FALSE(is_pad_item_id("control:Volume"));
    EXPECT_FALSE(is_pad_item_id("control:open:" + braced(1)));
    // An empty ref names no kind.
    EXPECT_FALSE(is_pad_item_id("control:"));
    EXPECT_FALSE(is_pad_item_id("skill"));
    // A bare UUID is a quickbar id, not an item id; here the prefix is required.
    EXPECT_FALSE(is_pad_item_id(uuid_text(1)));
    EXPECT_TRUE(is_slider_item("control:brightness:" + uuid_text(2)));
    // "output" is a valid item id but not a slider, although the pages show it under the volume
    // control's id.
    EXPECT_FALSE(is_slider_item("control:output"));
}

// Each case sets at most one field, so a failure points to a single rule. Limits are tested in
// pairs, on the limit and one past it.
TEST(PadDecorationCheck, EachFieldsRule) {
    struct Case {
        std::string label;
        PadDecoration decoration;
        bool valid;
    };
    // Takes a pointer to member and a value, so one helper can fill any field. The value must have
    // a type the field accepts, hence the explicit std::uint8_t and std::string in the table.
    auto with = [](auto member, auto value) {
        PadDecoration d;
        d.*member = value;
        return d;
    };
    // The 64-syllable name is 192 bytes long and passes, which proves that names are not measured
    // in bytes. The device id is: 171 syllables of 3 bytes make 513, one over the limit of 512.
    const Case cases[] = {
        {"nothing set", {}, true},
        {"64 Hangul syllables", named(repeat("가", 64)), true},
        {"65 Hangul syllables", named(repeat("가", 65)), false},
        {"a blank name", named(" \t"), false},
        {"radius 50", with(&PadDecoration::radius, std::uint8_t{50}), true},
        {"radius 51", with(&PadDecoration::radius, std::uint8_t{51}), false},
        {"background #a1B2c3", with(&PadDecoration::background, std::string("#a1B2c3")), true},
        {"background empty", with(&PadDecoration::background, std::string()), true},
        {"background #abc", with(&PadDecoration::background, std::string("#abc")), false},
        {"icon colour #12345g", with(&PadDecoration::icon_color, std::string("#12345g")), false},
        {"icon volume-up", with(&PadDecoration::icon, std::string("volume-up")), true},
        {"icon Volume", with(&PadDecoration::icon, std::string("Volume")), false},
        {"icon empty", with(&PadDecoration::icon, std::string()), false},
        {"icon of 65 bytes", with(&PadDecoration::icon, std::string(65, 'a')), false},
        {"device of 512 bytes", with(&PadDecoration::device_id, std::string(512, 'd')), true},
        {"device of 171 Hangul syllables (513 bytes)", with(&PadDecoration::device_id, repeat("가", 171)),
         false},
        {"device with a control character", with(&PadDecoration::device_id, std::string("a\x7f")), false},
        {"device blank", with(&PadDecoration::device_id, std::string("  ")), false},
    };
    for (const Case& c : cases) EXPECT_EQ(pad_decoration_is_valid(c.decoration), c.valid) << c.label;
}

// pad_look_is_invalid answers true for a bad look, so EXPECT_FALSE marks the accepted ones here.
TEST(PadLookCheck, TheFrameTakesAColourAndCornersOnly) {
    PadDecoration frame;
    // 48 is the frame's own limit; a control may go up to 50.
    frame.radius = 48;
    frame.background = "#000000";
    EXPECT_FALSE(pad_look_is_invalid(look_of(frame)));
    frame.radius = 49;
    EXPECT_TRUE(pad_look_is_invalid(look_of(frame)));
    // The name would be fine on a control. It is refused because the frame takes no name at all.
    EXPECT_TRUE(pad_look_is_invalid(look_of(named("틀"))));

    std::map<std::string, PadDecoration> controls;
    // Exactly 128 entries, the most a look may hold.
    for (const std::string& ref : volume_refs(128)) controls.emplace(ref, PadDecoration{});
    EXPECT_FALSE(pad_look_is_invalid(look_of({}, controls)));
    // A valid ref with an empty decoration, so the 129th entry breaks the count and no other rule.
    controls.emplace("mute", PadDecoration{});
    EXPECT_TRUE(pad_look_is_invalid(look_of({}, controls)));
    // The keys of a look are refs without the "control:" prefix.
    EXPECT_TRUE(pad_look_is_invalid(look_of({}, {{"control:mute", PadDecoration{}}})));
    // Here the key is right and the decoration is wrong: an empty name counts as blank.
    EXPECT_TRUE(pad_look_is_invalid(look_of({}, {{"mute", named("")}})));
}

// Every refused case must give the same error, so the label is what tells a failing row apart.
TEST(ValidatePadLayout, RefusesTheFirstBrokenRuleWithOneSentence) {
    const std::string skill = "skill:" + uuid_text(1);
    struct Case {
        std::string label;
        PadLayout layout;
        bool valid;
    };
    // Starts from a default PadLayout, which is itself valid, and applies one change, so the
    // outcome depends on that change alone.
    auto layout_with = [](auto change) {
        PadLayout layout;
        change(layout);
        return layout;
    };
    const Case cases[] = {
        {"the default layout", default_pad_layout(), true},
        {"version 2", layout_with([](PadLayout& l) { l.version = 2; }), false},
        {"columns 6", layout_with([](PadLayout& l) { l.columns = 6; }), true},
        {"columns 0", layout_with([](PadLayout& l) { l.columns = 0; }), false},
        {"columns 7", layout_with([](PadLayout& l) { l.columns = 7; }), false},
        {"128 controls", layout_with([](PadLayout& l) { l.controls = volume_refs(128); }), true},
        {"129 controls", layout_with([](PadLayout& l) { l.controls = volume_refs(129); }), false},
        {"a control twice", layout_with([](PadLayout& l) {
             // Both refs are valid on their own; the repeat is what breaks the layout.
             l.controls = {"mute", "mute"};
         }),
         false},
        {"a braced instance", layout_with([](PadLayout& l) { l.controls = {"volume:" + braced(1)}; }), false},
        {"the output control's item id", layout_with([](PadLayout& l) { l.order = {"control:output"}; }),
         true},
        {"a kind in upper case", layout_with([](PadLayout& l) { l.order = {"control:MUTE"}; }), false},
        {"a braced skill id", layout_with([&](PadLayout& l) { l.order = {"skill:" + braced(1)}; }), true},
        {"an id twice in the order", layout_with([&](PadLayout& l) {
             l.order = {skill, skill};
         }),
         false},
        {"a size under a bad key", layout_with([](PadLayout& l) {
             // One cell is a fine size for a skill, so the key "skill:x", which holds no UUID, is
             // the cause.
             l.sizes = {{"skill:x", PadTileSize::Size1x1}};
         }),
         false},
        {"a position under a bad key", layout_with([](PadLayout& l) {
             // "slider" is not a control kind, though the position itself is in range.
             l.positions = {{"control:slider", {0, 0}}};
         }),
         false},
        {"column 5", layout_with([&](PadLayout& l) {
             // The last column, since columns count from 0.
             l.positions = {{skill, {5, 0}}};
         }),
         true},
        {"column 6", layout_with([&](PadLayout& l) {
             l.positions = {{skill, {6, 0}}};
         }),
         false},
        {"a 2x2 key at row 9998", layout_with([&](PadLayout& l) {
             // 9998 + 2 = 10000, exactly the row limit.
             l.sizes = {{skill, PadTileSize::Size2x2}};
             l.positions = {{skill, {5, 9998}}};
         }),
         true},
        {"a 2x2 key at column 5, row 9999", layout_with([&](PadLayout& l) {
             // 9999 + 2 = 10001, one row too far.
             l.sizes = {{skill, PadTileSize::Size2x2}};
             l.positions = {{skill, {5, 9999}}};
         }),
         false},
        {"a 2x1 key at column 5, row 9999", layout_with([&](PadLayout& l) {
             // The same place as above, but the key is one row high: 9999 + 1 = 10000.
             l.sizes = {{skill, PadTileSize::Size2x1}};
             l.positions = {{skill, {5, 9999}}};
         }),
         true},
        {"a 4x1 key at column 5", layout_with([&](PadLayout& l) {
             // Accepted because the column rule looks at the left edge and not at the width.
             l.sizes = {{skill, PadTileSize::Size4x1}};
             l.positions = {{skill, {5, 0}}};
         }),
         true},
        {"a key without a size at row 10000", layout_with([&](PadLayout& l) {
             // Without a size the key counts as one row: 10000 + 1 is over the limit.
             l.positions = {{skill, {0, 10000}}};
         }),
         false},
        // The sum is taken wide: a 32-bit one would wrap and pass.
        {"a 2x2 key at the last 32-bit row", layout_with([&](PadLayout& l) {
             // 4294967295 + 2 is 4294967297 in 64 bits and would be 1 in 32 bits, well inside the
             // limit.
             l.sizes = {{skill, PadTileSize::Size2x2}};
             l.positions = {{skill, {0, UINT32_MAX}}};
         }),
         false},
        {"a one-cell volume control", layout_with([](PadLayout& l) {
             // A level control needs more than one cell.
             l.sizes = {{"control:volume", PadTileSize::Size1x1}};
         }),
         false},
        {"a one-cell second brightness control", layout_with([](PadLayout& l) {
             // The rule goes by kind, so it also covers a control with an instance.
             l.sizes = {{"control:brightness:" + uuid_text(3), PadTileSize::Size1x1}};
         }),
         false},
        {"a one-cell output control", layout_with([](PadLayout& l) {
             // Output is not a level kind in the size check, so one cell is allowed.
             l.sizes = {{"control:output", PadTileSize::Size1x1}};
         }),
         true},
        {"a frame with a name", layout_with([](PadLayout& l) { l.look = look_of(named("틀")); }), false},
        {"an empty look", layout_with([](PadLayout& l) { l.look = PadLook{}; }), true},
    };
    for (const Case& c : cases) {
        const auto checked = validate_pad_layout(c.layout);
        EXPECT_EQ(checked.has_value(), c.valid) << c.label;
        // Reading error() from an expected that holds a value is undefined, so accepted layouts
        // skip the comparison.
        if (!checked) {
            EXPECT_EQ(checked.error(), pad_refusal("패드 배치를 다시 확인하세요")) << c.label;
        }
    }
}

// The expected texts are compared in full, so a renamed, added or reordered field fails here.
TEST(PlacementFingerprint, TheFiveFieldsWithColumnsAsNull) {
    PadLayout layout = default_pad_layout();
    EXPECT_EQ(placement_fingerprint(layout),
              R"({"version":3,"controls":[],"order":[],"sizes":{},"columns":null})");
    // Given with the skill first; the expected text has "control:volume" first, as the sizes are
    // written in key order.
    layout.sizes = {{"skill:b", PadTileSize::Size2x1}, {"control:volume", PadTileSize::Size4x1}};
    layout.columns = 4;
    const std::string fingerprint = placement_fingerprint(layout);
    EXPECT_EQ(
        fingerprint,
        R"({"version":3,"controls":[],"order":[],"sizes":{"control:volume":"4x1","skill:b":"2x1"},"columns":4})");
    // Neither the look nor the positions enter it.
    layout.look = look_of({});
    // Changes both parts that must stay out, then expects the earlier text again.
    layout.positions = {{"skill:b", {1, 1}}};
    EXPECT_EQ(placement_fingerprint(layout), fingerprint);
}

// Controls survive the upgrade and positions do not.
TEST(OlderLayouts, VersionTwoIsUpgradedInPlace) {
    PadLayout v2;
    v2.version = 2;
    v2.controls = {"mute"};
    // A position must be present, or the empty map expected below would prove nothing.
    v2.positions = {{"control:mute", {1, 1}}};
    // Passed as a copy, because v2 is compared with the result afterwards.
    auto upgraded = upgrade_v2_pad_layout(v2);
    ASSERT_TRUE(upgraded);
    EXPECT_EQ(upgraded->version, 3);
    EXPECT_EQ(upgraded->controls, v2.controls);
    EXPECT_TRUE(upgraded->positions.empty());
    // A layout that is already version 3 is refused, so the upgrade cannot be applied twice.
    EXPECT_EQ(upgrade_v2_pad_layout(default_pad_layout()).error(),
              pad_refusal("패드 배치 버전을 확인하세요."));
}

// Covers both sources of a size, the wide keys and the defaults, and then each reason for refusal.
TEST(OlderLayouts, VersionOneGetsSizesFromItsWideKeys) {
    LegacyPadLayout legacy{
        1, {"volume", "mute", "brightness:" + uuid_text(4)}, {"control:mute"}, {"control:mute"}, look_of({})};
    auto migrated = migrate_v1_pad_layout(legacy);
    ASSERT_TRUE(migrated) << migrated.error().message;
    EXPECT_EQ(migrated->version, 3);
    EXPECT_EQ(migrated->order, legacy.order);
    EXPECT_EQ(migrated->look, legacy.look);
    EXPECT_EQ(migrated->columns, std::nullopt);
    // "mute" is "4x1" because its key was wide; its default would be "1x1". Volume and brightness
    // were not wide and get "4x1" as level controls.
    EXPECT_EQ(migrated->sizes, (PadSizes{{"control:volume", PadTileSize::Size4x1},
                                         {"control:mute", PadTileSize::Size4x1},
                                         {"control:brightness:" + uuid_text(4), PadTileSize::Size4x1}}));

    // The migration's own sentence ends in a full stop and that of validate_pad_layout does not.
    // The difference shows which of the two checks refused.
    const UiError refused = pad_refusal("패드 배치를 다시 확인하세요.");
    // Builds distinct, valid skill keys, so the count is the one thing that can fail.
    auto with_wide = [](std::size_t count) {
        LegacyPadLayout l;
        for (std::size_t i = 0; i < count; ++i)
            l.wide.push_back("skill:" + uuid_text(static_cast<unsigned>(i)));
        return l;
    };
    // 35 wide keys are the most allowed; 36 are refused.
    EXPECT_TRUE(migrate_v1_pad_layout(with_wide(35)));
    EXPECT_EQ(migrate_v1_pad_layout(with_wide(36)).error(), refused);
    LegacyPadLayout twice = with_wide(2);
    twice.wide[1] = twice.wide[0];
    EXPECT_EQ(migrate_v1_pad_layout(twice).error(), refused);
    LegacyPadLayout v2 = with_wide(0);
    // No wide keys at all, so the version is the only fault.
    v2.version = 2;
    EXPECT_EQ(migrate_v1_pad_layout(v2).error(), refused);
    // A wide key that is no item id fails the layout check after the move, with its sentence.
    LegacyPadLayout bad = with_wide(0);
    bad.wide = {"wide"};
    EXPECT_EQ(migrate_v1_pad_layout(bad).error(), pad_refusal("패드 배치를 다시 확인하세요"));
}

// Quickbar ids mix two forms: skills without a prefix, controls with one.
TEST(QuickbarIds, SkillsByTheirIdAndThreeKindsOfControl) {
    EXPECT_TRUE(is_quickbar_control_id("control:mute"));
    EXPECT_TRUE(is_quickbar_control_id("control:volume:" + uuid_text(1)));
    // Unlike a layout's item ids, a quickbar id may not use "output".
    EXPECT_FALSE(is_quickbar_control_id("control:output"));
    EXPECT_FALSE(is_quickbar_control_id("control:capture"));
    EXPECT_FALSE(is_quickbar_control_id("mute"));
    // The outer braces build the QuickbarLayout, the inner ones its list of ids. Both the
    // hyphenated and the braced UUID form are accepted.
    EXPECT_TRUE(quickbar_selection_is_valid({{uuid_text(1), braced(2), "control:brightness"}}));
    EXPECT_FALSE(quickbar_selection_is_valid({{uuid_text(1), uuid_text(1)}}));
    // The "skill:" prefix belongs to layout item ids and is refused here.
    EXPECT_FALSE(quickbar_selection_is_valid({{"skill:" + uuid_text(1)}}));
}

TEST(SaveSets, RemovedControlsAndCoveredCells) {
    IdSet removed;
    // "mute" stays in the new list. "volume" and "output" are both gone but share one shown id, so
    // a single entry is expected.
    add_pad_control_ids({"volume", "output", "mute"}, {"mute"}, removed);
    EXPECT_EQ(removed, (IdSet{"control:volume"}));
    removed.clear();
    // With an instance the ref keeps its "output" name.
    add_pad_control_ids({"output:" + uuid_text(1)}, {}, removed);
    EXPECT_EQ(removed, (IdSet{"control:output:" + uuid_text(1)}));

    const std::string skill = "skill:" + uuid_text(1);
    CellSet cells;
    add_covered_pad_cells({{skill, {1, 3}}}, {{skill, PadTileSize::Size2x2}}, cells);
    EXPECT_EQ(cells, (CellSet{{1, 3}, {2, 3}, {1, 4}, {2, 4}}));
    cells.clear();
    // No sizes are given, so the defaults apply: the slider covers four cells of row 0 and
    // "output" covers one of row 1.
    add_covered_pad_cells({{"control:brightness", {0, 0}}, {"control:output", {0, 1}}}, {}, cells);
    EXPECT_EQ(cells, (CellSet{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}}));
    // The far edge of a key on the last 32-bit row is counted, not wrapped to row 0.
    cells.clear();
    add_covered_pad_cells({{skill, {0, UINT32_MAX}}}, {{skill, PadTileSize::Size2x2}}, cells);
    // Cells sort by column and then by row, so the last one is in column 1 on the key's lower row,
    // 4294967296.
    EXPECT_EQ(cells.rbegin()->row, std::uint64_t{UINT32_MAX} + 1);
}

// All but the status is the same in each outcome, so the status alone can steer the message.
engine::ActionOutcome outcome(engine::ActionStatus status) { return {0, "open_web", std::move(status), {}}; }

// The message has three forms: stopped, the first shortfall with its own text, and a general
// sentence when no result supplies one.
TEST(PartialFailureMessage, StoppedOrTheFirstShortfall) {
    engine::ExecutionSummary summary;
    // The skipped second result is passed over, and the failed third one comes before the partial
    // fifth, so the third one's text is expected.
    summary.results = {outcome(engine::action_status::Succeeded{}),
                       outcome(engine::action_status::Skipped{"s"}),
                       outcome(engine::action_status::Failed{"세 번째가 실패했습니다", false}),
                       outcome(engine::action_status::Succeeded{}),
                       outcome(engine::action_status::Partial{"다섯 번째는 일부만"})};
    // The second argument chooses the opening: "끄기" speaks of restoring, "켜기" of applying.
    EXPECT_EQ(partial_failure_message(summary, "끄기"),
              "일부 항목은 복원하지 못했습니다. 세 번째가 실패했습니다");
    EXPECT_EQ(partial_failure_message(summary, "켜기"),
              "일부 항목은 적용하지 못했습니다. 세 번째가 실패했습니다");
    // The failures are still in the results, so this shows that cancelling takes precedence over
    // them.
    summary.cancelled = true;
    EXPECT_EQ(partial_failure_message(summary, "켜기"),
              "켜기를 중단했습니다. 이미 실행한 동작은 유지됩니다.");
    // Also resets the cancelled flag, without which the stopped sentence would come back.
    summary = {};
    summary.results = {outcome(engine::action_status::Succeeded{})};
    EXPECT_EQ(partial_failure_message(summary, "켜기"),
              "일부 항목은 적용하지 못했습니다. 일부 동작을 끝내지 못했습니다");
}

}  // namespace
}  // namespace ostrel::desktop::pad

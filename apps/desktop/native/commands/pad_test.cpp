// The pad's nine commands through the dispatcher: JSON arguments in, the exact reply or refusal out,
// and one ostrel://pad-layout-changed to every window per successful change, none otherwise.
#include "commands/pad.hpp"

#include <gtest/gtest.h>

#include "commands/command_testing.hpp"
#include "ostrel-core/model/model_testing.hpp"
#include "ostrel-storage/skills.hpp"

namespace ostrel::desktop::commands {
namespace {

using testing::answered;
using testing::CommandHarness;
using testing::kStorageUnavailable;
using testing::refusal;
using testing::refused;
using testing::refused_text;

// What a library without a stored layout answers. It is compared as text, so key order counts, and
// it also serves as the expectedPlacement of a first save.
constexpr std::string_view kEmpty = R"({"version":3,"controls":[],"order":[],"sizes":{}})";
constexpr std::string_view kChanged = "ostrel://pad-layout-changed null";

// How many change events each window heard since the last look.
std::vector<std::size_t> changes(CommandHarness& h) {
    std::vector<std::size_t> counts;
    // This order fixes the places in kOnce and kNone: bar, panel, popup.
    for (std::string_view window : {"bar", "panel", "popup"}) {
        const auto heard = h.app.heard(window);
        counts.push_back(static_cast<std::size_t>(std::ranges::count(heard, std::string(kChanged))));
        // Comparing with everything heard makes a stray event of another name fail the test too.
        EXPECT_EQ(counts.back(), heard.size()) << window << " heard something else";
    }
    // Each look starts from zero, so a look after several calls gives their sum. A set followed by
    // a get has to come out as kOnce, which shows that the get sent nothing.
    h.app.shell.clear_events();
    return counts;
}
const std::vector<std::size_t> kOnce{1, 1, 1};
const std::vector<std::size_t> kNone{0, 0, 0};

std::string skill_id(std::uint8_t n) { return core::to_string(core::testing::uuid_ending(n)); }

// Writes through the storage layer and not through a command, so no change event is sent and the
// counts stay clean. A failed ASSERT here leaves only this helper, and the calling test goes on.
void store_skill(CommandHarness& h, std::uint8_t n) {
    core::Skill skill = core::testing::plain_skill(core::kMaxSchemaVersion, {core::testing::open_web()},
                                                   core::SkillKind::Skill);
    skill.id = core::testing::uuid_ending(n);
    skill.name = "Skill " + std::to_string(n);
    auto db = take_lock(*h.app.state->storage);
    auto stored = storage::store_skill(*db, skill);
    ASSERT_TRUE(stored) << stored.error().debug();
}

TEST(PadLayoutCommands, ReadSaveAndTheConflictOfASecondWindow) {
    CommandHarness h;
    EXPECT_EQ(h.call("panel", "get_pad_layout"), answered(std::string(kEmpty)));
    EXPECT_EQ(changes(h), kNone);

    // Left without its closing brace: each call below appends its layout and the brace.
    const std::string expected = std::string(R"({"expectedPlacement":)") + std::string(kEmpty);
    // The answer differs from this input in two ways: the position pair [1,1] comes back as an
    // object with column and row, and the sizes come back with mute before volume. The order list
    // keeps its order.
    const std::string placement =
        R"({"version":3,"controls":["mute","volume"],"order":["control:volume","control:mute"],)"
        R"("sizes":{"control:volume":"4x1","control:mute":"2x1"},"columns":4,"positions":{"control:mute":[1,1]}})";
    const std::string saved =
        R"({"version":3,"controls":["mute","volume"],"order":["control:volume","control:mute"],)"
        R"("sizes":{"control:mute":"2x1","control:volume":"4x1"},"columns":4,"positions":{"control:mute":{"column":1,"row":1}}})";
    EXPECT_EQ(h.call("main", "save_pad_layout", expected + R"(,"layout":)" + placement + "}"),
              answered(saved));
    EXPECT_EQ(changes(h), kOnce);
    EXPECT_EQ(h.call("popup", "get_pad_layout"), answered(saved));

    // Another window that read the layout before: refused, nothing stored, no one told.
    const std::string conflict =
        R"({"code":"pad_layout_conflict","message":"다른 창에서 배치가 바뀌었습니다. 최신 배치에서 다시 시도하세요.","repairable":false})";
    // The stored layout is now `saved`, while this call still expects the empty one. What is
    // compared is the expected placement with the stored one; the new layout plays no part in it.
    EXPECT_EQ(h.call("bar", "save_pad_layout", expected + R"(,"layout":)" + std::string(kEmpty) + "}"),
              refused(conflict));
    EXPECT_EQ(changes(h), kNone);
    EXPECT_EQ(h.call("popup", "get_pad_layout"), answered(saved));

    // One position off is a conflict; the sizes' keys in another order are not.
    const std::string moved =
        R"({"version":3,"controls":["mute","volume"],"order":["control:volume","control:mute"],)"
        R"("sizes":{"control:volume":"4x1","control:mute":"2x1"},"columns":4,"positions":{"control:mute":[1,2]}})";
    // Only the second number of mute's position differs, 2 where 1 is stored, and that is enough
    // for a conflict.
    EXPECT_EQ(h.call("bar", "save_pad_layout",
                     R"({"layout":)" + std::string(kEmpty) + R"(,"expectedPlacement":)" + moved + "}"),
              refused(conflict));
    // Expected and new layout are the same here, and the sizes' keys stand in another order than
    // in the stored answer. The save passes.
    EXPECT_EQ(h.call("bar", "save_pad_layout",
                     R"({"layout":)" + placement + R"(,"expectedPlacement":)" + placement + "}"),
              answered(saved));
    // Covers both calls above: none from the conflict, one from the save, which is told even
    // though it leaves the layout as it was.
    EXPECT_EQ(changes(h), kOnce);
}

TEST(PadLayoutCommands, UnreadableArgumentsAndRefusedLayoutsStoreNothing) {
    CommandHarness h;
    // An answer may carry a look, as the appearance command's does, but the layout argument does
    // not take one. A page has to leave it out before sending a layout back.
    const std::string look = R"({"version":3,"controls":[],"order":[],"sizes":{},"look":{}})";
    EXPECT_EQ(
        h.call("main", "save_pad_layout",
               R"({"layout":)" + look + R"(,"expectedPlacement":)" + std::string(kEmpty) + "}"),
        refused_text(
            "invalid args `layout` for command `save_pad_layout`: unknown field `look`, expected one of "
            "`version`, `controls`, `order`, `sizes`, `columns`, `positions`"));
    EXPECT_EQ(h.call("main", "save_pad_layout", R"({"layout":)" + std::string(kEmpty) + "}"),
              refused_text(
                  "invalid args `expectedPlacement` for command `save_pad_layout`: command save_pad_layout "
                  "missing required key expectedPlacement"));
    // This reads as a layout, so it gets past the arguments and is refused with the pad's own
    // sentence instead of an "invalid args" text.
    const std::string two_volumes =
        R"({"version":3,"controls":["volume"],"order":[],"sizes":{"control:volume":"1x1"}})";
    EXPECT_EQ(h.call("main", "save_pad_layout",
                     R"({"layout":)" + two_volumes + R"(,"expectedPlacement":)" + std::string(kEmpty) + "}"),
              refused(refusal("패드 배치를 다시 확인하세요")));
    EXPECT_EQ(changes(h), kNone);
    // Still unset, so the refusals did not even store a default layout.
    EXPECT_EQ(h.app.setting("pad_layout_v3"), std::nullopt);
}

TEST(PadControlAppearance, DecoratesAndWithAddPutsTheControlLast) {
    CommandHarness h;
    store_skill(h, 1);
    // No layout was saved before, yet the stored skill stands in the order, with the added control
    // behind it. Fields that were not sent come back as null, and so does the whole frame look.
    const std::string added =
        R"({"version":3,"controls":["mute"],"order":["skill:)" + skill_id(1) +
        R"(","control:mute"],"sizes":{},"look":{"frame":{"background":null,"radius":null,)"
        R"("icon":null,"icon_color":null},"controls":{"mute":{"name":"조용히","background":null,)"
        R"("radius":null,"icon":null,"icon_color":null}}}})";
    EXPECT_EQ(h.call("main", "save_pad_control_appearance",
                     R"({"control":"mute","appearance":{"name":"조용히"},"add":true})"),
              answered(added));
    EXPECT_EQ(changes(h), kOnce);
    // Adding a control that is already on the pad is refused, not quietly treated as a plain
    // decoration.
    EXPECT_EQ(
        h.call("main", "save_pad_control_appearance", R"({"control":"mute","appearance":{},"add":true})"),
        refused(refusal("이미 추가된 조절기입니다.")));
    // 51 is readable as a number, so the refusal comes from the check of the look and not from
    // reading the arguments.
    EXPECT_EQ(
        h.call("main", "save_pad_control_appearance", R"({"control":"mute","appearance":{"radius":51}})"),
        refused(refusal("버튼 모양을 다시 확인하세요.")));
    EXPECT_EQ(changes(h), kNone);

    // Without add, or with add null: the decoration alone, here of a control not on the pad.
    for (std::string_view add : {"", R"(,"add":null)"}) {
        const auto answer =
            h.call("main", "save_pad_control_appearance",
                   R"({"control":"capture","appearance":{"icon":"scan"})" + std::string(add) + "}");
        ASSERT_TRUE(answer.ok) << answer.json;
        // The control list still holds only mute: capture keeps its decoration without being put
        // on the pad.
        EXPECT_NE(answer.json.find(R"("controls":["mute"])"), std::string::npos) << answer.json;
        EXPECT_NE(answer.json.find(R"("capture":{"background":null,"radius":null,"icon":"scan")"),
                  std::string::npos);
        // The second round sends the same icon again and is told all the same. An event stands for
        // a successful save, not for a difference.
        EXPECT_EQ(changes(h), kOnce);
    }
    EXPECT_EQ(
        h.call("main", "save_pad_control_appearance", R"({"control":"mute","appearance":{"size":1}})"),
        refused_text(
            "invalid args `appearance` for command `save_pad_control_appearance`: unknown field `size`, "
            "expected one of `name`, `background`, `radius`, `icon`, `icon_color`, `device_id`"));
}

TEST(QuickbarLayoutCommands, NullFollowsThePadAndAnEmptyListIsAnEmptyBar) {
    CommandHarness h;
    store_skill(h, 1);
    // With nothing stored the answer is null, which is not the same as the stored empty list
    // below: that one is a choice and stays empty.
    EXPECT_EQ(h.call("bar", "get_quickbar_layout"), answered("null"));
    EXPECT_EQ(h.call("bar", "set_quickbar_layout", R"({"layout":{"ids":[]}})"), answered(R"({"ids":[]})"));
    EXPECT_EQ(changes(h), kOnce);
    EXPECT_EQ(h.app.setting("quickbar_layout_v1"), R"({"ids":[]})");
    const std::string one = R"({"ids":[")" + skill_id(1) + R"(","control:volume"]})";
    EXPECT_EQ(h.call("bar", "set_quickbar_layout", R"({"layout":)" + one + "}"), answered(one));
    EXPECT_EQ(h.call("panel", "get_quickbar_layout"), answered(one));
    EXPECT_EQ(changes(h), kOnce);
    // A missing layout counts as null. Both store the text "null" instead of removing the setting,
    // and the second round sends its event although null was already stored.
    for (std::string_view args : {R"({"layout":null})", "{}"}) {
        EXPECT_EQ(h.call("bar", "set_quickbar_layout", args), answered("null")) << args;
        EXPECT_EQ(h.app.setting("quickbar_layout_v1"), "null");
        EXPECT_EQ(changes(h), kOnce);
    }
    // control:volume was accepted above while it was not on the pad either, so it is not absence
    // from the pad that gets capture refused.
    EXPECT_EQ(h.call("bar", "set_quickbar_layout", R"({"layout":{"ids":["control:capture"]}})"),
              refused(refusal("빠른 실행바에 담을 버튼을 확인하세요.")));
    EXPECT_EQ(changes(h), kNone);
}

TEST(PadFrameCommands, AReadThatGrowsTheFrameTellsNoOneASetDoes) {
    CommandHarness h;
    // The answer when no frame is stored.
    EXPECT_EQ(h.call("panel", "get_pad_frame"), answered(R"({"columns":4,"rows":2})"));
    // Nine skills in 4 columns need 3 rows, since two rows hold only 8. The frame stored below has
    // 1 row, so the read has to grow it to 3.
    for (std::uint8_t n = 1; n <= 9; ++n) store_skill(h, n);
    h.app.set_setting("pad_frame_v1", R"({"columns":4,"rows":1})");
    EXPECT_EQ(h.call("panel", "get_pad_frame"), answered(R"({"columns":4,"rows":3})"));
    // The read writes the grown frame back. Without that, a page sending the 4 by 3 it was just
    // shown as its expected frame would meet a conflict.
    EXPECT_EQ(h.app.setting("pad_frame_v1"), R"({"columns":4,"rows":3})");
    EXPECT_EQ(changes(h), kNone);

    // `expected` is the frame the read above stored, so the change goes through.
    EXPECT_EQ(h.call("panel", "set_pad_frame",
                     R"({"frame":{"columns":5,"rows":4,"reserved":true},"expected":{"columns":4,"rows":3}})"),
              answered(R"({"columns":5,"rows":4,"reserved":true})"));
    EXPECT_EQ(changes(h), kOnce);
    // Frames may also come as arrays. The stored frame is now 5 by 4, so the expected 4 by 3 is
    // out of date and the conflict is the answer.
    EXPECT_EQ(
        h.call("panel", "set_pad_frame", R"({"frame":[5,9],"expected":[4,3]})"),
        refused(
            R"({"code":"pad_frame_conflict","message":"다른 창에서 패드 크기가 바뀌었습니다. 다시 시도하세요.","repairable":false})"));
    // The third array item is the reserved flag, and with it the expected frame matches. Then the
    // size is checked: 5 columns by 1 row give 5 places for nine skills.
    EXPECT_EQ(h.call("panel", "set_pad_frame", R"({"frame":[5,1],"expected":[5,4,true]})"),
              refused(refusal("모든 버튼이 들어갈 만큼 패드 행 수를 늘리세요.")));
    EXPECT_EQ(
        h.call("panel", "set_pad_frame", R"({"frame":[5,1]})"),
        refused_text(
            "invalid args `expected` for command `set_pad_frame`: command set_pad_frame missing required "
            "key expected"));
    EXPECT_EQ(changes(h), kNone);
    EXPECT_EQ(h.app.setting("pad_frame_v1"), R"({"columns":5,"rows":4,"reserved":true})");
}

TEST(PadColumnsCommands, TwoToSixAsABareNumber) {
    CommandHarness h;
    EXPECT_EQ(h.call("main", "get_pad_columns"), answered("4"));
    // The read answers its default of 4 without storing it.
    EXPECT_EQ(h.app.setting("pad_columns_v1"), std::nullopt);
    // 7 fits the argument's type and fails the range of 2 to 6. 300 in the next call is above 255,
    // the largest u8, so it already fails while the arguments are read.
    EXPECT_EQ(h.call("main", "set_pad_columns", R"({"columns":7})"),
              refused(refusal("패드 열 수는 2~6개로 설정하세요.")));
    EXPECT_EQ(
        h.call("main", "set_pad_columns", R"({"columns":300})"),
        refused_text("invalid args `columns` for command `set_pad_columns`: invalid value: integer `300`, "
                     "expected u8"));
    EXPECT_EQ(changes(h), kNone);
    EXPECT_EQ(h.call("main", "set_pad_columns", R"({"columns":5})"), answered("5"));
    EXPECT_EQ(changes(h), kOnce);
    EXPECT_EQ(h.app.setting("pad_columns_v1"), "5");
    EXPECT_EQ(h.call("main", "get_pad_columns"), answered("5"));
}

TEST(PadCommands, ALibraryThatCannotBeUsedIsTheStorageSentenceForEachAndNoEvent) {
    struct Call {
        std::string_view name;
        std::string args;
    };
    const std::string empty(kEmpty);
    // The arguments are all well formed, and the expected values are those of a fresh library. No
    // argument error or conflict can answer before the storage does.
    const Call calls[] = {
        {"get_pad_layout", "{}"},
        {"save_pad_layout", R"({"layout":)" + empty + R"(,"expectedPlacement":)" + empty + "}"},
        {"save_pad_control_appearance", R"({"control":"mute","appearance":{}})"},
        {"get_quickbar_layout", "{}"},
        {"set_quickbar_layout", R"({"layout":null})"},
        {"get_pad_frame", "{}"},
        {"set_pad_frame", R"({"frame":[4,2],"expected":[4,2]})"},
        {"get_pad_columns", "{}"},
        {"set_pad_columns", R"({"columns":4})"},
    };
    CommandHarness h;
    // With the table broken the getters fail as well, so all nine calls have to give the same
    // refusal.
    h.break_settings_table();
    for (const Call& call : calls)
        EXPECT_EQ(h.call("main", call.name, call.args), refused(std::string(kStorageUnavailable)))
            << call.name;
    EXPECT_EQ(changes(h), kNone);

    // Refused writes: the setters fail the same way and tell no one.
    CommandHarness writes;
    writes.refuse_settings_writes();
    // Picks the five save_ and set_ commands by their first letter. A setter with another first
    // letter would be skipped here without notice. Some of them only set what a fresh library
    // already answers, such as 4 columns, and still have to reach the write and fail.
    for (const Call& call : calls)
        if (call.name.starts_with("s")) {
            EXPECT_EQ(writes.call("main", call.name, call.args), refused(std::string(kStorageUnavailable)))
                << call.name;
        }
    EXPECT_EQ(changes(writes), kNone);
}

}  // namespace
}  // namespace ostrel::desktop::commands

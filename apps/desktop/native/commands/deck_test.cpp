// The quick deck and button appearances through the dispatcher on a real library: the deck's limits
// and its event, the appearance bounds, and a skill stored with its appearance in one transaction.
#include "commands/deck.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "commands/command_testing.hpp"
#include "ostrel-core/model/model_testing.hpp"
#include "ostrel-core/packs/packs.hpp"
#include "ostrel-storage/skills.hpp"
#include "runs/appearances.hpp"
#include "shell/web_protocol.hpp"

namespace ostrel::desktop::commands {
namespace {

using testing::answered;
using testing::CommandHarness;
using testing::id_text;
using testing::refused;

// Every refused case in the table gives this same text, so the case name in the failure message is
// what tells the limits apart.
constexpr std::string_view kDeckRefused =
    R"({"message":"바로 실행 목록을 저장할 수 없습니다","repairable":false})";

core::Skill stored(CommandHarness& h, std::uint8_t last) {
    return testing::store_in_library(h, testing::numbered_skill(last, {core::testing::copy_text()}));
}

// `more` goes in unescaped after the id and must start with a comma when it is not empty.
std::string entry(std::string_view id, std::string_view more = "") {
    return R"({"skill_id":")" + std::string(id) + "\"" + std::string(more) + "}";
}
std::string deck_args(const std::vector<std::string>& entries) {
    std::string out = R"({"bindings":[)";
    for (std::size_t i = 0; i < entries.size(); ++i) out += (i ? "," : "") + entries[i];
    return out + "]}";
}

// One harness serves the whole test, so each step sees the deck left by the step before it and the
// order of the steps matters.
TEST(QuickDeck, LimitsAreCheckedBeforeAnythingIsReplaced) {
    CommandHarness h;
    // All 31 skills exist, so the deck of 31 can be refused only for its length and not for an
    // unknown id.
    for (std::uint8_t i = 1; i <= 31; ++i) stored(h, i);
    const std::string capture = core::to_string(core::find_template("windows.capture-region")->skill.id);
    std::vector<std::string> thirty;
    for (std::uint8_t i = 1; i <= 30; ++i) thirty.push_back(entry(id_text(i)));

    EXPECT_EQ(h.call("main", "save_quick_deck", deck_args(thirty)), answered("null"));
    // The call came from "main" but the event is looked for in "bar", which shows that it reaches
    // other windows too.
    EXPECT_EQ(h.app.heard("bar").back(), "ostrel://deck-changed null");
    auto thirty_one = thirty;
    thirty_one.push_back(entry(id_text(31)));

    // Names are limited by characters and icons by bytes. Eighty of these syllables take 240 bytes
    // in UTF-8 and still pass as a name, while 27 of them make 81 bytes and fail as an icon value.
    const std::string hangul80 = core::testing::repeat("가", 80);
    struct Case {
        std::string name;
        std::vector<std::string> entries;
        bool ok;
    };
    // The duplicate entries carry different names, so it is the id alone that makes them clash.
    // The template passes although it was never stored in the library, while id 40 belongs to
    // neither a stored skill nor a template. The template's case must stay the last accepted one,
    // because the listing after the loop expects it.
    const Case cases[] = {
        {"31 entries", thirty_one, false},
        {"one id twice", {entry(id_text(1), R"(,"name":"a")"), entry(id_text(1), R"(,"name":"b")")}, false},
        {"80 Korean characters", {entry(id_text(1), R"(,"name":")" + hangul80 + "\"")}, true},
        {"81 characters", {entry(id_text(1), R"(,"name":")" + hangul80 + "a\"")}, false},
        {"a blank name", {entry(id_text(1), R"(,"name":"   ")")}, false},
        {"an icon of 80 bytes",
         {entry(id_text(1), R"(,"icon":{"kind":"builtin","value":")" + std::string(80, 'a') + "\"}")},
         true},
        {"27 Korean characters of icon (81 bytes)",
         {entry(id_text(1),
                R"(,"icon":{"kind":"builtin","value":")" + core::testing::repeat("가", 27) + "\"}")},
         false},
        {"a template's id", {entry(capture)}, true},
        {"an id nothing has", {entry(id_text(40))}, false},
    };
    for (const auto& c : cases) {
        // Events from earlier cases are cleared so that the check below sees only this call's: one
        // must be heard after an accepted deck and none after a refused one.
        h.app.shell.clear_events();
        EXPECT_EQ(h.call("main", "save_quick_deck", deck_args(c.entries)),
                  c.ok ? answered("null") : refused(std::string(kDeckRefused)))
            << c.name;
        EXPECT_EQ(h.app.heard("bar").empty(), !c.ok) << c.name;
    }
    // The last accepted deck is listed as given; a refused one left it alone.
    EXPECT_EQ(h.call("main", "list_quick_deck"), answered("[" + entry(capture) + "]"));

    // A deleted skill is refused; an empty deck clears it.
    ASSERT_TRUE(storage::delete_skill_rows(*take_lock(*h.app.state->storage), core::testing::uuid_ending(2)));
    // Skill 2 was accepted in the deck of thirty above, so only its deletion can explain this
    // refusal.
    EXPECT_EQ(h.call("main", "save_quick_deck", deck_args({entry(id_text(2))})),
              refused(std::string(kDeckRefused)));
    // Skill 3 comes before skill 1 to show that the given order is kept and not sorted by id. The
    // entry without a name is also listed without that key.
    EXPECT_EQ(h.call("main", "save_quick_deck",
                     deck_args({entry(id_text(3), R"(,"name":"셋")"), entry(id_text(1))})),
              answered("null"));
    EXPECT_EQ(h.call("main", "list_quick_deck"),
              answered("[" + entry(id_text(3), R"(,"name":"셋")") + "," + entry(id_text(1)) + "]"));
    EXPECT_EQ(h.call("main", "save_quick_deck", R"({"bindings":[]})"), answered("null"));
    EXPECT_EQ(h.call("main", "list_quick_deck"), answered("[]"));
    // Text that is not an id is refused as well. Only the flag is checked, not the wording.
    EXPECT_FALSE(h.call("main", "save_quick_deck", R"({"bindings":[{"skill_id":"x"}]})").ok);
}

// Builds a PNG data URL that is `total` characters long, prefix included, holding just enough of
// the file to state its dimensions. The header is 24 bytes: 8 of signature, 8 of chunk length and
// type, 4 each of width and height. That encodes to 32 characters, and with the 22 of the prefix
// the shortest result is 54; a smaller `total` leaves it whole.
std::string png_header_url(std::uint32_t width, std::uint32_t height, std::size_t total) {
    std::string header = "\x89PNG\r\n\x1a\n";
    // The length is passed explicitly because the literal starts with zero bytes, at which a plain
    // C string would end.
    header += std::string("\0\0\0\x0dIHDR", 8);
    // PNG stores integers with the highest byte first, so 512 becomes 00 00 02 00.
    for (std::uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) header += static_cast<char>((v >> shift) & 0xff);
    std::string url = "data:image/png;base64," + shell::encode_base64(header);
    // Twenty-four bytes divide evenly by three, so the encoding ends without "=" and the filler
    // can follow it directly.
    url.resize(std::max(total, url.size()), 'A');
    return url;
}

TEST(ButtonAppearances, TheBoundsOfASavedAppearance) {
    using A = ButtonAppearance;
    // Each case changes one field of the same valid base, so a refusal can come only from that
    // field.
    const auto with = [](auto change) {
        A a;
        a.radius = 5;
        change(a);
        return a;
    };
    struct Case {
        std::string name;
        A appearance;
        bool valid;
    };
    // Most limits are tried on both sides, such as radius 50 and 51. NaN needs its own case
    // because it compares false with both bounds, so a check for "below or above" would let it
    // through. The icon cases show that dimensions and length act together: at 250,000 characters
    // 128 px passes but 64 and 512 do not, while 64 px passes at 200,000. The icon without a PNG
    // header is also 250,000 long, 22 of prefix plus 249,978.
    const Case cases[] = {
        {"the default", with([](A&) {}), true},
        {"mixed-case hex", with([](A& a) { a.background = "#aBc09F"; }), true},
        {"three digits", with([](A& a) { a.background = "#abc"; }), false},
        {"no hash sign", with([](A& a) { a.shadow_color = "abcdef"; }), false},
        {"a trailing space", with([](A& a) { a.stroke_color = "#abcdef "; }), false},
        {"letters g", with([](A& a) { a.icon_color = "#gggggg"; }), false},
        {"radius 50", with([](A& a) { a.radius = 50; }), true},
        {"radius 51", with([](A& a) { a.radius = 51; }), false},
        {"shadow 24/25", with([](A& a) { a.shadow_depth = 25; }), false},
        {"border 8", with([](A& a) { a.stroke_width = 8; }), true},
        {"border 9", with([](A& a) { a.stroke_width = 9; }), false},
        {"rotation 180", with([](A& a) { a.rotation = 180; }), true},
        {"rotation -180", with([](A& a) { a.rotation = -180; }), true},
        {"rotation 180.5", with([](A& a) { a.rotation = 180.5f; }), false},
        {"zoom 3", with([](A& a) { a.image_zoom = 3; }), true},
        {"zoom 0.99", with([](A& a) { a.image_zoom = 0.99f; }), false},
        {"zoom NaN", with([](A& a) { a.image_zoom = std::nanf(""); }), false},
        {"x -1", with([](A& a) { a.image_x = -1; }), true},
        {"x -1.01", with([](A& a) { a.image_x = -1.01f; }), false},
        {"y infinite", with([](A& a) { a.image_y = INFINITY; }), false},
        {"the bare prefix", with([](A& a) { a.image_data_url = "data:image/png;base64,"; }), true},
        {"a JPEG", with([](A& a) { a.image_data_url = "data:image/jpeg;base64,AAAA"; }), false},
        {"icon 250,000 bytes of 128 px",
         with([](A& a) { a.app_icon_data_url = png_header_url(128, 128, 250'000); }), true},
        {"icon 250,000 bytes of 512 px",
         with([](A& a) { a.app_icon_data_url = png_header_url(512, 512, 250'000); }), false},
        {"icon 250,000 bytes of 64 px",
         with([](A& a) { a.app_icon_data_url = png_header_url(64, 64, 250'000); }), false},
        {"icon 200,000 bytes of 64 px",
         with([](A& a) { a.app_icon_data_url = png_header_url(64, 64, 200'000); }), true},
        {"icon not a PNG header",
         with([](A& a) { a.app_icon_data_url = "data:image/png;base64," + std::string(249'978, 'A'); }),
         false},
    };
    for (const auto& c : cases) EXPECT_EQ(runs::is_valid_button_appearance(c.appearance), c.valid) << c.name;
}

// Follows one skill through a first save, a second save and a guarded template, then damages the
// stored map to show that a failed save leaves no skill behind.
TEST(ButtonAppearances, StoredWithTheSkillInOneTransaction) {
    CommandHarness h;
    // With nothing saved the answer is an empty object, not null.
    EXPECT_EQ(h.call("main", "list_button_appearances"), answered("{}"));
    core::Skill skill = core::testing::plain_skill(9, {core::testing::copy_text()}, core::SkillKind::Skill);
    skill.id = core::testing::uuid_ending(1);
    skill.name = "버튼";
    ButtonAppearance first;
    first.radius = 5;
    // The two looks differ only in background, so the listing below can tell which save it shows.
    ButtonAppearance second = first;
    second.background = "#102030";
    {
        // The block ends the lock before the next call, whose handler takes the same one.
        auto db = take_lock(*h.app.state->storage);
        auto stored = runs::store_skill_with_appearance(*db, h.log, skill, first, std::nullopt);
        ASSERT_TRUE(stored);
        // Nothing was stored before the first save, so there is nothing earlier to hand back; the
        // second save, under the same id, returns both the earlier skill and the earlier
        // appearances.
        EXPECT_FALSE(stored->previous_skill);
        EXPECT_FALSE(stored->previous_appearances);
        auto again = runs::store_skill_with_appearance(*db, h.log, skill, second, std::nullopt);
        ASSERT_TRUE(again);
        EXPECT_TRUE(again->previous_skill);
        EXPECT_TRUE(again->previous_appearances);
        // A template's id writes nothing.
        core::Skill capture = core::find_template("windows.capture-region")->skill;
        auto guarded = runs::store_skill_with_appearance(*db, h.log, capture, first, std::nullopt);
        ASSERT_FALSE(guarded);
        EXPECT_EQ(guarded.error().message, "기본팩은 사본을 만들어 수정하세요");
    }
    const auto listed = h.call("main", "list_button_appearances");
    // The exact match proves two things: the second look replaced the first, and the refused
    // template added no entry.
    EXPECT_EQ(listed,
              answered("{\"" + id_text(1) + "\":" + core::json::write_json_document_as(second) + "}"));

    // An unreadable map blocks listing and saving alike, before anything is written.
    h.app.set_setting(runs::kButtonAppearancesKey, "{broken");
    EXPECT_EQ(h.call("main", "list_button_appearances"),
              refused(R"({"message":"버튼 모양을 읽지 못했습니다","repairable":false})"));
    // A fresh id is needed here. Skill 1 already has a row, so finding it would say nothing about
    // whether this save wrote one.
    skill.id = core::testing::uuid_ending(2);
    {
        auto db = take_lock(*h.app.state->storage);
        auto refused_save = runs::store_skill_with_appearance(*db, h.log, skill, first, std::nullopt);
        ASSERT_FALSE(refused_save);
        EXPECT_EQ(refused_save.error().message, "버튼 모양을 읽지 못했습니다");
        // The load itself must succeed and come back empty, which shows that the skill was not
        // stored when its appearance could not be.
        EXPECT_FALSE(storage::load_skill(*db, skill.id).value());
    }
}

}  // namespace
}  // namespace ostrel::desktop::commands

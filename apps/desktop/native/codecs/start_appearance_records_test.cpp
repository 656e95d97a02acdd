// The stored forms of start methods, button appearances and quick-deck entries: what is written
// byte for byte, what reads back, and what each reader refuses.
#include <gtest/gtest.h>

#include "codecs/appearance_records.hpp"
#include "codecs/deck_records.hpp"
#include "codecs/start_records.hpp"
#include "ostrel-core/json/document.hpp"
#include "ostrel-core/json/value.hpp"

namespace ostrel::desktop {
namespace {

namespace json = core::json;

// Gives the outcome as one string: "read" when the document is accepted, the error's message when
// it is refused. Tests can then look for part of a message or compare with "read".
template <class T>
std::string read_error(std::string_view text) {
    auto read = json::read_json_document_as<T>(text);
    return read ? std::string("read") : read.error().message;
}

// The argument road: a parsed value.
template <class T>
std::string value_error(std::string_view text) {
    // Parsing comes first, so a syntax failure answers "not JSON" and any other message comes from
    // the codec itself. Text that is valid JSON but has the wrong shape gets as far as from_value.
    auto value = json::parse_json_value(text);
    if (!value) return "not JSON";
    auto read = json::JsonCodec<T>::from_value(std::move(*value));
    return read ? std::string("read") : read.error().message;
}

// The id starting with "f" goes in before the one starting with "a", yet "a" is expected first:
// the std::map sorts by key, so the order of insertion never reaches the stored text.
TEST(StartRecords, TheSettingIsWrittenInIdOrderAndReadsBack) {
    StartMethodsMap map;
    map["f0000000-0000-4000-8000-000000000002"] =
        Starts{true,
               {start_method::Shortcut{"Ctrl+Alt+K"}, start_method::App{{"b1", "메모장"}, true},
                start_method::Device{"dev", false}, start_method::Time{{1, 2}, 9, 30}}};
    map["a0000000-0000-4000-8000-000000000001"] = Starts{};
    const std::string text = write_skill_starts_json(map);
    // The kind leads each method, and the members follow in the order their record lists its
    // fields. Reordering the fields in a record changes the stored text and fails here.
    EXPECT_EQ(text, R"({"a0000000-0000-4000-8000-000000000001":{"enabled":false,"methods":[]},)"
                    R"("f0000000-0000-4000-8000-000000000002":{"enabled":true,"methods":[)"
                    R"({"kind":"shortcut","keys":"Ctrl+Alt+K"},)"
                    R"({"kind":"app","app":{"binding_id":"b1","display_name":"메모장"},"running":true},)"
                    R"({"kind":"device","id":"dev","connected":false},)"
                    R"({"kind":"time","days":[1,2],"hour":9,"minute":30}]}})");
    // The defaulted operator== compares member by member, so a field lost on the way out or back
    // shows up here.
    EXPECT_EQ(parse_skill_starts_json(text).value(), map);
    EXPECT_EQ(write_skill_starts_json({}), "{}");
    EXPECT_EQ(parse_skill_starts_json("{}").value(), StartMethodsMap{});
}

TEST(StartRecords, ReadingTakesBothFormsAndRefusesTheRest) {
    using M = StartMethod;
    // Held as the variant, not as a bare Shortcut, because value() returns a StartMethod to
    // compare with.
    const M shortcut = start_method::Shortcut{"K"};
    // The tag is found wherever it stands; here "keys" comes before "kind".
    EXPECT_EQ(json::read_json_document_as<M>(R"({"keys":"K","kind":"shortcut"})").value(), shortcut);
    // In the array form the tag is the first element and the fields follow in record order,
    // without names.
    EXPECT_EQ(json::read_json_document_as<M>(R"(["shortcut","K"])").value(), shortcut);
    EXPECT_EQ(json::read_json_document_as<M>(R"(["time",[1,2],9,30])").value(),
              M(start_method::Time{{1, 2}, 9, 30}));
    // Ranges are the store's business: the codec reads any u16.
    EXPECT_EQ(json::read_json_document_as<M>(R"({"kind":"time","days":[9],"hour":99,"minute":0})").value(),
              M(start_method::Time{{9}, 99, 0}));

    // The error is only a part of the expected message. Both views point at string literals, which
    // outlive the loop.
    struct Case {
        std::string_view text;
        std::string_view error;
    };
    // The array case counts elements after the tag, so ["shortcut"] has length 0. An hour of 9.0
    // is refused although its value is whole, and 70000 is above the u16 maximum of 65535. A
    // member of another kind, such as "keys" on a time, is unknown rather than ignored.
    const Case cases[] = {
        {R"(["shortcut"])", "invalid length 0, expected struct variant StartMethod::Shortcut with 1 element"},
        {R"({"kind":"time","days":[1],"hour":9})", "missing field `minute`"},
        {R"({"kind":"time","days":[1],"hour":9,"minute":1,"keys":"K"})",
         "unknown field `keys`, expected one of `days`, `hour`, `minute`"},
        {R"({"kind":"time","days":[1],"hour":9.0,"minute":1})", "u16"},
        {R"({"kind":"time","days":[1],"hour":70000,"minute":1})", "u16"},
        {R"({"kind":"timer","keys":"K"})",
         "unknown variant `timer`, expected one of `shortcut`, `app`, `device`, `time`"},
        {R"({"keys":"K"})", "missing field `kind`"},
        {R"("K")", "expected internally tagged enum StartMethod"},
        {R"({"kind":"app","app":{"binding_id":"b"},"running":true})", "missing field `display_name`"},
    };
    for (const auto& c : cases)
        EXPECT_NE(read_error<M>(c.text).find(c.error), std::string::npos)
            << c.text << ": " << read_error<M>(c.text);

    // The parentheses around Starts{true, {}} are needed: the macro would otherwise split its
    // arguments at the comma inside the braces.
    EXPECT_EQ(json::read_json_document_as<Starts>(R"({"methods":[],"enabled":true})").value(),
              (Starts{true, {}}));
    EXPECT_EQ(json::read_json_document_as<Starts>("[true,[]]").value(), (Starts{true, {}}));
    // Both fields are required, in the array form as in the object form; neither falls back to the
    // struct's default.
    EXPECT_NE(read_error<Starts>("[true]").find("struct Starts with 2 elements"), std::string::npos);
    EXPECT_NE(read_error<Starts>(R"({"methods":[]})").find("missing field `enabled`"), std::string::npos);
    EXPECT_NE(read_error<Starts>(R"({"enabled":true,"methods":[],"x":1})").find("unknown field `x`"),
              std::string::npos);
    // Unlike the records, the map has no array form, and null does not stand for an empty map.
    EXPECT_NE(read_error<StartMethodsMap>("null").find("expected a map"), std::string::npos);
    EXPECT_NE(read_error<StartMethodsMap>("[]").find("expected a map"), std::string::npos);
    // The later entry of an id given twice wins.
    EXPECT_EQ(parse_skill_starts_json(R"({"a":{"enabled":false,"methods":[]},"a":[true,[["shortcut","K"]]]})")
                  .value()
                  .at("a"),
              (Starts{true, {shortcut}}));
}

// Eleven is the count with no picture set: image_data_url and app_icon_data_url are left out when
// empty optionals, while the other members are written even at their defaults.
TEST(AppearanceRecords, TheDefaultRecordIsWrittenWithElevenMembers) {
    ButtonAppearance look;
    look.radius = 5;
    // Floats keep a fraction (1.0, 0.0) and integers have none (5, 0), so the two number types
    // stay distinct in the text.
    EXPECT_EQ(json::write_json_document_as(look),
              R"({"background":"","radius":5,"image_zoom":1.0,"image_x":0.0,"image_y":0.0,"shadow_depth":0,)"
              R"("shadow_color":"","stroke_width":0,"stroke_color":"","rotation":0.0,"icon_color":""})");
    // With both pictures set, their members appear at fixed places: one after radius, the other
    // after rotation.
    look.image_data_url = "data:image/png;base64,";
    look.app_icon_data_url = "data:image/png;base64,AA";
    look.rotation = -0.5f;
    // Checks that the number is printed as a float. Widened to double first, 1e-7f would print as
    // about 1.0000000117e-7.
    look.image_zoom = 1e-7f;
    const std::string text = json::write_json_document_as(ButtonAppearances{{"b", look}, {"a", {}}});
    EXPECT_EQ(
        text,
        R"({"a":{"background":"","radius":0,"image_zoom":1.0,"image_x":0.0,"image_y":0.0,"shadow_depth":0,)"
        R"("shadow_color":"","stroke_width":0,"stroke_color":"","rotation":0.0,"icon_color":""},)"
        R"("b":{"background":"","radius":5,"image_data_url":"data:image/png;base64,","image_zoom":1e-7,)"
        R"("image_x":0.0,"image_y":0.0,"shadow_depth":0,"shadow_color":"","stroke_width":0,)"
        R"("stroke_color":"","rotation":-0.5,"app_icon_data_url":"data:image/png;base64,AA","icon_color":""}})");
    EXPECT_EQ(parse_button_appearances_json(text).value().at("b"), look);
}

TEST(AppearanceRecords, ReadingFillsDefaultsAndRefusesWhatIsNoField) {
    ButtonAppearance two;
    two.background = "#fff000";
    two.radius = 255;
    // 255 is the largest radius accepted; 256 is refused further down.
    EXPECT_EQ(
        json::read_json_document_as<ButtonAppearance>(R"({"radius":255,"background":"#fff000"})").value(),
        two);
    // The array form may stop after the required background and radius; the rest take their
    // defaults.
    EXPECT_EQ(json::read_json_document_as<ButtonAppearance>(R"(["#fff000",255])").value(), two);
    // A whole number is accepted for a float member, but not the reverse: a radius of 5.0 is
    // refused below.
    EXPECT_EQ(json::read_json_document_as<ButtonAppearance>(R"({"background":"","radius":1,"image_zoom":2})")
                  .value()
                  .image_zoom,
              2.0f);
    // Null pictures are none.
    EXPECT_FALSE(
        json::read_json_document_as<ButtonAppearance>(R"({"background":"","radius":1,"image_data_url":null})")
            .value()
            .image_data_url);
    // In turn: radius above range, below range, and twice with a fraction; a name in the wrong
    // case; no background; null for a required string; fourteen elements for thirteen fields; an
    // array without its radius; a bare string.
    for (std::string_view text :
         {R"({"background":"","radius":256})", R"({"background":"","radius":-1})",
          R"({"background":"","radius":5.5})", R"({"background":"","radius":5.0})",
          R"({"background":"","radius":1,"Radius":1})", R"({"radius":1})",
          R"({"background":null,"radius":1})", R"(["",1,null,1,0,0,0,"",0,"",0,null,"",1])", R"(["#fff"])",
          R"("#fff000")"})
        EXPECT_NE(read_error<ButtonAppearance>(text), "read") << text;
    EXPECT_NE(value_error<ButtonAppearance>(R"("#fff000")"), "read");
    EXPECT_EQ(value_error<ButtonAppearance>(R"(["#fff000",255])"), "read");
    // Text after the closing brace refuses the whole document, even though the object before it is
    // complete.
    EXPECT_NE(read_error<ButtonAppearances>(R"({"a":{"background":"","radius":1}} x)"), "read");
    // The later of two entries with the same key wins here too, so the radius is 2.
    EXPECT_EQ(parse_button_appearances_json(R"({"a":["",1],"a":["",2]})").value().at("a").radius, 2);
}

TEST(DeckRecords, EntriesWriteTheirCaptionAndIconOnlyWhenSet) {
    // Parsed from upper case on purpose: the expected text below has the id in lower case.
    const auto id = *core::parse_uuid("0B8A6F0E-4A47-4D5C-9B43-6F2A8C1D2E3F");
    const std::vector<storage::QuickDeckBinding> deck{
        {id, std::nullopt, std::nullopt}, {id, "메모", core::IconRef{core::IconKind::Builtin, "note"}}};
    // An unset name or icon is left out altogether, not written as null.
    EXPECT_EQ(
        json::write_json_document_as(deck),
        R"([{"skill_id":"0b8a6f0e-4a47-4d5c-9b43-6f2a8c1d2e3f"},)"
        R"({"skill_id":"0b8a6f0e-4a47-4d5c-9b43-6f2a8c1d2e3f","name":"메모","icon":{"kind":"builtin","value":"note"}}])");
    using B = storage::QuickDeckBinding;
    // Name and icon are optional, so the array may end after the id or after the name.
    EXPECT_EQ(value_error<B>(R"(["0b8a6f0e-4a47-4d5c-9b43-6f2a8c1d2e3f"])"), "read");
    EXPECT_EQ(value_error<B>(R"(["0b8a6f0e-4a47-4d5c-9b43-6f2a8c1d2e3f","메모"])"), "read");
    // The message counts all three fields, although one element would have been enough.
    EXPECT_NE(value_error<B>("[]").find("struct QuickDeckBinding with 3 elements"), std::string::npos);
    // The nulls stand in the places of name and icon; the fourth element is the one too many.
    EXPECT_NE(value_error<B>(R"(["0b8a6f0e-4a47-4d5c-9b43-6f2a8c1d2e3f",null,null,1])")
                  .find("fewer elements in array"),
              std::string::npos);
    // A string reaches the UUID parser and fails there, while a number is refused for its type,
    // hence the two messages.
    EXPECT_NE(value_error<B>(R"({"skill_id":"x"})").find("UUID parsing failed"), std::string::npos);
    EXPECT_NE(value_error<B>(R"({"skill_id":5})").find("a formatted UUID string"), std::string::npos);
    EXPECT_NE(value_error<B>(R"({"skill_id":"0b8a6f0e-4a47-4d5c-9b43-6f2a8c1d2e3f","x":1})")
                  .find("expected one of `skill_id`, `name`, `icon`"),
              std::string::npos);
}

}  // namespace
}  // namespace ostrel::desktop

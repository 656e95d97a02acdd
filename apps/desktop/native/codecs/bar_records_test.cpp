/*
 * Pins the JSON forms of the bar's options and of the hotkey state, down to the exact error texts.
 * The options are read by two routes that disagree on purpose: straight from settings text, where
 * errors carry a position, and from an already parsed value, where a repeated key has collapsed
 * and no position is left. Writing is checked as whole strings, so member order and nulls count
 * too.
 */
#include "codecs/bar_records.hpp"

#include <gtest/gtest.h>

#include "ostrel-core/json/document.hpp"

namespace ostrel::desktop {
namespace {

namespace json = core::json;
using Codec = json::JsonCodec<QuickbarOptions>;

TEST(QuickbarOptions, ReadsFromItsSettingsTextWithDefaults) {
    struct Case {
        std::string_view text;
        std::optional<QuickbarOptions> read;  // none: refused
        std::string_view error = "";
    };
    // The column is where reading stopped, counted from 1. In {"size":300} the last digit is
    // character 11; in the text with `size` twice, the second key's closing quote is character 17,
    // so the duplicate is refused before its value is read.
    const Case cases[] = {
        {"{}", QuickbarOptions{40, false}},
        {"[]", QuickbarOptions{40, false}},
        {"[48]", QuickbarOptions{48, false}},
        {R"( {"position_locked":true} )", QuickbarOptions{40, true}},
        {R"({"size":32,"position_locked":false})", QuickbarOptions{32, false}},
        {"[48,true]", QuickbarOptions{48, true}},
        // The reader takes any u8; the bar refuses sizes other than 32, 40 and 48 itself.
        {R"({"size":36})", QuickbarOptions{36, false}},
        {R"({"size":300})", std::nullopt, "invalid value: integer `300`, expected u8 at line 1 column 11"},
        {R"({"size":40.0})", std::nullopt,
         "invalid type: floating point `40.0`, expected u8 at line 1 column 12"},
        {R"({"size":40,"position_locked":null})", std::nullopt,
         "invalid type: null, expected a boolean at line 1 column 33"},
        {R"({"size":40,"size":48})", std::nullopt, "duplicate field `size` at line 1 column 17"},
        {R"({"ids":["a"]})", std::nullopt,
         "unknown field `ids`, expected `size` or `position_locked` at line 1 column 6"},
        {"[48,true,1]", std::nullopt, "trailing characters at line 1 column 10"},
        {"null", std::nullopt, "invalid type: null, expected struct QuickbarOptions at line 1 column 4"},
        {"", std::nullopt, "EOF while parsing a value at line 1 column 0"},
    };
    for (const auto& c : cases) {
        const auto read = json::read_json_document<Codec>(c.text);
        if (c.read) {
            EXPECT_EQ(read, *c.read) << c.text;
        } else {
            // ASSERT, because error() may only be asked of a failed read; a text wrongly accepted
            // ends the test here.
            ASSERT_FALSE(read) << c.text;
            EXPECT_EQ(read.error().display(), c.error) << c.text;
        }
    }
}

TEST(QuickbarOptions, AnArgumentObjectKeepsTheLaterOfTwoKeys) {
    auto value = json::parse_json_value(R"({"size":40,"size":48})");
    ASSERT_TRUE(value);
    EXPECT_EQ(Codec::from_value(std::move(*value)), (QuickbarOptions{48, false}));
    // The same three elements fail as "trailing characters" when read from text; here the whole
    // array is parsed first, so its length can be reported.
    auto too_long = json::parse_json_value("[48,true,1]");
    ASSERT_TRUE(too_long);
    EXPECT_EQ(Codec::from_value(std::move(*too_long)).error().display(),
              "invalid length 3, expected fewer elements in array");
}

TEST(BarRecords, WriteEveryMemberInTableOrder) {
    EXPECT_EQ(json::write_json_document_as(QuickbarOptions{40, true}),
              R"({"size":40,"position_locked":true})");
    EXPECT_EQ(json::write_json_document_as(QuickbarOptions{}), R"({"size":40,"position_locked":false})");
    EXPECT_EQ(json::write_json_document_as(HotkeyState{}), R"({"keys":null,"error":null})");
    EXPECT_EQ(
        json::write_json_document_as(HotkeyState{"Alt+Space", "다른 프로그램이 이미 이 키를 쓰고 있습니다."}),
        R"({"keys":"Alt+Space","error":"다른 프로그램이 이미 이 키를 쓰고 있습니다."})");
}

}  // namespace
}  // namespace ostrel::desktop

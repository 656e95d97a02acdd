/*
 * Pins the exact JSON text of the bridge's replies and checks that reading the text gives the same
 * reply again. One table of reply and text pairs drives both directions, so a renamed member, a
 * changed order or an added space fails here. Kinds whose content can be absent or empty also have
 * a row for that case.
 */
#include "bridge/reply.hpp"

#include <gtest/gtest.h>

namespace ostrel::bridge {
namespace {

namespace bc = core::browser_command;

TEST(BridgeReplyText, EveryKindByteForByte) {
    const std::string id = "6f1c1e35-4b8a-4d54-9a51-6a7a8c0f2b11";
    struct Case {
        BridgeReply reply;
        std::string text;
    };
    const Case cases[] = {
        {reply::Connected{}, R"({"kind":"connected"})"},
        {reply::Done{}, R"({"kind":"done"})"},
        {reply::BrowserCommand{}, R"({"kind":"browser_command","job":null})"},
        {reply::BrowserCommand{BrowserJob{"j1", bc::TogglePin{}, -3, 1700000030000}},
         R"({"kind":"browser_command","job":{"id":"j1","command":{"command":"toggle_pin"},"window_id":-3,"expires_at":1700000030000}})"},
        {reply::BrowserCommand{BrowserJob{"j2", bc::EachTab{core::TabOperation::CollectLinks, true}, 1, 2}},
         R"({"kind":"browser_command","job":{"id":"j2","command":{"command":"each_tab","operation":"collect_links","duplicates_only":true},"window_id":1,"expires_at":2}})"},
        {reply::BrowserCommand{BrowserJob{"j3", bc::RestoreStash{id, {2, 0}}, 1, 2}},
         R"({"kind":"browser_command","job":{"id":"j3","command":{"command":"restore_stash","id":")" + id +
             R"(","indices":[2,0]},"window_id":1,"expires_at":2}})"},
        {reply::BrowserCommand{BrowserJob{
             "j4", bc::CopyLinks{core::CopyLinkScope::CurrentWindow, core::CopyLinkFormat::TitleUrl}, 1, 2}},
         R"({"kind":"browser_command","job":{"id":"j4","command":{"command":"copy_links","scope":"current_window","format":"title_url"},"window_id":1,"expires_at":2}})"},
        {reply::CommandActive{true}, R"({"kind":"command_active","active":true})"},
        {reply::StashSaved{id, 3}, R"({"kind":"stash_saved","id":")" + id + R"(","tab_count":3})"},
        {reply::LastStash{}, R"({"kind":"last_stash","stash":null})"},
        {reply::LastStash{LastStash{id, {{"https://a", "A"}, {"https://b", std::nullopt}}}},
         R"({"kind":"last_stash","stash":{"id":")" + id +
             R"(","tabs":[{"url":"https://a","title":"A"},{"url":"https://b"}]}})"},
        {reply::Pong{}, R"({"kind":"pong","version":"1.3.2"})"},
        {reply::Saved{id, 0}, R"({"kind":"saved","id":")" + id + R"(","tab_count":0})"},
        {reply::TabSets{}, R"({"kind":"tab_sets","sets":[]})"},
        {reply::TabSets{{{"a", "Work \"1\"\n", 2, -5}, {"b", "한국어", 0, 7}}},
         R"({"kind":"tab_sets","sets":[{"id":"a","display_name":"Work \"1\"\n","tab_count":2,"updated_at":-5},{"id":"b","display_name":"한국어","tab_count":0,"updated_at":7}]})"},
        {reply::Deleted{false}, R"({"kind":"deleted","removed":false})"},
        {reply::Error{"알 수 없는 요청입니다"}, R"({"kind":"error","message":"알 수 없는 요청입니다"})"},
        // Only the quotation mark, the backslash and characters below U+0020 are escaped.
        {reply::Error{std::string("a/b\x7f\\\"\b\t\n\f\r\x01\x1f\0", 14)},
         "{\"kind\":\"error\",\"message\":\"a/b\x7f\\\\\\\"\\b\\t\\n\\f\\r\\u0001\\u001f\\u0000\"}"},
    };
    for (const auto& c : cases) {
        // Comparing bytes, not parsed values, is what catches a change of member order or spacing.
        EXPECT_EQ(encode_reply(c.reply), c.text) << c.text;
        // The tables that write a reply read it back as the same reply.
        EXPECT_EQ(read_reply(c.text), c.reply) << c.text;
    }
}

}  // namespace
}  // namespace ostrel::bridge

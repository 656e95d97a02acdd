#include "shell/web_protocol.hpp"

#include <gtest/gtest.h>

namespace ostrel::desktop::shell {
namespace {

TEST(WebProtocol, CommandFramesAccepted) {
    auto frame = read_command_frame(R"({"id":7,"cmd":"get_skill","args":{"id":"a","id":"b"}})");
    ASSERT_TRUE(frame) << frame.error().display();
    EXPECT_EQ(frame->id, 7u);
    EXPECT_EQ(frame->cmd, "get_skill");
    // The argument text is kept as the page wrote it, repeated keys and all.
    EXPECT_EQ(std::get<JsonArguments>(frame->arguments).text, R"({"id":"a","id":"b"})");

    auto spaced = read_command_frame(" { \"args\" : { } , \"cmd\" : \"x\" , \"id\" : 1 } ");
    ASSERT_TRUE(spaced);
    EXPECT_EQ(std::get<JsonArguments>(spaced->arguments).text, "{ }");

    auto bytes = read_command_frame(R"({"id":2,"cmd":"upload","bytes":"AAEC/w=="})");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::get<BytesArguments>(bytes->arguments).bytes, std::string("\x00\x01\x02\xff", 4));
}

// `depth` arguments nested in one another, the argument object the outermost: {"a":[[…]]}.
std::string nested_arguments(int depth) {
    return "{\"a\":" + std::string(depth - 1, '[') + std::string(depth - 1, ']') + "}";
}

TEST(WebProtocol, TheFrameLeavesItsArgumentsEveryLevel) {
    // The frame's own object costs the arguments nothing: the deepest argument text that reads on its
    // own, and one that does not, both pass the frame as they are; the command refuses the second.
    for (int depth : {127, 128, 100000}) {
        const std::string args = nested_arguments(depth);
        auto frame = read_command_frame(R"({"id":1,"cmd":"x","args":)" + args + "}");
        ASSERT_TRUE(frame) << depth << ": " << frame.error().display();
        EXPECT_EQ(std::get<JsonArguments>(frame->arguments).text, args) << depth;
    }
    // Deep or not, arguments that are not JSON are still no frame.
    EXPECT_FALSE(read_command_frame(R"({"id":1,"cmd":"x","args":{"a":)" + std::string(200, '[') + "}}"));
    EXPECT_FALSE(read_command_frame(R"({"id":1,"cmd":"x","args":{"a":[[1,]]}})"));
    EXPECT_FALSE(read_command_frame(R"({"id":1,"cmd":"x","args":{"a":[{"b" 1}]}})"));
}

TEST(WebProtocol, MalformedFramesRefused) {
    const std::string_view refused[] = {
        "",
        "not json",
        "[]",
        R"({"id":1,"cmd":"x"})",                       // neither args nor bytes
        R"({"id":1,"cmd":"x","args":{},"bytes":""})",  // both
        R"({"id":0,"cmd":"x","args":{}})",             // ids are positive
        R"({"id":-1,"cmd":"x","args":{}})",
        R"({"id":1.5,"cmd":"x","args":{}})",
        R"({"id":"1","cmd":"x","args":{}})",
        R"({"cmd":"x","args":{}})",
        R"({"id":1,"args":{}})",
        R"({"id":1,"cmd":"x","args":[]})",  // args is an object
        R"({"id":1,"cmd":"x","args":"{}"})",
        R"({"id":1,"cmd":"x","args":{},"extra":1})",
        R"({"id":1,"cmd":"x","id":2,"args":{}})",
        R"({"id":1,"cmd":"x","args":{"a":}})",
        R"({"id":1,"cmd":"x","bytes":"AAE"})",  // not base64
        R"({"id":1,"cmd":"x","bytes":"A*=="})",
        R"({"id":1,"cmd":"x","args":{}} {})",
    };
    for (auto text : refused) EXPECT_FALSE(read_command_frame(text)) << text;
    const std::string huge = R"({"id":1,"cmd":"x","args":{"a":")" + std::string(kMaxFrameBytes, 'a') + "\"}}";
    EXPECT_FALSE(read_command_frame(huge));
}

TEST(WebProtocol, RepliesAndEvents) {
    EXPECT_EQ(reply_frame(3, true, "null"), R"({"id":3,"ok":true,"value":null})");
    EXPECT_EQ(reply_frame(4, false, R"("Command x not found")"),
              R"({"id":4,"ok":false,"error":"Command x not found"})");
    // A rejection of a text row carries the row's key and slots after the error, which stays as written.
    EXPECT_EQ(
        reply_frame(5, false, R"({"message":"m","repairable":false})",
                    RejectionText{"validation.name_too_long", R"({"limit":"80"})"}),
        R"({"id":5,"ok":false,"error":{"message":"m","repairable":false},"key":"validation.name_too_long","args":{"limit":"80"}})");
    EXPECT_EQ(reply_frame(6, false, R"("x")", RejectionText{}), R"({"id":6,"ok":false,"error":"x"})");
    EXPECT_EQ(reply_frame(7, true, "1", RejectionText{"codecs.busy"}), R"({"id":7,"ok":true,"value":1})");
    EXPECT_EQ(event_frame("ostrel://open-editor", R"("5f0c")"),
              R"({"event":"ostrel://open-editor","payload":"5f0c"})");
    // A failure's payload carries its row's key and slots after it, as a rejection does.
    EXPECT_EQ(
        event_frame("ostrel://start-error", R"({"message":"m","repairable":false})",
                    RejectionText{"platform.app_not_found", R"({"display_name":"메모"})"}),
        R"({"event":"ostrel://start-error","payload":{"message":"m","repairable":false},"key":"platform.app_not_found","args":{"display_name":"메모"}})");
    EXPECT_EQ(event_frame("ostrel://start-error", "null", RejectionText{}),
              R"({"event":"ostrel://start-error","payload":null})");
}

TEST(WebProtocol, Base64RoundTrips) {
    for (std::string_view bytes : {"", "a", "ab", "abc", "abcd", "\xff\x00\x10"}) {
        const std::string b(bytes);
        EXPECT_EQ(decode_base64(encode_base64(b)), b);
    }
    EXPECT_EQ(encode_base64("abc"), "YWJj");
    EXPECT_EQ(encode_base64("ab"), "YWI=");
    EXPECT_FALSE(decode_base64("YW=j"));
    EXPECT_FALSE(decode_base64("Y==="));
}

}  // namespace
}  // namespace ostrel::desktop::shell

/*
 * Checks the frame reader and writer against in-memory sources and sinks. Reading cases compare
 * both the result and the number of bytes taken, so reading too far fails as surely as a wrong
 * body. Writing cases compare exact bytes and count flushes. The last two tests send encoded
 * replies through write_native_reply, one over the cap and one exactly at it.
 */
#include "bridge/framing.hpp"

#include <gtest/gtest.h>

#include "bridge/bridge_main.hpp"

namespace ostrel::bridge {
namespace {

namespace nre = native_read_error;

// The length comes from the code under test, so its byte order is pinned separately, by the
// literal hex in WritesLengthBodyAndFlushes. No cap applies here, which lets a case announce one
// byte too many.
std::string frame(std::string_view body) {
    return frame_length_bytes(static_cast<std::uint32_t>(body.size())) + std::string(body);
}

std::string hex(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    // Unsigned bytes keep both indexes within 0 to 15; a negative char would shift to a negative
    // index.
    for (unsigned char b : bytes) {
        out.push_back(kDigits[b >> 4]);
        out.push_back(kDigits[b & 15]);
    }
    return out;
}

TEST(NativeFrame, ReadsOneFrameOrSaysWhyNot) {
    const std::string full(MAX_NATIVE_MESSAGE_BYTES, ' ');
    struct Case {
        std::string name;
        std::string input;
        std::expected<std::string, NativeReadError> expected;
        std::size_t consumed;  // bytes taken from the input
        std::error_code error_at_end{};
    };
    const std::error_code io = std::make_error_code(std::errc::io_error);
    const std::error_code pipe = std::make_error_code(std::errc::broken_pipe);
    // The big-endian five reads as 5 << 24, or 83,886,080, which is over the cap. Over-cap cases
    // take just the 4 length bytes. The same broken pipe ends the input inside the length but is a
    // failure inside the body.
    const Case cases[] = {
        {"empty input", "", std::unexpected(nre::EndOfInput{}), 0},
        {"two length bytes", std::string("\x05\x00", 2), std::unexpected(nre::EndOfInput{}), 2},
        {"three length bytes", std::string("\x05\x00\x00", 3), std::unexpected(nre::EndOfInput{}), 3},
        {"five-byte body", std::string("\x05\x00\x00\x00", 4) + "hello!", "hello", 9},
        {"big-endian five", std::string("\x00\x00\x00\x05", 4) + "hello",
         std::unexpected(nre::TooLarge{83'886'080}), 4},
        {"zero length", std::string(4, '\0') + "x", "", 4},
        {"exactly the cap", frame(full), full, 4 + full.size()},
        {"one over the cap", frame(full + " "), std::unexpected(nre::TooLarge{MAX_NATIVE_MESSAGE_BYTES + 1}),
         4},
        {"body cut short", std::string("\x14\x00\x00\x00", 4) + "0123456789",
         std::unexpected(nre::ReadFailed{"the input ended after 10 of 20 bytes of a message"}), 14},
        {"length read fails", "", std::unexpected(nre::ReadFailed{io.message()}), 0, io},
        {"pipe closed in the length", "\x05", std::unexpected(nre::EndOfInput{}), 1, pipe},
        {"pipe closed in the body", std::string("\x05\x00\x00\x00", 4) + "he",
         std::unexpected(nre::ReadFailed{pipe.message()}), 6, pipe},
    };
    for (const auto& c : cases) {
        // Small pieces spread one length over several reads: in pieces of 3, its 4 bytes arrive as
        // 3 and then 1.
        for (std::size_t piece : {std::size_t{1}, std::size_t{3}, static_cast<std::size_t>(-1)}) {
            MemorySource source(c.input, piece, c.error_at_end);
            EXPECT_EQ(read_native_frame(source), c.expected) << c.name << ", pieces of " << piece;
            EXPECT_EQ(source.consumed(), c.consumed) << c.name;
        }
    }
}

TEST(NativeFrame, AReadErrorsKindIsItsCase) {
    EXPECT_EQ(NativeReadError(nre::EndOfInput{}).kind(), NativeReadErrorKind::EndOfInput);
    EXPECT_EQ(NativeReadError(nre::TooLarge{7}).kind(), NativeReadErrorKind::TooLarge);
    EXPECT_EQ(NativeReadError(nre::ReadFailed{"gone"}).kind(), NativeReadErrorKind::ReadFailed);
    EXPECT_TRUE(NativeReadError(nre::TooLarge{7}).is<nre::TooLarge>());
}

TEST(NativeFrame, TwoFramesInOneWriteAreReadInTurn) {
    MemorySource source(frame(R"({"kind":"ping"})") + frame("[]"));
    EXPECT_EQ(read_native_frame(source), R"({"kind":"ping"})");
    EXPECT_EQ(read_native_frame(source), "[]");
    EXPECT_EQ(read_native_frame(source), std::unexpected(NativeReadError(nre::EndOfInput{})));
}

TEST(NativeFrame, WritesLengthBodyAndFlushes) {
    MemorySink sink;
    ASSERT_TRUE(write_native_frame(sink, "hello"));
    EXPECT_EQ(hex(sink.bytes()), "0500000068656c6c6f");
    EXPECT_EQ(sink.flushes(), 1u);
    // 262,144 is 0x00040000, so the lowest byte first gives 00 00 04 00.
    EXPECT_EQ(hex(frame_length_bytes(262'144)), "00000400");
}

TEST(NativeFrame, AFailedWriteStopsBeforeTheFlush) {
    // The frame has 4 length bytes and 5 body bytes, so these limits fall before the length,
    // between it and the body, and two bytes into the body.
    for (std::size_t fail_after : {std::size_t{0}, std::size_t{4}, std::size_t{6}}) {
        MemorySink sink(fail_after);
        EXPECT_FALSE(write_native_frame(sink, "hello")) << fail_after;
        EXPECT_EQ(sink.flushes(), 0u) << fail_after;
    }
}

TEST(NativeReply, AReplyOverTheCapBecomesTheTooLargeError) {
    reply::TabSets sets;
    // The names alone come to 270 times 1,000 bytes, already more than 262,144.
    for (int i = 0; i < 270; ++i)
        sets.sets.push_back(
            TabSetSummary{"00000000-0000-4000-8000-000000000000", std::string(1000, 'n'), 1, 2});
    ASSERT_GT(encode_reply(sets).size(), std::size_t{MAX_NATIVE_MESSAGE_BYTES});
    MemorySink sink;
    ASSERT_TRUE(write_native_reply(sink, sets));
    const std::string expected = R"({"kind":"error","message":"받을 탭 정보가 너무 큽니다"})";
    // The size is in bytes: 29 of JSON around the text, then 11 Hangul syllables of 3 bytes each
    // and 4 spaces.
    EXPECT_EQ(expected.size(), 66u);
    EXPECT_EQ(sink.bytes(), frame(expected));
}

TEST(NativeReply, AReplyAtTheCapIsSentWhole) {
    reply::Error error{std::string()};
    const std::size_t overhead = encode_reply(error).size();
    // An x needs no escape, so each adds one byte and the encoded reply lands exactly on the cap.
    error.message.assign(MAX_NATIVE_MESSAGE_BYTES - overhead, 'x');
    MemorySink sink;
    ASSERT_TRUE(write_native_reply(sink, error));
    EXPECT_EQ(sink.bytes().size(), 4 + std::size_t{MAX_NATIVE_MESSAGE_BYTES});
    EXPECT_EQ(sink.bytes(), frame(encode_reply(error)));
}

}  // namespace
}  // namespace ostrel::bridge

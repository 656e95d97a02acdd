#include "bridge/error_line.hpp"

#include <gtest/gtest.h>

namespace ostrel::bridge {
namespace {

std::string line_of(std::string_view text) {
    MemorySink errors;
    write_error_line(errors, text);
    return errors.bytes();
}

// The text comes from requests, so one line can never become two or drive the terminal.
TEST(ErrorLine, ControlCharactersAreEscapedSoTheLineStaysOne) {
    struct Case {
        std::string text;
        std::string line;
    };
    const Case cases[] = {
        {"read failed: broken", "ostrel-bridge: read failed: broken\n"},
        {"a\nostrel-bridge: forged", "ostrel-bridge: a\\nostrel-bridge: forged\n"},
        {"\r\t", "ostrel-bridge: \\r\\t\n"},
        {"\x1b[2Jgone", "ostrel-bridge: \\u{1b}[2Jgone\n"},
        {std::string("nul\0", 4), "ostrel-bridge: nul\\0\n"},
        {"\x7f and \u009b", "ostrel-bridge: \\u{7f} and \\u{9b}\n"},
        {"한국어 é `q` \"quoted\" \\", "ostrel-bridge: 한국어 é `q` \"quoted\" \\\n"},
        {"stray \xff byte", "ostrel-bridge: stray \\u{fffd} byte\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(line_of(c.text), c.line) << c.line;
}

TEST(ErrorLine, ALongTextIsCutWithAMark) {
    const std::string kept(kMaxErrorTextBytes, 'a');
    EXPECT_EQ(line_of(kept), "ostrel-bridge: " + kept + "\n");
    EXPECT_EQ(line_of(kept + "bcd"), "ostrel-bridge: " + kept + "… [3 more bytes]\n");
    // A character or an escape is never split: a line feed at the limit goes whole or not at all.
    const std::string almost(kMaxErrorTextBytes - 1, 'a');
    EXPECT_EQ(line_of(almost + "\n"), "ostrel-bridge: " + almost + "… [1 more bytes]\n");
    EXPECT_EQ(line_of(almost + "é"), "ostrel-bridge: " + almost + "… [2 more bytes]\n");
}

}  // namespace
}  // namespace ostrel::bridge

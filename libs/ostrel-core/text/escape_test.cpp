/*
 * Compares escaped output as exact strings, for whole quoted texts and for single characters. Most
 * cases use the default replacement of stray bytes; keeping them, and leaving quotes alone, are
 * tried separately.
 */
#include "ostrel-core/text/escape.hpp"

#include <gtest/gtest.h>

namespace ostrel::core {
namespace {

TEST(DebugQuoted, EscapesWhatWouldBreakTheLineAndKeepsTheRest) {
    struct Case {
        std::string_view text;
        std::string_view quoted;
    };
    // The explicit length 7 keeps the NUL and what follows it in the view, which would otherwise
    // end at "nul". Raw literals show the expected backslashes just as they are written out.
    const Case cases[] = {
        {"", R"("")"},
        {"plain text", R"("plain text")"},
        {"say \"hi\" \\ there", R"("say \"hi\" \\ there")"},
        {"a\nb\rc\td", R"("a\nb\rc\td")"},
        {std::string_view("nul\0end", 7), R"("nul\0end")"},
        {"\x01\x1b[2J\x7f", R"("\u{1}\u{1b}[2J\u{7f}")"},
        {"\xC2\x85 next line", R"("\u{85} next line")"},  // U+0085, a control character in two bytes
        {"한국어 é 🙂", R"("한국어 é 🙂")"},
        {"stray \xff byte", R"("stray \u{fffd} byte")"},
        {"cut \xE2\x82", R"("cut \u{fffd}\u{fffd}")"},  // each byte of a cut-off sequence on its own
    };
    for (const auto& c : cases) EXPECT_EQ(debug_quoted(c.text), c.quoted) << c.quoted;
}

TEST(DebugQuoted, CanKeepStrayBytesAsTheyAre) {
    std::string out;
    // Keeping concerns only the ill-formed byte: the line feed after it is still escaped.
    append_debug_quoted(out, "a\xff\n", StrayBytes::Keep);
    EXPECT_EQ(out, "\"a\xff\\n\"");
}

TEST(EscapedCharacter, LeavesQuotesAloneWhenAskedAndSaysHowMuchItTook) {
    struct Case {
        std::string_view text;
        std::string_view escaped;
        std::size_t taken;
    };
    // The count is in bytes of input, not of output: a line feed takes 1 though it writes two
    // characters, and é takes 2. The trailing characters show that only the front is consumed.
    const Case cases[] = {
        {"\"x", "\"", 1},    {"\\x", "\\", 1},          {"\nx", "\\n", 1},      {"é!", "é", 2},
        {"🙂", "🙂", 4}, {"\xffx", "\\u{fffd}", 1}, {"\x1b", "\\u{1b}", 1},
    };
    for (const auto& c : cases) {
        std::string out;
        EXPECT_EQ(append_escaped_character(out, c.text, Quotes::Leave), c.taken) << c.escaped;
        EXPECT_EQ(out, c.escaped);
    }
}

}  // namespace
}  // namespace ostrel::core

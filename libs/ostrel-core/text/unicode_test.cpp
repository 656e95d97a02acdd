/*
 * These tests pin the UTF-8 decoder and the character rules that go with it, with byte escapes
 * where the exact sequence matters. Decoding is tried first at the edges of the well-formed ranges
 * and then on ill-formed input; counting, appending, the character sets, trimming and repair
 * follow. Where a sequence is broken, the expected results take its bytes one at a time, so
 * counting and repair agree on how many characters a damaged text has.
 */
#include "ostrel-core/text/unicode.hpp"

#include <gtest/gtest.h>

namespace ostrel::core {
namespace {

TEST(Utf8, DecodesWellFormedSequences) {
    struct Case {
        std::string_view text;
        char32_t cp;
        std::size_t len;
    };
    // The pairs sit beside a change of length or a gap: 0x7FF is the last two-byte value and 0x800
    // the first three-byte one, while 0xD7FF and 0xE000 enclose the surrogates.
    const Case cases[] = {
        {"A", U'A', 1},
        {"\xC2\x80", 0x80, 2},
        {"\xDF\xBF", 0x7FF, 2},
        {"\xE0\xA0\x80", 0x800, 3},
        {"\xED\x9F\xBF", 0xD7FF, 3},
        {"\xEE\x80\x80", 0xE000, 3},
        {"\xEF\xBF\xBF", 0xFFFF, 3},
        {"\xF0\x90\x80\x80", 0x10000, 4},
        {"\xF4\x8F\xBF\xBF", 0x10FFFF, 4},
    };
    for (const auto& c : cases) {
        auto d = decode_utf8(c.text);
        ASSERT_TRUE(d) << c.text;
        EXPECT_EQ(d->code_point, c.cp);
        EXPECT_EQ(d->length, c.len);
    }
}

TEST(Utf8, RefusesIllFormedSequencesWithoutReadingPastTheEnd) {
    const std::string_view bad[] = {
        "\x80",              // stray continuation
        "\xC0\xAF",          // overlong
        "\xC1\xBF",          // overlong
        "\xE0\x9F\xBF",      // overlong three-byte
        "\xED\xA0\x80",      // surrogate
        "\xF0\x8F\xBF\xBF",  // overlong four-byte
        "\xF4\x90\x80\x80",  // past U+10FFFF
        "\xF5\x80\x80\x80",
        "\xFF",
        "\xE2\x82",      // cut off
        "\xF0\x9F\x98",  // cut off
        "\xE2\x28\xA1",  // bad continuation
    };
    for (auto text : bad) {
        // Copy into an exactly sized buffer so a read past the end shows under the sanitizers.
        std::string exact{text};
        EXPECT_FALSE(decode_utf8(std::string_view{exact.data(), exact.size()}))
            << ::testing::PrintToString(exact);
        EXPECT_FALSE(is_valid_utf8(exact));
    }
    // Offsets are in bytes: a and b take 0 and 1, the two-byte letter 2 and 3, and c takes 4, so
    // the stray byte is at 5. The literal is split because the hex escape would otherwise swallow
    // the c as another digit.
    EXPECT_EQ(find_invalid_utf8("ab\xC3\xA9"
                                "c\x80"),
              5u);
    EXPECT_FALSE(find_invalid_utf8("plain \xEA\xB0\x80 text"));
}

TEST(Utf8, CountsCodePointsAndIllFormedBytes) {
    EXPECT_EQ(count_code_points(""), 0u);
    // Ten bytes, in sequences of 1, 2, 3 and 4, make four code points.
    EXPECT_EQ(count_code_points("a\xC3\xA9\xEA\xB0\x80\xF0\x9F\x98\x80"), 4u);
    EXPECT_EQ(count_code_points("a\xFF\xFE"), 3u);
}

TEST(Utf8, AppendsAndRoundTrips) {
    std::string out;
    for (char32_t cp : {U'a', char32_t{0xE9}, char32_t{0xAC00}, char32_t{0x1F600}}) append_utf8(out, cp);
    EXPECT_EQ(out, "a\xC3\xA9\xEA\xB0\x80\xF0\x9F\x98\x80");
    std::string bad;
    append_utf8(bad, 0xD800);
    EXPECT_EQ(bad, "\xEF\xBF\xBD");
}

TEST(Unicode, WhiteSpaceAndControlSets) {
    const char32_t white[] = {0x09,   0x0A,   0x0B,   0x0C,   0x0D,   0x20,   0x85,   0xA0,  0x1680,
                              0x2000, 0x2005, 0x200A, 0x2028, 0x2029, 0x202F, 0x205F, 0x3000};
    for (auto cp : white) EXPECT_TRUE(is_white_space(cp)) << std::hex << static_cast<std::uint32_t>(cp);
    // U+200B and U+FEFF have no width but lack the White_Space property, so trimming must leave
    // them in place.
    for (char32_t cp : {0x08, 0x0E, 0x1F, 0x200B, 0x180E, 0xFEFF, 0x61})
        EXPECT_FALSE(is_white_space(cp)) << std::hex << static_cast<std::uint32_t>(cp);

    for (char32_t cp : {0x00, 0x09, 0x0A, 0x0D, 0x1F, 0x7F, 0x85, 0x9F})
        EXPECT_TRUE(is_control_character(cp));
    for (char32_t cp : {0x20, 0x7E, 0xA0, 0x2028}) EXPECT_FALSE(is_control_character(cp));
}

TEST(Unicode, TrimsAndDetectsBlank) {
    EXPECT_EQ(trim_white_space("\xE3\x80\x80 a b\xC2\xA0\n"), "a b");
    EXPECT_EQ(trim_white_space("\xEA\xB0\x80"), "\xEA\xB0\x80");
    EXPECT_TRUE(is_blank(""));
    EXPECT_TRUE(is_blank(" \t\xE2\x80\xA8\xE3\x80\x80"));
    EXPECT_FALSE(is_blank(" \xE2\x80\x8B "));  // zero width space is not White_Space
    EXPECT_TRUE(has_control_character("a\x7F"));
    // U+0085 takes two bytes, so the check has to judge decoded code points; U+00A0, tried next,
    // lies just past the control range.
    EXPECT_TRUE(has_control_character("a\xC2\x85"));
    EXPECT_FALSE(has_control_character("a\xC2\xA0"));
    EXPECT_TRUE(
        has_white_space("a\xC2\xA0"
                        "b"));
}

TEST(Utf8, IllFormedBytesBecomeReplacementCharacters) {
    EXPECT_EQ(to_valid_utf8("/home/은지/a"), "/home/은지/a");
    EXPECT_EQ(to_valid_utf8("a\xff"
                            "b"),
              "a\uFFFD"
              "b");
    EXPECT_EQ(to_valid_utf8("\xed\xa0\x80"), "\uFFFD\uFFFD\uFFFD");  // a surrogate, byte by byte
    EXPECT_EQ(to_valid_utf8("\xe2\x82"), "\uFFFD\uFFFD");            // cut off by the end
}

}  // namespace
}  // namespace ostrel::core

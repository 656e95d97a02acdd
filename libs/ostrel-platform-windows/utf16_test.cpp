#include <gtest/gtest.h>

#include "ostrel-platform-windows/unicode_case.hpp"
#include "ostrel-platform-windows/utf16.hpp"

namespace ostrel::platform {
namespace {

TEST(Utf16, BothDirectionsReplaceWhatIsNotWellFormed) {
    struct Case {
        std::string utf8;
        std::u16string utf16;
    };
    const Case cases[] = {
        {"", u""},
        {"notepad", u"notepad"},
        {"메모장", u"메모장"},
        {"a😀b",
         u"a\xD83D\xDE00"
         u"b"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(to_utf16(c.utf8), c.utf16) << c.utf8;
        EXPECT_EQ(from_utf16(c.utf16), c.utf8) << c.utf8;
    }
    EXPECT_EQ(to_utf16("a\x80z"), u"a\xFFFDz");
    EXPECT_EQ(from_utf16(std::u16string(u"a\xD800z")), "a\uFFFDz");
    EXPECT_EQ(from_utf16(std::u16string(u"a\xDC00")), "a\uFFFD");
    EXPECT_EQ(from_utf16(std::u16string(u"\xD83D")), "\uFFFD");
}

TEST(Utf16, ExactDecodingRefusesALoneSurrogateAndCharacterArraysEndAtTheirNul) {
    EXPECT_EQ(from_utf16_exact(u"메모장"), "메모장");
    EXPECT_EQ(from_utf16_exact(u"a\xD83D\xDE00"), "a😀");
    EXPECT_EQ(from_utf16_exact(std::u16string(u"a\xD800z")), std::nullopt);
    EXPECT_EQ(from_utf16_exact(std::u16string(u"\xDC00")), std::nullopt);
    EXPECT_EQ(up_to_nul(std::u16string(u"DISPLAY1\0\0junk", 15)), u"DISPLAY1");
    EXPECT_EQ(up_to_nul(u"no nul"), u"no nul");
}

TEST(UnicodeCase, LowerCasesFully) {
    struct Case {
        std::string text;
        std::string lower;
    };
    const Case cases[] = {
        {"NotePad.EXE", "notepad.exe"},
        {"ÄÖÜ", "äöü"},
        {"ΣΑΣ", "σας"},    // final sigma
        {"İ", "i\u0307"},  // grows in length
        {"메모장", "메모장"},
        {"a\x80Z", "a\uFFFDz"},
    };
    for (const Case& c : cases) EXPECT_EQ(lower_case(c.text), c.lower) << c.text;
}

}  // namespace
}  // namespace ostrel::platform

/*
 * Holds tables of accepted and refused texts for four rules: web addresses, tab links, local paths
 * and file names. Each table is walked by a loop that prints the text of a failing case. Length
 * limits are tried at the last accepted size and one character beyond it, and characters outside
 * ASCII show whether a limit counts bytes or characters.
 */
#include <gtest/gtest.h>

#include <string>

#include "ostrel-core/text/file_name.hpp"
#include "ostrel-core/text/local_path.hpp"
#include "ostrel-core/text/web_address.hpp"

namespace ostrel::core {
namespace {

TEST(WebAddress, BoundariesAndSchemes) {
    const std::string long_ok = "https://" + std::string(2040, 'a');  // 2048 bytes
    struct Case {
        std::string address;
        bool ok;
    };
    // A space and the no-break space C2 A0 are accepted here, while a tab, U+0085 and DEL are
    // refused. A scheme with nothing after it is not enough, and its letter case does not matter.
    // The literal is split after \xA0 because the b that follows would be read as another hex
    // digit.
    const Case cases[] = {
        {"https://a", true},
        {"http://a", true},
        {"HTTPS://x", true},
        {"Http://x", true},
        {"https://", false},
        {"http://", false},
        {"ftp://x", false},
        {"", false},
        {" https://a", false},
        {long_ok, true},
        {long_ok + "a", false},
        {"https://a b", true},
        {"https://a\tb", false},
        {"https://a\xC2\xA0"
         "b",
         true},
        {"https://a\xC2\x85", false},
        {"https://a\x7F", false},
    };
    for (const auto& c : cases) EXPECT_EQ(is_supported_web_address(c.address), c.ok) << c.address;
}

TEST(TabLink, AddressAndTitle) {
    const std::string title300(300, 'x');
    // Each round adds one three-byte syllable, U+AC00, so this is 300 characters in 900 bytes.
    // That it passes as a title shows the limit is not counted in bytes.
    std::string korean300;
    for (int i = 0; i < 300; ++i) korean300 += "\xEA\xB0\x80";
    struct Case {
        std::string address;
        std::optional<std::string> title;
        bool ok;
    };
    // Stricter than the table above: the space and the no-break space that pass there are refused
    // in a tab link's address, as is the ideographic space E3 80 80. In the title a plain space is
    // fine but a tab is not.
    const Case cases[] = {
        {"https://a", std::nullopt, true},
        {"https://a", "", true},
        {"https://a b", std::nullopt, false},
        {"https://a\xC2\xA0"
         "b",
         std::nullopt, false},
        {"https://a\xE3\x80\x80", std::nullopt, false},
        {"https://a\tb", std::nullopt, false},
        {"ftp://a", std::nullopt, false},
        {"https://a", title300, true},
        {"https://a", title300 + "x", false},
        {"https://a", korean300, true},
        {"https://a", korean300 + "\xEA\xB0\x80", false},
        {"https://a", "tab\ttitle", false},
        {"https://a", "tab title", true},
    };
    for (const auto& c : cases) {
        // Stays empty for a case without a title, which keeps "no title" apart from an empty one.
        // The view points into the case, which outlives the call.
        std::optional<std::string_view> title;
        if (c.title) title = *c.title;
        EXPECT_EQ(is_valid_tab_link(c.address, title), c.ok)
            << c.address << " / " << c.title.value_or("<none>");
    }
}

TEST(LocalPath, WindowsStylePaths) {
    const std::string long_ok = "C:\\" + std::string(4093, 'a');  // 4096 bytes
    struct Case {
        std::string path;
        bool ok;
    };
    // Doubled and trailing separators pass, since they only make empty parts. A part is refused
    // for how it ends, so "..." before an x is fine while "name." is not. The server share fails
    // because it does not start with a drive letter.
    const Case cases[] = {
        {"C:\\a", true},           {"c:/Users/a", true},     {"Z:\\x", true},
        {"C:\\", false},           {"C:x", false},           {"\\\\server\\share", false},
        {"C:\\a:b", false},        {"C:\\a?b", false},       {"C:\\a\"b", false},
        {"C:\\a*b", false},        {"C:\\a<b", false},       {"C:\\a>b", false},
        {"C:\\a|b", false},        {"C:\\a\\", true},        {"C:\\\\a", true},
        {"C:\\a \\b", false},      {"C:\\name.\\x", false},  {"C:\\docs\\..\\x", false},
        {"C:\\docs\\.\\x", false}, {"C:\\docs\\...x", true}, {"C:\\.git\\x", true},
        {"C:\\a\tb", false},       {"1:\\ab", false},        {"C;\\ab", false},
        {long_ok, true},           {long_ok + "a", false},   {"C:\\\xEA\xB0\x80", true},
    };
    for (const auto& c : cases) EXPECT_EQ(is_local_path(c.path), c.ok) << c.path;
}

TEST(LocalPath, PdfSuffix) {
    struct Case {
        std::string_view path;
        bool ok;
    };
    // "C:\.pdf" shows that the suffix may be the entire name. "C:pdf.pdf" has the right ending but
    // no separator after the colon, so it is refused as a path.
    const Case cases[] = {
        {"C:\\doc.pdf", true}, {"C:\\doc.PDF", true},   {"C:\\doc.Pdf", true}, {"C:\\doc.PDF ", false},
        {"C:\\doc.pd", false}, {"C:\\doc.pdfx", false}, {"C:\\.pdf", true},    {"C:pdf.pdf", false},
    };
    for (const auto& c : cases) EXPECT_EQ(is_local_pdf_path(c.path), c.ok) << c.path;
}

TEST(FileName, CharactersReservedNamesAndLength) {
    std::string korean255;
    for (int i = 0; i < 255; ++i) korean255 += "\xEA\xB0\x80";
    struct Case {
        std::string name;
        bool ok;
    };
    // A device name is refused whatever follows its first dot, as lpt3.tar.gz shows, but has to
    // fill the whole stem: COM1x, com10 and xcon pass. C2 9F is U+009F, a control character in two
    // bytes. The two lengths at the end are repeated in one-byte and three-byte characters to show
    // that 255 counts characters.
    const Case cases[] = {
        {"a b", true},
        {"report.", false},
        {"report ", false},
        {"", false},
        {".", false},
        {"..", false},
        {"...", false},
        {".gitignore", true},
        {"a\\b", false},
        {"a/b", false},
        {"a:b", false},
        {"a*b", false},
        {"a?b", false},
        {"a\"b", false},
        {"a<b", false},
        {"a>b", false},
        {"a|b", false},
        {"a\tb", false},
        {"a\xC2\x9F"
         "b",
         false},
        {"con.txt", false},
        {"Con", false},
        {"CON", false},
        {"lpt3.tar.gz", false},
        {"aux.log", false},
        {"NUL", false},
        {"prn.x", false},
        {"COM1.txt", false},
        {"com9", false},
        {"LPT1", false},
        {"COM0", true},
        {"LPT0.txt", true},
        {"COM1x", true},
        {"console", true},
        {"com10", true},
        {"xcon", true},
        {korean255, true},
        {korean255 + "\xEA\xB0\x80", false},
        {std::string(255, 'a'), true},
        {std::string(256, 'a'), false},
    };
    for (const auto& c : cases) EXPECT_EQ(is_valid_file_name(c.name), c.ok) << c.name;
}

}  // namespace
}  // namespace ostrel::core

/*
 * Checks the XML built for a toast and the text made for a failure code. Both are compared as
 * strings, so no toast is shown.
 */
#include "ostrel-platform-windows/win32/win32_toasts.hpp"

#include <gtest/gtest.h>

#include "ostrel-platform-windows/win32/hresult_text.hpp"

namespace ostrel::platform::win32 {
namespace {

// The title mixes markup, an ampersand and double quotes, and the text has an apostrophe and
// Korean letters, which must pass through unchanged.
TEST(ToastXml, TheTwoLinesAreXmlTextAndTheDurationIsNamed) {
    const std::u16string xml = toast_xml({.app_user_model_id = u"id",
                                          .title = u"<b>Tom & \"Jerry\"</b>",
                                          .text = u"it's 공부 시간",
                                          .duration = win::ToastDuration::Short});
    EXPECT_EQ(
        xml,
        u"<toast duration=\"short\"><visual><binding template=\"ToastGeneric\"><text>&lt;b&gt;Tom &amp; "
        u"&quot;Jerry&quot;&lt;/b&gt;</text><text>it&apos;s 공부 시간</text></binding></visual></toast>");
    // Title and text are left at their defaults here; only the duration attribute matters.
    EXPECT_NE(toast_xml({.duration = win::ToastDuration::Long}).find(u"duration=\"long\""),
              std::u16string::npos);
}

TEST(HresultText, WindowsTextIsFollowedByTheCode) {
    // The message wording depends on the system's language, so only the code at the end is
    // compared exactly.
    const std::string text = hresult_text(static_cast<HRESULT>(0x80070002u));
    EXPECT_TRUE(text.ends_with(" (0x80070002)")) << text;
    EXPECT_GT(text.size(), std::string(" (0x80070002)").size()) << "Windows has a text for file not found";
    // A code Windows has no text for is still named.
    EXPECT_EQ(hresult_text(static_cast<HRESULT>(0xA0001234u)), "Error (0xA0001234)");
}

}  // namespace
}  // namespace ostrel::platform::win32

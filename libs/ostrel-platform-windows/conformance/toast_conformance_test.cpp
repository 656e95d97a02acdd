// What the toast facility promises: a toast of a title and a text line is shown under the application
// user model id it names, or the call fails with a text that says why.
#include <gtest/gtest.h>

#include "ostrel-platform-windows/conformance/toast_world.hpp"

namespace ostrel::platform::conformance {
namespace {

using ToastSystem = ConformanceTest;

// Windows PowerShell's id: a program that every Windows registers for notifications.
constexpr std::u16string_view kPowerShell =
    u"{1AC14E77-02E7-4E5D-B744-2EB1AE5198B7}\\WindowsPowerShell\\v1.0\\powershell.exe";

TEST_F(ToastSystem, AToastIsShownWithItsTitleAndText) {
    ToastWorld world(backend);
    OSTREL_WINE_CANNOT("it has no Windows Runtime toast classes (REGDB_E_CLASSNOTREG, 0x80040154)");
    const win::Toast toast{.app_user_model_id = std::u16string(kPowerShell),
                           .title = u"Study <done> & \"rest\"",
                           .text = u"공부 시간이 끝났습니다",
                           .duration = win::ToastDuration::Short};
    const auto done = systems().toasts.show(toast);
    ASSERT_TRUE(done) << done.error().message();
    if (const auto shown = world.shown()) {
        EXPECT_EQ(*shown, std::vector<win::Toast>{toast});
    }
}

TEST_F(ToastSystem, AToastThatCannotBeShownFailsWithATextSayingWhy) {
    ToastWorld world(backend);
    // Wine refuses every toast, the simulated desktop the one it is told to.
    std::string expected = "(0x80040154)";
    if (!backend.is_wine()) {
        expected = "Notifications are off (0x803E0105)";
        if (!world.refuse_next_toast(expected)) GTEST_SKIP() << "this backend shows every toast";
    }
    const auto done = systems().toasts.show(
        {.app_user_model_id = std::u16string(kPowerShell), .title = u"t", .text = u"x"});
    ASSERT_FALSE(done);
    EXPECT_NE(done.error().message().find(expected), std::string::npos) << done.error().message();
}

}  // namespace
}  // namespace ostrel::platform::conformance

// The close hint: once on a working library, every time on one that cannot keep the mark.
#include "app/close_hint.hpp"

#include <gtest/gtest.h>

#include "app/testing/app_testing.hpp"

namespace ostrel::desktop {
namespace {

using testing::AppHarness;

bool take(AppHarness& h) { return take_close_hint(*take_lock(*h.state->storage)); }

TEST(CloseHint, TrueExactlyOnce) {
    AppHarness h;
    EXPECT_TRUE(take(h));
    EXPECT_EQ(h.setting(kCloseHintShownKey), "1");
    EXPECT_FALSE(take(h));
    EXPECT_FALSE(take(h));
}

TEST(CloseHint, AnyStoredValueCountsAsShown) {
    for (std::string_view stored : {"0", "", "yes"}) {
        AppHarness h;
        h.set_setting(kCloseHintShownKey, stored);
        EXPECT_FALSE(take(h)) << stored;
        EXPECT_EQ(h.setting(kCloseHintShownKey), stored);
    }
}

TEST(CloseHint, ALibraryThatCannotKeepTheMarkShowsItEveryTime) {
    AppHarness h;
    ASSERT_TRUE(take_lock(*h.state->storage)->execute("DROP TABLE settings"));
    EXPECT_TRUE(take(h));
    EXPECT_TRUE(take(h));
}

}  // namespace
}  // namespace ostrel::desktop

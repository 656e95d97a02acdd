// What the package facility promises: a process outside a package says so, and asking it for a
// start-up task fails with a text; inside one, its start-up task reads its state, is enabled as far as
// the person allows and is disabled again.
#include <gtest/gtest.h>

#include "ostrel-platform-windows/conformance/package_world.hpp"

namespace ostrel::platform::conformance {
namespace {

using PackageSystem = ConformanceTest;
namespace state = win::startup_task_state;

constexpr std::u16string_view kTaskId = u"KestovanStartup";

TEST_F(PackageSystem, AProgramOutsideAPackageHasNoPackageAndNoStartupTask) {
    PackageWorld world(backend);
    EXPECT_EQ(systems().package.current_package_full_name_length(), win::kAppModelErrorNoPackage);
    const auto task = systems().package.startup_task(kTaskId);
    ASSERT_FALSE(task);
    // Windows' text with its code, whatever the language of the system.
    EXPECT_NE(task.error().message().find("(0x"), std::string::npos) << task.error().message();
}

TEST_F(PackageSystem, AStartupTaskIsEnabledAsFarAsThePersonAllowsAndDisabledAgain) {
    PackageWorld world(backend);
    if (!world.run_from_package_with_task(kTaskId, state::kDisabled, true))
        GTEST_SKIP() << "the test program does not run from a package here";
    EXPECT_EQ(systems().package.current_package_full_name_length(), win::kErrorInsufficientBuffer);
    auto task = systems().package.startup_task(kTaskId);
    ASSERT_TRUE(task) << task.error().message();
    EXPECT_EQ((*task)->state(), state::kDisabled);
    EXPECT_EQ((*task)->request_enable(), state::kEnabled);
    EXPECT_EQ((*task)->state(), state::kEnabled);
    ASSERT_TRUE((*task)->disable());
    EXPECT_EQ((*task)->state(), state::kDisabled);
    // A task the manifest does not declare is not found.
    EXPECT_FALSE(systems().package.startup_task(u"NotDeclared"));
}

TEST_F(PackageSystem, ATaskThePersonTurnedOffStaysOff) {
    PackageWorld world(backend);
    if (!world.run_from_package_with_task(kTaskId, state::kDisabledByUser, false))
        GTEST_SKIP() << "the test program does not run from a package here";
    auto task = systems().package.startup_task(kTaskId);
    ASSERT_TRUE(task) << task.error().message();
    EXPECT_EQ((*task)->request_enable(), state::kDisabledByUser);
    EXPECT_EQ((*task)->state(), state::kDisabledByUser);
}

}  // namespace
}  // namespace ostrel::platform::conformance

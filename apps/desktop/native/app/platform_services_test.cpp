// The program's own platform services where they stand on the platform layer.
#include "app/platform_services.hpp"

#include <gtest/gtest.h>

#include "ostrel-platform-windows/autostart.hpp"
#include "ostrel-platform-windows/testing/sim_platform.hpp"

namespace ostrel::desktop {
namespace {

constexpr std::string_view kExe = "C:\\Program Files\\KESTOVAN\\ostrel-desktop.exe";

bool refused_as_not_supported(const engine::PlatformResult<void>& result) {
    return !result && result.error().is<engine::platform_error::NotSupported>();
}

TEST(ProgramServices, StartAtSignInGoesThroughThePlatformStartUpBuilt) {
    const PlatformServices& services = desktop_platform_services();
    platform::testing::SimPlatform sim;

    // Before start-up built its platform the entry reads as off, and a change is refused, not reported
    // as done.
    EXPECT_FALSE(services.is_autostart_enabled());
    EXPECT_TRUE(refused_as_not_supported(services.enable_autostart(kExe)));
    EXPECT_TRUE(refused_as_not_supported(services.disable_autostart()));
    EXPECT_TRUE(refused_as_not_supported(services.migrate_legacy_autostart(kExe)));
    {
        const auto built =
            services.make_platform(sim.systems(), [](std::string_view) { return std::nullopt; });
        EXPECT_EQ(platform::testing::describe(services.enable_autostart(kExe)), "ok");
        EXPECT_TRUE(services.is_autostart_enabled());
        // What the services report is what Windows keeps.
        EXPECT_TRUE(platform::is_autostart_enabled(sim.systems()));
        EXPECT_EQ(platform::testing::describe(services.migrate_legacy_autostart(kExe)), "ok");
        EXPECT_EQ(platform::testing::describe(services.disable_autostart()), "ok");
        EXPECT_FALSE(services.is_autostart_enabled());
        EXPECT_FALSE(platform::is_autostart_enabled(sim.systems()));
        EXPECT_EQ(platform::testing::describe(services.enable_autostart(kExe)), "ok");
    }
    // The state that owned the platform is gone: the entry reads as off again and changes nothing.
    EXPECT_FALSE(services.is_autostart_enabled());
    EXPECT_TRUE(refused_as_not_supported(services.disable_autostart()));
    EXPECT_TRUE(platform::is_autostart_enabled(sim.systems()));
}

}  // namespace
}  // namespace ostrel::desktop

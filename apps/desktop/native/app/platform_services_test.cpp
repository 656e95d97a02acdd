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

std::uint32_t little_endian(const std::vector<std::uint8_t>& bytes, std::size_t at, std::size_t count) {
    std::uint32_t value = 0;
    for (std::size_t i = count; i-- > 0;) value = (value << 8) | bytes.at(at + i);
    return value;
}

TEST(ProgramServices, ThePagesIconHoldsTheProgramsIconAtTheWindowIconSizes) {
    const std::vector<std::uint8_t> file = page_icon_file(desktop_platform_services());
    ASSERT_GE(file.size(), 6u);
    EXPECT_EQ(little_endian(file, 2, 2), 1u);  // an icon
    constexpr std::uint32_t kSizes[] = {16, 24, 32, 48, 64};
    ASSERT_EQ(little_endian(file, 4, 2), std::size(kSizes));
    std::vector<config::RgbaImage> expected;
    for (std::size_t i = 0; i < std::size(kSizes); ++i) {
        EXPECT_EQ(file.at(6 + 16 * i), kSizes[i]);  // each entry's width
        expected.push_back(*desktop_platform_services().load_program_icon_rgba(kSizes[i]));
    }
    EXPECT_EQ(file, config::icon_file(expected));
}

}  // namespace
}  // namespace ostrel::desktop

// dxva2's promises: the physical monitors behind each display monitor, their descriptions and
// handles, and brightness over DDC/CI on the high-level calls and the luminance VCP feature.
#include <string>
#include <vector>

#include "ostrel-platform-windows/conformance/backend.hpp"
#include "ostrel-platform-windows/conformance/monitor_config_world.hpp"

namespace ostrel::platform::conformance {
namespace {

constexpr std::string_view kNoDdcCi = "Wine's dxva2 lists no physical monitors (error 120, not implemented)";

class MonitorConfigConformance : public ConformanceTest {
protected:
    std::vector<win::Hmonitor> display_monitors() const {
        auto monitors = systems().windows.enum_display_monitors();
        EXPECT_TRUE(monitors.has_value());
        return monitors.value_or(std::vector<win::Hmonitor>{});
    }

    // Every physical monitor of every display monitor, with handles the caller destroys.
    std::vector<win::PhysicalMonitor> physical_monitors() const {
        std::vector<win::PhysicalMonitor> all;
        for (win::Hmonitor display : display_monitors()) {
            const auto count = systems().monitor_config.number_of_physical_monitors(display);
            EXPECT_TRUE(count.has_value()) << count.error();
            if (!count || *count == 0) continue;
            auto listed = systems().monitor_config.physical_monitors(display, *count);
            EXPECT_TRUE(listed.has_value()) << listed.error();
            if (!listed) continue;
            EXPECT_EQ(listed->size(), *count);
            all.insert(all.end(), listed->begin(), listed->end());
        }
        return all;
    }

    MonitorConfigWorld world{backend};
};

TEST_F(MonitorConfigConformance, EachPhysicalMonitorHasADescriptionAndAHandleToDestroy) {
    OSTREL_WINE_CANNOT(kNoDdcCi);
    const auto monitors = physical_monitors();
    bool world_monitor_seen = false;
    for (const win::PhysicalMonitor& monitor : monitors) {
        // The description is the whole fixed-size field: the text, then NULs to its end.
        ASSERT_EQ(monitor.description.size(), win::kPhysicalMonitorDescriptionLength);
        const std::size_t end = monitor.description.find(u'\0');
        ASSERT_NE(end, std::u16string::npos);
        EXPECT_EQ(monitor.description.find_first_not_of(u'\0', end), std::u16string::npos);
        world_monitor_seen =
            world_monitor_seen || monitor.description.substr(0, end) == u"Conformance Monitor";
        EXPECT_TRUE(systems().monitor_config.destroy_physical_monitor(monitor.handle));
    }
    if (backend.is_simulated()) {
        EXPECT_TRUE(world_monitor_seen);
    }
}

TEST_F(MonitorConfigConformance, AHandleOfNoDisplayMonitorHasNoPhysicalMonitors) {
    const auto count = systems().monitor_config.number_of_physical_monitors(0);
    ASSERT_FALSE(count.has_value());
    EXPECT_NE(count.error(), win::kErrorSuccess);
}

TEST_F(MonitorConfigConformance, BrightnessReadsWithinItsRangeAndTakesItsOwnLevelBack) {
    OSTREL_WINE_CANNOT(kNoDdcCi);
    const auto monitors = physical_monitors();
    std::size_t answered = 0;
    for (const win::PhysicalMonitor& monitor : monitors) {
        const win::MonitorConfigSystem& config = systems().monitor_config;
        // A monitor may answer neither channel; one that answers is checked, and left as it was.
        if (const auto range = config.get_monitor_brightness(monitor.handle)) {
            EXPECT_LE(range->minimum, range->current);
            EXPECT_LE(range->current, range->maximum);
            EXPECT_TRUE(config.set_monitor_brightness(monitor.handle, range->current));
            ++answered;
        } else {
            EXPECT_NE(range.error(), win::kErrorSuccess);
        }
        if (const auto luminance = config.get_vcp_feature(monitor.handle, win::kVcpLuminance)) {
            EXPECT_LE(luminance->current, luminance->maximum);
            EXPECT_TRUE(config.set_vcp_feature(monitor.handle, win::kVcpLuminance, luminance->current));
            ++answered;
        } else {
            EXPECT_NE(luminance.error(), win::kErrorSuccess);
        }
        EXPECT_TRUE(config.destroy_physical_monitor(monitor.handle));
    }
    // The world's monitor answers both channels.
    if (backend.is_simulated()) {
        EXPECT_GE(answered, 2u);
    }
}

}  // namespace
}  // namespace ostrel::platform::conformance

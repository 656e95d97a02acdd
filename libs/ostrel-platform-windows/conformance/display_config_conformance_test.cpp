/*
 * Asks how large the arrays for the active display paths must be, queries the paths with those
 * sizes, and looks up the names of each path's two ends. The sizes come first because the query is
 * refused when an array is too small. Source names are matched against the GDI devices that the
 * window system reports for its monitors, so two interfaces have to agree on the same desktop.
 */
#include <gmock/gmock.h>

#include <vector>

#include "ostrel-platform-windows/conformance/backend.hpp"

namespace ostrel::platform::conformance {
namespace {

using ::testing::Contains;

class DisplayConfigConformance : public ConformanceTest {
protected:
    const win::DisplayConfigSystem& config() const { return systems().display_config; }
};

TEST_F(DisplayConfigConformance, TheActivePathsFitTheSizesAskedFor) {
    const auto sizes = config().get_display_config_buffer_sizes(win::kQdcOnlyActivePaths);
    ASSERT_TRUE(sizes);
    EXPECT_GE(sizes->paths, 1u);
    // Each path needs at least one mode entry, so two paths with one mode would fail here.
    EXPECT_GE(sizes->modes, sizes->paths);
    const auto paths = config().query_display_config(win::kQdcOnlyActivePaths, sizes->paths, sizes->modes);
    ASSERT_TRUE(paths);
    EXPECT_GE(paths->size(), 1u);
    // The size is an upper bound: the query may return fewer paths than there was room for.
    EXPECT_LE(paths->size(), sizes->paths);
}

TEST_F(DisplayConfigConformance, ArraysTooSmallAreRefused) {
    const auto sizes = config().get_display_config_buffer_sizes(win::kQdcOnlyActivePaths).value();
    // One mode short is enough to be refused. The subtraction relies on there being at least one
    // mode, which the case above checks.
    EXPECT_EQ(config().query_display_config(win::kQdcOnlyActivePaths, sizes.paths, sizes.modes - 1),
              std::unexpected(win::kErrorInsufficientBuffer));
}

TEST_F(DisplayConfigConformance, EachPathLeadsFromAMonitorsGdiDeviceToANamedTarget) {
    std::vector<std::u16string> devices;
    // A failure here throws from value() and ends the case, since without the device list there is
    // nothing to compare with.
    const std::vector<win::Hmonitor> monitors = systems().windows.enum_display_monitors().value();
    for (win::Hmonitor monitor : monitors)
        devices.push_back(systems().windows.monitor_info(monitor).value().device);

    const auto sizes = config().get_display_config_buffer_sizes(win::kQdcOnlyActivePaths).value();
    const auto paths =
        config().query_display_config(win::kQdcOnlyActivePaths, sizes.paths, sizes.modes).value();
    for (const win::DisplayConfigPath& path : paths) {
        const auto source = config().source_gdi_device_name(path.source_adapter, path.source_id);
        ASSERT_TRUE(source) << path.source_id;
        ASSERT_EQ(source->size(), win::kGdiDeviceNameLength);
        // The name ends at its first NUL; if there were none, find gives npos and substr keeps the
        // whole string.
        const std::u16string device = source->substr(0, source->find(u'\0'));
        EXPECT_THAT(devices, Contains(device));
        // NUL-padded to the end.
        EXPECT_EQ(source->find_first_not_of(u'\0', device.size()), std::u16string::npos);

        const auto target = config().target_friendly_name(path.target_adapter, path.target_id);
        ASSERT_TRUE(target) << path.target_id;
        ASSERT_EQ(target->size(), win::kMonitorFriendlyNameLength);
        const std::u16string name = target->substr(0, target->find(u'\0'));
        // The name itself may be empty: the search then starts at 0 and the whole field has to be
        // NUL.
        EXPECT_EQ(target->find_first_not_of(u'\0', name.size()), std::u16string::npos);
    }
}

TEST_F(DisplayConfigConformance, ASourceThatIsNotThereHasNoName) {
    const auto sizes = config().get_display_config_buffer_sizes(win::kQdcOnlyActivePaths).value();
    const auto paths =
        config().query_display_config(win::kQdcOnlyActivePaths, sizes.paths, sizes.modes).value();
    // Stops the case here, because front() on an empty vector is undefined.
    ASSERT_FALSE(paths.empty());
    // The adapter is a real one, so the failure can come only from the id.
    EXPECT_FALSE(config().source_gdi_device_name(paths.front().source_adapter, 0xFFFF));
    EXPECT_FALSE(config().target_friendly_name(paths.front().target_adapter, 0xFFFFFF));
}

}  // namespace
}  // namespace ostrel::platform::conformance

/*
 * Runs the panel brightness functions against a simulated WMI and checks the values, names and
 * error texts they give back. A test adds panels to the simulation, calls a function with the
 * systems of its platform and compares the outcome, mostly as text. Faults set on the simulated
 * desktop stand for WMI calls that fail or answer without a result. Where a test ends by counting
 * live WMI objects, zero shows that the failure paths released theirs as well.
 */
#include "ostrel-platform-windows/brightness.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ostrel-platform-windows/testing/sim_platform.hpp"

namespace ostrel::platform {
namespace {

using ::testing::ElementsAre;
using namespace std::chrono_literals;
namespace sc = sim::call;

// The id is "wmi:" followed by the instance name that panel() uses by default. The two must change
// together, since an id that matches no panel is answered with "panel disconnected".
constexpr std::string_view kPanel = "wmi:DISPLAY\\SIM0001\\4&1a2b&0&UID265988_0";

// Trailing zeros imitate a name that does not fill its array: units(u"", 13) is thirteen zeros and
// no text.
std::vector<std::uint16_t> units(std::u16string_view text, std::size_t zeros = 0) {
    std::vector<std::uint16_t> out(text.begin(), text.end());
    out.resize(out.size() + zeros, 0);
    return out;
}

// Eleven levels, 0 to 100. The counter stops at 110, which still fits in eight bits, so the loop
// ends.
std::vector<std::uint8_t> tens() {
    std::vector<std::uint8_t> levels;
    for (std::uint8_t level = 0; level <= 100; level += 10) levels.push_back(level);
    return levels;
}

// The reading and polling tests count on the brightness of 40 set here.
sim::SimPanel panel(std::u16string instance = u"DISPLAY\\SIM0001\\4&1a2b&0&UID265988_0") {
    return sim::SimPanel{.instance_name = std::move(instance), .brightness = 40, .levels = tens()};
}

// One string covers both outcomes, so a mismatch prints either the level or the error.
// std::to_string shows the eight-bit value as a number, not as a character.
std::string describe_error(const engine::PlatformResult<std::uint8_t>& result) {
    return result ? std::to_string(*result) : result.error().debug();
}

TEST(PanelBrightness, SnapsToTheNearestListedLevelTheEarlierOnATie) {
    struct Case {
        std::vector<std::uint32_t> levels;
        std::uint8_t request;
        std::uint8_t expected;
    };
    // In the first row 55 is 5 away from both 50 and 60, and 50 is listed first. The third row
    // lists 60 first, so the same request gives 60.
    const Case cases[] = {
        {{0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}, 55, 50},
        {{120, 95}, 100, 95},  // above 100 is ignored
        {{60, 50}, 55, 60},    // the earlier of two as near
        {{}, 55, 55},
        {{101, 255}, 30, 30},  // nothing usable: the request itself
        {{7}, 100, 7},
    };
    for (const Case& c : cases) EXPECT_EQ(snap_to_levels(c.levels, c.request), c.expected) << int{c.request};
}

TEST(PanelBrightness, SnapReadsTheLevelsOfThePanelAndStandsByTheRequestWithoutThem) {
    testing::SimPlatform s;
    s.sims.wmi.add_panel(panel());
    EXPECT_EQ(describe_error(snap_panel_level(s.systems(), kPanel, 55)), "50");
    // Levels of another type, or an array too long to trust, list no levels.
    sim::SimPanel words = panel(u"WORDS");
    // panel() also gave this panel the tens, which would turn 55 into 50. The answer 55 therefore
    // shows that the 16-bit array was used in their place and refused.
    words.level_value =
        win::Variant{.type = win::vt::kArray | win::vt::kUi2, .array = win::SafeArray{0, {10, 20}}};
    s.sims.wmi.add_panel(words);
    EXPECT_EQ(describe_error(snap_panel_level(s.systems(), "wmi:WORDS", 55)), "55");
    // The 257 elements are 50 throughout, so reading them would give 50; the unchanged 55 shows
    // that the array was turned down.
    sim::SimPanel long_levels = panel(u"LONG");
    long_levels.level_value = win::Variant{.type = win::vt::kArray | win::vt::kUi1,
                                           .array = win::SafeArray{0, std::vector<std::uint32_t>(257, 50)}};
    s.sims.wmi.add_panel(long_levels);
    EXPECT_EQ(describe_error(snap_panel_level(s.systems(), "wmi:LONG", 55)), "55");
    // A failed element read is not an error either.
    s.desktop.fail(sc::kSafeArrayGetElement, {.code = static_cast<std::int32_t>(0x8002000Bu), .times = 1});
    // The same panel and request gave 50 at the top of this test; one unreadable element is enough
    // to fall back to the request.
    EXPECT_EQ(describe_error(snap_panel_level(s.systems(), kPanel, 55)), "55");
    EXPECT_EQ(s.sims.wmi.live_objects(), 0);
}

TEST(PanelBrightness, ListsPanelsWithTheirFriendlyNamesOrTheDefault) {
    struct Case {
        std::optional<std::vector<std::uint16_t>> friendly;
        std::string name;
    };
    const Case cases[] = {
        {units(u"  Built-in Retina ", 6), "Built-in Retina"},
        {units(u"", 13), "내장 디스플레이"},  // only zeros
        {units(u"   \t", 2), "내장 디스플레이"},
        {std::nullopt, "내장 디스플레이"},                      // no WmiMonitorID instance
        {units(std::u16string(129, u'x')), "내장 디스플레이"},  // 129 units: bounds 0..128 are allowed
        {units(std::u16string(130, u'x')), "내장 디스플레이"},
    };
    // A new platform for each row keeps a single panel in the simulation, so the list can be
    // compared as a whole.
    for (const Case& c : cases) {
        testing::SimPlatform s;
        sim::SimPanel p = panel();
        p.friendly_name = c.friendly;
        s.sims.wmi.add_panel(p);
        const auto listed = list_brightness_panels(s.systems());
        ASSERT_TRUE(listed) << listed.error().debug();
        // The 129-unit row is compared with its own text here and skips the comparison with c.name
        // below. One unit more, in the next row, yields the default name.
        if (c.friendly && c.friendly->size() == 129) {
            EXPECT_EQ(listed->at(0).name, std::string(129, 'x'));
            continue;
        }
        EXPECT_THAT(*listed,
                    ElementsAre(engine::DeviceInfo{std::string(kPanel), c.name, "brightness", true}));
    }
    // The units as unsigned 16-bit values are read as well as the 32-bit integers WMI hands over;
    // any other element type is no name.
    struct Form {
        std::uint16_t element;
        std::vector<std::uint16_t> units;
        std::string name;
    };
    const Form forms[] = {
        {win::vt::kUi2, units(u"Panel"), "Panel"},
        {win::vt::kI4, units(u"Panel"), "Panel"},
        {win::vt::kUi1, units(u"Panel"), "내장 디스플레이"},
    };
    // The text is the same in the three rows, so the element type alone decides whether the name
    // is read.
    for (const Form& f : forms) {
        testing::SimPlatform s;
        sim::SimPanel p = panel();
        p.friendly_name = f.units;
        p.friendly_name_element = f.element;
        s.sims.wmi.add_panel(p);
        EXPECT_EQ(list_brightness_panels(s.systems()).value().at(0).name, f.name) << f.element;
    }
    // WmiMonitorID failing altogether: the panels are still there, with the default name.
    testing::SimPlatform s;
    // This panel has a readable name, so the default name in the result can come only from the
    // failed name query.
    sim::SimPanel named = panel();
    named.friendly_name = units(u"Panel");
    s.sims.wmi.add_panel(named);
    // An inactive panel must stay out of the list; the expectation below allows exactly one entry.
    s.sims.wmi.add_panel(sim::SimPanel{.instance_name = u"OFF", .active = false});
    s.desktop.fail(sc::kExecQuery,
                   {.code = static_cast<std::int32_t>(0x80041010u), .argument = u"WmiMonitorID"});
    EXPECT_THAT(list_brightness_panels(s.systems()).value(),
                ElementsAre(engine::DeviceInfo{std::string(kPanel), "내장 디스플레이", "brightness", true}));
    // The brightness query failing is the panel error.
    s.desktop.fail(sc::kExecQuery,
                   {.code = static_cast<std::int32_t>(0x80041010u), .argument = u"WmiMonitorBrightness"});
    EXPECT_EQ(list_brightness_panels(s.systems()).error().debug(),
              "Unexpected { operation: \"내장 화면 밝기 조절\", detail: \"IWbemServices::ExecQuery: hresult "
              "0x80041010\" }");
    EXPECT_EQ(s.sims.wmi.live_objects(), 0);
}

TEST(PanelBrightness, ReadSetAndTheirFixedFailures) {
    // Reading, snapping and setting share this answer for an id that matches no panel.
    const std::string disconnected =
        "Unexpected { operation: \"내장 화면 밝기 조절\", detail: \"panel disconnected\" }";
    testing::SimPlatform s;
    s.sims.wmi.add_panel(panel());
    EXPECT_EQ(describe_error(read_panel_brightness(s.systems(), kPanel)), "40");
    EXPECT_EQ(testing::describe(set_panel_brightness(s.systems(), kPanel, 70)), "ok");
    // Looks at the simulated panel itself, so that "ok" without a change would be noticed.
    EXPECT_EQ(s.sims.wmi.panel(u"DISPLAY\\SIM0001\\4&1a2b&0&UID265988_0")->brightness, 70u);

    EXPECT_EQ(describe_error(read_panel_brightness(s.systems(), "wmi:ELSEWHERE")), disconnected);
    EXPECT_EQ(describe_error(snap_panel_level(s.systems(), "wmi:ELSEWHERE", 50)), disconnected);
    EXPECT_EQ(testing::describe(set_panel_brightness(s.systems(), "wmi:ELSEWHERE", 50)), disconnected);

    sim::SimPanel odd = panel(u"ODD");
    // 101 is the first value past the percent range, and a set result other than zero means the
    // method ran but refused the level.
    odd.brightness = 101;
    odd.set_result = 1;
    s.sims.wmi.add_panel(odd);
    EXPECT_EQ(describe_error(read_panel_brightness(s.systems(), "wmi:ODD")),
              "Unexpected { operation: \"내장 화면 밝기 조절\", detail: \"invalid brightness\" }");
    EXPECT_EQ(testing::describe(set_panel_brightness(s.systems(), "wmi:ODD", 50)),
              "Unexpected { operation: \"내장 화면 밝기 조절\", detail: \"brightness rejected\" }");
    // WMI answering without out-parameters, or without the methods class.
    s.desktop.fail(sc::kExecMethod, {.code = 0, .times = 1});
    // Code 0 is S_OK: the call reports success yet hands nothing back, so a check of the hresult
    // alone would miss it. The two faults below work the same way, one step earlier in the call
    // sequence each time.
    EXPECT_EQ(testing::describe(set_panel_brightness(s.systems(), kPanel, 50)),
              "Unexpected { operation: \"내장 화면 밝기 조절\", detail: \"result missing\" }");
    s.desktop.fail(sc::kWbemGetObject, {.code = 0, .times = 1});
    EXPECT_EQ(testing::describe(set_panel_brightness(s.systems(), kPanel, 50)),
              "Unexpected { operation: \"내장 화면 밝기 조절\", detail: \"class missing\" }");
    s.desktop.fail(sc::kGetMethod, {.code = 0, .times = 1});
    EXPECT_EQ(testing::describe(set_panel_brightness(s.systems(), kPanel, 50)),
              "Unexpected { operation: \"내장 화면 밝기 조절\", detail: \"method missing\" }");
    EXPECT_EQ(s.sims.wmi.live_objects(), 0);
}

TEST(PanelBrightness, PollReadsFourTimes80MsApartAndTheLastFailureCounts) {
    // The panel reaches its level 160 ms after the change: the third read sees it.
    testing::SimPlatform s;
    sim::SimPanel slow = panel();
    slow.settle = 160ms;
    s.sims.wmi.add_panel(slow);
    ASSERT_EQ(testing::describe(set_panel_brightness(s.systems(), kPanel, 80)), "ok");
    EXPECT_EQ(poll_panel_brightness(s.systems(), kPanel, 80), true);
    // Reads happen at 0, 80 and 160 ms, so two waits come before the one that matches. A match
    // ends the polling without a further wait.
    EXPECT_THAT(s.sleeper.sleeps, ElementsAre(80ms, 80ms));

    // One off is close enough; further off four times is false after three waits.
    testing::SimPlatform t;
    t.sims.wmi.add_panel(panel());
    EXPECT_EQ(poll_panel_brightness(t.systems(), kPanel, 41), true);
    EXPECT_EQ(poll_panel_brightness(t.systems(), kPanel, 42), false);
    // The panel stays at 40. Target 41 matches at the first read and adds no wait, so the three
    // waits belong to target 42, which is two off at all four reads.
    EXPECT_THAT(t.sleeper.sleeps, ElementsAre(80ms, 80ms, 80ms));

    // Failed reads before the fourth are passed over; a failed fourth read is the error.
    t.sleeper.sleeps.clear();
    // Three failures use up the first three reads; the fourth connects again and finds 40.
    t.desktop.fail(sc::kConnectServer, {.code = static_cast<std::int32_t>(0x80041003u), .times = 3});
    EXPECT_EQ(poll_panel_brightness(t.systems(), kPanel, 40), true);
    // With a fourth failure no read is left, and the error is handed on instead of false.
    t.desktop.fail(sc::kConnectServer, {.code = static_cast<std::int32_t>(0x80041003u), .times = 4});
    const auto failed = poll_panel_brightness(t.systems(), kPanel, 40);
    ASSERT_FALSE(failed);
    EXPECT_EQ(
        failed.error().debug(),
        "Unexpected { operation: \"내장 화면 밝기 조절\", detail: \"IWbemLocator::ConnectServer: hresult "
        "0x80041003\" }");
}

}  // namespace
}  // namespace ostrel::platform

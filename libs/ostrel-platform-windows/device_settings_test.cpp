/*
 * Runs the device operations on a simulated desktop and checks the answer, the value read back and
 * the journal of changes. A test builds the Devices fixture, may script faults by call name, and
 * then calls the platform as a client would. Journals are compared whole, so they prove the order
 * of the changes and that no further one was made. Changes and faults stay in a fixture, which is
 * why table rows that change a device each get a new one.
 */
#include "ostrel-platform-windows/device_settings.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ostrel-platform-windows/testing/sim_platform.hpp"

namespace ostrel::platform {
namespace {

using testing::describe;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using win::DataFlow;
namespace ds = core::device_setting;
namespace dv = core::device_value;
namespace sc = sim::call;

const std::string kRefused = "NotSupported { operation: \"이 기기의 설정\" }";
// The answer when the calls succeeded but the setting did not take; no Windows code appears in it.
const std::string kReadbackDiffers =
    "Unexpected { operation: \"기기 설정\", detail: \"setting readback differs\" }";
const std::string kDenied =
    "Unexpected { operation: \"기기 설정\", detail: "
    "\"IPolicyConfig::SetDefaultEndpoint: hresult 0x80070005\" }";

// Speakers, a headset and a microphone, a built-in panel and one external monitor.
struct Devices {
    testing::SimPlatform s;

    Devices() {
        s.standard_audio();
        // Levels ten points apart leave gaps, so a request such as 55 has to land on a neighbour.
        s.sims.wmi.add_panel({.instance_name = u"PANEL0",
                              .brightness = 40,
                              .levels = {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}});
        // The display comes first because the physical monitor is attached to its handle. Together
        // they are listed as \\.\DISPLAY1:0.
        const win::Hmonitor display = s.desktop.add_monitor({.bounds = {0, 0, 1920, 1080}, .primary = true});
        s.sims.monitor_config.add_physical_monitor(display, {.friendly_name = u"DELL U2720Q"});
        // Drops whatever the setup recorded, so that a test can compare the journal with its own
        // changes alone.
        s.desktop.clear_journal();
    }
    engine::PlatformResult<void> apply(core::DeviceSetting setting, core::DeviceValue value) {
        return s.platform.apply_device_settings({std::move(setting), std::move(value)});
    }
    std::array<std::u16string, 3> outputs() const { return s.sims.audio.defaults(DataFlow::Render); }
};

std::vector<std::string> ids(const engine::PlatformResult<std::vector<engine::DeviceInfo>>& list) {
    // This check does not stop the test: a failed listing prints its error, marks the test failed
    // and yields an empty vector.
    EXPECT_TRUE(list) << list.error().debug();
    std::vector<std::string> out;
    if (list)
        for (const auto& d : *list) out.push_back(d.kind + " " + d.id);
    return out;
}

dv::OutputRoles roles(std::string a, std::string b, std::string c) {
    return {{std::move(a), std::move(b), std::move(c)}};
}

TEST(DeviceSettings, TheDeviceListKeepsItsOrderAndItsFilters) {
    Devices d;
    EXPECT_THAT(ids(d.s.platform.enumerate_devices()),
                ElementsAre("output spk", "output hs", "microphone mic", "brightness wmi:PANEL0",
                            "brightness \\\\.\\DISPLAY1:0"));
    EXPECT_THAT(ids(d.s.platform.enumerate_devices_of_kind("brightness")),
                ElementsAre("brightness wmi:PANEL0", "brightness \\\\.\\DISPLAY1:0"));
    EXPECT_THAT(ids(d.s.platform.enumerate_devices_of_kind("microphone")), ElementsAre("microphone mic"));
    EXPECT_THAT(ids(d.s.platform.enumerate_devices_of_kind("output")),
                ElementsAre("output spk", "output hs"));
    EXPECT_THAT(ids(d.s.platform.enumerate_devices_of_kind("speaker")), IsEmpty());

    // Panels that cannot be listed are left out; monitors too, while something else was found.
    d.s.desktop.fail(sc::kConnectServer, {.code = static_cast<std::int32_t>(0x80041003u)});
    // With both faults set, the brightness list has nothing left to show, so the monitor error
    // surfaces there while the full list still succeeds on audio.
    d.s.desktop.fail(sc::kEnumDisplayMonitors);
    EXPECT_THAT(ids(d.s.platform.enumerate_devices()),
                ElementsAre("output spk", "output hs", "microphone mic"));
    EXPECT_EQ(describe(d.s.platform.enumerate_devices_of_kind("brightness")),
              "Unexpected { operation: \"기기 설정\", detail: \"EnumDisplayMonitors failed\" }");
    // Clearing both faults and setting one again brings the panel back; that single entry is
    // enough to hide the monitor failure.
    d.s.desktop.clear_faults();
    d.s.desktop.fail(sc::kEnumDisplayMonitors);
    EXPECT_THAT(ids(d.s.platform.enumerate_devices_of_kind("brightness")),
                ElementsAre("brightness wmi:PANEL0"));
    // An audio listing failure ends the list.
    d.s.desktop.fail(sc::kCreateDeviceEnumerator, {.code = static_cast<std::int32_t>(0x800401F0u)});
    EXPECT_FALSE(d.s.platform.enumerate_devices());
}

TEST(DeviceSettings, VolumeIsConfirmedWithinOnePointAndMutesExactly) {
    struct Case {
        std::uint32_t volume_steps;  // the endpoint's own steps, which decide what it reads back
        std::string result;
        std::uint8_t read_back;
    };
    // All rows ask for 33. With 50 steps the level moves by two points and reads 34, one off and
    // accepted; with 20 steps it moves by five and reads 35, two off and refused.
    const Case cases[] = {{0, "ok", 33}, {50, "ok", 34}, {20, kReadbackDiffers, 35}};
    for (const Case& c : cases) {
        Devices d;
        d.s.sims.audio.add_endpoint({.id = u"usb", .volume_steps = c.volume_steps});
        EXPECT_EQ(describe(d.apply(ds::Volume{"usb"}, dv::Percent{33})), c.result) << c.volume_steps;
        // The last row shows that a volume which fails its confirmation stays where it landed, at
        // 35.
        EXPECT_EQ(d.s.platform.read_device_settings(ds::Volume{"usb"}),
                  core::DeviceValue(dv::Percent{c.read_back}));
    }
    Devices d;
    EXPECT_EQ(describe(d.apply(ds::OutputMute{"spk"}, dv::Toggle{true})), "ok");
    EXPECT_TRUE(d.s.sims.audio.endpoint(u"spk")->muted);
    EXPECT_EQ(describe(d.apply(ds::MicrophoneMute{"mic"}, dv::Toggle{true})), "ok");
    EXPECT_EQ(d.s.platform.read_device_settings(ds::MicrophoneMute{"mic"}),
              core::DeviceValue(dv::Toggle{true}));
    // Windows taking the mute and reading it back otherwise.
    d.s.desktop.fail(sc::kSetMute, {.code = 0, .times = 1});
    // The speakers are still muted from above, so an unmute that has no effect reads back true
    // against the requested false.
    EXPECT_EQ(describe(d.apply(ds::OutputMute{"spk"}, dv::Toggle{false})), kReadbackDiffers);
}

TEST(DeviceSettings, RefusalsComeBeforeAnyChange) {
    struct Case {
        std::string why;
        core::DeviceSetting setting;
        core::DeviceValue value;
    };
    // The rows mix requests wrong in themselves, such as volume 101, with ones that only the
    // devices can show to be wrong, such as a microphone id used as an output.
    const Case cases[] = {
        {"brightness with a toggle", ds::Brightness{"wmi:PANEL0"}, dv::Toggle{true}},
        {"volume 101", ds::Volume{"spk"}, dv::Percent{101}},
        {"output mute of a microphone", ds::OutputMute{"mic"}, dv::Toggle{true}},
        {"microphone mute of a speaker", ds::MicrophoneMute{"spk"}, dv::Toggle{true}},
        {"two output roles", ds::OutputDevice{}, dv::OutputRoles{{"hs", "hs"}}},
        {"a microphone among the output roles", ds::OutputDevice{}, roles("hs", "mic", "hs")},
        {"brightness of a device that is no panel and no monitor", ds::Brightness{"spk"}, dv::Percent{50}},
        {"brightness of a monitor not connected", ds::Brightness{"\\\\.\\DISPLAY4:0"}, dv::Percent{50}},
    };
    for (const Case& c : cases) {
        Devices d;
        EXPECT_EQ(describe(d.apply(c.setting, c.value)), kRefused) << c.why;
        // The answer alone would not show a change made and then refused; the empty journal does.
        EXPECT_THAT(d.s.desktop.journal(), IsEmpty()) << c.why;
    }
    Devices d;
    // The disabled endpoint sits in the second role, behind a good one, so setting roles while
    // checking them would already have changed the first.
    d.s.sims.audio.set_state(u"hs", win::device_state::kDisabled);
    EXPECT_EQ(describe(d.apply(ds::OutputDevice{}, roles("spk", "hs", "spk"))), kRefused);
    EXPECT_EQ(d.s.desktop.call_count(sc::kSetDefaultEndpoint), 0u);
}

TEST(DeviceSettings, OutputRolesAreSetInOrderAndPutBackWhenTheyCannotBeConfirmed) {
    struct Case {
        std::string why;
        std::function<void(Devices&)> script;
        std::string result;
        std::vector<std::string> journal;
        std::array<std::u16string, 3> after;
    };
    // Each row asks for hs, hs, spk, starting from spk in all three roles. In the third row the
    // multimedia call reports success without effect, and limiting that fault to one time lets the
    // later put-back work.
    const Case cases[] = {
        {"all three taken",
         [](Devices&) {},
         "ok",
         {"SetDefaultEndpoint(hs, eConsole)", "SetDefaultEndpoint(hs, eMultimedia)",
          "SetDefaultEndpoint(spk, eCommunications)"},
         {u"hs", u"hs", u"spk"}},
        {"the second call fails: the console role is put back, communications never touched",
         [](Devices& d) {
             // Subject 1 limits the fault to the multimedia role. It stays in force, yet the undo
             // succeeds because it touches the console role alone.
             d.s.desktop.fail(sc::kSetDefaultEndpoint,
                              {.code = static_cast<std::int32_t>(0x80070005u), .subject = 1});
         },
         kDenied,
         {"SetDefaultEndpoint(hs, eConsole)", "SetDefaultEndpoint(hs, eMultimedia)",
          "SetDefaultEndpoint(spk, eConsole)"},
         {u"spk", u"spk", u"spk"}},
        {"another program keeps its multimedia default: all three are put back",
         [](Devices& d) { d.s.desktop.fail(sc::kSetDefaultEndpoint, {.code = 0, .subject = 1, .times = 1}); },
         kReadbackDiffers,
         {"SetDefaultEndpoint(hs, eConsole)", "SetDefaultEndpoint(hs, eMultimedia)",
          "SetDefaultEndpoint(spk, eCommunications)", "SetDefaultEndpoint(spk, eConsole)",
          "SetDefaultEndpoint(spk, eMultimedia)", "SetDefaultEndpoint(spk, eCommunications)"},
         {u"spk", u"spk", u"spk"}},
        {"the read after the change fails: the roles are put back too",
         [](Devices& d) {
             // Reading the roles before the change takes three calls, one per role. Skipping those
             // makes the fault hit the first call of the read that follows the change.
             d.s.desktop.fail(sc::kGetDefaultAudioEndpoint,
                              {.code = static_cast<std::int32_t>(0x80070490u), .skip = 3, .times = 1});
         },
         "Unexpected { operation: \"기기 설정\", detail: \"IMMDeviceEnumerator::GetDefaultAudioEndpoint: "
         "hresult "
         "0x80070490\" }",
         {"SetDefaultEndpoint(hs, eConsole)", "SetDefaultEndpoint(hs, eMultimedia)",
          "SetDefaultEndpoint(spk, eCommunications)", "SetDefaultEndpoint(spk, eConsole)",
          "SetDefaultEndpoint(spk, eMultimedia)", "SetDefaultEndpoint(spk, eCommunications)"},
         {u"spk", u"spk", u"spk"}},
    };
    for (const Case& c : cases) {
        Devices d;
        c.script(d);
        EXPECT_EQ(describe(d.apply(ds::OutputDevice{}, roles("hs", "hs", "spk"))), c.result) << c.why;
        EXPECT_EQ(d.s.desktop.journal(), c.journal) << c.why;
        EXPECT_EQ(d.outputs(), c.after) << c.why;
        // Early returns and undo paths must release their COM objects too, so the count is checked
        // for each row.
        EXPECT_EQ(d.s.sims.audio.live_objects(), 0) << c.why;
    }
}

TEST(DeviceSettings, BrightnessGoesToThePanelOrTheMonitorByTheId) {
    Devices d;
    // The panel is asked for 55 and lands on its level 50, which is what the read-back waits for.
    EXPECT_EQ(describe(d.apply(ds::Brightness{"wmi:PANEL0"}, dv::Percent{55})), "ok");
    // The journal shows the raw request of 55, not the level: the snapped value serves the
    // comparison and is not sent.
    EXPECT_THAT(d.s.desktop.journal(), ElementsAre("WmiSetBrightness(PANEL0, 55)"));
    EXPECT_EQ(d.s.platform.read_device_settings(ds::Brightness{"wmi:PANEL0"}),
              core::DeviceValue(dv::Percent{50}));
    EXPECT_EQ(describe(d.apply(ds::Brightness{"\\\\.\\DISPLAY1:0"}, dv::Percent{75})), "ok");
    EXPECT_EQ(d.s.platform.read_device_settings(ds::Brightness{"\\\\.\\DISPLAY1:0"}),
              core::DeviceValue(dv::Percent{75}));
    // The prefix alone picks the panel path. A missing panel answers with a device error, whereas
    // a missing monitor is refused.
    EXPECT_EQ(describe(d.apply(ds::Brightness{"wmi:GONE"}, dv::Percent{50})),
              "Unexpected { operation: \"내장 화면 밝기 조절\", detail: \"panel disconnected\" }");
    EXPECT_EQ(d.s.platform.read_device_settings(ds::OutputDevice{}),
              core::DeviceValue(roles("spk", "spk", "spk")));
}

TEST(DeviceSettings, ConnectedByTheFormOfTheId) {
    Devices d;
    // An endpoint that Windows still lists but that is unplugged must count as not connected.
    d.s.sims.audio.add_endpoint({.id = u"usb-headset", .state = win::device_state::kUnplugged});
    struct Case {
        std::string id;
        bool connected;
    };
    // The bare display name has the monitor prefix but no index, and index 1 is past the single
    // monitor on that display; both answer false rather than an error.
    const Case cases[] = {{"hs", true},
                          {"usb-headset", false},
                          {"wmi:PANEL0", true},
                          {"wmi:PANEL1", false},
                          {"\\\\.\\DISPLAY1:0", true},
                          {"\\\\.\\DISPLAY1", false},
                          {"\\\\.\\DISPLAY1:1", false}};
    for (const Case& c : cases) EXPECT_EQ(d.s.platform.is_device_connected(c.id), c.connected) << c.id;
}

}  // namespace
}  // namespace ostrel::platform

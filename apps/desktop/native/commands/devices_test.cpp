// The device, window and study commands through the dispatcher, on WindowsPlatform over the simulated
// desktop: the simulated devices really change.
#include "commands/devices.hpp"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cmath>

#include "codecs/memory_log.hpp"
#include "commands/brightness.hpp"
#include "commands/command_testing.hpp"
#include "ostrel-core/json/writer.hpp"
#include "ostrel-engine/testing/fake_platform.hpp"
#include "ostrel-platform-windows/sim/sim_audio.hpp"
#include "ostrel-platform-windows/sim/sim_monitor_config.hpp"
#include "ostrel-platform-windows/sim/sim_wmi.hpp"

namespace ostrel::desktop::commands {
namespace {

using testing::answered;
using testing::CommandHarness;
using testing::kBusy;
using testing::Outcome;
using testing::refused;
using testing::refused_text;

// The refusal for a platform failure. The technical detail stays out of it and goes to the log
// line instead.
constexpr std::string_view kNotFinished = R"({"message":"기기 설정를 끝내지 못했습니다","repairable":false})";
// One text for all values that fail validation, so the person is not told which rule was broken.
constexpr std::string_view kCheckValues =
    R"({"message":"음량·음소거·출력 장치·밝기 값을 다시 확인하세요","repairable":false})";

// Speakers, a headset and a microphone; a built-in panel and one external monitor on the display.
struct DeviceDesk : CommandHarness {
    // The tests lean on these starting values: the panel at 40 with levels in steps of ten, and
    // the external monitor at its default raw value of 50.
    DeviceDesk() {
        sim.standard_audio();
        sim.sims.wmi.add_panel({.instance_name = u"PANEL0",
                                .brightness = 40,
                                .levels = {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}});
        sim.sims.monitor_config.add_physical_monitor(sim.desktop.monitors().front().handle,
                                                     {.friendly_name = u"DELL U2720Q"});
    }
    // The simulated volume is a fraction from 0 to 1. Rounding matters because the product can
    // land just below a whole number, and a plain cast would then lose one percent. The id must
    // name an existing endpoint.
    long volume(std::u16string_view id) { return std::lround(sim.sims.audio.endpoint(id)->volume * 100); }
    std::uint32_t panel() { return sim.sims.wmi.panel(u"PANEL0")->brightness; }
    // Index 0 is the first physical monitor added to the display, the same number that ends its
    // device id, as in DISPLAY1:0.
    std::uint32_t external() { return sim.sims.monitor_config.physical_monitor(display(), 0)->raw; }
    platform::win::Hmonitor display() { return sim.desktop.monitors().front().handle; }
    // Keeps the messages logged under the "device" target and drops the rest, so other logging
    // cannot upset the counts.
    std::vector<std::string> device_lines() {
        std::vector<std::string> lines;
        for (const auto& line : log.lines())
            if (line.target == "device") lines.push_back(line.message);
        return lines;
    }
};

TEST(ListDevices, ListsEveryKindInOrderOrOneKind) {
    DeviceDesk h;
    // The order is part of the answer: outputs, microphones, the built-in panel, then external
    // monitors. An external monitor's id is its display name, a colon and its index there; the
    // backslashes are doubled for JSON.
    EXPECT_EQ(
        h.call("main", "list_devices", R"({"kind":null})"),
        answered(
            R"([{"id":"spk","name":"Speakers","kind":"output"},{"id":"hs","name":"Headset","kind":"output"},)"
            R"({"id":"mic","name":"Microphone","kind":"microphone"},)"
            R"({"id":"wmi:PANEL0","name":"내장 디스플레이","kind":"brightness","supported":true},)"
            R"({"id":"\\\\.\\DISPLAY1:0","name":"DELL U2720Q","kind":"brightness","supported":true}])"));
    // No arguments at all and an explicit null must mean the same, because kind is optional.
    EXPECT_EQ(h.call("main", "list_devices"), h.call("main", "list_devices", R"({"kind":null})"));
    EXPECT_EQ(h.call("main", "list_devices", R"({"kind":"microphone"})"),
              answered(R"([{"id":"mic","name":"Microphone","kind":"microphone"}])"));
    // Outputs are listed under the kind "output", so "speaker" matches nothing and gives an empty
    // list, not a refusal.
    EXPECT_EQ(h.call("main", "list_devices", R"({"kind":"speaker"})"), answered("[]"));
}

TEST(ReadDevice, AnswersTheValueOfEachKindOfSetting) {
    DeviceDesk h;
    // The output device answers a list of three ids, one for each role, rather than a single id.
    EXPECT_EQ(h.call("main", "read_device", R"({"setting":{"kind":"output_device"}})"),
              answered(R"({"kind":"output_roles","value":["spk","spk","spk"]})"));
    EXPECT_EQ(h.call("main", "read_device", R"({"setting":{"kind":"brightness","device_id":"wmi:PANEL0"}})"),
              answered(R"({"kind":"percent","value":40})"));
    // Reading a microphone's mute is allowed, although adjust_device refuses to change it.
    EXPECT_EQ(h.call("main", "read_device", R"({"setting":{"kind":"microphone_mute","device_id":"mic"}})"),
              answered(R"({"kind":"toggle","value":false})"));
    EXPECT_EQ(h.call("main", "read_device", R"({"setting":{"kind":"volume","device_id":"gone"}})"),
              refused(std::string(kNotFinished)));
    // The failed read just above leaves no log line either: read_device does not go through
    // change_device_setting, where the "device" lines are written.
    EXPECT_TRUE(h.log.lines().empty());
}

TEST(AdjustDevice, RefusesValuesThatDoNotFitTheSettingAndChangesNothing) {
    DeviceDesk h;
    // Longer than a device id may be, with characters that are otherwise harmless, so length alone
    // causes the refusal.
    const std::string long_id(513, 'd');
    // Each case breaks one rule: a percent over 100, a toggle for a volume, two roles instead of
    // three, an empty id, an overlong id, a control character in the id, and lastly a well-formed
    // microphone mute, which is refused all the same.
    const std::string cases[] = {
        R"([{"kind":"volume","device_id":"spk"},{"kind":"percent","value":101}])",
        R"([{"kind":"volume","device_id":"spk"},{"kind":"toggle","value":true}])",
        R"([{"kind":"output_device"},{"kind":"output_roles","value":["spk","hs"]}])",
        R"([{"kind":"volume","device_id":""},{"kind":"percent","value":10}])",
        R"([{"kind":"volume","device_id":")" + long_id + R"("},{"kind":"percent","value":10}])",
        R"([{"kind":"volume","device_id":"s\u0007k"},{"kind":"percent","value":10}])",
        R"([{"kind":"microphone_mute","device_id":"mic"},{"kind":"toggle","value":true}])",
    };
    // Remembered rather than written as a number, so the check does not depend on the volume that
    // standard_audio happens to set.
    const long before = h.volume(u"spk");
    for (const std::string& command : cases)
        EXPECT_EQ(h.call("main", "adjust_device", R"({"command":)" + command + "}"),
                  refused(std::string(kCheckValues)))
            << command;
    EXPECT_EQ(h.volume(u"spk"), before);
    // The microphone case asked for true, so a mute still at false shows that the refusal came
    // before the apply.
    EXPECT_FALSE(h.sim.sims.audio.endpoint(u"mic")->muted);
    EXPECT_TRUE(h.app.heard("bar").empty());
    // A refusal by validation returns before the logging helper is ever used, so not even a
    // "device" line is written.
    EXPECT_TRUE(h.log.lines().empty());
}

TEST(AdjustDevice, ProbesAppliesAndAnswersTheValueReadBackThenTellsEveryWindow) {
    DeviceDesk h;
    EXPECT_EQ(
        h.call(
            "bar", "adjust_device",
            R"({"command":{"setting":{"kind":"volume","device_id":"spk"},"value":{"kind":"percent","value":30}}})"),
        answered(R"({"kind":"percent","value":30})"));
    EXPECT_EQ(h.volume(u"spk"), 30);
    // The window that asked, bar, hears the event like the others, exactly once.
    for (std::string_view window : {"bar", "panel", "popup"})
        EXPECT_EQ(h.app.heard(window), std::vector<std::string>{"device-changed null"}) << window;

    // The platform's own read-back is what the person sees, not what was asked.
    h.sim.sims.audio.add_endpoint({.id = u"usb", .volume_steps = 50});
    // With 50 steps the volume moves two points at a time, so 33 falls between 32 and 34 and is
    // read back as 34. One point of difference still counts as success. The value is also given
    // here in its own pair form, ["percent",33].
    EXPECT_EQ(h.call("main", "adjust_device",
                     R"({"command":[{"kind":"volume","device_id":"usb"},["percent",33]]})"),
              answered(R"({"kind":"percent","value":34})"));

    // The roles are set separately: the first two move to the headset while the third stays on the
    // speakers, and the read-back must show that mix.
    EXPECT_EQ(
        h.call("main", "adjust_device",
               R"({"command":[{"kind":"output_device"},{"kind":"output_roles","value":["hs","hs","spk"]}]})"),
        answered(R"({"kind":"output_roles","value":["hs","hs","spk"]})"));
    EXPECT_EQ(
        h.call("main", "adjust_device",
               R"({"command":[{"kind":"output_mute","device_id":"hs"},{"kind":"toggle","value":true}]})"),
        answered(R"({"kind":"toggle","value":true})"));
    // Looks at the simulated device itself, so an answer that merely echoed the request would not
    // pass.
    EXPECT_TRUE(h.sim.sims.audio.endpoint(u"hs")->muted);
}

TEST(AdjustDevice, AnUnknownDeviceFailsAtTheProbeWithOneLogLineAndNoEvent) {
    DeviceDesk h;
    h.sim.desktop.clear_journal();
    EXPECT_EQ(h.call("main", "adjust_device",
                     R"({"command":[{"kind":"volume","device_id":"gone"},{"kind":"percent","value":10}]})"),
              refused(std::string(kNotFinished)));
    // Exactly one line: the probe's failure ends the change, so the apply and the read-back never
    // get the chance to log theirs. The detail names the system call and its result code.
    EXPECT_EQ(h.device_lines(),
              std::vector<std::string>{"Volume { device_id: \"gone\" }: 기기 설정를 끝내지 못했습니다 "
                                       "(IMMDeviceEnumerator::GetDevice: hresult 0x80070490)"});
    EXPECT_TRUE(h.app.heard("bar").empty());
    EXPECT_TRUE(begin_exclusive_action(h.app.state->active_run));  // given back
}

TEST(AdjustDevice, IsBusyWhileAnotherActionHoldsTheSlot) {
    DeviceDesk h;
    {
        // The guard lives until the end of this block; leaving the block gives the slot back,
        // which the later successful call relies on.
        auto held = begin_exclusive_action(h.app.state->active_run);
        ASSERT_TRUE(held);
        EXPECT_EQ(
            h.call("main", "adjust_device",
                   R"({"command":[{"kind":"volume","device_id":"spk"},{"kind":"percent","value":10}]})"),
            refused(std::string(kBusy)));
        // Forgetting touches no device, yet it claims the slot as well, so it is just as busy.
        EXPECT_EQ(h.call("main", "restore_settings", R"({"name":"x","forget":true})"),
                  refused(std::string(kBusy)));
        // Listing the names claims nothing and therefore answers while the slot is held.
        EXPECT_EQ(h.call("main", "remembered_settings"), answered("[]"));
    }
    // The busy call asked for 10, so any other volume shows that it changed nothing.
    EXPECT_NE(h.volume(u"spk"), 10);
    // The same request as before succeeds once the slot is free.
    EXPECT_EQ(h.call("main", "adjust_device",
                     R"({"command":[{"kind":"volume","device_id":"spk"},{"kind":"percent","value":10}]})"),
              answered(R"({"kind":"percent","value":10})"));
    // An argument the reader refuses never reaches the slot.
    EXPECT_EQ(
        h.call("main", "adjust_device",
               R"({"command":[{"kind":"volume","device_id":"spk"},{"kind":"percent","value":300}]})"),
        refused_text("invalid args `command` for command `adjust_device`: invalid value: integer `300`, "
                     "expected u8"));
}

TEST(ChangeDeviceSetting, LogsTheSettingTheErrorAndItsDetail) {
    DeviceDesk h;
    // With 20 steps the volume moves five points at a time, so 33 ends up at 35. Two points off is
    // taken as a failed change, whereas the 50-step device, one point off, passes.
    h.sim.sims.audio.add_endpoint({.id = u"usb", .volume_steps = 20});
    EXPECT_EQ(h.call("main", "adjust_device",
                     R"({"command":[{"kind":"volume","device_id":"usb"},{"kind":"percent","value":33}]})"),
              refused(std::string(kNotFinished)));
    // The apply happened; only its read-back differed.
    EXPECT_EQ(h.device_lines(),
              std::vector<std::string>{"Volume { device_id: \"usb\" }: 기기 설정를 끝내지 못했습니다 "
                                       "(setting readback differs)"});
    // A failed change is not announced, even though the device may have moved.
    EXPECT_TRUE(h.app.heard("bar").empty());
    // Settings without a device id are named alone.
    h.sim.desktop.fail(platform::sim::call::kSetDefaultEndpoint);
    EXPECT_EQ(
        h.call("main", "adjust_device",
               R"({"command":[{"kind":"output_device"},{"kind":"output_roles","value":["hs","hs","hs"]}]})")
            .ok,
        false);
    // An assertion rather than an expectation: the test must stop here if the second line is
    // missing, because the next line indexes it.
    ASSERT_EQ(h.device_lines().size(), 2u);
    EXPECT_TRUE(h.device_lines()[1].starts_with("OutputDevice: ")) << h.device_lines()[1];
}

// ---- Brightness ----

std::string brightness_args(std::string_view id, int value, bool sync) {
    std::string quoted;
    core::json::append_json_string(quoted, id);
    return fmt::format(R"({{"deviceId":{},"value":{},"sync":{}}})", quoted, value, sync);
}

TEST(AdjustBrightness, SetsTheChosenMonitorOrEveryAdjustableOne) {
    DeviceDesk h;
    // A monitor that answers neither brightness channel is listed as not supported and never touched.
    h.sim.sims.monitor_config.add_physical_monitor(
        h.display(), {.friendly_name = u"TV", .brightness = std::nullopt, .raw = 7});
    // With sync off the chosen monitor alone is changed and listed in the answer.
    EXPECT_EQ(h.call("bar", "adjust_brightness", brightness_args("wmi:PANEL0", 60, false)),
              answered(R"([{"id":"wmi:PANEL0","name":"내장 디스플레이","value":60,"error":null}])"));
    EXPECT_EQ(h.panel(), 60u);
    EXPECT_EQ(h.app.heard("panel"), std::vector<std::string>{"device-changed null"});

    // Cleared so that the next check counts only the events of the call that follows.
    h.app.shell.clear_events();
    // With sync on the id does not pick a monitor, so "anything" will do. Now that the display
    // carries two physical monitors, this one is answered as 모니터 1 and not by its own name.
    EXPECT_EQ(h.call("bar", "adjust_brightness", brightness_args("anything", 30, true)),
              answered(R"([{"id":"wmi:PANEL0","name":"내장 디스플레이","value":30,"error":null},)"
                       R"({"id":"\\\\.\\DISPLAY1:0","name":"모니터 1","value":30,"error":null}])"));
    EXPECT_EQ(h.panel(), 30u);
    EXPECT_EQ(h.external(), 30u);
    // Still at its starting 7 and absent from the answer above, because it is not adjustable.
    EXPECT_EQ(h.sim.sims.monitor_config.physical_monitor(h.display(), 1)->raw, 7u);
    EXPECT_EQ(h.app.heard("panel"), std::vector<std::string>{"device-changed null"});

    // Listed but not supported, or not listed: nothing to adjust, and no event.
    h.app.shell.clear_events();
    const std::string none = R"({"message":"조절할 수 있는 모니터가 없습니다","repairable":false})";
    // This id belongs to the TV added above, the second physical monitor on the display: it is
    // listed, but as not supported.
    EXPECT_EQ(h.call("bar", "adjust_brightness", brightness_args("\\\\.\\DISPLAY1:1", 30, false)),
              refused(none));
    EXPECT_EQ(h.call("bar", "adjust_brightness", brightness_args("wmi:PANEL9", 30, false)), refused(none));
    EXPECT_TRUE(h.app.heard("panel").empty());
    // The refusals must not keep the slot; claiming it here would fail if one had.
    EXPECT_TRUE(begin_exclusive_action(h.app.state->active_run));
}

TEST(AdjustBrightness, OneMonitorFailingLeavesTheOthersAndTheEventGoesOutOnce) {
    DeviceDesk h;
    // Makes the built-in panel's change fail while the external monitor goes through other calls
    // and still succeeds.
    h.sim.desktop.fail(platform::sim::call::kExecMethod);
    const Outcome one_fails = h.call("bar", "adjust_brightness", brightness_args("x", 80, true));
    // A failure stays within its own entry: value is null and error holds the text, while the
    // command as a whole is answered as a success. One monitor changed, so the event is still
    // sent, once.
    EXPECT_EQ(
        one_fails,
        answered(
            R"([{"id":"wmi:PANEL0","name":"내장 디스플레이","value":null,"error":"내장 화면 밝기 조절를 끝내지 못했습니다"},)"
            R"({"id":"\\\\.\\DISPLAY1:0","name":"DELL U2720Q","value":80,"error":null}])"));
    EXPECT_EQ(h.app.heard("panel"), std::vector<std::string>{"device-changed null"});
    // One line for the panel that failed, none for the monitor that succeeded.
    EXPECT_EQ(h.device_lines().size(), 1u);

    // Every monitor failing still answers the list, and nothing is announced.
    h.app.shell.clear_events();
    // The panel's failure from above is still in force. Failing both of these calls as well leaves
    // the external monitor no way to be set.
    h.sim.desktop.fail(platform::sim::call::kSetMonitorBrightness);
    h.sim.desktop.fail(platform::sim::call::kSetVcpFeature);
    const Outcome all_fail = h.call("bar", "adjust_brightness", brightness_args("x", 20, true));
    EXPECT_TRUE(all_fail.ok);
    // Searches for the requested value instead of comparing the whole answer, so the error texts
    // may differ without breaking this check.
    EXPECT_EQ(all_fail.json.find("\"value\":20"), std::string::npos) << all_fail.json;
    EXPECT_TRUE(h.app.heard("panel").empty());
}

TEST(AdjustBrightness, ChecksTheRequestBeforeTheSlot) {
    DeviceDesk h;
    // Held on purpose: a bad request that is refused with its own text and not as busy shows that
    // the check comes before the claim.
    auto held = begin_exclusive_action(h.app.state->active_run);
    const std::string check = R"({"message":"밝기 값을 다시 확인하세요","repairable":false})";
    EXPECT_EQ(h.call("bar", "adjust_brightness", brightness_args("wmi:PANEL0", 101, false)), refused(check));
    // A blank id is refused even with sync on, where the id would not choose a monitor anyway.
    EXPECT_EQ(h.call("bar", "adjust_brightness", brightness_args(" \t", 50, true)), refused(check));
    // 100 is the highest value allowed, so this request passes the check, reaches the slot and
    // finds it taken.
    EXPECT_EQ(h.call("bar", "adjust_brightness", brightness_args("wmi:PANEL0", 100, false)),
              refused(std::string(kBusy)));
    held = std::unexpected(busy_error());  // gives the slot back
    // 0 is a valid brightness, the lowest one, and must not be mistaken for a missing value.
    EXPECT_EQ(h.call("bar", "adjust_brightness", brightness_args("wmi:PANEL0", 0, false)),
              answered(R"([{"id":"wmi:PANEL0","name":"내장 디스플레이","value":0,"error":null}])"));
}

// A bad value or a blank id refuses the whole command before any monitor is touched, with sync on as
// with it off; there is no per-monitor refusal for it.
TEST(AdjustBrightness, ABadRequestTouchesNoMonitorWhateverTheSync) {
    DeviceDesk h;
    const std::string check = R"({"message":"밝기 값을 다시 확인하세요","repairable":false})";
    struct Case {
        std::string id;
        int value;
        bool sync;
    };
    // 255 still fits the u8 an argument is read into, so it is the command's own range check that
    // refuses it, not the reader.
    for (const Case& c : {Case{"wmi:PANEL0", 101, true}, Case{"wmi:PANEL0", 255, false}, Case{"", 50, true},
                          Case{"", 50, false}, Case{"\n", 50, false}}) {
        EXPECT_EQ(h.call("bar", "adjust_brightness", brightness_args(c.id, c.value, c.sync)), refused(check))
            << c.id << " " << c.value << " " << c.sync;
    }
    // 40 and 50 are the values both monitors started with; any write would show here.
    EXPECT_EQ(h.panel(), 40u);
    EXPECT_EQ(h.external(), 50u);
    EXPECT_TRUE(h.app.heard("panel").empty());
    EXPECT_TRUE(h.device_lines().empty());
}

TEST(AdjustBrightness, EachMonitorAnswersItsOwnResult) {
    using engine::testing::FakePlatform;
    const engine::DeviceInfo monitor{"wmi:PANEL0", "내장 디스플레이", "brightness", true};
    // The fake platform stores device values under the kind, a colon and the device id, so this
    // key must follow the monitor's id.
    const std::string key = "brightness:wmi:PANEL0";
    struct Case {
        std::string name;
        bool cancelled;
        std::optional<core::DeviceValue> read_back;  // none: the platform's own answer (0 %)
        BrightnessResult result;
        // Platform calls expected: three for the probe, the apply and the read-back, or none when
        // the cancel is seen before the first of them.
        std::size_t calls;
    };
    // The third case has the platform answer a toggle where a percent belongs. All three calls are
    // made, but the entry reports an error because the answer gives no brightness to show.
    const std::vector<Case> cases = {
        {"changed",
         false,
         core::DeviceValue(core::device_value::Percent{40}),
         {monitor.id, monitor.name, 40, std::nullopt},
         3},
        {"cancelled before its turn",
         true,
         std::nullopt,
         {monitor.id, monitor.name, std::nullopt, "조절을 취소했습니다"},
         0},
        {"read back as something else",
         false,
         core::DeviceValue(core::device_value::Toggle{true}),
         {monitor.id, monitor.name, std::nullopt, "밝기를 확인하지 못했습니다"},
         3},
    };
    for (const Case& c : cases) {
        // A new platform, token and log for each case, because calls and lines are counted from
        // zero.
        FakePlatform platform;
        // Presets what the read-back will return. Without it the fake answers its own default.
        if (c.read_back) platform.device_values.insert_or_assign(key, *c.read_back);
        engine::CancelToken cancel;
        if (c.cancelled) cancel.cancel();
        MemoryLog log;
        EXPECT_EQ(apply_brightness_to_monitor(monitor, 40, cancel, platform, log), c.result) << c.name;
        EXPECT_EQ(platform.calls().size(), c.calls) << c.name;
        // Neither a cancel nor an answer of the wrong kind is a platform failure, so neither
        // writes a line.
        EXPECT_TRUE(log.lines().empty()) << c.name;
    }
}

TEST(BrightnessPreferences, AreStoredAsTheyComeAndAnnouncedToEveryWindow) {
    DeviceDesk h;
    // With nothing stored yet, sync is off.
    EXPECT_EQ(h.call("bar", "get_brightness_sync"), answered("false"));
    EXPECT_EQ(h.call("bar", "set_brightness_sync", R"({"on":true})"), answered("null"));
    EXPECT_EQ(h.app.setting("brightness_sync_v1"), "true");
    EXPECT_EQ(h.call("popup", "get_brightness_sync"), answered("true"));
    EXPECT_EQ(h.call("bar", "set_brightness_sync", R"({"on":false})"), answered("null"));
    EXPECT_EQ(h.app.setting("brightness_sync_v1"), "false");
    // The whole list is compared, so it also shows that reading the preference in between sent
    // nothing.
    EXPECT_EQ(h.app.heard("bar"),
              (std::vector<std::string>{"ostrel://brightness-sync true", "ostrel://brightness-sync false"}));
    // Only the exact lower-case text true means on. Anything else in the store, such as TRUE,
    // reads as off and is no error.
    h.app.set_setting("brightness_sync_v1", "TRUE");
    EXPECT_EQ(h.call("bar", "get_brightness_sync"), answered("false"));

    EXPECT_EQ(h.call("bar", "get_brightness_monitor"), answered("null"));
    // The surrounding spaces are kept: the id is checked but not trimmed, and the store, the
    // answer and the event all carry the same text.
    EXPECT_EQ(h.call("bar", "set_brightness_monitor", R"({"id":" wmi:PANEL0 "})"), answered("null"));
    EXPECT_EQ(h.app.setting("brightness_monitor_v1"), " wmi:PANEL0 ");
    EXPECT_EQ(h.call("panel", "get_brightness_monitor"), answered(R"(" wmi:PANEL0 ")"));
    EXPECT_EQ(h.app.heard("panel").back(), R"(ostrel://brightness-monitor " wmi:PANEL0 ")");

    const std::string refuse = R"({"message":"밝기를 조절할 모니터를 확인하세요.","repairable":false})";
    // One character over the limit; the id of 1024 characters further down is the longest that is
    // accepted.
    const std::string too_long(1025, 'm');
    // The last id holds U+0085, a control character outside ASCII. JSON allows it unescaped, so it
    // gets past the parser and is refused by the id check itself.
    for (const std::string& id : {std::string("  "), too_long, std::string("a\u0085b")})
        EXPECT_EQ(h.call("bar", "set_brightness_monitor", R"({"id":")" + id + R"("})"), refused(refuse))
            << id;
    EXPECT_EQ(h.call("bar", "set_brightness_monitor", R"({"id":")" + std::string(1024, 'm') + R"("})"),
              answered("null"));
    // These values are written straight into the store, past the setter's check. The getter
    // applies the same rules and answers null, as if no monitor had been chosen.
    for (const std::string& stored : {std::string("   "), too_long, std::string("a\tb")}) {
        h.app.set_setting("brightness_monitor_v1", stored);
        EXPECT_EQ(h.call("bar", "get_brightness_monitor"), answered("null"));
    }

    // From here on the settings storage fails, so both writing and reading must answer the storage
    // refusal and not fall back to a default.
    h.break_settings_table();
    h.app.shell.clear_events();
    EXPECT_EQ(h.call("bar", "set_brightness_sync", R"({"on":true})"),
              refused(std::string(testing::kStorageUnavailable)));
    EXPECT_EQ(h.call("bar", "get_brightness_monitor"), refused(std::string(testing::kStorageUnavailable)));
    // The event follows a successful write, so a value that was not saved is not announced.
    EXPECT_TRUE(h.app.heard("bar").empty());
}

// ---- Windows and monitors ----

TEST(ListWindows, AnswersTheMonitorsAndTheWindowsNamedAsInstalled) {
    CommandHarness h;
    // A second monitor above the primary one still comes after it.
    h.sim.desktop.add_monitor({.bounds = {0, -1080, 1920, 0}});
    // The rectangle holds edges while the answer holds sizes: 100 to 900 becomes a width of 800,
    // and 100 to 700 a height of 600.
    h.sim.desktop.add_app_window({.image_path = u"C:\\Tools\\Paint.exe"},
                                 {.title = u"picture", .rect = {100, 100, 900, 700}});
    // Minimized, so it has no place on a monitor and must not appear in the answer.
    h.sim.desktop.add_app_window({.image_path = u"C:\\Tools\\gone.exe"},
                                 {.title = u"hidden", .minimized = true});
    // The installed list is still empty here, so the name Paint comes from the program's file
    // name. Layout heights are 1040, not 1080, because they describe the work area.
    EXPECT_EQ(
        h.call("main", "list_windows"),
        answered(
            R"({"monitors":2,"layout":[{"index":0,"primary":true,"x":0,"y":0,"width":1920,"height":1040},)"
            R"({"index":1,"primary":false,"x":0,"y":-1080,"width":1920,"height":1040}],)"
            R"("windows":[{"app":{"display_name":"Paint","target":"C:\\Tools\\Paint.exe","kind":"path"},)"
            R"("monitor":0,"x":100,"y":100,"width":800,"height":600,"maximized":false}]})"));

    // Once the installed list is filled, a window of an installed program is named as the picker names it.
    h.app.state->installed_apps->set({{"Paint Studio", engine::app_target::Path{"c:\\tools\\paint.EXE"}}});
    // The window keeps its own path as target; only the name is the installed app's.
    EXPECT_NE(
        h.call("main", "list_windows")
            .json.find(
                R"("app":{"display_name":"Paint Studio","target":"C:\\Tools\\Paint.exe","kind":"path"})"),
        std::string::npos);
}

TEST(MonitorCount, CountsTheShellsMonitors) {
    CommandHarness h;
    // The number comes from the shell's own monitors, not from the simulated desktop that
    // list_windows reads.
    EXPECT_EQ(h.call("main", "monitor_count"), answered("1"));
}

// ---- Study ----

TEST(StudyMode, AcceptsOneTo180MinutesAndOnePeriodAtATime) {
    CommandHarness h;
    // Builds a start command with only the minutes varying, so the cases below differ in nothing
    // else.
    const auto start = [](int minutes) {
        return fmt::format(R"({{"command":{{"operation":"start","minutes":{},"keep_screen_on":true}}}})",
                           minutes);
    };
    const std::string out_of_range =
        R"({"message":"이 PC에서는 이 공부 시간 설정를 할 수 없습니다","repairable":false})";
    // 0 and 181 lie just outside the range on either side; 180 and 1 further down are the accepted
    // ends.
    EXPECT_EQ(h.call("main", "study_mode", start(0)), refused(out_of_range));
    EXPECT_EQ(h.call("main", "study_mode", start(181)), refused(out_of_range));
    EXPECT_TRUE(h.app.heard("bar").empty());
    EXPECT_EQ(h.call("main", "study_mode", start(180)), answered("null"));
    EXPECT_EQ(h.app.heard("bar"), std::vector<std::string>{"study-changed null"});
    const Outcome status = h.call("main", "study_status");
    // The end is the start plus the minutes in seconds: 180 times 60 is 10800, which takes
    // 1700000000 to 1700010800.
    EXPECT_EQ(
        status,
        answered(R"({"active":true,"started_at":1700000000,"ends_at":1700010800,"keep_screen_on":true})"));
    // A running period is not replaced or extended. A new start is refused until the period has
    // been stopped.
    EXPECT_EQ(
        h.call("main", "study_mode", start(60)),
        refused(
            R"({"message":"공부 모드가 이미 켜져 있습니다. 먼저 끈 뒤 다시 시작하세요","repairable":false})"));
    EXPECT_EQ(h.call("main", "study_mode", R"({"command":{"operation":"stop"}})"), answered("null"));
    EXPECT_EQ(h.call("main", "study_status"),
              answered(R"({"active":false,"started_at":null,"ends_at":null,"keep_screen_on":false})"));
    // Stopping when nothing runs is a success too, so a caller need not check the status first.
    EXPECT_EQ(h.call("main", "study_mode", R"({"command":{"operation":"stop"}})"), answered("null"));
    // One start and two stops make three events: the stop that had nothing to end is announced as
    // well, while the refused starts are not.
    EXPECT_EQ(h.app.heard("bar").size(), 3u);
    // Also shows that a new period can begin once the earlier one has been stopped.
    EXPECT_EQ(h.call("main", "study_mode", start(1)), answered("null"));
}

}  // namespace
}  // namespace ostrel::desktop::commands

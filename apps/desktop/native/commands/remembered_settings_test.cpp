// The remembered device settings: the flow's memory over the real library and the simulated devices,
// and the two commands of the pages.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cmath>

#include "commands/command_testing.hpp"
#include "devices/device_memory.hpp"
#include "ostrel-platform-windows/sim/sim_audio.hpp"

namespace ostrel::desktop::commands {
namespace {

using testing::answered;
using testing::CommandHarness;
using testing::refused;
namespace ds = core::device_setting;
namespace dv = core::device_value;

// The harness is the base and so is built first; `memory` can then take its storage and platform.
// The standard audio devices are added last, in the constructor's body.
struct Memory : CommandHarness {
    Memory() : memory(*app.state->storage, sim.platform) { sim.standard_audio(); }
    // The simulation keeps a fraction. Rounding turns it back into the whole percent that was set,
    // where cutting off could give 39 for 40. The endpoint has to exist, as the result is used
    // unchecked.
    long volume(std::u16string_view id) { return std::lround(sim.sims.audio.endpoint(id)->volume * 100); }
    // Goes straight to the platform, past the memory. The tests use it for the flow's own write,
    // between a check and a record, and for a change made elsewhere. The id is narrowed character
    // by character, which holds for ASCII ids only.
    void set_volume(std::u16string_view id, std::uint8_t percent) {
        ASSERT_TRUE(sim.platform.apply_device_settings(
            {ds::Volume{std::string(id.begin(), id.end())}, dv::Percent{percent}}));
    }
    std::string remember(std::string_view name, std::vector<core::DeviceSetting> settings) {
        auto done = memory.remember_settings(name, settings);
        return done ? "ok" : done.error().display();
    }
    std::string restore(std::string_view name) {
        auto done = memory.reapply_remembered_settings(name);
        return done ? "ok" : done.error().display();
    }
    // Tells a setting that was never stored, "(none)", from a stored map without bundles, "{}".
    std::string stored() { return app.setting(devices::kDeviceMemoryKey).value_or("(none)"); }
    devices::StoredSettingsMemory memory;
};

std::string ui_error(std::string_view message) {
    return R"({"message":")" + std::string(message) + R"(","repairable":false})";
}

TEST(RememberedSettings, ARememberReadsTheSettingsAndARestorePutsThemBack) {
    Memory h;
    h.set_volume(u"spk", 40);
    EXPECT_EQ(h.call("main", "remembered_settings"), answered("[]"));
    // Both settings are read from the device now, and each value is kept twice: `original` for the
    // restore, `last` to notice later changes.
    EXPECT_EQ(h.remember("study", {ds::Volume{"spk"}, ds::OutputMute{"spk"}}), "ok");
    EXPECT_EQ(
        h.stored(),
        R"({"study":[{"setting":{"kind":"volume","device_id":"spk"},"original":{"kind":"percent","value":40},)"
        R"("last":{"kind":"percent","value":40}},{"setting":{"kind":"output_mute","device_id":"spk"},)"
        R"("original":{"kind":"toggle","value":false},"last":{"kind":"toggle","value":false}}]})");

    // The flow's own writes move `last` on; a second write in a row passes because the device shows the
    // first.
    EXPECT_TRUE(h.memory.check_remembered_settings({ds::Volume{"spk"}, dv::Percent{10}}));
    // Plays the write that the check above allowed. The record then confirms it, and the check for
    // 20 finds the device at the expected 10.
    h.set_volume(u"spk", 10);
    EXPECT_TRUE(h.memory.record_setting_change({ds::Volume{"spk"}, dv::Percent{10}}, true));
    EXPECT_TRUE(h.memory.check_remembered_settings({ds::Volume{"spk"}, dv::Percent{20}}));
    // This write is not recorded, yet the restore below still takes 20 as the flow's own, because
    // the check just before had announced it.
    h.set_volume(u"spk", 20);

    EXPECT_EQ(h.call("main", "restore_settings", R"({"name":"study","forget":false})"), answered("null"));
    EXPECT_EQ(h.volume(u"spk"), 40);
    // A bundle that was fully put back is removed, so the same restore a second time finds no such
    // name.
    EXPECT_EQ(h.stored(), "{}");
    EXPECT_EQ(h.call("main", "restore_settings", R"({"name":"study","forget":false})"),
              refused(ui_error(devices::text::kNoSuchBundle)));
}

// `setting` is inserted as ready JSON, without quoting. Doubled braces stand for single ones in
// the result.
std::string entry(std::string_view setting, int original, int last) {
    return fmt::format(
        R"({{"setting":{},"original":{{"kind":"percent","value":{}}},"last":{{"kind":"percent","value":{}}}}})",
        setting, original, last);
}

TEST(RememberedSettings, AreRefusedByNameThenCountThenConflict) {
    Memory h;
    // Twenty bundles: b00 holds the output devices, b01 the speakers' volume.
    std::string map =
        R"({"b00":[{"setting":{"kind":"output_device"},"original":{"kind":"output_roles","value":["spk","spk","spk"]},"last":{"kind":"output_roles","value":["spk","spk","spk"]}}])";
    map += R"(,"b01":[)" + entry(R"({"kind":"volume","device_id":"spk"})", 5, 5) + "]";
    // Adds b02 to b19, 18 empty bundles; with b00 and b01 that makes the full twenty. The two
    // digits keep every name at the same length.
    for (int i = 2; i < 20; ++i) map += fmt::format(R"(,"b{:02}":[])", i);
    map += "}";
    h.app.set_setting(devices::kDeviceMemoryKey, map);

    // The list is full as well, but the taken name is reported first. A new name then meets the
    // limit, and only after b19 is forgotten does the conflict with another bundle show.
    EXPECT_EQ(h.remember("b05", {ds::Volume{"hs"}}), devices::text::kNameTaken);
    EXPECT_EQ(h.remember("new", {ds::Volume{"hs"}}), devices::text::kTooManyBundles);
    EXPECT_EQ(h.call("main", "restore_settings", R"({"name":"b19","forget":true})"), answered("null"));
    EXPECT_EQ(h.remember("new", {ds::OutputDevice{}}), devices::text::kHeldElsewhere);
    EXPECT_EQ(h.remember("new", {ds::Volume{"spk"}}), devices::text::kHeldElsewhere);
    // A read that fails stores nothing.
    EXPECT_EQ(h.remember("new", {ds::Volume{"hs"}, ds::Volume{"gone"}}), "기기 설정를 끝내지 못했습니다");
    EXPECT_EQ(h.call("main", "remembered_settings").json.find("new"), std::string::npos);
    // The same device's mute, and another device's volume, are other settings.
    EXPECT_EQ(h.remember("new", {ds::OutputMute{"spk"}, ds::Volume{"hs"}}), "ok");
    // "new" took the place of b19, so there are twenty again.
    EXPECT_EQ(h.remember("more", {ds::Volume{"mic"}}), devices::text::kTooManyBundles);
}

TEST(RememberedSettings, NamesComeInByteOrderAndBadTextIsReportedAndKept) {
    Memory h;
    // By bytes, capitals come before small letters, and the Korean name, whose first UTF-8 byte is
    // above all ASCII, comes last.
    h.app.set_setting(devices::kDeviceMemoryKey, R"({"가":[],"b":[],"A":[],"a":[]})");
    EXPECT_EQ(h.call("main", "remembered_settings"), answered(R"(["A","a","b","가"])"));
    // The object itself is complete, but the text after it makes the whole value unreadable.
    // Remembering must then fail too: writing a new map would wipe out what is stored.
    h.app.set_setting(devices::kDeviceMemoryKey, R"({"a":[]} x)");
    EXPECT_EQ(h.call("main", "remembered_settings"), refused(ui_error(devices::text::kUnreadableMemory)));
    EXPECT_EQ(h.remember("b", {ds::Volume{"spk"}}), devices::text::kUnreadableMemory);
    EXPECT_EQ(h.stored(), R"({"a":[]} x)");
    h.break_settings_table();
    // A store that fails to answer has another sentence than a stored text that does not read.
    EXPECT_EQ(h.call("main", "remembered_settings"), refused(ui_error(devices::text::kUnreadableStore)));
}

TEST(RememberedSettings, ARestoreKeepsOnlyWhatItCouldNotPutBackAndJoinsTheMessages) {
    Memory h;
    h.set_volume(u"spk", 10);
    h.set_volume(u"hs", 50);
    const std::string gone = entry(R"({"kind":"volume","device_id":"gone"})", 40, 40);
    // In "one", the speakers show 10, equal to `last`, so 40 is written back. In "two", the
    // headset shows 50, which is not its `last` of 90 but already its original, so it counts as
    // restored and not as changed elsewhere.
    h.app.set_setting(devices::kDeviceMemoryKey,
                      "{\"one\":[" + entry(R"({"kind":"volume","device_id":"spk"})", 40, 10) + "," + gone +
                          "],\"two\":[" + gone + "," +
                          entry(R"({"kind":"volume","device_id":"hs"})", 50, 90) + "," + gone + "]}");
    EXPECT_EQ(h.call("main", "restore_settings", R"({"name":"one","forget":false})"),
              refused(ui_error("기기 설정를 끝내지 못했습니다")));
    EXPECT_EQ(h.volume(u"spk"), 40);
    // "two": a device already at its original value is dropped without a write.
    EXPECT_EQ(h.call("main", "restore_settings", R"({"name":"two","forget":false})"),
              refused(ui_error("기기 설정를 끝내지 못했습니다 · 기기 설정를 끝내지 못했습니다")));
    // The restored entries are gone although both calls were refused; the failed ones stay in
    // their order for another try.
    EXPECT_EQ(h.stored(), "{\"one\":[" + gone + "],\"two\":[" + gone + "," + gone + "]}");

    // An empty bundle goes at its first restore.
    h.app.set_setting(devices::kDeviceMemoryKey, R"({"e":[]})");
    EXPECT_EQ(h.call("main", "restore_settings", R"({"name":"e","forget":false})"), answered("null"));
    EXPECT_EQ(h.stored(), "{}");
}

TEST(RememberedSettings, AWriteThatDidNotFullyTakeEffectLeavesLastAtWhatTheDeviceShows) {
    Memory h;
    h.set_volume(u"spk", 40);
    ASSERT_EQ(h.remember("a", {ds::Volume{"spk"}}), "ok");
    EXPECT_TRUE(h.memory.check_remembered_settings({ds::Volume{"spk"}, dv::Percent{90}}));
    h.set_volume(u"spk", 33);  // the write fell short
    // False says the write did not fully succeed. `last` becomes the 33 the device shows, not the
    // 90 asked for; with 90 the next check would take the shortfall for a change made elsewhere.
    EXPECT_TRUE(h.memory.record_setting_change({ds::Volume{"spk"}, dv::Percent{90}}, false));
    EXPECT_EQ(h.stored(), R"({"a":[)" + entry(R"({"kind":"volume","device_id":"spk"})", 40, 33) + "]}");
    EXPECT_TRUE(h.memory.check_remembered_settings({ds::Volume{"spk"}, dv::Percent{50}}));
    // A setting no bundle holds writes nothing.
    h.app.set_setting(devices::kDeviceMemoryKey, std::nullopt);
    EXPECT_TRUE(h.memory.check_remembered_settings({ds::Volume{"hs"}, dv::Percent{50}}));
    EXPECT_TRUE(h.memory.record_setting_change({ds::Volume{"hs"}, dv::Percent{50}}, false));
    // Neither the check nor the record creates an empty map.
    EXPECT_EQ(h.stored(), "(none)");
}

TEST(RememberedSettings, ChangedElsewhereIsLeftAloneAndKept) {
    Memory h;
    h.set_volume(u"spk", 40);
    ASSERT_EQ(h.remember("a", {ds::Volume{"spk"}}), "ok");
    EXPECT_TRUE(h.memory.check_remembered_settings({ds::Volume{"spk"}, dv::Percent{10}}));
    h.set_volume(u"spk", 10);
    h.set_volume(u"spk", 70);  // the person, elsewhere
    // `last` is 10 and the device shows 70, so the flow's next write is stopped before it
    // overwrites the person's choice.
    EXPECT_EQ(h.memory.check_remembered_settings({ds::Volume{"spk"}, dv::Percent{15}}).error().display(),
              devices::text::kChangedSinceRemembered);
    const std::string before = h.stored();
    // Run twice, as a refused restore must not use up the bundle or move `last` to 70; otherwise
    // the second try would overwrite the person's volume.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(h.call("main", "restore_settings", R"({"name":"a","forget":false})"),
                  refused(ui_error(devices::text::kLeftAsChanged)));
        EXPECT_EQ(h.volume(u"spk"), 70);
        EXPECT_EQ(h.stored(), before);
    }
    // With forget the bundle goes, although the device still differs from what was remembered.
    EXPECT_EQ(h.call("main", "restore_settings", R"({"name":"a","forget":true})"), answered("null"));
    EXPECT_EQ(h.stored(), "{}");
    // Forgetting a name that is not there stores the map unchanged.
    EXPECT_EQ(h.call("main", "restore_settings", R"({"name":"zz","forget":true})"), answered("null"));
    EXPECT_EQ(h.stored(), "{}");
}

}  // namespace
}  // namespace ostrel::desktop::commands

/*
 * Drives the brightness functions against simulated monitors and compares results as text. Each
 * test starts from the Monitors fixture, which has two display monitors without physical ones; the
 * test adds those with the range, names and settling time it needs and scripts failures by call.
 * Besides the result, the tests look at the call journal for the writes, at the sleeper's record
 * for the exact waits, and at the open handle count, which must be back at zero.
 */
#include "ostrel-platform-windows/monitor_brightness.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "ostrel-platform-windows/testing/sim_platform.hpp"

namespace ostrel::platform {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using namespace std::chrono_literals;
namespace sc = sim::call;

// The one text for every refusal, whether the id is unknown, no channel answers, the write fails
// twice or the last reading fails.
const std::string kRefused = "NotSupported { operation: \"이 기기의 설정\" }";

// The platform comes first because the initialisers of both display monitors use it. They become
// DISPLAY1 and DISPLAY2 in this order.
struct Monitors {
    testing::SimPlatform s;
    win::Hmonitor first = s.desktop.add_monitor({.bounds = {0, 0, 1920, 1080}, .primary = true});
    win::Hmonitor second = s.desktop.add_monitor({.bounds = {1920, 0, 3840, 1080}});

    // The list ends with this function and only text leaves it, so the handle count can be checked
    // right after a call.
    std::vector<std::string> ids_and_names() {
        auto list = list_physical_monitors(s.systems());
        EXPECT_TRUE(list) << list.error().debug();
        std::vector<std::string> out;
        if (list)
            for (const PhysicalMonitor& m : list->monitors()) out.push_back(m.id + " " + m.name);
        return out;
    }
};

TEST(MonitorBrightness, IdsAreTheDeviceNameAndIndexAndNamesFallBackInOrder) {
    Monitors m;
    m.s.sims.monitor_config.add_physical_monitor(m.first, {.friendly_name = u"DELL U2720Q"});
    // With no friendly name, the monitor is called by its description.
    m.s.sims.monitor_config.add_physical_monitor(m.second, {.description = u"Acme 24"});
    const win::Hmonitor third = m.s.desktop.add_monitor({.bounds = {-1920, 0, 0, 1080}});
    // Two physical monitors behind one display monitor: the friendly names are not used.
    m.s.sims.monitor_config.add_physical_monitor(
        third, {.description = u"GENERIC pnp Monitor", .friendly_name = u"A"});
    m.s.sims.monitor_config.add_physical_monitor(third, {.description = u"", .friendly_name = u"B"});
    // The numbers 3 and 4 count the two named monitors before them. An empty description is
    // numbered just like a generic one, whose letter case does not matter.
    EXPECT_THAT(m.ids_and_names(), ElementsAre("\\\\.\\DISPLAY1:0 DELL U2720Q", "\\\\.\\DISPLAY2:0 Acme 24",
                                               "\\\\.\\DISPLAY3:0 모니터 3", "\\\\.\\DISPLAY3:1 모니터 4"));
    EXPECT_EQ(m.s.sims.monitor_config.open_handles(), 0u);

    // Without the display configuration, a generic description is numbered; a display monitor that
    // cannot be read is passed over.
    m.s.desktop.fail(sc::kGetDisplayConfigBufferSizes, {.code = 31});
    // The skipped display takes no number, so the monitors of DISPLAY3 move from 3 and 4 to 2 and
    // 3 while their ids stay the same.
    m.s.desktop.fail(sc::kGetNumberOfPhysicalMonitors, {.code = 87, .subject = m.second});
    EXPECT_THAT(m.ids_and_names(), ElementsAre("\\\\.\\DISPLAY1:0 모니터 1", "\\\\.\\DISPLAY3:0 모니터 2",
                                               "\\\\.\\DISPLAY3:1 모니터 3"));
    // Unlike the two failures above, a failed enumeration leaves nothing to list and is returned
    // as an error.
    m.s.desktop.fail(sc::kEnumDisplayMonitors, {.times = 1});
    EXPECT_EQ(list_physical_monitors(m.s.systems()).error().debug(),
              "Unexpected { operation: \"기기 설정\", detail: \"EnumDisplayMonitors failed\" }");
}

TEST(MonitorBrightness, RawValuesAndTolerancesFollowTheMonitorsRange) {
    struct Raw {
        std::uint8_t percent;
        std::uint32_t minimum, maximum, raw;
    };
    // The rows cover a minimum above zero, a half that rounds up (127.5 to 128), both ends of a
    // range, and the full 32-bit range, where the sum must not wrap.
    const Raw raws[] = {{50, 20, 80, 50},
                        {50, 0, 255, 128},
                        {0, 20, 80, 20},
                        {100, 0, 4294967295u, 4294967295u},
                        {1, 0, 100, 1}};
    for (const Raw& r : raws)
        EXPECT_EQ(raw_brightness(r.percent, r.minimum, r.maximum), r.raw) << r.minimum << ".." << r.maximum;
    struct Tolerance {
        std::uint32_t minimum, maximum, tolerance;
    };
    // The exact steps are 1, 10, 0.1, 33.3, 1.67 and 100; fractions round up, so the tolerance is
    // never below 1.
    const Tolerance tolerances[] = {{0, 100, 1}, {0, 10, 10}, {0, 1000, 1},
                                    {0, 3, 34},  {20, 80, 2}, {0, 1, 100}};
    for (const Tolerance& t : tolerances)
        EXPECT_EQ(monitor_tolerance(t.minimum, t.maximum), t.tolerance) << t.minimum << ".." << t.maximum;
}

TEST(MonitorBrightness, AppliesThroughWhicheverChannelAnswers) {
    Monitors m;
    m.s.sims.monitor_config.add_physical_monitor(m.first,
                                                 {.brightness = sim::BrightnessRange{20, 80}, .raw = 20});
    // High-level calls answer an empty range; the luminance feature answers.
    m.s.sims.monitor_config.add_physical_monitor(
        m.second, {.brightness = sim::BrightnessRange{0, 0}, .vcp_maximum = 255, .raw = 0});
    m.s.desktop.clear_journal();
    EXPECT_EQ(testing::describe(apply_monitor_brightness(m.s.systems(), "\\\\.\\DISPLAY1:0", 50)), "ok");
    EXPECT_EQ(testing::describe(apply_monitor_brightness(m.s.systems(), "\\\\.\\DISPLAY2:0", 50)), "ok");
    // Reads leave no entry here: each change also reads the range and the level, yet only the two
    // writes show.
    EXPECT_THAT(m.s.desktop.journal(), ElementsAre(::testing::StartsWith("SetMonitorBrightness("),
                                                   ::testing::StartsWith("SetVCPFeature(")));
    EXPECT_THAT(m.s.desktop.journal()[0], ::testing::EndsWith(", 50)"));
    // The luminance range is 0 to 255, so 50 percent goes out as 128.
    EXPECT_THAT(m.s.desktop.journal()[1], ::testing::EndsWith(", 0x10, 128)"));
    EXPECT_EQ(m.s.sims.monitor_config.physical_monitor(m.second, 0)->raw, 128u);
    // Raw 50 lies 30 above the minimum of 20 in a span of 60, which is 50 percent again.
    EXPECT_EQ(read_monitor_brightness(m.s.systems(), "\\\\.\\DISPLAY1:0"), 50);
    // With the first range read, write and level reading all good, a change does not wait at all.
    EXPECT_THAT(m.s.sleeper.sleeps, IsEmpty());
    EXPECT_EQ(m.s.sims.monitor_config.open_handles(), 0u);

    // The device list tells which monitors answer.
    const win::Hmonitor third = m.s.desktop.add_monitor({.bounds = {-1920, 0, 0, 1080}});
    // Without a brightness range the monitor answers on neither channel; it must still be listed,
    // marked unsupported.
    m.s.sims.monitor_config.add_physical_monitor(third, {.description = u"TV", .brightness = std::nullopt});
    EXPECT_THAT(list_monitor_devices(m.s.systems()).value(),
                ElementsAre(engine::DeviceInfo{"\\\\.\\DISPLAY1:0", "모니터 1", "brightness", true},
                            engine::DeviceInfo{"\\\\.\\DISPLAY2:0", "모니터 2", "brightness", true},
                            engine::DeviceInfo{"\\\\.\\DISPLAY3:0", "TV", "brightness", false}));
}

TEST(MonitorBrightness, RetriesWaitsAndRefusals) {
    // The script runs after the monitor is added and before the change. The sleeps are compared
    // whole, so they show both how often and for how long a case waited.
    struct Case {
        std::string why;
        sim::SimPhysicalMonitor monitor;
        std::function<void(Monitors&)> script;
        std::string result;
        std::vector<std::chrono::milliseconds> sleeps;
    };
    // The settle time is how long a written level takes to show. The readings come 0, 80, 160 and
    // 240 ms after the write, so 240 ms is just in time for the fourth and 1 s is too late. A
    // single wait in a case is the retry of the range or of the write.
    const Case cases[] = {
        {"a write that fails once is tried again after 80 ms",
         {},
         [](Monitors& m) { m.s.desktop.fail(sc::kSetMonitorBrightness, {.times = 1}); },
         "ok",
         {80ms}},
        {"the level shows only at the fourth reading",
         {.settle = 240ms},
         [](Monitors&) {},
         "ok",
         {80ms, 80ms, 80ms}},
        {"the level never shows",
         {.settle = 1s},
         [](Monitors&) {},
         "Unexpected { operation: \"기기 설정\", detail: \"brightness readback differs\" }",
         {80ms, 80ms, 80ms}},
        {"the range answers the second time",
         {},
         [](Monitors& m) { m.s.desktop.fail(sc::kGetMonitorBrightness, {.code = 31, .times = 1}); },
         "ok",
         {80ms}},
        {"no channel answers", {.brightness = std::nullopt}, [](Monitors&) {}, kRefused, {80ms}},
        {"the write fails twice",
         {},
         [](Monitors& m) { m.s.desktop.fail(sc::kSetMonitorBrightness, {.times = 2}); },
         kRefused,
         {80ms}},
        {"the fourth reading fails",
         {.settle = 1s},
         [](Monitors& m) {
             // The first call reads the range and the next three are the first three readings, so
             // skipping four makes exactly the fourth reading fail.
             m.s.desktop.fail(sc::kGetMonitorBrightness, {.code = 31, .skip = 4});
             // The luminance feature must fail as well, or it could answer in place of the failed
             // brightness call.
             m.s.desktop.fail(sc::kGetVcpFeature, {.code = 31});
         },
         kRefused,
         {80ms, 80ms, 80ms}},
    };
    for (const Case& c : cases) {
        // A new fixture for each case keeps scripted failures and recorded sleeps apart.
        Monitors m;
        m.s.sims.monitor_config.add_physical_monitor(m.first, c.monitor);
        c.script(m);
        EXPECT_EQ(testing::describe(apply_monitor_brightness(m.s.systems(), "\\\\.\\DISPLAY1:0", 70)),
                  c.result)
            << c.why;
        EXPECT_EQ(m.s.sleeper.sleeps, c.sleeps) << c.why;
        EXPECT_EQ(m.s.sims.monitor_config.open_handles(), 0u) << c.why;
    }
    Monitors m;
    m.s.sims.monitor_config.add_physical_monitor(m.first, {});
    // The display exists but has only index 0, so index 1 is refused like an unknown device.
    EXPECT_EQ(testing::describe(apply_monitor_brightness(m.s.systems(), "\\\\.\\DISPLAY1:1", 70)), kRefused);
    EXPECT_EQ(read_monitor_brightness(m.s.systems(), "\\\\.\\DISPLAY9:0").error().debug(), kRefused);
    EXPECT_EQ(monitor_connected(m.s.systems(), "\\\\.\\DISPLAY1:0"), true);
    // Ids match whole: the device name without its index finds nothing.
    EXPECT_EQ(monitor_connected(m.s.systems(), "\\\\.\\DISPLAY1"), false);
}

TEST(MonitorBrightness, TwoThreadsTakeTurnsOnTheMonitorLock) {
    Monitors m;
    // A settle time of 160 ms is reached at the third reading, so each change waits twice.
    m.s.sims.monitor_config.add_physical_monitor(m.first, {.settle = 160ms});
    m.s.sims.monitor_config.add_physical_monitor(m.second, {.settle = 160ms});
    m.s.desktop.clear_journal();
    std::atomic<bool> second_started = false;
    std::vector<bool> lock_held_while_waiting;  // written on the first thread only
    std::thread second;
    // While the first change waits for its monitor, the lock stays taken (as another thread finds),
    // and a second thread that asks for the other monitor gets there only after the first is done.
    m.s.sleeper.after_sleep = [&] {
        // The hook also runs for the second thread's waits, which are not to be probed. That
        // thread can only wait once it has the monitor lock, after this hook has returned, so
        // `second` is already assigned when it is compared here.
        if (second_started && std::this_thread::get_id() == second.get_id()) return;
        bool taken = false;
        // The probe needs a thread of its own, because try_lock on a std::mutex that the calling
        // thread already holds is undefined. The join makes `taken` ready to read.
        std::thread([&] {
            taken = !monitor_lock().try_lock();
            if (!taken) monitor_lock().unlock();
        }).join();
        lock_held_while_waiting.push_back(taken);
        // The first change waits twice, but the second thread is started only at its first wait.
        if (second.joinable()) return;
        second = std::thread([&] {
            second_started = true;
            EXPECT_EQ(testing::describe(apply_monitor_brightness(m.s.systems(), "\\\\.\\DISPLAY2:0", 30)),
                      "ok");
        });
        while (!second_started) std::this_thread::yield();
    };
    EXPECT_EQ(testing::describe(apply_monitor_brightness(m.s.systems(), "\\\\.\\DISPLAY1:0", 70)), "ok");
    // The second change must be finished before the journal and the levels are read.
    second.join();
    // One entry for each of the first change's two waits, both finding the lock taken.
    EXPECT_THAT(lock_held_while_waiting, ElementsAre(true, true));
    const auto journal = m.s.desktop.journal();
    ASSERT_EQ(journal.size(), 2u);
    // Without the lock, the write of 30 could come in while the first change was still waiting;
    // the order shows that it did not start early.
    EXPECT_THAT(journal[0], ::testing::EndsWith(", 70)"));
    EXPECT_THAT(journal[1], ::testing::EndsWith(", 30)"));
    // Each change waited twice for its monitor, one after the other on the one clock.
    EXPECT_EQ(m.s.sleeper.sleeps, std::vector<std::chrono::milliseconds>(4, 80ms));
    EXPECT_EQ(m.s.sims.monitor_config.physical_monitor(m.first, 0)->raw, 70u);
    EXPECT_EQ(m.s.sims.monitor_config.physical_monitor(m.second, 0)->raw, 30u);
}

}  // namespace
}  // namespace ostrel::platform

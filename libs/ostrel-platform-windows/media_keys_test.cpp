/*
 * Runs device commands against a simulated desktop and compares what reached the system. Key
 * commands are checked in two journals: the input journal groups events by SendInput call, and the
 * call journal shows that no other call was made. Settings pages must appear as one shell call
 * with no input at all. Each case builds its own SimPlatform, so journals and scripted failures do
 * not carry over.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ostrel-platform-windows/media_keys.hpp"
#include "ostrel-platform-windows/testing/sim_platform.hpp"

namespace ostrel::platform {
namespace {

using testing::describe;
using ::testing::ElementsAre;
namespace call = sim::call;
namespace dc = core::device_command;
namespace kf = win::key_flag;

TEST(DeviceCommand, EachKeyGoesOutAsItsDownAndUpInOneCallWithoutBringingAWindowBack) {
    struct Case {
        core::DeviceCommand command;
        std::uint16_t key;
    };
    const Case cases[] = {{dc::PlayPause{}, 0xB3},  {dc::NextTrack{}, 0xB0}, {dc::PreviousTrack{}, 0xB1},
                          {dc::ToggleMute{}, 0xAD}, {dc::VolumeUp{}, 0xAF},  {dc::VolumeDown{}, 0xAE}};
    for (const Case& c : cases) {
        testing::SimPlatform s;
        s.standard_desktop();
        s.desktop.add_app_window({.image_path = u"C:\\Apps\\editor.exe"}, {.title = u"Editor"});
        // Cleared after the setup, so that the exact match on the call journal covers the command
        // alone.
        s.desktop.clear_journal();
        ASSERT_EQ(describe(s.platform.run_device_command(c.command)), "ok") << c.key;
        // The outer list is the calls and the inner one the events of a call: key down and key up
        // sent separately would make two outer elements and fail.
        EXPECT_THAT(s.desktop.input_journal(),
                    ElementsAre(ElementsAre(win::KeyboardInput{.virtual_key = c.key},
                                            win::KeyboardInput{.virtual_key = c.key, .flags = kf::kKeyUp})));
        EXPECT_THAT(s.desktop.journal(), ElementsAre("SendInput(2 events)"));  // no SetForegroundWindow
    }
}

TEST(DeviceCommand, ABlockedKeyIsPermissionDeniedNamingTheKey) {
    const std::pair<core::DeviceCommand, std::string_view> cases[] = {
        {dc::PlayPause{}, "재생 / 일시정지"}, {dc::NextTrack{}, "다음 곡"},
        {dc::PreviousTrack{}, "이전 곡"},     {dc::ToggleMute{}, "음소거 / 해제"},
        {dc::VolumeUp{}, "볼륨 올리기"},      {dc::VolumeDown{}, "볼륨 내리기"}};
    for (const auto& [command, operation] : cases) {
        testing::SimPlatform s;
        // A partial send counts as a failure: one accepted event of two must still give
        // PermissionDenied with the key's own operation text.
        s.desktop.fail(call::kSendInput, {.code = 1, .times = 1});  // only the key down got through
        EXPECT_EQ(describe(s.platform.run_device_command(command)),
                  fmt::format(R"(PermissionDenied {{ operation: "{}" }})", operation));
    }
}

TEST(DeviceCommand, SettingsPagesOpenThroughTheShellByTheirAddresses) {
    using enum core::SettingsDestination;
    const std::pair<core::SettingsDestination, std::string> cases[] = {
        {Sound, "ms-settings:sound"},         {Bluetooth, "ms-settings:bluetooth"},
        {Display, "ms-settings:display"},     {Network, "ms-settings:network"},
        {Clipboard, "ms-settings:clipboard"}, {DefaultApps, "ms-settings:defaultapps"}};
    for (const auto& [destination, address] : cases) {
        testing::SimPlatform s;
        ASSERT_EQ(describe(s.platform.run_device_command(dc::OpenSettings{destination})), "ok");
        EXPECT_THAT(s.desktop.journal(), ElementsAre("ShellExecuteW(" + address + ")"));
        EXPECT_TRUE(s.desktop.input_journal().empty());
    }
    testing::SimPlatform s;
    // ShellExecute reports failure by a value of 32 or less; this one must come out as
    // NotSupported, not as the PermissionDenied of a blocked key.
    s.desktop.fail(call::kShellExecute, {.code = 31});  // no program is set up for the address
    EXPECT_EQ(describe(s.platform.run_device_command(dc::OpenSettings{Display})),
              R"(NotSupported { operation: "설정 열기" })");
}

}  // namespace
}  // namespace ostrel::platform

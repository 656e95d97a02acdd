/*
 * Runs the audio functions against a simulated Windows whose endpoints have short ids such as
 * "spk", "hs" and "mic", and whose calls can be scripted to fail. The switch tests look at the
 * resulting defaults, the journal of set calls and the exact error text; the endpoint tests look
 * at listing, connection state and default roles. Each table case builds its own Audio, so a
 * scripted failure or a changed default cannot leak into the next case.
 */
#include "ostrel-platform-windows/audio.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ostrel-platform-windows/testing/sim_platform.hpp"

namespace ostrel::platform {
namespace {

using testing::describe;
using ::testing::ElementsAre;
using win::DataFlow;
using win::Role;
namespace sc = sim::call;

// Two speakers and a microphone; the speakers are the output defaults of every role.
struct Audio {
    testing::SimPlatform s;

    Audio() {
        s.standard_audio();
        // Cleared after the setup, so that the journal checks see only what the test itself
        // caused.
        s.desktop.clear_journal();
    }
    // Read straight from the simulation, not through read_default_audio_roles, so a mistake in
    // that function cannot hide a wrong result.
    std::array<std::u16string, 3> outputs() const { return s.sims.audio.defaults(DataFlow::Render); }
    // Goes through the platform object, while the endpoint tests below call the free functions
    // directly.
    engine::PlatformResult<void> toggle(std::string a, std::string b,
                                        core::AudioDirection direction = core::AudioDirection::Output) {
        return s.platform.switch_audio_device({direction, std::move(a), std::move(b)});
    }
};

std::array<std::u16string, 3> all(std::u16string id) { return {id, id, id}; }

TEST(SwitchAudioDevice, OnlyTheMultimediaRoleDecidesWhichDeviceIsTheTarget) {
    struct Case {
        // In role order: console, multimedia, communications. Index 1 is the one that decides.
        std::array<std::u16string, 3> before;
        std::u16string target;
    };
    const Case cases[] = {
        {all(u"spk"), u"hs"},               // a is current: b
        {all(u"hs"), u"spk"},               // b is current: a
        {{u"spk", u"hs", u"spk"}, u"spk"},  // a is the console default only: still not current
        {{u"hs", u"spk", u"hs"}, u"hs"},    // a is the multimedia default alone: b
    };
    for (const Case& c : cases) {
        Audio a;
        for (std::size_t i = 0; i < 3; ++i)
            a.s.sims.audio.set_default(DataFlow::Render, win::kRoles[i], c.before[i]);
        EXPECT_EQ(describe(a.toggle("spk", "hs")), "ok");
        // Every role must end on the target, also where the roles were split before. The message
        // shows the multimedia default the case began with.
        EXPECT_EQ(a.outputs(), all(c.target)) << from_utf16(c.before[1]);
    }
    Audio a;
    EXPECT_EQ(describe(a.toggle("spk", "hs")), "ok");
    // The exact list also proves that a successful switch makes no further set calls, so nothing
    // is put back.
    EXPECT_THAT(a.s.desktop.journal(),
                ElementsAre("SetDefaultEndpoint(hs, eConsole)", "SetDefaultEndpoint(hs, eMultimedia)",
                            "SetDefaultEndpoint(hs, eCommunications)"));
    EXPECT_EQ(a.s.sims.audio.live_objects(), 0);
}

TEST(SwitchAudioDevice, RefusesBeforeChangingAnything) {
    const std::string long_id(513, 'x');
    struct Case {
        std::string a, b;
        core::AudioDirection direction;
        std::string why;
    };
    // The first three cases must be caught by the validation: "spk" twice would pass each later
    // check, and the blank and long ids would otherwise end in a GetDevice error. The next two are
    // caught by comparing data flows, and the last by the lookup itself.
    const Case cases[] = {
        {"spk", "spk", core::AudioDirection::Output, "the same device twice"},
        {"spk", " ", core::AudioDirection::Output, "a blank id"},
        {"spk", long_id, core::AudioDirection::Output, "an id of 513 bytes"},
        {"spk", "mic", core::AudioDirection::Output, "a microphone for an output toggle"},
        {"spk", "hs", core::AudioDirection::Input, "speakers for an input toggle"},
        {"spk", "gone", core::AudioDirection::Output, "a device Windows does not know"},
    };
    for (const Case& c : cases) {
        Audio a;
        const auto result = a.toggle(c.a, c.b, c.direction);
        // An unknown id is a Windows call that failed, so it gives a device error and not the
        // refusal. Only the call's name is checked, not its code.
        if (c.a == "spk" && c.b == "gone")
            EXPECT_THAT(describe(result), ::testing::HasSubstr("IMMDeviceEnumerator::GetDevice")) << c.why;
        else
            EXPECT_EQ(describe(result), "NotSupported { operation: \"이 기기의 설정\" }") << c.why;
        // The refusal must come before the first set call, not after one that was then undone.
        EXPECT_EQ(a.s.desktop.call_count(sc::kSetDefaultEndpoint), 0u) << c.why;
    }
    // A disabled endpoint as `b` is refused even though `a` is fine.
    Audio a;
    // "spk" is current, so "hs" would be the target.
    a.s.sims.audio.set_state(u"hs", win::device_state::kDisabled);
    EXPECT_EQ(describe(a.toggle("spk", "hs")), "NotSupported { operation: \"이 기기의 설정\" }");
    EXPECT_EQ(a.outputs(), all(u"spk"));
}

TEST(SwitchAudioDevice, PutsThePreviousRolesBackAndSaysWhetherThatWorked) {
    // The inner error is quoted inside the outer one's debug text, so its quotes appear escaped
    // there.
    const std::string failed_call =
        "Unexpected { operation: \\\"기기 설정\\\", detail: "
        "\\\"IPolicyConfig::SetDefaultEndpoint: hresult 0x80070005\\\" }";
    struct Case {
        std::string why;
        std::function<void(Audio&)> script;
        std::string error;
    };
    const Case cases[] = {
        {"the second call fails; the rollback works",
         [](Audio& a) {
             // The console call passes, the multimedia call fails once, and the three rollback
             // calls pass again.
             a.s.desktop.fail(sc::kSetDefaultEndpoint, {.code = 0x80070005, .skip = 1, .times = 1});
         },
         "Unexpected { operation: \"소리 장치 전환\", detail: \"switch failed; original roles restored: "
         "Some(" +
             failed_call + ")\" }"},
        {"another program keeps its communications default",
         [](Audio& a) {
             // No code is given, so the set call reports success although the communications role
             // stays on "spk". Only the readback notices. The rule applies once and only to "hs",
             // so the rollback is not affected.
             a.s.desktop.fail(sc::kSetDefaultEndpoint, {.subject = 2, .argument = u"hs", .times = 1});
         },
         "Unexpected { operation: \"소리 장치 전환\", detail: \"switch failed; original roles restored: "
         "Some(Unexpected { operation: \\\"기기 설정\\\", detail: \\\"audio role readback differs\\\" })\" "
         "}"},
        {"the second call fails and the rollback fails too",
         [](Audio& a) {
             a.s.desktop.fail(sc::kSetDefaultEndpoint, {.code = 0x80070005, .skip = 1, .times = 1});
             // Has no `times`, so every attempt to set "spk" fails. The console role was already
             // moved, which leaves {"hs", "spk", "spk"}; that differs from the saved roles and
             // gives the rollback error.
             a.s.desktop.fail(sc::kSetDefaultEndpoint, {.code = 0x80070005, .argument = u"spk"});
         },
         "Unexpected { operation: \"소리 장치 전환과 이전 설정 복구\", detail: \"switch and rollback failed: "
         "Some(" +
             failed_call + ")\" }"},
    };
    for (const Case& c : cases) {
        Audio a;
        c.script(a);
        EXPECT_EQ(describe(a.toggle("spk", "hs")), c.error) << c.why;
        // Only the two messages that claim a restore contain this word; after the failed rollback
        // the console role is still on "hs".
        if (c.error.find("restored") != std::string::npos) {
            EXPECT_EQ(a.outputs(), all(u"spk")) << c.why;
        }
        // The COM objects must be released on the failing paths as well.
        EXPECT_EQ(a.s.sims.audio.live_objects(), 0) << c.why;
    }
    // The rollback sets every role back, in order, after the failed second call.
    Audio a;
    a.s.desktop.fail(sc::kSetDefaultEndpoint, {.code = 0x80070005, .skip = 1, .times = 1});
    (void)a.toggle("spk", "hs");
    // The failed multimedia call is in the journal too. The communications role is never set to
    // "hs", because the loop stops at the first failure, yet it is still put back.
    EXPECT_THAT(a.s.desktop.journal(),
                ElementsAre("SetDefaultEndpoint(hs, eConsole)", "SetDefaultEndpoint(hs, eMultimedia)",
                            "SetDefaultEndpoint(spk, eConsole)", "SetDefaultEndpoint(spk, eMultimedia)",
                            "SetDefaultEndpoint(spk, eCommunications)"));
}

TEST(AudioEndpoints, ListsActiveOutputsThenMicrophonesWithTheirNamesOrTheDefaults) {
    Audio a;
    // The unplugged endpoint must be absent from every list below.
    a.s.sims.audio.add_endpoint({.id = u"off", .state = win::device_state::kUnplugged});
    a.s.sims.audio.add_endpoint({.id = u"mic2", .flow = DataFlow::Capture});
    a.s.sims.audio.add_endpoint({.id = u"hdmi", .friendly_name = u"HDMI"});
    // The property store of the HDMI output cannot be opened, and the name of `mic2` cannot be read.
    a.s.desktop.fail(sc::kOpenPropertyStore, {.code = 0x80070005, .argument = u"hdmi"});
    // The two scripted failures hit different steps of the name lookup, and both must end in the
    // default name of the endpoint's own kind.
    a.s.desktop.fail(sc::kPropertyStoreGetValue, {.code = 0x80070005, .argument = u"mic2"});
    // Joins id, name and kind so that one comparison covers all three and the order.
    const auto names = [](const std::vector<engine::DeviceInfo>& list) {
        std::vector<std::string> out;
        for (const auto& d : list) out.push_back(d.id + " " + d.name + " " + d.kind);
        return out;
    };
    auto listed = list_audio_endpoints(a.s.systems(), std::nullopt);
    ASSERT_TRUE(listed) << listed.error().debug();
    EXPECT_THAT(names(*listed), ElementsAre("spk Speakers output", "hs Headset output", "hdmi 스피커 output",
                                            "mic Microphone microphone", "mic2 마이크 microphone"));
    EXPECT_FALSE(listed->front().supported.has_value());
    EXPECT_THAT(names(list_audio_endpoints(a.s.systems(), "microphone").value()),
                ElementsAre("mic Microphone microphone", "mic2 마이크 microphone"));
    // Neither text is a known kind; "Output" differs from "output" only in case, which is enough
    // to match nothing.
    EXPECT_TRUE(list_audio_endpoints(a.s.systems(), "brightness").value().empty());
    EXPECT_TRUE(list_audio_endpoints(a.s.systems(), "Output").value().empty());
    // A failed enumeration ends the listing with the device error.
    a.s.desktop.fail(sc::kEnumAudioEndpoints, {.code = 0x80004005, .times = 1});
    EXPECT_EQ(
        describe(list_audio_endpoints(a.s.systems(), "output")),
        "Unexpected { operation: \"기기 설정\", detail: \"IMMDeviceEnumerator::EnumAudioEndpoints: hresult "
        "0x80004005\" }");
    EXPECT_EQ(a.s.sims.audio.live_objects(), 0);
}

TEST(AudioEndpoints, ConnectedOnlyWhileActiveAndUnknownIdsAreNotAnError) {
    Audio a;
    // Comparing the result with a bool also fails if it holds an error, so these lines check for
    // success as well.
    EXPECT_EQ(audio_endpoint_connected(a.s.systems(), "hs"), true);
    a.s.sims.audio.set_state(u"hs", win::device_state::kUnplugged);
    EXPECT_EQ(audio_endpoint_connected(a.s.systems(), "hs"), false);
    EXPECT_EQ(audio_endpoint_connected(a.s.systems(), "never-seen"), false);
}

TEST(AudioEndpoints, DefaultRolesOfADirectionWithoutADefaultAreTheDeviceError) {
    Audio a;
    // The simulated microphone is the default of all three input roles before the default is taken
    // away.
    EXPECT_EQ(read_default_audio_roles(a.s.systems(), DataFlow::Capture).value(),
              (AudioRoles{"mic", "mic", "mic"}));
    a.s.sims.audio.set_defaults(DataFlow::Capture, u"");
    // The first role already fails, so the error names the default lookup and no partial array
    // comes out.
    EXPECT_EQ(
        describe(read_default_audio_roles(a.s.systems(), DataFlow::Capture)),
        "Unexpected { operation: \"기기 설정\", detail: \"IMMDeviceEnumerator::GetDefaultAudioEndpoint: "
        "hresult 0x80070490\" }");
}

}  // namespace
}  // namespace ostrel::platform

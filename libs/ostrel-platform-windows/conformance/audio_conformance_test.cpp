// Core Audio's promises: endpoints by flow and state, their ids, defaults per role, the friendly
// name through the property store, volume and mute, and the endpoint-policy object.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ostrel-platform-windows/conformance/audio_world.hpp"
#include "ostrel-platform-windows/conformance/backend.hpp"

namespace ostrel::platform::conformance {
namespace {

constexpr std::uint32_t kCoinit = win::kCoinitApartmentThreaded | win::kCoinitDisableOle1Dde;
constexpr win::DataFlow kFlows[] = {win::DataFlow::Render, win::DataFlow::Capture};
// The cast turns the value negative, as every failing HRESULT is; the tests rely on that sign when
// they expect an error below 0.
constexpr win::Hresult kEInvalidArg = static_cast<win::Hresult>(0x80070057u);

// Fixture for checks that hold on a simulated backend as well as on a real machine. Exact endpoint
// counts are expected only when the backend is simulated; elsewhere the tests compare answers with
// one another, or skip when there is no output endpoint.
class AudioConformance : public ConformanceTest {
protected:
    // Any result from 0 up passes, which includes S_FALSE for a thread where COM is already
    // initialised. The enumerator is made only after that, and a fatal failure here keeps the test
    // body from running without one.
    void SetUp() override {
        // COM on this thread, as every audio entry of the platform makes sure of first.
        ASSERT_GE(systems().com.co_initialize_ex(kCoinit), 0);
        auto made = systems().audio.create_device_enumerator();
        ASSERT_TRUE(made.has_value()) << std::hex << made.error();
        ASSERT_NE(*made, nullptr);
        enumerator = std::move(*made);
    }

    // Reports each failure but goes on, leaving out the endpoints it could not read, so a caller
    // may get a shorter list. It returns a value, which rules out the ASSERT macros, hence the
    // EXPECT followed by an explicit check.
    std::vector<std::u16string> active_ids(win::DataFlow flow) const {
        std::vector<std::u16string> ids;
        auto collection = enumerator->enum_audio_endpoints(flow, win::device_state::kActive);
        EXPECT_TRUE(collection.has_value() && *collection);
        if (!collection || !*collection) return ids;
        const auto count = (*collection)->get_count();
        EXPECT_TRUE(count.has_value());
        // `count` is tested in the condition because the expectation above does not stop the
        // method, and a failed result must not be dereferenced.
        for (std::uint32_t i = 0; count && i < *count; ++i) {
            auto device = (*collection)->item(i);
            EXPECT_TRUE(device.has_value() && *device) << i;
            if (!device || !*device) continue;
            auto id = (*device)->get_id();
            EXPECT_TRUE(id.has_value()) << i;
            if (id) ids.push_back(*id);
        }
        return ids;
    }

    // Gives null after recording a failure, so callers check the pointer before using it.
    std::unique_ptr<win::MmDevice> device(std::u16string_view id) const {
        auto found = enumerator->get_device(id);
        EXPECT_TRUE(found.has_value() && *found);
        return found ? std::move(*found) : nullptr;
    }

    // The device is released on return while the volume object lives on with the caller.
    std::unique_ptr<win::AudioEndpointVolume> volume_of(std::u16string_view id) const {
        auto endpoint = device(id);
        if (!endpoint) return nullptr;
        auto volume = endpoint->activate_endpoint_volume();
        EXPECT_TRUE(volume.has_value() && *volume) << std::hex << volume.error();
        return volume ? std::move(*volume) : nullptr;
    }

    // Members are destroyed in reverse order, so the enumerator is released before the world goes.
    AudioWorld world{backend};
    std::unique_ptr<win::MmDeviceEnumerator> enumerator;
};

TEST_F(AudioConformance, ActiveEndpointsAreListedByFlowAndFoundAgainByTheirIds) {
    if (backend.is_simulated()) {
        EXPECT_EQ(active_ids(win::DataFlow::Render).size(), 2u);
        EXPECT_EQ(active_ids(win::DataFlow::Capture).size(), 1u);
    }
    // A round trip: the id read from the list must lead back to a device with the same id, still
    // active and of the flow it was listed under.
    for (win::DataFlow flow : kFlows) {
        for (const std::u16string& id : active_ids(flow)) {
            EXPECT_FALSE(id.empty());
            auto found = device(id);
            if (!found) continue;
            EXPECT_EQ(found->get_id(), id);
            EXPECT_EQ(found->get_state(), win::device_state::kActive);
            EXPECT_EQ(found->get_data_flow(), flow);
        }
    }
}

TEST_F(AudioConformance, EveryStateMaskListsAtLeastTheActiveEndpoints) {
    constexpr std::uint32_t kAnyState = win::device_state::kActive | win::device_state::kDisabled |
                                        win::device_state::kNotPresent | win::device_state::kUnplugged;
    for (win::DataFlow flow : kFlows) {
        auto all = enumerator->enum_audio_endpoints(flow, kAnyState);
        ASSERT_TRUE(all.has_value() && *all);
        const auto count = (*all)->get_count();
        ASSERT_TRUE(count.has_value());
        const std::vector<std::u16string> active = active_ids(flow);
        EXPECT_GE(*count, active.size());
        std::size_t inactive = 0;
        for (std::uint32_t i = 0; i < *count; ++i) {
            auto item = (*all)->item(i);
            ASSERT_TRUE(item.has_value() && *item);
            const auto state = (*item)->get_state();
            ASSERT_TRUE(state.has_value());
            if (*state != win::device_state::kActive) ++inactive;
        }
        // Ties the two listings together: an active endpoint missing from either one breaks the
        // sum. In the simulated world the outputs give 2 active + 1 inactive = 3.
        EXPECT_EQ(*count, active.size() + inactive);
        if (backend.is_simulated() && flow == win::DataFlow::Render) {
            EXPECT_EQ(inactive, 1u);
        }
    }
}

TEST_F(AudioConformance, AnIdOfNoEndpointIsRefused) {
    // Refusal must arrive as an error with a negative code; a success holding a null device would
    // fail the first check.
    for (std::u16string_view id :
         {std::u16string_view(u"{0.0.0.00000000}.{no-such-endpoint}"), std::u16string_view(u"")}) {
        auto found = enumerator->get_device(id);
        ASSERT_FALSE(found.has_value()) << "found an endpoint for an id of none";
        EXPECT_LT(found.error(), 0);
    }
}

TEST_F(AudioConformance, EachRoleHasAnActiveDefaultWhereTheFlowHasAnEndpoint) {
    for (win::DataFlow flow : kFlows) {
        const std::vector<std::u16string> active = active_ids(flow);
        for (win::Role role : win::kRoles) {
            // Asked for before looking at `active`, since both outcomes are checked: an error
            // where the flow has no endpoint, a device where it has one.
            auto endpoint = enumerator->get_default_audio_endpoint(flow, role);
            if (active.empty()) {
                // No endpoint, no default: E_NOTFOUND, never a success without one.
                EXPECT_FALSE(endpoint.has_value());
                if (!endpoint) {
                    EXPECT_LT(endpoint.error(), 0);
                }
                continue;
            }
            ASSERT_TRUE(endpoint.has_value() && *endpoint) << static_cast<int>(role);
            const auto id = (*endpoint)->get_id();
            ASSERT_TRUE(id.has_value());
            // The default has to be one of the listed active endpoints, so a default that points
            // at a disabled or unplugged device fails here.
            EXPECT_NE(std::find(active.begin(), active.end(), *id), active.end());
            EXPECT_EQ((*endpoint)->get_data_flow(), flow);
        }
    }
}

TEST_F(AudioConformance, TheFriendlyNameIsTextInThePropertyStore) {
    std::size_t named = 0;
    for (win::DataFlow flow : kFlows)
        for (const std::u16string& id : active_ids(flow)) {
            auto endpoint = device(id);
            if (!endpoint) continue;
            auto store = endpoint->open_property_store(win::kStgmRead);
            ASSERT_TRUE(store.has_value() && *store);
            auto value = (*store)->get_value(win::kPkeyDeviceFriendlyName);
            ASSERT_TRUE(value.has_value()) << std::hex << value.error();
            ASSERT_EQ(value->type, win::vt::kLpwstr);
            EXPECT_FALSE(value->text.empty());
            // The text is converted before the value is cleared, because clearing resets the type
            // to empty and gives up the string.
            EXPECT_EQ(systems().audio.prop_variant_to_string_alloc(*value), value->text);
            EXPECT_EQ(systems().audio.prop_variant_clear(*value), win::kSOk);
            EXPECT_EQ(value->type, win::vt::kEmpty);
            ++named;
        }
    if (backend.is_simulated()) {
        // Two outputs and one input: every active endpoint got as far as having its name checked.
        EXPECT_EQ(named, 3u);
    }
}

TEST_F(AudioConformance, AnEmptyValueReadsAsNoText) {
    // A property store answers a missing property with an empty value, so a caller can convert the
    // result without testing its type first.
    EXPECT_EQ(systems().audio.prop_variant_to_string_alloc(win::PropVariant{}), std::u16string());
}

TEST_F(AudioConformance, TheVolumeReadsBackWhatWasSetAndIsLeftAsItWas) {
    const std::vector<std::u16string> outputs = active_ids(win::DataFlow::Render);
    if (outputs.empty()) GTEST_SKIP() << "this machine has no active output endpoint";
    auto volume = volume_of(outputs.front());
    ASSERT_NE(volume, nullptr);
    // Kept for the end of the test, which puts this level back on what may be a real machine's
    // output.
    const auto level = volume->get_master_volume_level_scalar();
    ASSERT_TRUE(level.has_value());
    EXPECT_GE(*level, 0.0F);
    EXPECT_LE(*level, 1.0F);

    // Reading comes before this line because only changes of level are affected.
    OSTREL_WINE_CANNOT("Wine 8's endpoint volume answers E_NOTIMPL to every change of level");
    // Picks the target on the other side of the middle: 0.8 leads to 0.25, and 0.5 to 0.75. The
    // target is thus at least 0.25 from the old level, far beyond the tolerance of 0.02, so a call
    // that changed nothing would be noticed.
    const float wanted = *level > 0.5F ? 0.25F : 0.75F;
    ASSERT_EQ(volume->set_master_volume_level_scalar(wanted, {}), win::kSOk);
    const auto changed = volume->get_master_volume_level_scalar();
    ASSERT_TRUE(changed.has_value());
    EXPECT_NEAR(*changed, wanted, 0.02F);
    // A level above 1 must be refused with this exact code, not cut down to 1.
    EXPECT_EQ(volume->set_master_volume_level_scalar(1.5F, {}), kEInvalidArg);
    EXPECT_EQ(volume->set_master_volume_level_scalar(*level, {}), win::kSOk);
    const auto restored = volume->get_master_volume_level_scalar();
    ASSERT_TRUE(restored.has_value());
    EXPECT_NEAR(*restored, *level, 0.02F);
}

TEST_F(AudioConformance, MuteReadsBackWhatWasSetAndIsLeftAsItWas) {
    const std::vector<std::u16string> outputs = active_ids(win::DataFlow::Render);
    if (outputs.empty()) GTEST_SKIP() << "this machine has no active output endpoint";
    auto volume = volume_of(outputs.front());
    ASSERT_NE(volume, nullptr);
    const auto muted = volume->get_mute();
    ASSERT_TRUE(muted.has_value());
    // Setting the opposite of the current state makes a real change whichever state the machine
    // was in.
    ASSERT_EQ(volume->set_mute(!*muted, {}), win::kSOk);
    EXPECT_EQ(volume->get_mute(), !*muted);
    EXPECT_EQ(volume->set_mute(*muted, {}), win::kSOk);
    EXPECT_EQ(volume->get_mute(), *muted);
}

TEST_F(AudioConformance, ThePolicyObjectSetsTheDefaultOfOneRoleOnly) {
    // Stands before the object is created, since creation itself is what fails there.
    OSTREL_WINE_CANNOT("Wine registers no PolicyConfigClient class (REGDB_E_CLASSNOTREG)");
    auto policy = systems().audio.create_policy_config();
    ASSERT_TRUE(policy.has_value() && *policy) << std::hex << policy.error();
    const std::vector<std::u16string> outputs = active_ids(win::DataFlow::Render);
    if (outputs.empty()) GTEST_SKIP() << "this machine has no active output endpoint";

    // Reads the current default afresh on each call, so it can be used before and after a change.
    // A failure is recorded and yields empty text.
    const auto default_of = [&](win::Role role) {
        auto endpoint = enumerator->get_default_audio_endpoint(win::DataFlow::Render, role);
        EXPECT_TRUE(endpoint.has_value() && *endpoint);
        return endpoint && *endpoint ? (*endpoint)->get_id().value_or(u"") : std::u16string();
    };
    const std::u16string console = default_of(win::Role::Console);
    const std::u16string multimedia = default_of(win::Role::Multimedia);
    // Setting the default it already has changes nothing anyone hears.
    EXPECT_EQ((*policy)->set_default_endpoint(console, win::Role::Console), win::kSOk);
    EXPECT_EQ(default_of(win::Role::Console), console);

    // Moving a default needs a second output to move it to.
    if (outputs.size() < 2) return;
    // With outputs A and B, a multimedia default of A selects B, and a default of B selects A, so
    // the next call always changes something.
    const std::u16string other = outputs[0] == multimedia ? outputs[1] : outputs[0];
    ASSERT_EQ((*policy)->set_default_endpoint(other, win::Role::Multimedia), win::kSOk);
    EXPECT_EQ(default_of(win::Role::Multimedia), other);
    // The console default must stay put while multimedia moves, which shows that the role argument
    // is respected.
    EXPECT_EQ(default_of(win::Role::Console), console);
    // Puts the machine's own multimedia default back, and the check after it confirms that the
    // restoring call took effect.
    EXPECT_EQ((*policy)->set_default_endpoint(multimedia, win::Role::Multimedia), win::kSOk);
    EXPECT_EQ(default_of(win::Role::Multimedia), multimedia);
}

}  // namespace
}  // namespace ostrel::platform::conformance

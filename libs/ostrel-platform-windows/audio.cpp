/*
 * Reads, lists and switches Windows audio endpoints, and turns what goes wrong into one of two
 * answers: a refusal when the request does not fit the device, or a device error naming the
 * Windows call that failed. The public functions that look up endpoints each make a new
 * enumerator, and nothing is kept between calls. The switch is built from the other functions: it
 * checks both devices, saves the current roles, sets the new ones, reads them back, and uses the
 * saved roles to undo a switch that did not fully take.
 */
#include "ostrel-platform-windows/audio.hpp"

#include <algorithm>

#include "ostrel-core/support/try.hpp"
#include "ostrel-core/validation/action_validation.hpp"
#include "ostrel-platform-windows/apps.hpp"
#include "ostrel-platform-windows/device_errors.hpp"
#include "ostrel-platform-windows/utf16.hpp"

namespace ostrel::platform {
namespace {

namespace pe = engine::platform_error;
namespace op = engine::operation_text;

// Used when the set calls and the readback all succeeded but a role still names another device.
// The tests compare this text literally.
constexpr std::string_view kRoleReadbackDiffers = "audio role readback differs";

// `kind` is both the text a caller filters by and the text reported in DeviceInfo, so changing it
// changes both.
struct EndpointKind {
    std::string_view kind;
    win::DataFlow flow;
    std::string_view default_name;
};
// list_audio_endpoints walks these rows in order, so the row order is the order of the listing.
constexpr EndpointKind kEndpointKinds[] = {
    {"output", win::DataFlow::Render, kDefaultOutputName},
    {"microphone", win::DataFlow::Capture, kDefaultMicrophoneName},
};

// The answer where no Windows call failed: an invalid toggle, an endpoint that is not active, or
// one of the wrong data flow.
std::unexpected<engine::PlatformError> refused() { return std::unexpected(device_refusal()); }

// The call's name and code both end up in the text, as in "IPolicyConfig::SetDefaultEndpoint:
// hresult 0x80070005".
std::unexpected<engine::PlatformError> failed(std::string_view call, win::Hresult code) {
    return std::unexpected(device_error(failed_call(call, code)));
}

engine::PlatformResult<std::unique_ptr<win::MmDeviceEnumerator>> device_enumerator(const Systems& systems) {
    // COM has to be running on this thread before CoCreateInstance can make the object.
    com_init_once(systems.com);
    return device_object(systems.audio.create_device_enumerator(), "CoCreateInstance(MMDeviceEnumerator)");
}

engine::PlatformResult<win::DataFlow> data_flow(const win::MmDevice& device) {
    auto flow = device.get_data_flow();
    if (!flow) return failed("IMMEndpoint::GetDataFlow", flow.error());
    return *flow;
}

// The endpoint's friendly name, or the kind's default name when it cannot be read.
std::string friendly_name(const Systems& systems, const win::MmDevice& device, std::string_view fallback) {
    // A failure on the way to the name is swallowed here, so an endpoint with an unreadable name
    // is still listed.
    auto store = device.open_property_store(win::kStgmRead);
    if (!store || !*store) return std::string(fallback);
    auto value = (*store)->get_value(win::kPkeyDeviceFriendlyName);
    if (!value) return std::string(fallback);
    // The conversion result is checked only after the value is cleared, so the value is released
    // on the failing path too.
    auto text = systems.audio.prop_variant_to_string_alloc(*value);
    (void)systems.audio.prop_variant_clear(*value);  // nothing to do about a value that does not clear
    if (!text) return std::string(fallback);
    // A name that was read but is not well-formed UTF-16 becomes empty text, not the fallback.
    return from_utf16_exact(*text).value_or(std::string());
}

// Appends to `out` as it goes. After a failure the earlier entries are still in there, and the
// caller drops the whole vector.
engine::PlatformResult<void> list_endpoints_of(const Systems& systems,
                                               const win::MmDeviceEnumerator& enumerator,
                                               const EndpointKind& row,
                                               std::vector<engine::DeviceInfo>& out) {
    OSTREL_TRY(collection,
               device_object(enumerator.enum_audio_endpoints(row.flow, win::device_state::kActive),
                             "IMMDeviceEnumerator::EnumAudioEndpoints"));
    auto count = collection->get_count();
    if (!count) return failed("IMMDeviceCollection::GetCount", count.error());
    for (std::uint32_t i = 0; i < *count; ++i) {
        // Unlike an unreadable name, an endpoint or id that cannot be fetched ends the whole
        // listing.
        OSTREL_TRY(device, device_object(collection->item(i), "IMMDeviceCollection::Item"));
        auto id = device->get_id();
        if (!id) return failed("IMMDevice::GetId", id.error());
        out.push_back(engine::DeviceInfo{.id = from_utf16_exact(*id).value_or(std::string()),
                                         .name = friendly_name(systems, *device, row.default_name),
                                         .kind = std::string(row.kind),
                                         .supported = std::nullopt});
    }
    return {};
}

bool all_equal(const AudioRoles& roles, std::string_view id) {
    return std::all_of(roles.begin(), roles.end(), [&](const std::string& r) { return r == id; });
}

}  // namespace

win::DataFlow data_flow_of(core::AudioDirection direction) {
    return direction == core::AudioDirection::Output ? win::DataFlow::Render : win::DataFlow::Capture;
}

engine::PlatformResult<std::unique_ptr<win::MmDevice>> audio_device_by_id(const Systems& systems,
                                                                          std::string_view id) {
    OSTREL_TRY(enumerator, device_enumerator(systems));
    OSTREL_TRY(device, device_object(enumerator->get_device(to_utf16(id)), "IMMDeviceEnumerator::GetDevice"));
    // GetDevice also finds endpoints that are disabled or unplugged, so finding one does not yet
    // mean it can be used.
    auto state = device->get_state();
    if (!state) return failed("IMMDevice::GetState", state.error());
    // A disabled, unplugged or driverless endpoint is not something Windows failed at.
    if (*state != win::device_state::kActive) return refused();
    return device;
}

engine::PlatformResult<std::unique_ptr<win::AudioEndpointVolume>> audio_endpoint_volume(
    const Systems& systems, std::string_view id, win::DataFlow flow) {
    OSTREL_TRY(device, audio_device_by_id(systems, id));
    OSTREL_TRY(found, data_flow(*device));
    // Without this check a microphone's id would yield a volume control to a caller who asked for
    // an output.
    if (found != flow) return refused();
    return device_object(device->activate_endpoint_volume(), "IMMDevice::Activate(IAudioEndpointVolume)");
}

engine::PlatformResult<AudioRoles> read_default_audio_roles(const Systems& systems, win::DataFlow flow) {
    OSTREL_TRY(enumerator, device_enumerator(systems));
    AudioRoles roles;
    for (win::Role role : win::kRoles) {
        // One role without a default fails the whole read, so callers never get a partly filled
        // array.
        OSTREL_TRY(device, device_object(enumerator->get_default_audio_endpoint(flow, role),
                                         "IMMDeviceEnumerator::GetDefaultAudioEndpoint"));
        auto id = device->get_id();
        if (!id) return failed("IMMDevice::GetId", id.error());
        // The role's numeric value is the index here, while put_back_roles pairs index i with
        // kRoles[i]. The two agree only while each role's value equals its position in kRoles.
        roles[static_cast<std::size_t>(role)] = from_utf16_exact(*id).value_or(std::string());
    }
    return roles;
}

engine::PlatformResult<std::vector<engine::DeviceInfo>> list_audio_endpoints(
    const Systems& systems, std::optional<std::string_view> kind) {
    OSTREL_TRY(enumerator, device_enumerator(systems));
    std::vector<engine::DeviceInfo> out;
    for (const EndpointKind& row : kEndpointKinds) {
        // The match is exact and case-sensitive. An unknown kind skips both rows and gives an
        // empty list, not an error.
        if (kind && *kind != row.kind) continue;
        OSTREL_TRY_VOID(list_endpoints_of(systems, *enumerator, row, out));
    }
    return out;
}

engine::PlatformResult<bool> audio_endpoint_connected(const Systems& systems, std::string_view id) {
    OSTREL_TRY(enumerator, device_enumerator(systems));
    auto device = enumerator->get_device(to_utf16(id));
    // A failed lookup of whatever code counts as not connected; only a failed GetState is reported
    // as an error.
    if (!device || !*device) return false;
    auto state = (*device)->get_state();
    if (!state) return failed("IMMDevice::GetState", state.error());
    return *state == win::device_state::kActive;
}

engine::PlatformResult<std::unique_ptr<win::PolicyConfig>> create_policy_config(const Systems& systems) {
    com_init_once(systems.com);
    return device_object(systems.audio.create_policy_config(), "CoCreateInstance(PolicyConfigClient)");
}

engine::PlatformResult<void> set_default_endpoint(const win::PolicyConfig& policy, std::string_view id,
                                                  win::Role role) {
    const win::Hresult result = policy.set_default_endpoint(to_utf16(id), role);
    // An HRESULT signals failure by being negative: 0x80070005 is below zero as a signed value,
    // while success codes such as 0 and 1 pass.
    if (result < 0) return failed("IPolicyConfig::SetDefaultEndpoint", result);
    return {};
}

void put_back_roles(const win::PolicyConfig& policy, std::span<const std::string> previous,
                    std::size_t count) {
    // The loop stops at the shortest of the three bounds, so a `count` above the number of roles
    // is harmless. Results are dropped because one failed role must not keep the others from being
    // put back.
    for (std::size_t i = 0; i < count && i < previous.size() && i < win::kRoles.size(); ++i)
        (void)set_default_endpoint(policy, previous[i], win::kRoles[i]);
}

engine::PlatformResult<void> switch_audio_device(const Systems& systems,
                                                 const core::ToggleAudioDevice& toggle) {
    if (!core::validate_toggle_audio_device(toggle)) return refused();
    const win::DataFlow flow = data_flow_of(toggle.direction);
    // Both devices are checked before any default is written, whichever of them turns out to be
    // the target.
    for (const std::string* id : {&toggle.a, &toggle.b}) {
        OSTREL_TRY(device, audio_device_by_id(systems, *id));
        OSTREL_TRY(found, data_flow(*device));
        if (found != flow) return refused();
    }
    // Must be read before the first set call: it decides the target and is the only record of what
    // to put back.
    OSTREL_TRY(previous, read_default_audio_roles(systems, flow));
    // Only the multimedia role decides: a device that is the console default alone is not current.
    const std::string& target =
        previous[static_cast<std::size_t>(win::Role::Multimedia)] == toggle.a ? toggle.b : toggle.a;
    OSTREL_TRY(policy, create_policy_config(systems));

    // Holds the first failure instead of returning it, because the roles already changed must be
    // put back first.
    std::optional<engine::PlatformError> pending;
    for (win::Role role : win::kRoles) {
        if (auto set = set_default_endpoint(*policy, target, role); !set) {
            pending = set.error();
            break;
        }
    }
    if (!pending) {
        // A set call that reports success is not taken as proof; the roles must really name the
        // target. A failed readback also leads to the rollback.
        auto after = read_default_audio_roles(systems, flow);
        if (!after)
            pending = after.error();
        else if (all_equal(*after, target))
            return {};
        else
            pending = device_error(std::string(kRoleReadbackDiffers));
    }

    // Another program may have changed a role meanwhile, so the roles are put back and read once more.
    put_back_roles(*policy, previous, previous.size());
    // Whether the rollback worked is judged by this readback alone. `pending` is set by now, since
    // the one path without a failure has already returned.
    auto restored = read_default_audio_roles(systems, flow);
    const std::string cause = "Some(" + pending->debug() + ")";
    if (restored && *restored == previous)
        return std::unexpected(engine::PlatformError(pe::Unexpected{
            std::string(op::kSwitchAudioDevice), "switch failed; original roles restored: " + cause}));
    return std::unexpected(engine::PlatformError(pe::Unexpected{std::string(op::kSwitchAudioDeviceAndRestore),
                                                                "switch and rollback failed: " + cause}));
}

}  // namespace ostrel::platform

#pragma once
// Core Audio: the endpoint enumerator, its endpoints with their volume control and property store, and
// the endpoint-policy object that sets the default endpoint of a role. Every object is a COM object;
// destroying one releases it. A call that reports success but hands back no object answers a null
// pointer, as the Windows call leaves its out-parameter empty.
#include <array>
#include <cstdint>
#include <expected>
#include <memory>
#include <string>
#include <string_view>

#include "ostrel-platform-windows/win/com_types.hpp"
#include "ostrel-platform-windows/win/types.hpp"

namespace ostrel::platform::win {

// EDataFlow.
enum class DataFlow : std::uint32_t { Render = 0, Capture = 1 };
// ERole, in the order the roles of a direction are always handled.
enum class Role : std::uint32_t { Console = 0, Multimedia = 1, Communications = 2 };
inline constexpr std::array<Role, 3> kRoles = {Role::Console, Role::Multimedia, Role::Communications};

// DEVICE_STATE_* of IMMDevice::GetState.
namespace device_state {
inline constexpr std::uint32_t kActive = 0x1;
inline constexpr std::uint32_t kDisabled = 0x2;
inline constexpr std::uint32_t kNotPresent = 0x4;
inline constexpr std::uint32_t kUnplugged = 0x8;
}  // namespace device_state

// PKEY_Device_FriendlyName.
inline constexpr PropertyKeyId kPkeyDeviceFriendlyName{
    {0xA45C254E, 0xDF1C, 0x4EFD, {0x80, 0x20, 0x67, 0xD1, 0x46, 0xA8, 0x50, 0xE0}}, 14};

// STGM_READ.
inline constexpr std::uint32_t kStgmRead = 0;

// IPropertyStore.
class PropertyStore {
public:
    virtual ~PropertyStore() = default;
    virtual std::expected<PropVariant, Hresult> get_value(const PropertyKeyId& key) const = 0;
};

// IAudioEndpointVolume. Levels are scalars from 0 to 1.
class AudioEndpointVolume {
public:
    virtual ~AudioEndpointVolume() = default;
    virtual std::expected<float, Hresult> get_master_volume_level_scalar() const = 0;
    virtual Hresult set_master_volume_level_scalar(float level, const Guid& event_context) const = 0;
    virtual std::expected<bool, Hresult> get_mute() const = 0;
    virtual Hresult set_mute(bool mute, const Guid& event_context) const = 0;
};

// IMMDevice, with the IMMEndpoint it answers to.
class MmDevice {
public:
    virtual ~MmDevice() = default;
    virtual std::expected<std::u16string, Hresult> get_id() const = 0;
    virtual std::expected<std::uint32_t, Hresult> get_state() const = 0;
    // QueryInterface(IMMEndpoint) and GetDataFlow.
    virtual std::expected<DataFlow, Hresult> get_data_flow() const = 0;
    // Activate(IAudioEndpointVolume, CLSCTX_ALL, no activation parameters).
    virtual std::expected<std::unique_ptr<AudioEndpointVolume>, Hresult> activate_endpoint_volume() const = 0;
    virtual std::expected<std::unique_ptr<PropertyStore>, Hresult> open_property_store(
        std::uint32_t access) const = 0;
};

// IMMDeviceCollection.
class MmDeviceCollection {
public:
    virtual ~MmDeviceCollection() = default;
    virtual std::expected<std::uint32_t, Hresult> get_count() const = 0;
    virtual std::expected<std::unique_ptr<MmDevice>, Hresult> item(std::uint32_t index) const = 0;
};

// IMMDeviceEnumerator.
class MmDeviceEnumerator {
public:
    virtual ~MmDeviceEnumerator() = default;
    // GetDevice(id): an endpoint in any state.
    virtual std::expected<std::unique_ptr<MmDevice>, Hresult> get_device(std::u16string_view id) const = 0;
    virtual std::expected<std::unique_ptr<MmDevice>, Hresult> get_default_audio_endpoint(DataFlow flow,
                                                                                         Role role) const = 0;
    // EnumAudioEndpoints(flow, state mask).
    virtual std::expected<std::unique_ptr<MmDeviceCollection>, Hresult> enum_audio_endpoints(
        DataFlow flow, std::uint32_t state_mask) const = 0;
};

// IPolicyConfig of PolicyConfigClient: not part of the published SDK; only the one method used here.
class PolicyConfig {
public:
    virtual ~PolicyConfig() = default;
    // SetDefaultEndpoint(device id as NUL-terminated UTF-16, role).
    virtual Hresult set_default_endpoint(std::u16string_view device_id, Role role) const = 0;
};

class AudioSystem {
public:
    virtual ~AudioSystem() = default;
    // CoCreateInstance(MMDeviceEnumerator, NULL, CLSCTX_ALL, IMMDeviceEnumerator).
    virtual std::expected<std::unique_ptr<MmDeviceEnumerator>, Hresult> create_device_enumerator() const = 0;
    // CoCreateInstance(PolicyConfigClient, NULL, CLSCTX_ALL, IPolicyConfig).
    virtual std::expected<std::unique_ptr<PolicyConfig>, Hresult> create_policy_config() const = 0;
    // PropVariantToStringAlloc.
    virtual std::expected<std::u16string, Hresult> prop_variant_to_string_alloc(
        const PropVariant& value) const = 0;
    // PropVariantClear.
    virtual Hresult prop_variant_clear(PropVariant& value) const = 0;
};

}  // namespace ostrel::platform::win

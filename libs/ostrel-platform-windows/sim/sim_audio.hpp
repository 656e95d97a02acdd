#pragma once
// Core Audio over the simulated desktop: the endpoint enumerator and its endpoints, their volume and
// property store, and the endpoint-policy object. Objects made by these calls count themselves until
// they are released.
//
// Faults: every call below can fail with an HRESULT (the fault's code). A fault with code 0 on a call
// that hands back an object is a success with no object; on SetDefaultEndpoint it is a success that
// changes nothing, as when another program puts its own default back at once.
#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "ostrel-platform-windows/sim/sim_desktop.hpp"
#include "ostrel-platform-windows/win/audio_system.hpp"

namespace ostrel::platform::sim {

namespace call {
inline constexpr std::string_view kCreateDeviceEnumerator = "CoCreateInstance(MMDeviceEnumerator)";
inline constexpr std::string_view kCreatePolicyConfig = "CoCreateInstance(PolicyConfigClient)";
inline constexpr std::string_view kGetDevice = "IMMDeviceEnumerator::GetDevice";  // argument: the id
// subject: the data flow times 3 plus the role
inline constexpr std::string_view kGetDefaultAudioEndpoint = "IMMDeviceEnumerator::GetDefaultAudioEndpoint";
inline constexpr std::string_view kEnumAudioEndpoints = "IMMDeviceEnumerator::EnumAudioEndpoints";
inline constexpr std::string_view kCollectionGetCount = "IMMDeviceCollection::GetCount";
inline constexpr std::string_view kCollectionItem = "IMMDeviceCollection::Item";
// argument of the endpoint calls: the endpoint's id
inline constexpr std::string_view kDeviceGetId = "IMMDevice::GetId";
inline constexpr std::string_view kDeviceGetState = "IMMDevice::GetState";
inline constexpr std::string_view kGetDataFlow = "IMMEndpoint::GetDataFlow";
inline constexpr std::string_view kActivate = "IMMDevice::Activate";
inline constexpr std::string_view kOpenPropertyStore = "IMMDevice::OpenPropertyStore";
inline constexpr std::string_view kPropertyStoreGetValue = "IPropertyStore::GetValue";
inline constexpr std::string_view kPropVariantToStringAlloc = "PropVariantToStringAlloc";
inline constexpr std::string_view kPropVariantClear = "PropVariantClear";
inline constexpr std::string_view kGetMasterVolume = "IAudioEndpointVolume::GetMasterVolumeLevelScalar";
inline constexpr std::string_view kSetMasterVolume = "IAudioEndpointVolume::SetMasterVolumeLevelScalar";
inline constexpr std::string_view kGetMute = "IAudioEndpointVolume::GetMute";
inline constexpr std::string_view kSetMute = "IAudioEndpointVolume::SetMute";
// argument: the id; subject: the role
inline constexpr std::string_view kSetDefaultEndpoint = "IPolicyConfig::SetDefaultEndpoint";
}  // namespace call

class SimAudio final : public win::AudioSystem {
public:
    explicit SimAudio(const SimDesktop& desktop) : desktop_(desktop) {}

    // --- scripting ---
    // An endpoint, after those added before. The first active endpoint of a data flow becomes the
    // default of its three roles, as Windows chooses one.
    void add_endpoint(SimEndpoint endpoint) const;
    void set_state(std::u16string_view id, std::uint32_t state) const;
    // Makes the endpoint the default of one role, or of all three.
    void set_default(win::DataFlow flow, win::Role role, std::u16string id) const;
    void set_defaults(win::DataFlow flow, const std::u16string& id) const;
    std::optional<SimEndpoint> endpoint(std::u16string_view id) const;
    // Every endpoint, in enumeration order.
    std::vector<SimEndpoint> endpoints() const;
    std::array<std::u16string, 3> defaults(win::DataFlow flow) const;
    std::int64_t live_objects() const;

    // --- Core Audio ---
    std::expected<std::unique_ptr<win::MmDeviceEnumerator>, win::Hresult> create_device_enumerator()
        const override;
    std::expected<std::unique_ptr<win::PolicyConfig>, win::Hresult> create_policy_config() const override;
    std::expected<std::u16string, win::Hresult> prop_variant_to_string_alloc(
        const win::PropVariant& value) const override;
    win::Hresult prop_variant_clear(win::PropVariant& value) const override;

private:
    const SimDesktop& desktop_;
};

}  // namespace ostrel::platform::sim

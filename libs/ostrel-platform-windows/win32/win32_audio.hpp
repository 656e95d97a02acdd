#pragma once
// Core Audio of a Windows machine: the MMDevice API, each endpoint's volume control and property
// store, and the endpoint-policy object for the default endpoint of a role.
#include "ostrel-platform-windows/win/audio_system.hpp"

namespace ostrel::platform::win32 {

class Win32AudioSystem final : public win::AudioSystem {
public:
    std::expected<std::unique_ptr<win::MmDeviceEnumerator>, win::Hresult> create_device_enumerator()
        const override;
    std::expected<std::unique_ptr<win::PolicyConfig>, win::Hresult> create_policy_config() const override;
    std::expected<std::u16string, win::Hresult> prop_variant_to_string_alloc(
        const win::PropVariant& value) const override;
    win::Hresult prop_variant_clear(win::PropVariant& value) const override;
};

}  // namespace ostrel::platform::win32

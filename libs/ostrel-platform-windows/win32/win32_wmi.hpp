#pragma once
// WMI of a Windows machine (wbemcli's locator, services, enumerators and class objects) and the
// variant conversions of the property system. Values cross the interface as the VARIANT shapes it
// knows; a Windows VARIANT of another type keeps only its type.
#include "ostrel-platform-windows/win/wmi_system.hpp"

namespace ostrel::platform::win32 {

class Win32WmiSystem final : public win::WmiSystem {
public:
    std::expected<std::unique_ptr<win::WbemLocator>, win::Hresult> create_locator() const override;
    std::expected<std::u16string, win::Hresult> variant_to_bstr(const win::Variant& value) const override;
    std::expected<std::uint32_t, win::Hresult> variant_to_uint32(const win::Variant& value) const override;
    std::expected<std::int32_t, win::Hresult> safe_array_lower_bound(
        const win::SafeArray& array) const override;
    std::expected<std::int32_t, win::Hresult> safe_array_upper_bound(
        const win::SafeArray& array) const override;
    std::expected<std::uint32_t, win::Hresult> safe_array_element(const win::SafeArray& array,
                                                                  std::int32_t index) const override;
};

}  // namespace ostrel::platform::win32

#pragma once
// WMI over the simulated desktop, as far as the brightness classes of ROOT\WMI go: WmiMonitorBrightness,
// WmiMonitorBrightnessMethods with its WmiSetBrightness method, and WmiMonitorID, answered from the
// desktop's panels. Queries take a snapshot; a panel's new level shows once its settling time has
// passed on the injected clock.
//
// Faults: every call can fail with an HRESULT (the fault's code). On calls that hand back an object a
// code of 0 or above is a success without one (IEnumWbemClassObject::Next: the end or a time-out).
#include <optional>
#include <string_view>
#include <vector>

#include "ostrel-platform-windows/sim/panel_state.hpp"
#include "ostrel-platform-windows/sim/sim_desktop.hpp"
#include "ostrel-platform-windows/win/wmi_system.hpp"

namespace ostrel::platform::sim {

namespace call {
inline constexpr std::string_view kCreateWbemLocator = "CoCreateInstance(WbemLocator)";
inline constexpr std::string_view kConnectServer = "IWbemLocator::ConnectServer";
inline constexpr std::string_view kSetProxyBlanket = "CoSetProxyBlanket";
inline constexpr std::string_view kExecQuery = "IWbemServices::ExecQuery";  // argument: the class
inline constexpr std::string_view kWbemGetObject = "IWbemServices::GetObject";
inline constexpr std::string_view kExecMethod = "IWbemServices::ExecMethod";
inline constexpr std::string_view kEnumWbemNext = "IEnumWbemClassObject::Next";
inline constexpr std::string_view kWbemGet = "IWbemClassObject::Get";  // argument: the property
inline constexpr std::string_view kWbemPut = "IWbemClassObject::Put";  // argument: the property
inline constexpr std::string_view kGetMethod = "IWbemClassObject::GetMethod";
inline constexpr std::string_view kSpawnInstance = "IWbemClassObject::SpawnInstance";
inline constexpr std::string_view kVariantToBstr = "PropVariantToBSTR";
inline constexpr std::string_view kVariantToUInt32 = "VariantToUInt32";
inline constexpr std::string_view kSafeArrayGetLBound = "SafeArrayGetLBound";
inline constexpr std::string_view kSafeArrayGetUBound = "SafeArrayGetUBound";
inline constexpr std::string_view kSafeArrayGetElement = "SafeArrayGetElement";  // subject: the index
}  // namespace call

class SimWmi final : public win::WmiSystem {
public:
    explicit SimWmi(const SimDesktop& desktop) : desktop_(desktop) {}

    // --- scripting ---
    void add_panel(SimPanel panel) const;
    std::optional<SimPanel> panel(std::u16string_view instance_name) const;
    // Every panel, in the order WMI enumerates them.
    std::vector<SimPanel> panels() const;
    std::int64_t live_objects() const;

    // --- WMI ---
    std::expected<std::unique_ptr<win::WbemLocator>, win::Hresult> create_locator() const override;
    std::expected<std::u16string, win::Hresult> variant_to_bstr(const win::Variant& value) const override;
    std::expected<std::uint32_t, win::Hresult> variant_to_uint32(const win::Variant& value) const override;
    std::expected<std::int32_t, win::Hresult> safe_array_lower_bound(
        const win::SafeArray& array) const override;
    std::expected<std::int32_t, win::Hresult> safe_array_upper_bound(
        const win::SafeArray& array) const override;
    std::expected<std::uint32_t, win::Hresult> safe_array_element(const win::SafeArray& array,
                                                                  std::int32_t index) const override;

private:
    const SimDesktop& desktop_;
};

}  // namespace ostrel::platform::sim

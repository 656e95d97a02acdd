#pragma once
// WMI: the locator, a namespace's services with their queries and methods, class objects and their
// properties as VARIANTs, and the conversions and safe-array reads the brightness logic uses. Every
// object is a COM object; destroying one releases it. A call that reports success but hands back no
// object answers a null pointer.
#include <cstdint>
#include <expected>
#include <memory>
#include <string>
#include <string_view>

#include "ostrel-platform-windows/win/com_types.hpp"
#include "ostrel-platform-windows/win/types.hpp"

namespace ostrel::platform::win {

// Results of IEnumWbemClassObject::Next and the query flags.
inline constexpr Hresult kWbemSTimedOut = 0x00040004;
inline constexpr std::int32_t kWbemFlagReturnImmediately = 0x10;
inline constexpr std::int32_t kWbemFlagForwardOnly = 0x20;

// The arguments of CoSetProxyBlanket the brightness logic passes.
namespace rpc {
inline constexpr std::uint32_t kAuthnWinNt = 10;
inline constexpr std::uint32_t kAuthzNone = 0;
inline constexpr std::uint32_t kAuthnLevelCall = 3;
inline constexpr std::uint32_t kImpLevelImpersonate = 3;
inline constexpr std::uint32_t kEoacNone = 0;
}  // namespace rpc

// IWbemClassObject.
class WbemClassObject {
public:
    virtual ~WbemClassObject() = default;
    // Get(name, 0).
    virtual std::expected<Variant, Hresult> get(std::u16string_view name) const = 0;
    // Put(name, 0, value, 0).
    virtual Hresult put(std::u16string_view name, const Variant& value) = 0;
    // GetMethod(name): the in-parameters' class (null when the method takes none).
    virtual std::expected<std::unique_ptr<WbemClassObject>, Hresult> get_method_in_parameters(
        std::u16string_view method) const = 0;
    virtual std::expected<std::unique_ptr<WbemClassObject>, Hresult> spawn_instance() const = 0;
};

// IEnumWbemClassObject.
class WbemEnumerator {
public:
    virtual ~WbemEnumerator() = default;
    // Next(timeout, 1): the object and S_OK; no object with WBEM_S_FALSE at the end or WBEM_S_TIMEDOUT
    // when the wait ran out; a negative result when the call failed.
    virtual std::expected<std::unique_ptr<WbemClassObject>, Hresult> next(std::int32_t timeout_ms) = 0;
};

// IWbemServices.
class WbemServices {
public:
    virtual ~WbemServices() = default;
    // CoSetProxyBlanket on this proxy, with no principal name and no identity.
    virtual Hresult set_proxy_blanket(std::uint32_t authn, std::uint32_t authz, std::uint32_t authn_level,
                                      std::uint32_t imp_level, std::uint32_t capabilities) = 0;
    virtual std::expected<std::unique_ptr<WbemEnumerator>, Hresult> exec_query(std::u16string_view language,
                                                                               std::u16string_view query,
                                                                               std::int32_t flags) const = 0;
    // GetObject(path, 0, NULL).
    virtual std::expected<std::unique_ptr<WbemClassObject>, Hresult> get_object(
        std::u16string_view path) const = 0;
    // ExecMethod(object path, method, 0, NULL, in-parameters): the out-parameters.
    virtual std::expected<std::unique_ptr<WbemClassObject>, Hresult> exec_method(
        std::u16string_view object_path, std::u16string_view method, const WbemClassObject* in) const = 0;
};

// IWbemLocator.
class WbemLocator {
public:
    virtual ~WbemLocator() = default;
    // ConnectServer(namespace, no user, no password, no locale, 0, no authority, no context).
    virtual std::expected<std::unique_ptr<WbemServices>, Hresult> connect_server(
        std::u16string_view name_space) const = 0;
};

class WmiSystem {
public:
    virtual ~WmiSystem() = default;
    // CoCreateInstance(WbemLocator, NULL, CLSCTX_INPROC_SERVER, IWbemLocator).
    virtual std::expected<std::unique_ptr<WbemLocator>, Hresult> create_locator() const = 0;
    // PropVariantToBSTR over the VARIANT.
    virtual std::expected<std::u16string, Hresult> variant_to_bstr(const Variant& value) const = 0;
    // VariantToUInt32.
    virtual std::expected<std::uint32_t, Hresult> variant_to_uint32(const Variant& value) const = 0;
    // SafeArrayGetLBound, SafeArrayGetUBound and SafeArrayGetElement of a one-dimensional array.
    virtual std::expected<std::int32_t, Hresult> safe_array_lower_bound(const SafeArray& array) const = 0;
    virtual std::expected<std::int32_t, Hresult> safe_array_upper_bound(const SafeArray& array) const = 0;
    virtual std::expected<std::uint32_t, Hresult> safe_array_element(const SafeArray& array,
                                                                     std::int32_t index) const = 0;
};

}  // namespace ostrel::platform::win

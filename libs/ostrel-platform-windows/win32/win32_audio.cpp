/*
 * Implements the audio interfaces of win/ over Windows Core Audio, turning each COM call's HRESULT
 * into either a value or an error. Win32AudioSystem creates the two entry objects: an enumerator,
 * which leads to collections and devices and from a device to its volume control and property
 * store, and a policy object, which changes the default endpoint. Each wrapper holds its own
 * counted reference, so it stays usable after the object that produced it is destroyed. Property
 * values leave the store as plain copies, and prop_variant_to_string_alloc rebuilds a Windows
 * value from such a copy when a text is wanted.
 */
#include "ostrel-platform-windows/win32/win32_audio.hpp"

#include <windows.h>
// After windows.h, which they need.
#include <endpointvolume.h>
#include <mmdeviceapi.h>
#include <propsys.h>
#include <propvarutil.h>

#include <cwchar>

#include "ostrel-platform-windows/win32/com_support.hpp"
#include "ostrel-platform-windows/win32/declare/policy_config.hpp"

namespace ostrel::platform::win32 {
namespace {

// TYPE_E_TYPEMISMATCH: a property value of a type the interface's PropVariant cannot carry.
constexpr win::Hresult kTypeMismatch = static_cast<win::Hresult>(0x80028CA0u);

PROPERTYKEY to_property_key(const win::PropertyKeyId& key) {
    PROPERTYKEY out{};
    out.fmtid = to_guid(key.format);
    out.pid = key.id;
    return out;
}

// The property store's value in the interface's shape. Types other than text keep only their type.
win::PropVariant from_prop_variant(const PROPVARIANT& value) {
    // The type is recorded even when the payload is not, so a caller can tell an unsupported value
    // from an absent one. A VT_UI4 value, for example, leaves with type 19 and empty text, and
    // prop_variant_to_string_alloc later answers kTypeMismatch for it.
    win::PropVariant out{.type = value.vt};
    if (value.vt == VT_LPWSTR && value.pwszVal) out.text = utf16(value.pwszVal, std::wcslen(value.pwszVal));
    // A BSTR carries its own length, so NULs inside it survive, whereas the VT_LPWSTR text above
    // ends at its first NUL. A null pointer of either type leaves the text empty.
    if (value.vt == VT_BSTR && value.bstrVal) out.text = utf16(value.bstrVal, SysStringLen(value.bstrVal));
    return out;
}

class Win32PropertyStore final : public win::PropertyStore {
public:
    explicit Win32PropertyStore(ComPtr<IPropertyStore> store) : store_(std::move(store)) {}

    std::expected<win::PropVariant, win::Hresult> get_value(const win::PropertyKeyId& key) const override {
        const PROPERTYKEY property = to_property_key(key);
        PROPVARIANT value;
        // Makes the value a valid VT_EMPTY before the store sees it; an uninitialised one would
        // hold a random type and pointer.
        PropVariantInit(&value);
        const HRESULT hr = store_->GetValue(property, &value);
        if (FAILED(hr)) return std::unexpected(static_cast<win::Hresult>(hr));
        // The text has to be copied before PropVariantClear, which frees the string the value
        // points to.
        win::PropVariant out = from_prop_variant(value);
        PropVariantClear(&value);
        return out;
    }

private:
    ComPtr<IPropertyStore> store_;
};

// Volume and mute of one endpoint. The setters are const because they change the device's state,
// not the pointer held here.
class Win32EndpointVolume final : public win::AudioEndpointVolume {
public:
    explicit Win32EndpointVolume(ComPtr<IAudioEndpointVolume> volume) : volume_(std::move(volume)) {}

    std::expected<float, win::Hresult> get_master_volume_level_scalar() const override {
        float level = 0;
        const HRESULT hr = volume_->GetMasterVolumeLevelScalar(&level);
        if (FAILED(hr)) return std::unexpected(static_cast<win::Hresult>(hr));
        return level;
    }
    win::Hresult set_master_volume_level_scalar(float level, const win::Guid& event_context) const override {
        // The call takes the context by address, so the converted GUID needs a local that lasts
        // until it returns. Windows passes it on with the change notification, which lets a
        // listener recognise changes it made itself.
        const GUID context = to_guid(event_context);
        return volume_->SetMasterVolumeLevelScalar(level, &context);
    }
    std::expected<bool, win::Hresult> get_mute() const override {
        BOOL mute = FALSE;
        const HRESULT hr = volume_->GetMute(&mute);
        if (FAILED(hr)) return std::unexpected(static_cast<win::Hresult>(hr));
        // A BOOL is an int, so any non-zero value counts as muted.
        return mute != FALSE;
    }
    win::Hresult set_mute(bool mute, const win::Guid& event_context) const override {
        const GUID context = to_guid(event_context);
        return volume_->SetMute(mute ? TRUE : FALSE, &context);
    }

private:
    ComPtr<IAudioEndpointVolume> volume_;
};

class Win32MmDevice final : public win::MmDevice {
public:
    explicit Win32MmDevice(ComPtr<IMMDevice> device) : device_(std::move(device)) {}

    std::expected<std::u16string, win::Hresult> get_id() const override {
        LPWSTR id = nullptr;
        const HRESULT hr = device_->GetId(&id);
        if (FAILED(hr)) return std::unexpected(static_cast<win::Hresult>(hr));
        // GetId hands over memory that the caller must free; take_co_task_text copies the id and
        // frees it.
        return take_co_task_text(id);
    }
    std::expected<std::uint32_t, win::Hresult> get_state() const override {
        DWORD state = 0;
        const HRESULT hr = device_->GetState(&state);
        if (FAILED(hr)) return std::unexpected(static_cast<win::Hresult>(hr));
        return state;
    }
    std::expected<win::DataFlow, win::Hresult> get_data_flow() const override {
        ComPtr<IMMEndpoint> endpoint;
        // The direction is not part of IMMDevice, so the same object is asked for its IMMEndpoint
        // interface first; either step can fail.
        HRESULT hr = device_.As(&endpoint);
        if (FAILED(hr)) return std::unexpected(static_cast<win::Hresult>(hr));
        EDataFlow flow = eRender;
        hr = endpoint->GetDataFlow(&flow);
        if (FAILED(hr)) return std::unexpected(static_cast<win::Hresult>(hr));
        // The number is carried over unchanged, so win::DataFlow must number its values as
        // EDataFlow does.
        return static_cast<win::DataFlow>(flow);
    }
    ObjectResult<win::AudioEndpointVolume> activate_endpoint_volume() const override {
        ComPtr<IAudioEndpointVolume> volume;
        // The cast to void** removes type checking: the interface id and the ComPtr's type must
        // name the same interface, or later calls would go through the wrong method table.
        const HRESULT hr = device_->Activate(__uuidof(IAudioEndpointVolume), CLSCTX_ALL, nullptr,
                                             reinterpret_cast<void**>(volume.GetAddressOf()));
        return wrap<win::AudioEndpointVolume, Win32EndpointVolume>(hr, std::move(volume));
    }
    ObjectResult<win::PropertyStore> open_property_store(std::uint32_t access) const override {
        ComPtr<IPropertyStore> store;
        // GetAddressOf does not release what the pointer already holds, which is fine here because
        // the pointer is new and empty.
        const HRESULT hr = device_->OpenPropertyStore(access, store.GetAddressOf());
        return wrap<win::PropertyStore, Win32PropertyStore>(hr, std::move(store));
    }

private:
    ComPtr<IMMDevice> device_;
};

class Win32DeviceCollection final : public win::MmDeviceCollection {
public:
    explicit Win32DeviceCollection(ComPtr<IMMDeviceCollection> collection)
        : collection_(std::move(collection)) {}

    std::expected<std::uint32_t, win::Hresult> get_count() const override {
        UINT count = 0;
        const HRESULT hr = collection_->GetCount(&count);
        if (FAILED(hr)) return std::unexpected(static_cast<win::Hresult>(hr));
        return count;
    }
    // Valid indexes run from 0 to get_count() - 1. The index is not checked here; the collection's
    // own failure code is returned for others.
    ObjectResult<win::MmDevice> item(std::uint32_t index) const override {
        ComPtr<IMMDevice> device;
        const HRESULT hr = collection_->Item(index, device.GetAddressOf());
        return wrap<win::MmDevice, Win32MmDevice>(hr, std::move(device));
    }

private:
    ComPtr<IMMDeviceCollection> collection_;
};

class Win32DeviceEnumerator final : public win::MmDeviceEnumerator {
public:
    explicit Win32DeviceEnumerator(ComPtr<IMMDeviceEnumerator> enumerator)
        : enumerator_(std::move(enumerator)) {}

    ObjectResult<win::MmDevice> get_device(std::u16string_view id) const override {
        ComPtr<IMMDevice> device;
        // The view need not end in a NUL, so a terminated copy is passed. That temporary lives
        // until the end of the full expression, which covers the call.
        const HRESULT hr = enumerator_->GetDevice(wide(id).c_str(), device.GetAddressOf());
        return wrap<win::MmDevice, Win32MmDevice>(hr, std::move(device));
    }
    ObjectResult<win::MmDevice> get_default_audio_endpoint(win::DataFlow flow,
                                                           win::Role role) const override {
        ComPtr<IMMDevice> device;
        // Flow and role are cast by number, as in get_data_flow. Having no endpoint for the pair
        // is reported as a failure code, not as a null device.
        const HRESULT hr = enumerator_->GetDefaultAudioEndpoint(
            static_cast<EDataFlow>(flow), static_cast<ERole>(role), device.GetAddressOf());
        return wrap<win::MmDevice, Win32MmDevice>(hr, std::move(device));
    }
    ObjectResult<win::MmDeviceCollection> enum_audio_endpoints(win::DataFlow flow,
                                                               std::uint32_t state_mask) const override {
        ComPtr<IMMDeviceCollection> collection;
        // The mask is passed on unchanged, as DEVICE_STATE bits that can be combined with OR.
        const HRESULT hr = enumerator_->EnumAudioEndpoints(static_cast<EDataFlow>(flow), state_mask,
                                                           collection.GetAddressOf());
        return wrap<win::MmDeviceCollection, Win32DeviceCollection>(hr, std::move(collection));
    }

private:
    ComPtr<IMMDeviceEnumerator> enumerator_;
};

class Win32PolicyConfig final : public win::PolicyConfig {
public:
    explicit Win32PolicyConfig(ComPtr<PolicyConfigInterface> policy) : policy_(std::move(policy)) {}

    win::Hresult set_default_endpoint(std::u16string_view device_id, win::Role role) const override {
        // Changes the default for the given role alone; a caller that wants the device to be the
        // default for several roles calls once per role.
        return policy_->SetDefaultEndpoint(wide(device_id).c_str(), static_cast<ERole>(role));
    }

private:
    ComPtr<PolicyConfigInterface> policy_;
};

}  // namespace

// COM must already be initialised on the calling thread, since nothing here does it; otherwise
// CoCreateInstance fails and that code is returned.
ObjectResult<win::MmDeviceEnumerator> Win32AudioSystem::create_device_enumerator() const {
    ComPtr<IMMDeviceEnumerator> enumerator;
    const HRESULT hr = CoCreateInstance(__uuidof(MMDeviceEnumerator), nullptr, CLSCTX_ALL,
                                        IID_PPV_ARGS(enumerator.GetAddressOf()));
    return wrap<win::MmDeviceEnumerator, Win32DeviceEnumerator>(hr, std::move(enumerator));
}

ObjectResult<win::PolicyConfig> Win32AudioSystem::create_policy_config() const {
    ComPtr<PolicyConfigInterface> policy;
    // The class and interface ids are spelled out because PolicyConfigInterface has no uuid
    // attached for IID_PPV_ARGS to find. The id and the pointer's type have to be kept in step by
    // hand.
    const HRESULT hr = CoCreateInstance(kClsidPolicyConfigClient, nullptr, CLSCTX_ALL, kIidPolicyConfig,
                                        reinterpret_cast<void**>(policy.GetAddressOf()));
    return wrap<win::PolicyConfig, Win32PolicyConfig>(hr, std::move(policy));
}

std::expected<std::u16string, win::Hresult> Win32AudioSystem::prop_variant_to_string_alloc(
    const win::PropVariant& value) const {
    // Built again in Windows' shape: the interface's PropVariant carries text only.
    PROPVARIANT source;
    PropVariantInit(&source);
    // Declared outside the switch because a VT_LPWSTR source borrows this buffer until the
    // conversion is done.
    std::wstring text = wide(value.text);
    switch (value.type) {
        case VT_EMPTY:
        case VT_NULL:
            source.vt = value.type;
            break;
        case VT_LPWSTR:
            source.vt = VT_LPWSTR;
            // Borrowed, not owned: calling PropVariantClear on the source would hand the string's
            // own buffer to COM's allocator, so cleanup below is done by type instead.
            source.pwszVal = text.data();
            break;
        case VT_BSTR:
            source.vt = VT_BSTR;
            // A BSTR needs its length stored in front of the characters, so it cannot borrow the
            // buffer and is allocated. A null result means out of memory, and nothing needs
            // freeing on that return.
            source.bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
            if (!source.bstrVal) return std::unexpected(static_cast<win::Hresult>(E_OUTOFMEMORY));
            break;
        default:
            return std::unexpected(kTypeMismatch);
    }
    PWSTR converted = nullptr;
    const HRESULT hr = PropVariantToStringAlloc(source, &converted);
    // Runs before the result is checked, so the BSTR is freed whether or not the conversion
    // succeeded.
    if (source.vt == VT_BSTR) SysFreeString(source.bstrVal);
    if (FAILED(hr)) return std::unexpected(static_cast<win::Hresult>(hr));
    return take_co_task_text(converted);
}

win::Hresult Win32AudioSystem::prop_variant_clear(win::PropVariant& value) const {
    // The interface's value owns no Windows memory (get_value cleared what Windows gave), so clearing
    // it is emptying it.
    value = win::PropVariant{};
    return S_OK;
}

}  // namespace ostrel::platform::win32

#pragma once
// The Windows Runtime's activation and string functions of combase.dll. MinGW-w64 declares them
// (roapi.h, winstring.h) but imports them through API sets that not every system resolves, so they
// are looked up in combase.dll itself when first used; a system without them has no Windows Runtime.
#include <windows.h>
// After windows.h, which they need.
#include <inspectable.h>
#include <winstring.h>

#include <string_view>
#include <type_traits>

namespace ostrel::platform::win32::declare {

struct WinRtRuntime {
    HRESULT(WINAPI* get_activation_factory)(HSTRING class_id, REFIID iid, void** factory) = nullptr;
    HRESULT(WINAPI* activate_instance)(HSTRING class_id, IInspectable** instance) = nullptr;
    HRESULT(WINAPI* create_string)(LPCWSTR text, UINT32 length, HSTRING* string) = nullptr;
    HRESULT(WINAPI* delete_string)(HSTRING string) = nullptr;

    bool available() const {
        return get_activation_factory && activate_instance && create_string && delete_string;
    }
};

// Looked up once per process.
inline const WinRtRuntime& winrt_runtime() {
    static const WinRtRuntime runtime = [] {
        WinRtRuntime r;
        const HMODULE combase = LoadLibraryW(L"combase.dll");
        if (!combase) return r;
        const auto find = [&](auto& slot, const char* name) {
            slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(
                reinterpret_cast<void*>(GetProcAddress(combase, name)));
        };
        find(r.get_activation_factory, "RoGetActivationFactory");
        find(r.activate_instance, "RoActivateInstance");
        find(r.create_string, "WindowsCreateString");
        find(r.delete_string, "WindowsDeleteString");
        return r;
    }();
    return runtime;
}

// An HSTRING of our own, deleted when it goes.
class HString {
public:
    HString() = default;
    HString(const HString&) = delete;
    HString& operator=(const HString&) = delete;
    ~HString() {
        if (string_) winrt_runtime().delete_string(string_);
    }
    HRESULT assign(std::u16string_view text) {
        return winrt_runtime().create_string(reinterpret_cast<LPCWSTR>(text.data()),
                                             static_cast<UINT32>(text.size()), &string_);
    }
    HSTRING get() const { return string_; }

private:
    HSTRING string_ = nullptr;
};

// REGDB_E_CLASSNOTREG: what a class the system does not have answers; a system without the runtime
// answers it for every class.
inline constexpr HRESULT kClassNotRegistered = static_cast<HRESULT>(0x80040154u);

// IAsyncInfo's interface id, which MinGW-w64 declares (asyncinfo.h) but no import library defines.
inline constexpr GUID kIidAsyncInfo = {
    0x00000036, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// IAsyncOperation<T>: IInspectable, then put_Completed, get_Completed and GetResults. Its interface id
// depends on T; a pointer handed out by the runtime already is one, so only its slots are named here,
// GetResults with T as the type it writes.
template <class Result>
struct IAsyncOperationOf : IInspectable {
    virtual HRESULT STDMETHODCALLTYPE put_Completed(IUnknown* handler) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Completed(IUnknown** handler) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetResults(Result* results) = 0;
};

}  // namespace ostrel::platform::win32::declare

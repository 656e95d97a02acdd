#pragma once
// What the COM-based families of this backend share: counted interface pointers, texts Windows hands
// over in COM's memory, GUIDs in Windows' own shape, and the answer of a call that hands back an object
// (a success without one is a null pointer, as the interfaces promise).
#include <windows.h>
// After windows.h, which they need.
#include <objbase.h>
#include <wrl/client.h>

#include <cstring>
#include <cwchar>
#include <expected>
#include <memory>
#include <string>
#include <string_view>

#include "ostrel-platform-windows/win/com_types.hpp"
#include "ostrel-platform-windows/win/types.hpp"
#include "ostrel-platform-windows/win32/handles.hpp"

namespace ostrel::platform::win32 {

using Microsoft::WRL::ComPtr;

template <class T>
using ObjectResult = std::expected<std::unique_ptr<T>, win::Hresult>;

// A NUL-terminated text that Windows allocated with CoTaskMemAlloc, copied and freed.
inline std::u16string take_co_task_text(wchar_t* text) {
    if (!text) return {};
    std::u16string copy = utf16(text, std::wcslen(text));
    CoTaskMemFree(text);
    return copy;
}

inline GUID to_guid(const win::Guid& guid) {
    GUID out{};
    out.Data1 = guid.data1;
    out.Data2 = guid.data2;
    out.Data3 = guid.data3;
    std::memcpy(out.Data4, guid.data4.data(), sizeof out.Data4);
    return out;
}

// An object a call handed back, owned by the wrapper `Wrapper` made from it; null stays null.
template <class Interface, class Wrapper, class Raw, class... Extra>
ObjectResult<Interface> wrap(HRESULT hr, ComPtr<Raw> object, Extra&&... extra) {
    if (FAILED(hr)) return std::unexpected(static_cast<win::Hresult>(hr));
    if (!object) return std::unique_ptr<Interface>();
    return std::make_unique<Wrapper>(std::move(object), std::forward<Extra>(extra)...);
}

}  // namespace ostrel::platform::win32

#pragma once
// The system's handles and texts in the shapes of the win/ interfaces, and back. A handle travels as
// its address; UTF-16 text is the system's wide text (wchar_t is 16 bits on Windows).
#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "ostrel-platform-windows/win/types.hpp"

namespace ostrel::platform::win32 {

template <class Handle>
Handle to_handle(std::uint64_t value) {
    return reinterpret_cast<Handle>(static_cast<std::uintptr_t>(value));
}
template <class Handle>
std::uint64_t from_handle(Handle handle) {
    return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(handle));
}
inline HWND to_hwnd(win::Hwnd window) { return to_handle<HWND>(window); }

// A NUL-terminated copy, for the calls that take a C string.
inline std::wstring wide(std::u16string_view text) { return std::wstring(text.begin(), text.end()); }
inline std::u16string utf16(const wchar_t* text, std::size_t length) {
    return std::u16string(reinterpret_cast<const char16_t*>(text), length);
}

inline win::Rect from_rect(const RECT& rect) {
    return win::Rect{static_cast<std::int32_t>(rect.left), static_cast<std::int32_t>(rect.top),
                     static_cast<std::int32_t>(rect.right), static_cast<std::int32_t>(rect.bottom)};
}
inline RECT to_rect(const win::Rect& rect) { return RECT{rect.left, rect.top, rect.right, rect.bottom}; }

}  // namespace ostrel::platform::win32

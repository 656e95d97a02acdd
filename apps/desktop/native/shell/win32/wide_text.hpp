#pragma once
// The program's UTF-8 text as the system's wide text, and back.
#include <windows.h>

#include <string>
#include <string_view>

#include "ostrel-platform-windows/utf16.hpp"

namespace ostrel::desktop::shell::win32 {

inline std::wstring wide(std::string_view utf8) {
    const std::u16string units = platform::to_utf16(utf8);
    return std::wstring(units.begin(), units.end());
}

inline std::string narrow(std::wstring_view text) {
    return platform::from_utf16(
        std::u16string_view(reinterpret_cast<const char16_t*>(text.data()), text.size()));
}

// "what (error N)", the way the program's other Windows errors read.
inline std::string system_error_text(std::string_view what, DWORD error = GetLastError()) {
    return std::string(what) + " (error " + std::to_string(error) + ")";
}

}  // namespace ostrel::desktop::shell::win32

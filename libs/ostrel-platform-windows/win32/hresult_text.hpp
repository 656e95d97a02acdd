#pragma once
// The text Windows gives for a failure code, followed by the code itself: "Element not found.
// (0x80070490)". Facilities that fail with a text (toasts, the start-up task) report it this way.
#include <windows.h>

#include <fmt/format.h>

#include <string>

#include "ostrel-platform-windows/utf16.hpp"

namespace ostrel::platform::win32 {

inline std::string hresult_text(HRESULT hr) {
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        static_cast<DWORD>(hr), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::u16string message;
    if (length > 0 && text) message.assign(reinterpret_cast<const char16_t*>(text), length);
    if (text) LocalFree(text);
    while (!message.empty() && (message.back() == u'\n' || message.back() == u'\r' || message.back() == u' '))
        message.pop_back();
    const std::string code = fmt::format("(0x{:08X})", static_cast<std::uint32_t>(hr));
    if (message.empty()) return "Error " + code;
    return from_utf16(message) + " " + code;
}

}  // namespace ostrel::platform::win32

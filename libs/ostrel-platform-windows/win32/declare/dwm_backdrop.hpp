#pragma once
// The window attribute of DWM that picks a window's system backdrop (Windows 11 22H2 and later), which
// Debian's MinGW-w64 headers do not name.
#include <windows.h>

namespace ostrel::platform::win32::declare {

// DWMWA_SYSTEMBACKDROP_TYPE: a DWORD of the DWM_SYSTEMBACKDROP_TYPE values (0 auto, 1 none, 2 main
// window, 3 transient window, 4 tabbed window).
inline constexpr DWORD kDwmwaSystemBackdropType = 38;

}  // namespace ostrel::platform::win32::declare

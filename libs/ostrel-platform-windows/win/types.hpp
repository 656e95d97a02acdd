#pragma once
// The shapes Windows answers in, shared by the system interfaces of this folder: handles, rectangles,
// error codes and the flag values the window and input logic passes through unchanged.
#include <cstdint>

#include "ostrel-engine/platform_ops.hpp"

namespace ostrel::platform::win {

// A window handle (HWND); never 0 for a window that exists.
using Hwnd = engine::WindowHandle;
// A monitor handle (HMONITOR).
using Hmonitor = std::uint64_t;
// A process handle from OpenProcess.
using ProcessHandle = std::uint64_t;
// A COM or system result code (HRESULT): negative for failures.
using Hresult = std::int32_t;
// A Win32 error code (GetLastError).
using Win32Error = std::uint32_t;

// RECT: right and bottom are exclusive.
struct Rect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    bool operator==(const Rect&) const = default;
};

struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool operator==(const Point&) const = default;
};

// Win32 error codes the logic tells apart.
inline constexpr Win32Error kErrorSuccess = 0;
inline constexpr Win32Error kErrorFileNotFound = 2;
inline constexpr Win32Error kErrorPathNotFound = 3;
inline constexpr Win32Error kErrorAccessDenied = 5;
inline constexpr Win32Error kErrorInvalidHandle = 6;
inline constexpr Win32Error kErrorSharingViolation = 32;
inline constexpr Win32Error kErrorNotSupported = 50;
inline constexpr Win32Error kErrorInvalidParameter = 87;
inline constexpr Win32Error kErrorInsufficientBuffer = 122;
inline constexpr Win32Error kErrorBadPathname = 161;
inline constexpr Win32Error kErrorCancelled = 1223;
inline constexpr Win32Error kErrorInvalidWindowHandle = 1400;
inline constexpr Win32Error kAppModelErrorNoApplication = 15703;

inline constexpr Hresult kSOk = 0;
inline constexpr Hresult kSFalse = 1;
inline constexpr Hresult kEFail = static_cast<Hresult>(0x80004005u);
inline constexpr std::uint32_t kFacilityWin32 = 7;

// HRESULT_FROM_WIN32: a Win32 code wrapped in the Win32 facility; 0 stays 0.
constexpr Hresult hresult_from_win32(Win32Error code) {
    if (code == 0) return kSOk;
    return static_cast<Hresult>((code & 0xFFFFu) | (kFacilityWin32 << 16) | 0x80000000u);
}

// Extended window styles (GWL_EXSTYLE).
namespace ex_style {
inline constexpr std::uint32_t kTopmost = 0x00000008;
inline constexpr std::uint32_t kToolWindow = 0x00000080;
inline constexpr std::uint32_t kNoActivate = 0x08000000;
}  // namespace ex_style

// ShowWindow commands.
enum class ShowCommand : std::int32_t {
    Hide = 0,
    ShowNormal = 1,
    ShowMinimized = 2,
    Maximize = 3,  // also SW_SHOWMAXIMIZED
    ShowNoActivate = 4,
    Show = 5,
    Minimize = 6,
    Restore = 9,
};

// GetWindow relations.
enum class WindowRelation : std::uint32_t { Next = 2, Previous = 3 };

// SetWindowPos flags.
namespace swp {
inline constexpr std::uint32_t kNoSize = 0x0001;
inline constexpr std::uint32_t kNoMove = 0x0002;
inline constexpr std::uint32_t kNoZOrder = 0x0004;
inline constexpr std::uint32_t kNoActivate = 0x0010;
}  // namespace swp

// The insert-after values of SetWindowPos that are not windows. Real handles never take these values.
inline constexpr Hwnd kHwndTop = 0;
inline constexpr Hwnd kHwndBottom = 1;
inline constexpr Hwnd kHwndTopmost = static_cast<Hwnd>(-1);
inline constexpr Hwnd kHwndNoTopmost = static_cast<Hwnd>(-2);

// MONITORINFO flags.
inline constexpr std::uint32_t kMonitorInfoPrimary = 0x1;

}  // namespace ostrel::platform::win

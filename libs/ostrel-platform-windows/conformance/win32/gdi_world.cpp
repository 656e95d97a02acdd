/*
 * Puts windows of one solid colour on the screen, so that a case can read back pixels it knows.
 * Each window is painted by its class's background brush and returned once the screen shows its
 * colour. The windows live until the world is destroyed, which must happen on the thread that made
 * them.
 */
#include "ostrel-platform-windows/conformance/gdi_world.hpp"

#include <windows.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "ostrel-platform-windows/conformance/win32/messages.hpp"
#include "ostrel-platform-windows/win32/handles.hpp"

namespace ostrel::platform::conformance {
namespace {

// Reads the screen itself through its device context, not the window's own, so it sees what is
// really displayed.
COLORREF screen_pixel(std::int32_t x, std::int32_t y) {
    const HDC screen = GetDC(nullptr);
    const COLORREF pixel = GetPixel(screen, x, y);
    ReleaseDC(nullptr, screen);
    return pixel;
}

}  // namespace

struct GdiWorld::State {
    std::vector<HWND> made{};
};

GdiWorld::GdiWorld(const Backend&) : state_(new State{}) {}

GdiWorld::~GdiWorld() {
    for (HWND window : state_->made) DestroyWindow(window);
    pump_messages();
}

win::Hwnd GdiWorld::make_painted_window(const win::Rect& rect, win::ColorRef colour) {
    // The class's background brush paints the whole window; one class per colour.
    const std::wstring class_name = L"OstrelConformancePainted" + std::to_wstring(colour);
    WNDCLASSW window_class{};
    window_class.lpfnWndProc = DefWindowProcW;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.hbrBackground = CreateSolidBrush(colour);
    window_class.lpszClassName = class_name.c_str();
    if (RegisterClassW(&window_class) == 0) {
        const DWORD error = GetLastError();
        // A registered class owns its brush; a failed registration leaves it with us. If the class
        // exists already, its earlier brush has the same colour.
        DeleteObject(window_class.hbrBackground);
        if (error != ERROR_CLASS_ALREADY_EXISTS) throw std::runtime_error("RegisterClassW failed");
    }
    const HWND window = CreateWindowExW(WS_EX_TOPMOST, class_name.c_str(), L"painted", WS_POPUP | WS_VISIBLE,
                                        rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                                        nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (window == nullptr) throw std::runtime_error("CreateWindowExW failed: is there a display?");
    state_->made.push_back(window);
    UpdateWindow(window);
    const std::int32_t x = (rect.left + rect.right) / 2;
    const std::int32_t y = (rect.top + rect.bottom) / 2;
    // Painting a window does not mean the screen shows it yet, so the wait looks at the middle
    // pixel.
    pump_until([&] { return screen_pixel(x, y) == colour; });
    return win32::from_handle(window);
}

}  // namespace ostrel::platform::conformance

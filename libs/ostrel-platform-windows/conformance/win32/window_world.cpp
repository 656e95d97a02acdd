/*
 * Makes real windows on the calling thread and lists their handles in State, so that whatever a
 * case leaves open is destroyed with the world. Making, closing and the world's end each finish by
 * taking the messages waiting on the thread's queue. Windows belong to the thread that made them,
 * so one thread has to make, use and destroy a world.
 */
#include "ostrel-platform-windows/conformance/window_world.hpp"

#include <windows.h>

#include <algorithm>
#include <stdexcept>

#include "ostrel-platform-windows/conformance/win32/messages.hpp"
#include "ostrel-platform-windows/win32/handles.hpp"

namespace ostrel::platform::conformance {
namespace {

using win32::from_handle;
using win32::to_hwnd;
using win32::wide;

// The world's classes answer every message as a plain window does.
void register_plain_class(const std::wstring& name) {
    WNDCLASSW window_class{};
    window_class.lpfnWndProc = DefWindowProcW;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.lpszClassName = name.c_str();
    // A class outlives the windows made from it, so a second window of the same class finds it
    // registered; that counts as success.
    if (RegisterClassW(&window_class) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        throw std::runtime_error("RegisterClassW failed");
}

}  // namespace

struct WindowWorld::State {
    std::vector<win::Hwnd> made{};
};

WindowWorld::WindowWorld(const Backend&) : state_(new State{}) {}

WindowWorld::~WindowWorld() {
    for (win::Hwnd window : state_->made) DestroyWindow(to_hwnd(window));
    settle();
}

win::Hwnd WindowWorld::make_window(const WorldWindow& wanted) {
    const std::wstring class_name = wide(wanted.class_name);
    register_plain_class(class_name);
    const win::Rect& r = wanted.rect;
    // The rectangle holds edges and the call takes a size: {100, 100, 500, 400} becomes 400 by 300
    // at 100, 100.
    const HWND window = CreateWindowExW(wanted.ex_style, class_name.c_str(), wide(wanted.title).c_str(),
                                        WS_POPUP, r.left, r.top, r.right - r.left, r.bottom - r.top, nullptr,
                                        nullptr, GetModuleHandleW(nullptr), nullptr);
    // Without a display server Wine makes no window at all; the Windows test phase runs under one.
    if (window == nullptr) throw std::runtime_error("CreateWindowExW failed: is there a display?");
    for (const std::u16string& child_class : wanted.child_classes) {
        const std::wstring name = wide(child_class);
        register_plain_class(name);
        CreateWindowExW(0, name.c_str(), L"", WS_CHILD, 0, 0, 10, 10, window, nullptr,
                        GetModuleHandleW(nullptr), nullptr);
    }
    if (wanted.visible) ShowWindow(window, SW_SHOWNOACTIVATE);
    state_->made.push_back(from_handle(window));
    settle();
    return from_handle(window);
}

void WindowWorld::close_window(win::Hwnd window) {
    // Taken off the list first, or the destructor would destroy the same handle value again.
    std::erase(state_->made, window);
    DestroyWindow(to_hwnd(window));
    settle();
}

void WindowWorld::settle() { pump_messages(); }

std::uint32_t WindowWorld::own_process_id() const { return GetCurrentProcessId(); }

}  // namespace ostrel::platform::conformance

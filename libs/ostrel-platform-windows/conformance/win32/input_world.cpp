/*
 * Opens windows that collect the characters typed into them, so that a case can check simulated
 * input. The window procedure appends each WM_CHAR to a string whose address sits in the window's
 * user data. Messages arrive only while this thread pumps them, so received_text pumps before it
 * reads.
 */
#include "ostrel-platform-windows/conformance/input_world.hpp"

#include <windows.h>

#include <stdexcept>
#include <vector>

#include "ostrel-platform-windows/conformance/win32/messages.hpp"
#include "ostrel-platform-windows/win32/handles.hpp"

namespace ostrel::platform::conformance {
namespace {

constexpr wchar_t kClassName[] = L"OstrelConformanceTyping";

// The typed text, kept with the window.
LRESULT CALLBACK typing_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_CHAR) {
        // Null until make_focused_window has stored the string, since creation already sends
        // messages.
        auto* text = reinterpret_cast<std::u16string*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        // Enter arrives as a carriage return.
        if (text != nullptr) *text += wparam == L'\r' ? u'\n' : static_cast<char16_t>(wparam);
        return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace

struct InputWorld::State {
    // Each string has its own allocation, so its address stays valid for the window when the
    // vector grows.
    std::vector<std::pair<HWND, std::unique_ptr<std::u16string>>> made{};
};

InputWorld::InputWorld(const Backend&) : state_(new State{}) {
    WNDCLASSW window_class{};
    window_class.lpfnWndProc = typing_procedure;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.lpszClassName = kClassName;
    // The class outlives a world, so a later one in the same process finds it registered and uses
    // it.
    if (RegisterClassW(&window_class) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        throw std::runtime_error("RegisterClassW failed");
}

InputWorld::~InputWorld() {
    // The windows go first, while the strings they point to still exist.
    for (auto& [window, text] : state_->made) DestroyWindow(window);
    pump_messages();
}

win::Hwnd InputWorld::make_focused_window() {
    const HWND window = CreateWindowExW(0, kClassName, L"typing", WS_POPUP | WS_VISIBLE, 100, 100, 300, 200,
                                        nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (window == nullptr) throw std::runtime_error("CreateWindowExW failed: is there a display?");
    auto text = std::make_unique<std::u16string>();
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(text.get()));
    state_->made.emplace_back(window, std::move(text));
    SetForegroundWindow(window);
    SetFocus(window);
    pump_messages();
    return win32::from_handle(window);
}

std::u16string InputWorld::received_text(win::Hwnd window, std::size_t units) {
    const HWND hwnd = win32::to_hwnd(window);
    const std::u16string* text = nullptr;
    for (const auto& [made, typed] : state_->made)
        if (made == hwnd) text = typed.get();
    // A window this world did not make gives empty text at once, without waiting.
    if (text == nullptr) return {};
    // Counts UTF-16 units: a letter and Enter make 2, and a character outside the basic plane
    // makes 2 by itself.
    pump_until([&] { return text->size() >= units; });
    return *text;
}

}  // namespace ostrel::platform::conformance

/*
 * Wraps user32 for windows whose procedures take the interface's types. Registering a class stores
 * its procedure under the class atom, and from then on Windows calls the shared forwarder, which
 * looks the procedure up and calls it with converted arguments. Two maps, each behind its own
 * mutex, hold the procedures and the paints in progress, while a per-thread pair remembers the
 * window creation being handled. Neither mutex is held while a window procedure runs, since a
 * procedure may call back into this code.
 */
#include "ostrel-platform-windows/win32/win32_ui.hpp"

#include <map>
#include <mutex>

#include "ostrel-platform-windows/win32/handles.hpp"

namespace ostrel::platform::win32 {
namespace {

// The one user32 every forwarded procedure is handed: the class outlives whichever object registered it.
const Win32Ui forwarding_ui;

// The procedures by class atom. Entries are never removed, as classes are never unregistered.
std::mutex procedures_mutex;
std::map<ATOM, win::WindowProc>& procedures() {
    static std::map<ATOM, win::WindowProc> by_atom;
    return by_atom;
}

// Returns a copy, so the lock is released before the caller runs the procedure. A procedure that
// registers another class would otherwise block on the mutex its own thread holds. An unknown atom
// gives null.
win::WindowProc procedure_of(HWND window) {
    const auto atom = static_cast<ATOM>(GetClassWord(window, GCW_ATOM));
    std::lock_guard lock(procedures_mutex);
    const auto it = procedures().find(atom);
    return it == procedures().end() ? nullptr : it->second;
}

// The WM_NCCREATE being handled on this thread, so that a procedure asking DefWindowProcW for the
// default hands it the real CREATESTRUCTW. A plain pointer: nothing to destroy at thread exit.
thread_local HWND creating_window = nullptr;
thread_local LPARAM creating_lparam = 0;

// Windows calls this for every message to a window of a class registered here. With no procedure
// on record the message gets the default handling. Only WM_NCCREATE has its lparam replaced;
// WM_CREATE still carries the pointer to the CREATESTRUCTW.
LRESULT CALLBACK forward(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    const win::WindowProc procedure = procedure_of(window);
    if (procedure == nullptr) return DefWindowProcW(window, message, wparam, lparam);
    if (message != WM_NCCREATE)
        return procedure(forwarding_ui, from_handle(window), message, wparam,
                         static_cast<std::int64_t>(lparam));

    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lparam);
    // Creations can nest: if the procedure of window A creates window B while handling
    // WM_NCCREATE, B's message arrives on this thread before A's is finished. The slot then goes
    // from A to B and back to A, so A can still ask for the default afterwards.
    const HWND outer_window = creating_window;
    const LPARAM outer_lparam = creating_lparam;
    creating_window = window;
    creating_lparam = lparam;
    const LRESULT answer = procedure(forwarding_ui, from_handle(window), message, wparam,
                                     reinterpret_cast<std::int64_t>(create->lpCreateParams));
    creating_window = outer_window;
    creating_lparam = outer_lparam;
    return answer;
}

// Only these four fields make the round trip through win::Message; the time and cursor position of
// the rebuilt MSG stay zero.
MSG to_msg(const win::Message& message) {
    MSG msg{};
    msg.hwnd = to_hwnd(message.window);
    msg.message = message.message;
    msg.wParam = static_cast<WPARAM>(message.wparam);
    msg.lParam = static_cast<LPARAM>(message.lparam);
    return msg;
}

// The paints under way, from BeginPaint to EndPaint.
std::mutex paints_mutex;
std::map<HWND, PAINTSTRUCT>& paints() {
    static std::map<HWND, PAINTSTRUCT> by_window;
    return by_window;
}

}  // namespace

// The null instance selects the predefined system cursors. These are shared, so the caller must
// not destroy the result.
std::optional<win::Hcursor> Win32Ui::load_cursor(std::uint32_t id) const {
    const HCURSOR cursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(id));
    if (cursor == nullptr) return std::nullopt;
    return from_handle(cursor);
}

std::uint16_t Win32Ui::register_class(const win::WindowClass& window_class) const {
    const std::wstring name = wide(window_class.name);
    // Fields not set below stay zero. That includes the background brush, so default handling
    // erases nothing and the window must paint its whole area.
    WNDCLASSW wc{};
    wc.lpfnWndProc = forward;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = to_handle<HCURSOR>(window_class.cursor);
    wc.lpszClassName = name.c_str();
    // Under the lock, so that no window of the class meets the forwarder before its procedure is known.
    std::lock_guard lock(procedures_mutex);
    const ATOM atom = RegisterClassW(&wc);
    // A failed registration, such as a name already taken, returns atom 0 and leaves the map as it
    // was.
    if (atom != 0) procedures().insert_or_assign(atom, window_class.procedure);
    return atom;
}

std::optional<win::Hwnd> Win32Ui::create_window(std::uint32_t ex_style, std::u16string_view class_name,
                                                std::u16string_view title, std::uint32_t style,
                                                const win::Rect& rect, std::int64_t create_param) const {
    // Windows wants a size where the rectangle has edges: left 100 and right 500 give a width of
    // 400. The procedure already runs for WM_NCCREATE and WM_CREATE inside this call, before the
    // caller has the handle, and answering 0 to WM_NCCREATE makes the creation fail.
    const HWND window =
        CreateWindowExW(ex_style, wide(class_name).c_str(), wide(title).c_str(), style, rect.left, rect.top,
                        rect.right - rect.left, rect.bottom - rect.top, nullptr, nullptr,
                        GetModuleHandleW(nullptr), reinterpret_cast<void*>(create_param));
    if (window == nullptr) return std::nullopt;
    return from_handle(window);
}

// Windows allows this only on the thread that created the window.
bool Win32Ui::destroy_window(win::Hwnd window) const { return DestroyWindow(to_hwnd(window)) != FALSE; }

std::intptr_t Win32Ui::set_window_long_ptr(win::Hwnd window, std::int32_t index, std::intptr_t value) const {
    return SetWindowLongPtrW(to_hwnd(window), index, value);
}

std::intptr_t Win32Ui::get_window_long_ptr(win::Hwnd window, std::int32_t index) const {
    return GetWindowLongPtrW(to_hwnd(window), index);
}

std::intptr_t Win32Ui::def_window_proc(win::Hwnd window, std::uint32_t message, std::uint64_t wparam,
                                       std::int64_t lparam) const {
    const HWND hwnd = to_hwnd(window);
    LPARAM real = static_cast<LPARAM>(lparam);
    // At this point the procedure holds just the creation parameter, which DefWindowProcW would
    // misread as a CREATESTRUCTW. Comparing the handle keeps the swap to the window whose creation
    // is being handled on this thread.
    if (message == WM_NCCREATE && hwnd == creating_window) real = creating_lparam;
    return DefWindowProcW(hwnd, message, static_cast<WPARAM>(wparam), real);
}

bool Win32Ui::set_timer(win::Hwnd window, std::uint64_t id, std::uint32_t period_ms) const {
    // Without a callback the ticks arrive as WM_TIMER messages at the window's procedure. Setting
    // an id the window already uses replaces that timer.
    return SetTimer(to_hwnd(window), static_cast<UINT_PTR>(id), period_ms, nullptr) != 0;
}

bool Win32Ui::kill_timer(win::Hwnd window, std::uint64_t id) const {
    return KillTimer(to_hwnd(window), static_cast<UINT_PTR>(id)) != FALSE;
}

// The answer has three cases: positive for a message, 0 for WM_QUIT and -1 for a failure. A loop
// that only tests for nonzero would keep running on -1. The output is overwritten in each case.
std::int32_t Win32Ui::get_message(win::Message& out, win::Hwnd window) const {
    MSG msg{};
    const BOOL got = GetMessageW(&msg, to_hwnd(window), 0, 0);
    out = win::Message{from_handle(msg.hwnd), msg.message, static_cast<std::uint64_t>(msg.wParam),
                       static_cast<std::int64_t>(msg.lParam)};
    return got;
}

// Posts the character message for a key press, so it belongs before dispatch_message in the loop.
bool Win32Ui::translate_message(const win::Message& message) const {
    const MSG msg = to_msg(message);
    return TranslateMessage(&msg) != FALSE;
}

std::intptr_t Win32Ui::dispatch_message(const win::Message& message) const {
    const MSG msg = to_msg(message);
    return DispatchMessageW(&msg);
}

bool Win32Ui::invalidate_rect(win::Hwnd window, bool erase) const {
    return InvalidateRect(to_hwnd(window), nullptr, erase ? TRUE : FALSE) != FALSE;
}

std::optional<win::Hdc> Win32Ui::begin_paint(win::Hwnd window) const {
    PAINTSTRUCT paint{};
    const HDC dc = BeginPaint(to_hwnd(window), &paint);
    if (dc == nullptr) return std::nullopt;
    // Locked only after BeginPaint, which may send messages such as WM_ERASEBKGND to the procedure
    // before it returns.
    std::lock_guard lock(paints_mutex);
    paints().insert_or_assign(to_hwnd(window), paint);
    return from_handle(dc);
}

bool Win32Ui::end_paint(win::Hwnd window, win::Hdc dc) const {
    PAINTSTRUCT paint{};
    {
        std::lock_guard lock(paints_mutex);
        const auto it = paints().find(to_hwnd(window));
        // A window with no paint under way, or a device context from another paint, is turned away
        // and the stored entry stays. After a match the entry is gone, so ending the same paint
        // twice returns false the second time.
        if (it == paints().end() || from_handle(it->second.hdc) != dc) return false;
        paint = it->second;
        paints().erase(it);
    }
    return EndPaint(to_hwnd(window), &paint) != FALSE;
}

std::optional<win::Point> Win32Ui::get_cursor_pos() const {
    POINT at{};
    if (!GetCursorPos(&at)) return std::nullopt;
    return win::Point{static_cast<std::int32_t>(at.x), static_cast<std::int32_t>(at.y)};
}

std::expected<void, win::Win32Error> Win32Ui::post_message(win::Hwnd window, std::uint32_t message,
                                                           std::uint64_t wparam, std::int64_t lparam) const {
    // Cleared first, so that the code read after a failure is not one left by an earlier call.
    SetLastError(ERROR_SUCCESS);
    if (PostMessageW(to_hwnd(window), message, static_cast<WPARAM>(wparam), static_cast<LPARAM>(lparam)))
        return {};
    return std::unexpected(GetLastError());
}

// Returns only once the receiving procedure has answered, unlike post_message, which just queues.
std::intptr_t Win32Ui::send_message(win::Hwnd window, std::uint32_t message, std::uint64_t wparam,
                                    std::int64_t lparam) const {
    return SendMessageW(to_hwnd(window), message, static_cast<WPARAM>(wparam), static_cast<LPARAM>(lparam));
}

std::optional<win::Hicon> Win32Ui::load_icon_resource(std::uint32_t resource, std::int32_t size) const {
    // Loaded without LR_SHARED, so the icon belongs to the caller, who frees it with DestroyIcon.
    const HANDLE icon = LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(resource), IMAGE_ICON, size,
                                   size, LR_DEFAULTCOLOR);
    if (icon == nullptr) return std::nullopt;
    return from_handle(icon);
}

// GetIconInfo makes new bitmaps on each call, and the caller deletes them with DeleteObject. A
// black and white icon has no colour bitmap, so that handle is null.
std::optional<win::IconInfo> Win32Ui::get_icon_info(win::Hicon icon) const {
    ICONINFO info{};
    if (!GetIconInfo(to_handle<HICON>(icon), &info)) return std::nullopt;
    return win::IconInfo{.colour = from_handle(info.hbmColor), .mask = from_handle(info.hbmMask)};
}

std::int32_t Win32Ui::message_box(std::u16string_view text, std::u16string_view caption,
                                  std::uint32_t flags) const {
    // There is no owner window. The call blocks until the box is closed, but messages for this
    // thread's other windows are still dispatched meanwhile.
    return MessageBoxW(nullptr, wide(text).c_str(), wide(caption).c_str(), flags);
}

std::uint16_t Win32Ui::user_default_ui_language() const { return GetUserDefaultUILanguage(); }

}  // namespace ostrel::platform::win32

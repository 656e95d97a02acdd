/*
 * Runs a hidden window's message loop on a thread of its own and lets other threads have work done
 * there. The constructor returns once that thread has tried to make the window, so window_ and
 * thread_id_ are settled before a caller reads them. call() posts a pointer to its task and blocks
 * until procedure() has run it; other messages go through the handlers, then to the default
 * handling. Closing the window ends the loop, and the destructor can join.
 */
#include "shell/win32/message_thread.hpp"

#include <future>

namespace ostrel::desktop::shell::win32 {

namespace {

constexpr wchar_t kClassName[] = L"OstrelShellMessages";
// lParam: a std::function<void()>* to run and then signal.
constexpr UINT kRunMessage = WM_APP + 0x3f0;

}  // namespace

MessageThread::MessageThread() {
    HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (ready == nullptr) return;
    thread_ = std::thread([this, ready] { loop(ready); });
    WaitForSingleObject(ready, INFINITE);
    CloseHandle(ready);
}

MessageThread::~MessageThread() {
    if (!thread_.joinable()) return;
    // DestroyWindow works only on the thread that made the window, so the close is posted and the
    // loop's thread carries it out.
    if (window_) PostMessageW(window_, WM_CLOSE, 0, 0);
    thread_.join();
}

void MessageThread::loop(HANDLE ready) {
    thread_id_ = GetCurrentThreadId();
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = &MessageThread::procedure;
    window_class.hInstance = instance;
    window_class.lpszClassName = kClassName;
    RegisterClassExW(&window_class);  // a second thread of the process finds it registered already
    // A hidden top-level window, not a message-only one: the tray's menu needs a window that can be
    // brought to the front, and only top-level windows hear the taskbar's "TaskbarCreated".
    window_ = CreateWindowExW(WS_EX_TOOLWINDOW, kClassName, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                              instance, this);
    // Signalled even when no window was made, or the constructor would wait for ever.
    SetEvent(ready);
    if (!window_) return;
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

bool MessageThread::call(const std::function<void()>& work) {
    if (!window_) return false;
    // Waiting here for a message to itself would block the thread for good, so work asked for on
    // the thread runs at once.
    if (GetCurrentThreadId() == thread_id_) {
        work();
        return true;
    }
    std::promise<void> done;
    std::function<void()> task = [&] {
        work();
        done.set_value();
    };
    // Only a pointer travels: task and done live in this frame, and the wait below keeps them
    // there until the work has run.
    if (!PostMessageW(window_, kRunMessage, 0, reinterpret_cast<LPARAM>(&task))) return false;
    done.get_future().wait();
    return true;
}

LRESULT CALLBACK MessageThread::procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lparam);
        // Messages that come before WM_NCCREATE find no object yet and get the default handling.
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<MessageThread*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self) {
        if (message == kRunMessage) {
            (*reinterpret_cast<std::function<void()>*>(lparam))();
            return 0;
        }
        for (const Handler& handler : self->handlers_)
            if (auto answer = handler(message, wparam, lparam)) return *answer;
        if (message == WM_CLOSE) {
            DestroyWindow(window);
            return 0;
        }
        if (message == WM_DESTROY) {
            PostQuitMessage(0);
            return 0;
        }
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace ostrel::desktop::shell::win32

#pragma once
// A thread of the program's own with a hidden window and its message loop: the system delivers the
// notification icon's clicks and the global shortcuts to the window, and the tray and the shortcuts
// do their work with it here, on its thread.
#include <windows.h>

#include <functional>
#include <optional>
#include <thread>
#include <vector>

namespace ostrel::desktop::shell::win32 {

class MessageThread {
public:
    // A handler answers the messages it takes, and none for the others.
    using Handler = std::function<std::optional<LRESULT>(UINT message, WPARAM wparam, LPARAM lparam)>;

    MessageThread();
    MessageThread(const MessageThread&) = delete;
    MessageThread& operator=(const MessageThread&) = delete;
    ~MessageThread();  // ends the loop and the thread; the window goes with it

    // None when the window could not be made (then no call runs).
    HWND window() const { return window_; }
    // Runs `work` on the thread and waits for it; false when the thread is not there.
    bool call(const std::function<void()>& work);
    // Handlers are asked in the order they were added; on the thread only (inside call).
    void add_handler(Handler handler) { handlers_.push_back(std::move(handler)); }

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    void loop(HANDLE ready);

    std::thread thread_;
    DWORD thread_id_ = 0;
    HWND window_ = nullptr;
    std::vector<Handler> handlers_;
};

}  // namespace ostrel::desktop::shell::win32

#pragma once
// What the Windows forms of the worlds share: taking the messages waiting on this thread's queue, and
// waiting for something the system does in its own time.
#include <windows.h>

namespace ostrel::platform::conformance {

inline void pump_messages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// Takes the messages until `done` holds or the bound has passed; answers `done` at the end.
template <class Done>
bool pump_until(Done&& done, DWORD bound_ms = 5000) {
    constexpr DWORD kPollMs = 10;
    const ULONGLONG until = GetTickCount64() + bound_ms;
    for (;;) {
        pump_messages();
        if (done()) return true;
        if (GetTickCount64() >= until) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, kPollMs, QS_ALLINPUT);
    }
}

}  // namespace ostrel::platform::conformance

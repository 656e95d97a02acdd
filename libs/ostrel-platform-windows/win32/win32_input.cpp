/*
 * Copies a span of key events into INPUT records and hands them to SendInput in one call, so
 * Windows inserts them without mixing other input in between.
 */
#include "ostrel-platform-windows/win32/win32_input.hpp"

#include <windows.h>

#include <vector>

namespace ostrel::platform::win32 {

std::uint32_t Win32Input::send_input(std::span<const win::KeyboardInput> events) const {
    if (events.empty()) return 0;
    std::vector<INPUT> inputs(events.size());
    for (std::size_t i = 0; i < events.size(); ++i) {
        const win::KeyboardInput& e = events[i];
        inputs[i].type = INPUT_KEYBOARD;
        inputs[i].ki = KEYBDINPUT{.wVk = e.virtual_key,
                                  .wScan = e.scan,
                                  .dwFlags = e.flags,
                                  .time = e.time,
                                  .dwExtraInfo = static_cast<ULONG_PTR>(e.extra_info)};
    }
    // The answer is how many events were inserted, which can be fewer than were passed.
    return SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

}  // namespace ostrel::platform::win32

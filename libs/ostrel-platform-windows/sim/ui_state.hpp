#pragma once
// The program's own windows with procedures on the simulated desktop, and the messages between
// windows: the registered classes, each such window's procedure, user data, timers and paint state,
// the input the person gives them (a script, handed out in order by the message loop), how other
// programs' windows answer a request to close, the program's icons and the message boxes shown.
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ostrel-platform-windows/win/ui_system.hpp"

namespace ostrel::platform::sim {

struct UiWindow {
    win::WindowProc procedure = nullptr;
    std::intptr_t user_data = 0;
    bool needs_paint = false;
    std::map<std::uint64_t, std::uint32_t> timers{};  // id: period in ms
};

struct WindowClassEntry {
    win::WindowProc procedure = nullptr;
    win::Hcursor cursor = 0;
};

struct MessageBoxShown {
    std::u16string text;
    std::u16string caption;
    std::uint32_t flags = 0;
    bool operator==(const MessageBoxShown&) const = default;
};

// An icon loaded from the program's resources, and whether its pixels carry transparency.
struct SimIcon {
    std::int32_t size = 0;
};

struct UiState {
    std::map<std::u16string, WindowClassEntry> classes;
    std::map<win::Hwnd, UiWindow> windows;
    // What the person does next in the program's window that pumps messages: each message goes to that
    // window whatever its `window` says.
    std::deque<win::Message> input;
    // How long another program's window takes to close once asked; none: it stays (a save dialog).
    // Windows not listed close at once.
    std::map<win::Hwnd, std::optional<std::chrono::milliseconds>> close_delays;
    std::vector<win::Message> posted;  // every PostMessageW that reached a window
    std::map<win::Hwnd, std::map<std::uint64_t, win::Hicon>> window_icons;  // WM_SETICON, by slot
    std::map<win::Hicon, SimIcon> icons;
    win::Hicon next_icon = 0x90010;
    bool icons_have_alpha = true;
    std::int32_t message_box_answer = win::kIdNo;
    // The person presses each box's default button (what Enter chooses) instead of the answer above.
    bool message_box_takes_default = false;
    std::vector<MessageBoxShown> message_boxes;
    std::uint16_t ui_language = 0x0409;  // English (United States)
};

}  // namespace ostrel::platform::sim

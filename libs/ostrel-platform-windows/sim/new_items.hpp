#pragma once
// What a test or the desktop program says it wants on the simulated desktop: a monitor, a process, a
// window.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ostrel-platform-windows/sim/desktop_state.hpp"

namespace ostrel::platform::sim {

// The program's own process.
struct Identity {
    std::uint32_t pid = 4242;
    std::u16string image_path = u"C:\\Program Files\\KESTOVAN\\ostrel-desktop.exe";
};

struct NewMonitor {
    Rect bounds{0, 0, 1920, 1080};
    std::optional<Rect> work{};  // none: the bounds without a 40-pixel taskbar at the bottom
    bool primary = false;
    std::u16string device{};  // none: \\.\DISPLAYn in the order added
    double scale = 1.0;
};

struct NewProcess {
    std::u16string image_path{};
    std::u16string app_user_model_id{};
    bool openable = true;
};

struct NewWindow {
    std::u16string class_name = u"SimWindow";
    std::u16string title{};
    std::uint32_t pid = 0;  // 0: no process can be told; `create_window` uses the program's own
    std::uint32_t ex_style = 0;
    bool visible = true;
    Rect rect{100, 100, 900, 700};  // the outer rectangle when shown normally
    Insets frame{};
    bool minimized = false;
    bool maximized = false;
    std::uint32_t cloaked = 0;
    std::optional<Hwnd> owner{};
    std::vector<std::u16string> child_classes{};
    bool activate = false;   // becomes the foreground window
    bool at_bottom = false;  // put below every other window instead of on top of its band
    ForegroundRule foreground_rule = ForegroundRule::Accept;
    std::chrono::milliseconds foreground_delay{0};
};

}  // namespace ostrel::platform::sim

#pragma once
// How a window case arranges the desktop: top-level windows of the test's own process with a class, a
// title and a rectangle, child windows of a class, and closing them again. Whatever a world made is
// gone when it goes.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ostrel-platform-windows/conformance/backend.hpp"
#include "ostrel-platform-windows/win/types.hpp"

namespace ostrel::platform::conformance {

struct WorldWindow {
    std::u16string class_name = u"OstrelConformanceWindow";
    std::u16string title{};
    // The outer rectangle; the window has no frame, so it is also what it draws in.
    win::Rect rect{100, 100, 500, 400};
    std::uint32_t ex_style = 0;
    bool visible = true;
    // Children of these classes, in this order.
    std::vector<std::u16string> child_classes{};
};

class WindowWorld {
public:
    explicit WindowWorld(const Backend& backend);
    ~WindowWorld();
    WindowWorld(const WindowWorld&) = delete;
    WindowWorld& operator=(const WindowWorld&) = delete;

    // A new window on top of the other windows of its band (topmost or not), not activated.
    win::Hwnd make_window(const WorldWindow& wanted);
    void close_window(win::Hwnd window);
    // Lets the world's windows take what was sent to them (on Windows, the messages waiting on this
    // thread's queue).
    void settle();
    std::uint32_t own_process_id() const;

    struct State;

private:
    std::unique_ptr<State> state_;
};

}  // namespace ostrel::platform::conformance

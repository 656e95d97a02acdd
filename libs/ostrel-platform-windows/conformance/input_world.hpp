#pragma once
// How an input case arranges the desktop: a window of the test's own in front with the keyboard, and
// the text it received as typed keys.
#include <cstddef>
#include <memory>
#include <string>

#include "ostrel-platform-windows/conformance/backend.hpp"
#include "ostrel-platform-windows/win/types.hpp"

namespace ostrel::platform::conformance {

class InputWorld {
public:
    explicit InputWorld(const Backend& backend);
    ~InputWorld();
    InputWorld(const InputWorld&) = delete;
    InputWorld& operator=(const InputWorld&) = delete;

    // A new window in front, holding the keyboard.
    win::Hwnd make_focused_window();
    // What the window received as typed text so far: its characters, and a line feed for each Enter.
    // On Windows the keys arrive through the window's queue, so this takes them from it, waiting until
    // `units` have come or a few seconds have passed.
    std::u16string received_text(win::Hwnd window, std::size_t units);

    struct State;

private:
    std::unique_ptr<State> state_;
};

}  // namespace ostrel::platform::conformance

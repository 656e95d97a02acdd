/*
 * Makes activated windows for typed input and reads back the text the simulated desktop recorded
 * for them. The windows are noted in State and destroyed with the world.
 */
#include "ostrel-platform-windows/conformance/input_world.hpp"

#include "ostrel-platform-windows/conformance/sim/backend_parts.hpp"

namespace ostrel::platform::conformance {

struct InputWorld::State {
    sim::SimDesktop& desktop;
    std::vector<win::Hwnd> made{};
};

InputWorld::InputWorld(const Backend& backend) : state_(new State{backend.parts().desktop}) {}

InputWorld::~InputWorld() {
    for (win::Hwnd window : state_->made) state_->desktop.destroy_window(window);
}

win::Hwnd InputWorld::make_focused_window() {
    const win::Hwnd window = state_->desktop.create_window({.title = u"typing", .activate = true});
    state_->made.push_back(window);
    return window;
}

// The second argument is not used: the answer is what the desktop holds at the moment of the call,
// without waiting for more.
std::u16string InputWorld::received_text(win::Hwnd window, std::size_t) {
    return state_->desktop.received_text(window);
}

}  // namespace ostrel::platform::conformance

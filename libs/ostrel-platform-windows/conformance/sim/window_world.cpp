/*
 * Makes windows on the simulated desktop to a case's wishes and destroys those still open when the
 * world ends. State lists the open ones: make_window adds to it and close_window takes away.
 */
#include "ostrel-platform-windows/conformance/window_world.hpp"

#include "ostrel-platform-windows/conformance/sim/backend_parts.hpp"

namespace ostrel::platform::conformance {

struct WindowWorld::State {
    sim::SimDesktop& desktop;
    std::vector<win::Hwnd> made{};
};

WindowWorld::WindowWorld(const Backend& backend) : state_(new State{backend.parts().desktop}) {}

WindowWorld::~WindowWorld() {
    for (win::Hwnd window : state_->made) state_->desktop.destroy_window(window);
}

win::Hwnd WindowWorld::make_window(const WorldWindow& wanted) {
    const win::Hwnd window =
        state_->desktop.create_window(sim::NewWindow{.class_name = wanted.class_name,
                                                     .title = wanted.title,
                                                     .ex_style = wanted.ex_style,
                                                     .visible = wanted.visible,
                                                     .rect = wanted.rect,
                                                     .child_classes = wanted.child_classes});
    state_->made.push_back(window);
    return window;
}

void WindowWorld::close_window(win::Hwnd window) {
    // Off the list as well as destroyed, or the destructor would destroy the same handle a second
    // time. A handle that is not on the list changes nothing in it.
    std::erase(state_->made, window);
    state_->desktop.destroy_window(window);
}

// Nothing to wait for here, though cases still call it between making windows and asking what is
// under a point.
void WindowWorld::settle() {}

std::uint32_t WindowWorld::own_process_id() const { return state_->desktop.own_pid(); }

}  // namespace ostrel::platform::conformance

/*
 * Reads the toasts the simulated desktop has shown, and can arrange for one to be refused.
 */
#include "ostrel-platform-windows/conformance/toast_world.hpp"

#include "ostrel-platform-windows/conformance/sim/backend_parts.hpp"

namespace ostrel::platform::conformance {

struct ToastWorld::State {
    BackendParts& parts;
};

ToastWorld::ToastWorld(const Backend& backend) : state_(new State{backend.parts()}) {}
ToastWorld::~ToastWorld() = default;

std::optional<std::vector<win::Toast>> ToastWorld::shown() const {
    return state_->parts.families.toasts.shown();
}

bool ToastWorld::refuse_next_toast(const std::string& text) {
    // The failure is tied to the show call and to this text, and times = 1 uses it up after one
    // refusal.
    state_->parts.desktop.fail(sim::call::kShowToast, {.text = text, .times = 1});
    return true;
}

}  // namespace ostrel::platform::conformance

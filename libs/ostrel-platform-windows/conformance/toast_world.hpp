#pragma once
// How a toast case arranges the machine and reads what it shows: the apartment its thread's Windows
// Runtime calls need, and the toasts shown, where the backend can tell.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ostrel-platform-windows/conformance/backend.hpp"
#include "ostrel-platform-windows/win/toast_system.hpp"

namespace ostrel::platform::conformance {

class ToastWorld {
public:
    explicit ToastWorld(const Backend& backend);
    ~ToastWorld();
    ToastWorld(const ToastWorld&) = delete;
    ToastWorld& operator=(const ToastWorld&) = delete;

    // Every toast shown so far, oldest first; none where only the person sees them.
    std::optional<std::vector<win::Toast>> shown() const;
    // The next toast is refused with this text; false where the backend cannot be made to refuse one.
    bool refuse_next_toast(const std::string& text);

    struct State;

private:
    std::unique_ptr<State> state_;
};

}  // namespace ostrel::platform::conformance

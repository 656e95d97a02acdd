#include "ostrel-platform-windows/conformance/toast_world.hpp"

#include <windows.h>
// After windows.h, which it needs.
#include <objbase.h>

namespace ostrel::platform::conformance {

struct ToastWorld::State {};

ToastWorld::ToastWorld(const Backend&) : state_(new State{}) {
    // The apartment the platform logic enters on every thread that uses COM.
    (void)CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
}
ToastWorld::~ToastWorld() = default;

// Shown toasts go to the action centre, which a program cannot read back.
std::optional<std::vector<win::Toast>> ToastWorld::shown() const { return std::nullopt; }

// Windows refuses a toast only for reasons of its own (notifications switched off, no runtime).
bool ToastWorld::refuse_next_toast(const std::string&) { return false; }

}  // namespace ostrel::platform::conformance

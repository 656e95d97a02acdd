#include "ostrel-platform-windows/conformance/process_world.hpp"

#include <windows.h>
// After windows.h, which it needs.
#include <objbase.h>

namespace ostrel::platform::conformance {

struct ProcessWorld::State {};

ProcessWorld::ProcessWorld(const Backend&) : state_(new State{}) {
    // The apartment the platform logic enters on every thread that uses COM.
    (void)CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
}
ProcessWorld::~ProcessWorld() = default;

// Starting a packaged app needs a package installed on the machine; a test does not install one.
std::optional<std::uint32_t> ProcessWorld::start_process_with_app_id(std::u16string_view) {
    return std::nullopt;
}

// Windows hands out process ids as multiples of 4 from the bottom; this one is never reached.
std::uint32_t ProcessWorld::unused_process_id() const { return 0xFFFFFFF0u; }

}  // namespace ostrel::platform::conformance

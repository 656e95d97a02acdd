#include "ostrel-platform-windows/conformance/package_world.hpp"

#include <windows.h>
// After windows.h, which it needs.
#include <objbase.h>

namespace ostrel::platform::conformance {

struct PackageWorld::State {};

PackageWorld::PackageWorld(const Backend&) : state_(new State{}) {
    // The apartment the platform logic enters on every thread that uses COM.
    (void)CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
}
PackageWorld::~PackageWorld() = default;

// A test program is not installed from a package.
bool PackageWorld::run_from_package_with_task(std::u16string_view, win::StartupTaskState, bool) {
    return false;
}

}  // namespace ostrel::platform::conformance

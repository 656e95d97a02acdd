/*
 * Runs the conformance cases against the system itself and a local file system, and tells Wine
 * from Windows by one export of ntdll.
 */
#include "ostrel-platform-windows/conformance/win32/backend_parts.hpp"

#include <windows.h>

namespace ostrel::platform::conformance {
namespace {

// Wine's ntdll exports its version under a name Windows' does not have.
bool running_under_wine() {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

}  // namespace

// Members are built in declaration order, families and files before systems, so both exist when
// systems is made from them.
BackendParts::BackendParts()
    : systems(families.systems(files, core::system_clock(), core::thread_sleeper())) {}

Backend::Backend() : parts_(std::make_unique<BackendParts>()) {}
Backend::~Backend() = default;
const Systems& Backend::systems() const { return parts_->systems; }
BackendKind Backend::kind() const { return BackendKind::Windows; }
bool Backend::is_wine() const {
    static const bool wine = running_under_wine();
    return wine;
}

}  // namespace ostrel::platform::conformance

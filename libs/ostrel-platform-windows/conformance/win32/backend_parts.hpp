#pragma once
// The system itself behind the conformance cases of the Windows build.
#include "ostrel-core/support/clock.hpp"
#include "ostrel-platform-windows/conformance/backend.hpp"
#include "ostrel-platform-windows/win/local_file_system.hpp"
#include "ostrel-platform-windows/win32/win32_systems.hpp"

namespace ostrel::platform::conformance {

struct BackendParts {
    BackendParts();

    win32::Win32Systems families;
    win::LocalFileSystem files;
    Systems systems;
};

}  // namespace ostrel::platform::conformance

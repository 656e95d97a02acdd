#pragma once
// Whether a test runs under Wine, for the few tests of this machine's backends that meet one of its
// known gaps and say so instead of failing. Header-only; for tests.
#ifdef _WIN32
#include <windows.h>
#endif

namespace ostrel::platform::testing {

inline bool running_under_wine() {
#ifdef _WIN32
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version") != nullptr;
#else
    return false;
#endif
}

}  // namespace ostrel::platform::testing

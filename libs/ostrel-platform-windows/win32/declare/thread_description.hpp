#pragma once
// SetThreadDescription of kernel32 (Windows 10, version 1607 and later), which Debian's MinGW-w64
// exports from its import library without declaring it. Written from its public reference page.
#include <windows.h>

extern "C" {

__declspec(dllimport) HRESULT WINAPI SetThreadDescription(HANDLE thread, PCWSTR description);
__declspec(dllimport) HRESULT WINAPI GetThreadDescription(HANDLE thread, PWSTR* description);

}  // extern "C"

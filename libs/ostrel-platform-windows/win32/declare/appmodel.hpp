#pragma once
// The package identity functions of kernel32 (Windows 8 and later), which Debian's MinGW-w64 headers
// do not declare. They are looked up when first called rather than imported: a system without them
// (Wine among them, for GetApplicationUserModelId) still starts the program.
#include <windows.h>

namespace ostrel::platform::win32::declare {

// LONG GetCurrentPackageFullName(UINT32* packageFullNameLength, PWSTR packageFullName)
using GetCurrentPackageFullNameFn = LONG(WINAPI*)(UINT32* length, PWSTR full_name);
// LONG GetApplicationUserModelId(HANDLE process, UINT32* length, PWSTR applicationUserModelId)
using GetApplicationUserModelIdFn = LONG(WINAPI*)(HANDLE process, UINT32* length, PWSTR app_user_model_id);

// APPMODEL_ERROR_NO_PACKAGE and APPMODEL_ERROR_NO_APPLICATION.
inline constexpr LONG kAppModelErrorNoPackage = 15700;
inline constexpr LONG kAppModelErrorNoApplication = 15703;

// The function of kernel32 by its name; null where the system has none.
template <class Fn>
Fn kernel32_function(const char* name) {
    const HMODULE kernel32 = GetModuleHandleW(L"kernel32.dll");
    if (!kernel32) return nullptr;
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(kernel32, name)));
}

}  // namespace ostrel::platform::win32::declare

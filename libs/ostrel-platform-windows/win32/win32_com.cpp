#include "ostrel-platform-windows/win32/win32_com.hpp"

#include <windows.h>
// After windows.h, which it needs.
#include <objbase.h>

namespace ostrel::platform::win32 {

win::Hresult Win32ComRuntime::co_initialize_ex(std::uint32_t flags) const {
    return CoInitializeEx(nullptr, flags);
}

}  // namespace ostrel::platform::win32

#pragma once
// COM's start on the calling thread of a Windows machine.
#include "ostrel-platform-windows/win/com_runtime.hpp"

namespace ostrel::platform::win32 {

class Win32ComRuntime final : public win::ComRuntime {
public:
    win::Hresult co_initialize_ex(std::uint32_t flags) const override;
};

}  // namespace ostrel::platform::win32

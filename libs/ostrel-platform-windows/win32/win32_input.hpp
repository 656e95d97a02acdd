#pragma once
// SendInput itself behind the input interface.
#include "ostrel-platform-windows/win/input_system.hpp"

namespace ostrel::platform::win32 {

class Win32Input final : public win::InputSystem {
public:
    std::uint32_t send_input(std::span<const win::KeyboardInput> events) const override;
};

}  // namespace ostrel::platform::win32

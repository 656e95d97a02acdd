#pragma once
// SendInput with keyboard events: one call carries a whole text or chord, so no other input comes
// between its keys.
#include <cstdint>
#include <span>

namespace ostrel::platform::win {

// KEYBDINPUT flags.
namespace key_flag {
inline constexpr std::uint32_t kExtendedKey = 0x1;
inline constexpr std::uint32_t kKeyUp = 0x2;
inline constexpr std::uint32_t kUnicode = 0x4;
}  // namespace key_flag

// One INPUT record of type INPUT_KEYBOARD.
struct KeyboardInput {
    std::uint16_t virtual_key = 0;
    std::uint16_t scan = 0;
    std::uint32_t flags = 0;
    std::uint32_t time = 0;
    std::uint64_t extra_info = 0;
    bool operator==(const KeyboardInput&) const = default;
};

class InputSystem {
public:
    virtual ~InputSystem() = default;
    // SendInput: the number of events Windows inserted, which is fewer than given when input is blocked.
    virtual std::uint32_t send_input(std::span<const KeyboardInput> events) const = 0;
};

}  // namespace ostrel::platform::win

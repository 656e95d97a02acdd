#pragma once
// The clipboard of the simulated desktop.
#include <cstdint>
#include <optional>
#include <string>

namespace ostrel::platform::sim {

struct ClipboardState {
    std::optional<std::u16string> text;  // CF_UNICODETEXT, none while the clipboard holds no text
    std::uint64_t sequence = 0;          // grows with every change, as GetClipboardSequenceNumber
};

}  // namespace ostrel::platform::sim

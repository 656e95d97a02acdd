#pragma once
// The clipboard of the simulated desktop, and the blocks of global memory handed to it.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ostrel-platform-windows/win/clipboard_system.hpp"

namespace ostrel::platform::sim {

struct GlobalBlock {
    // The bytes sit apart from the model, so the caller may fill them between lock and unlock.
    std::unique_ptr<std::uint8_t[]> bytes;
    std::size_t size = 0;
};

struct ClipboardState {
    std::optional<std::u16string> text;            // CF_UNICODETEXT, none while the clipboard holds no text
    std::optional<std::vector<std::uint8_t>> dib;  // CF_DIB: the header and the pixels
    std::uint64_t sequence = 0;                    // grows with every change, as GetClipboardSequenceNumber
    bool open = false;
    std::map<win::Hglobal, GlobalBlock> blocks;  // allocated, not yet freed or given to the clipboard
    win::Hglobal next_block = 0x70010;
};

}  // namespace ostrel::platform::sim

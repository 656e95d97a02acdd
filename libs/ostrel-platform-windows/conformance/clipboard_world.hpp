#pragma once
// How a clipboard case arranges the world: what another program would put on the clipboard or read
// from it, and another program holding it open.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ostrel-platform-windows/conformance/backend.hpp"

namespace ostrel::platform::conformance {

class ClipboardWorld {
public:
    explicit ClipboardWorld(const Backend& backend);
    // Lets the clipboard go if the world still holds it.
    ~ClipboardWorld();
    ClipboardWorld(const ClipboardWorld&) = delete;
    ClipboardWorld& operator=(const ClipboardWorld&) = delete;

    // The clipboard's contents replaced by a text, as another program does it.
    void put_text(const std::u16string& text);
    // CF_UNICODETEXT now, without its NUL; none when the clipboard holds no text.
    std::optional<std::u16string> text();
    // CF_DIB now: at least the bytes put there (a block of global memory may be larger than asked).
    std::optional<std::vector<std::uint8_t>> dib();
    // Another program opens the clipboard and keeps it open until `release`.
    void hold();
    void release();

    struct State;

private:
    std::unique_ptr<State> state_;
};

}  // namespace ostrel::platform::conformance

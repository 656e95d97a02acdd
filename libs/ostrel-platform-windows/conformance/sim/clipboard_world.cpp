/*
 * Plays another program at the clipboard: it writes text and holds the clipboard open straight in
 * the desktop's model, and reads back through the simulated clipboard. State refers to the
 * backend's parts, so the backend must outlive the world.
 */
#include "ostrel-platform-windows/conformance/clipboard_world.hpp"

#include "ostrel-platform-windows/conformance/sim/backend_parts.hpp"

namespace ostrel::platform::conformance {

struct ClipboardWorld::State {
    sim::SimDesktop& desktop;
    const sim::SimClipboard& clipboard;
    bool held = false;
};

ClipboardWorld::ClipboardWorld(const Backend& backend)
    : state_(new State{backend.parts().desktop, backend.parts().families.clipboard}) {}

// A hold left on would keep the shared model's clipboard open after this world is gone.
ClipboardWorld::~ClipboardWorld() {
    if (state_->held) release();
}

// Replaces the whole content: the image goes when the text comes. The sequence number must go up
// as well, or code that compares numbers would see no change.
void ClipboardWorld::put_text(const std::u16string& text) {
    state_->desktop.access([&](sim::SimModel& m) {
        m.clipboard.text = text;
        m.clipboard.dib.reset();
        ++m.clipboard.sequence;
    });
}

std::optional<std::u16string> ClipboardWorld::text() { return state_->clipboard.text(); }

std::optional<std::vector<std::uint8_t>> ClipboardWorld::dib() { return state_->clipboard.dib(); }

void ClipboardWorld::hold() {
    state_->desktop.access([](sim::SimModel& m) { m.clipboard.open = true; });
    state_->held = true;
}

void ClipboardWorld::release() {
    state_->desktop.access([](sim::SimModel& m) { m.clipboard.open = false; });
    state_->held = false;
}

}  // namespace ostrel::platform::conformance

#pragma once
// How a UI case plays the person at the program's message boxes: it answers the next box shown, with a
// button of its choice or with the one the box preselects (what Enter chooses), and tells what the box
// showed.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ostrel-platform-windows/conformance/backend.hpp"

namespace ostrel::platform::conformance {

// A message box as the person saw it.
struct MessageBoxSeen {
    std::u16string caption;
    std::u16string text;
    // Its buttons, left to right, as the answers they give.
    std::vector<std::int32_t> buttons;
    bool operator==(const MessageBoxSeen&) const = default;
};

class UiWorld {
public:
    explicit UiWorld(const Backend& backend);
    ~UiWorld();
    UiWorld(const UiWorld&) = delete;
    UiWorld& operator=(const UiWorld&) = delete;

    // The next message box this process shows is answered with `button`.
    void answer_next_message_box(std::int32_t button);
    // The next message box this process shows is answered with its preselected button.
    void answer_next_message_box_with_default();
    // The box answered last; none when no box came (on Windows, within a few seconds).
    std::optional<MessageBoxSeen> answered_message_box();

    struct State;

private:
    std::unique_ptr<State> state_;
};

}  // namespace ostrel::platform::conformance

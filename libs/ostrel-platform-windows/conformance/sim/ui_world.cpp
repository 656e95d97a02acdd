/*
 * Sets in advance how the simulated desktop answers message boxes, then reports what was shown.
 * The answer has to be set before the code under test opens its box.
 */
#include "ostrel-platform-windows/conformance/ui_world.hpp"

#include "ostrel-platform-windows/conformance/sim/backend_parts.hpp"

namespace ostrel::platform::conformance {

struct UiWorld::State {
    BackendParts& parts;
};

UiWorld::UiWorld(const Backend& backend) : state_(new State{backend.parts()}) {}
UiWorld::~UiWorld() = default;

void UiWorld::answer_next_message_box(std::int32_t button) {
    state_->parts.families.ui.set_message_box_answer(button);
}

void UiWorld::answer_next_message_box_with_default() {
    state_->parts.families.ui.answer_message_boxes_with_default();
}

std::optional<MessageBoxSeen> UiWorld::answered_message_box() {
    const auto shown = state_->parts.families.ui.message_boxes();
    if (shown.empty()) return std::nullopt;
    // Only the latest box is reported, however many were shown. The reference points into the
    // local list, so the fields are read before the function returns.
    const sim::MessageBoxShown& last = shown.back();
    return MessageBoxSeen{last.caption, last.text, sim::message_box_buttons(last.flags)};
}

}  // namespace ostrel::platform::conformance

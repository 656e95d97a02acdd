/*
 * Builds small model values for tests with default arguments, so a test spells out only what
 * matters to it. The action builders feed plain_skill directly, or go through action_step and
 * flow_of into compose for an action that holds a flow. Nothing is validated, so records that
 * break the rules can be built as well.
 */
#pragma once
// Small builders for tests of the model, its validation and its writer.
#include <string>
#include <utility>
#include <vector>

#include "ostrel-core/model/skill.hpp"

namespace ostrel::core::testing {

// Sets the last byte alone; plain_skill uses the value 1, so a test that needs a different id
// should pick another.
inline Uuid uuid_ending(std::uint8_t last) {
    Uuid id;
    id.bytes[15] = last;
    return id;
}

inline Skill plain_skill(std::uint32_t version, std::vector<Action> actions,
                         std::optional<SkillKind> kind = std::nullopt, std::vector<Action> off = {}) {
    return Skill{version, uuid_ending(1), "Skill", IconRef{IconKind::Builtin, "play"}, std::move(actions),
                 kind,    std::move(off)};
}

inline Action open_app(std::string binding = "app-1", std::string name = "App") {
    return action::OpenApp{{AppRef{std::move(binding), std::move(name)}}};
}
inline Action open_web(std::string url = "https://example.com") { return action::OpenWeb{{std::move(url)}}; }
inline Action copy_text(std::string text = "hello") { return action::CopyText{{std::move(text)}}; }
inline Action compose(Flow flow) { return action::Compose{std::move(flow)}; }
// Pairs the volume setting with a percent value, the kind that fits it. The number goes in
// unchecked, so 101 to 255 can be built too.
inline Action set_volume(std::uint8_t percent, std::string device = "dev") {
    return action::SetDevice{{device_setting::Volume{std::move(device)}, device_value::Percent{percent}}};
}
// These three take their content from the run's input instead of a fixed value.
inline Action document_input() { return action::OpenDocument{{document_source::Input{}}}; }
inline Action link_input() { return action::OpenLink{{link_source::Input{}}}; }
inline Action text_input() { return action::TypeText{{text_source::Input{}}}; }
inline Action typed(std::string text) { return action::TypeText{{text_source::Fixed{std::move(text)}}}; }

// A flow of the given steps without target slots.
inline Flow flow_of(std::vector<FlowStep> steps) { return Flow{{}, std::move(steps)}; }
inline FlowStep wait_ms(std::uint32_t ms) { return flow_step::Wait{ms}; }
// The default policy is the one a step has when it names none.
inline FlowStep action_step(Action action, FailurePolicy on_error = FailurePolicy::Stop) {
    return flow_step::Action{std::move(action), on_error};
}

// `count` copies of a text.
inline std::string repeat(std::string_view text, std::size_t count) {
    std::string out;
    // Reserves the exact final size, so the loop does not reallocate: "ab" three times takes 6
    // characters. A count of 0 gives the empty string.
    out.reserve(text.size() * count);
    for (std::size_t i = 0; i < count; ++i) out += text;
    return out;
}

}  // namespace ostrel::core::testing

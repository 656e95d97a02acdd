/*
 * Checks validate_skill and the two input collectors. The first two tests are tables: each row
 * holds a label, a skill and the exact result expected, and one loop runs them all. Several rows
 * break two rules at once to pin down which error is reported, so changing the order of the checks
 * in validate_skill or its helpers makes rows fail even when the same skills are still refused.
 * The last test covers the order and the repeats in the collected input kinds.
 */
#include <gtest/gtest.h>

#include "ostrel-core/model/model_testing.hpp"
#include "ostrel-core/validation/skill_validation.hpp"
#include "ostrel-core/validation/validation_testing.hpp"

namespace ostrel::core {
namespace {

using namespace ostrel::core::testing;
namespace ve = validation_error;

// These builders give one acceptable action per kind, so that a row using them fails for its
// version or shape and not for the action's own content.
Action toggle_audio() { return action::ToggleAudioDevice{{AudioDirection::Output, "a", "b"}}; }
Action study(std::uint16_t minutes) { return action::StudyMode{study_command::Start{minutes, false}}; }
Action fixed_link() { return action::OpenLink{{link_source::Fixed{"https://a"}}}; }
Action pdf() { return action::OpenDocument{{document_source::Fixed{"C:\\a.pdf"}}}; }
Action schedule() { return action::ProgramSchedule{{AppRef{"b", "App"}, 10, std::nullopt}}; }
Action utility() { return action::WindowsUtility{windows_utility::Notepad{}}; }
Action mute() { return action::DeviceControl{device_command::ToggleMute{}}; }
// A flow with a single short wait, enough for the compose to pass on its own where the version
// allows it.
Action good_compose() { return compose(flow_of({wait_ms(1)})); }

// Works on a copy, so a skill shared by several rows, such as blank_icon, stays as it was.
Skill named(Skill skill, std::string name) {
    skill.name = std::move(name);
    return skill;
}

// Repeats one action to reach the count limit from both sides: 50 pass, 51 are refused.
std::vector<Action> many(std::size_t count, const Action& action) {
    return std::vector<Action>(count, action);
}

TEST(SkillValidation, ShapesAndVersionGates) {
    const auto mode = SkillKind::Mode;
    const auto skill = SkillKind::Skill;
    // Twelve actions with two bad ones, at positions 9 and 11. The expected error carries 9, which
    // shows both that indexes start at 0 and that checking stops at the first failure.
    std::vector<Action> ten_then_bad = many(12, open_app());
    ten_then_bad[9] = open_web("ftp://x");
    ten_then_bad[11] = open_web("");
    struct Case {
        const char* label;
        Skill skill;
        ValidationResult expected;
    };
    // Most gates are covered by a pair of rows: the last version that refuses a kind and the first
    // that takes it, as with StudyMode at 2 and 3. In "v5 compose and set_device" both actions are
    // too new, and InvalidFlow is expected because the compose rule runs first. "v8 compose" gives
    // InvalidSkillKind instead, since the shape check comes before the compose rule. In "v7 mode,
    // bad off action" the index is 0 because the off side is counted by itself, not after the main
    // side.
    const Case cases[] = {
        {"version 0", plain_skill(0, {open_app()}), refused(ve::UnsupportedVersion{})},
        {"version 10", plain_skill(10, {open_app()}), refused(ve::UnsupportedVersion{})},
        {"version 1 open_app", plain_skill(1, {open_app()}), kValid},
        {"v6 off actions", plain_skill(6, {open_app()}, std::nullopt, {open_app()}),
         refused(ve::UnsupportedVersion{})},
        {"v6 kind skill", plain_skill(6, {open_app()}, skill), refused(ve::UnsupportedVersion{})},
        {"v8 kind unset", plain_skill(8, {open_app()}), refused(ve::InvalidSkillKind{})},
        {"v8 kind skill", plain_skill(8, {open_app()}, skill), kValid},
        {"v8 kind mode", plain_skill(8, {open_app()}, mode), refused(ve::InvalidSkillKind{})},
        {"v8 compose", plain_skill(8, {good_compose()}, skill), refused(ve::InvalidSkillKind{})},
        {"v8 off actions", plain_skill(8, {open_app()}, skill, {open_app()}),
         refused(ve::InvalidSkillKind{})},
        {"v8 toggle audio", plain_skill(8, {toggle_audio()}, skill), refused(ve::UnsupportedVersion{})},
        {"v9 toggle audio", plain_skill(9, {toggle_audio()}, skill), kValid},
        {"v9 two actions", plain_skill(9, {open_app(), open_app()}, skill), refused(ve::InvalidSkillKind{})},
        {"v8 schedule", plain_skill(8, {schedule()}, skill), kValid},
        {"v8 utility", plain_skill(8, {utility()}, skill), kValid},
        {"v7 utility", plain_skill(7, {utility()}, skill), refused(ve::UnsupportedVersion{})},
        {"v7 toggle audio on the off side", plain_skill(7, {open_app()}, mode, {toggle_audio()}),
         refused(ve::UnsupportedVersion{})},
        {"v6 schedule", plain_skill(6, {schedule()}), refused(ve::UnsupportedVersion{})},
        {"v6 one compose", plain_skill(6, {good_compose()}), kValid},
        {"v6 compose and open_app", plain_skill(6, {good_compose(), open_app()}), refused(ve::InvalidFlow{})},
        {"v5 one compose", plain_skill(5, {good_compose()}), refused(ve::InvalidFlow{})},
        {"v5 compose and set_device", plain_skill(5, {good_compose(), set_volume(10)}),
         refused(ve::InvalidFlow{})},
        {"v5 set_device", plain_skill(5, {set_volume(10)}), refused(ve::UnsupportedVersion{})},
        {"v6 set_device", plain_skill(6, {set_volume(10)}), kValid},
        {"v4 fixed open_link", plain_skill(4, {fixed_link()}), refused(ve::UnsupportedVersion{})},
        {"v5 fixed open_link", plain_skill(5, {fixed_link()}), kValid},
        {"v4 fixed type_text", plain_skill(4, {typed("hi")}), kValid},
        {"v4 input type_text", plain_skill(4, {text_input()}), refused(ve::UnsupportedVersion{})},
        {"v5 input type_text", plain_skill(5, {text_input()}), kValid},
        {"v3 type_text", plain_skill(3, {typed("hi")}), refused(ve::UnsupportedVersion{})},
        {"v3 device_control", plain_skill(3, {mute()}), refused(ve::UnsupportedVersion{})},
        {"v4 device_control", plain_skill(4, {mute()}), kValid},
        {"v1 open_document", plain_skill(1, {pdf()}), refused(ve::UnsupportedVersion{})},
        {"v2 open_document", plain_skill(2, {pdf()}), kValid},
        {"v2 study", plain_skill(2, {study(30)}), refused(ve::UnsupportedVersion{})},
        {"v3 study", plain_skill(3, {study(30)}), kValid},
        {"document and link inputs", plain_skill(5, {document_input(), link_input()}),
         refused(ve::MixedInputs{})},
        {"two document inputs", plain_skill(5, {document_input(), document_input()}), kValid},
        // The version gates come before the input kinds, the input kinds before the name.
        {"v4 mixed inputs with a link", named(plain_skill(4, {document_input(), link_input()}), ""),
         refused(ve::UnsupportedVersion{})},
        {"mixed inputs before a blank name", named(plain_skill(5, {document_input(), text_input()}), ""),
         refused(ve::MixedInputs{})},
        {"v7 mode, inputs mixed across sides", plain_skill(7, {document_input()}, mode, {text_input()}),
         refused(ve::MixedInputs{})},
        {"v7 mode, empty actions", plain_skill(7, {}, mode, {open_app()}), refused(ve::NoActions{})},
        {"v7 mode, empty off side", plain_skill(7, {open_app()}, mode), kValid},
        {"v7 mode, 51 off actions", plain_skill(7, {open_app()}, mode, many(51, open_app())),
         refused(ve::TooManyActions{51, 50})},
        {"v7 mode, bad off action", plain_skill(7, {open_app()}, mode, {open_web("x")}),
         refused(ve::UnsupportedUrlScheme{0})},
        {"v7 mode holding a compose", plain_skill(7, {good_compose()}, mode), kValid},
        {"v7 kind skill, one copy_text", plain_skill(7, {copy_text()}, skill), kValid},
        {"v7 kind unset, one copy_text", plain_skill(7, {copy_text()}), refused(ve::InvalidSkillKind{})},
        {"v7 kind skill, two actions", plain_skill(7, {copy_text(), copy_text()}, skill),
         refused(ve::InvalidSkillKind{})},
        {"v7 kind skill, compose", plain_skill(7, {good_compose()}, skill), refused(ve::InvalidSkillKind{})},
        {"no actions", plain_skill(5, {}), refused(ve::NoActions{})},
        {"50 actions", plain_skill(5, many(50, open_app())), kValid},
        {"51 actions", plain_skill(5, many(51, open_app())), refused(ve::TooManyActions{51, 50})},
        {"first failing action wins", plain_skill(5, ten_then_bad), refused(ve::UnsupportedUrlScheme{9})},
    };
    // EXPECT_EQ lets the loop go on after a failure, so one run lists every failing row by its
    // label.
    for (const auto& c : cases) EXPECT_EQ(validate_skill(c.skill), c.expected) << c.label;
}

TEST(SkillValidation, NameAndIcon) {
    // Each of these characters takes three bytes in UTF-8. The name is accepted at 240 bytes,
    // which shows that the limit of 80 counts characters; one more "a" makes 81 and is refused.
    const std::string hangul80 = repeat("가", 80);  // 240 bytes
    Skill blank_icon = plain_skill(5, {open_app()});
    // Whitespace alone, so the row proves that the icon is tested for being blank and not just for
    // being empty.
    blank_icon.icon.value = " \t";
    Skill embedded_icon = plain_skill(5, {open_app()});
    // A one-letter value is enough here: the skill check looks at whether the icon value is blank,
    // not at its kind.
    embedded_icon.icon = IconRef{IconKind::Embedded, "x"};
    struct Case {
        const char* label;
        Skill skill;
        ValidationResult expected;
    };
    // The name is counted as it stands: a leading space and 80 letters make 81. Ideographic and
    // no-break spaces count as blank too, so a name made of them is empty rather than short. The
    // last two rows break two rules each and fix the order name, icon, actions.
    const Case cases[] = {
        {"80 three-byte characters", named(plain_skill(5, {open_app()}), hangul80), kValid},
        {"81 characters", named(plain_skill(5, {open_app()}), hangul80 + "a"),
         refused(ve::NameTooLong{81, 80})},
        {"empty", named(plain_skill(5, {open_app()}), ""), refused(ve::EmptyName{})},
        {"spaces only, over the limit", named(plain_skill(5, {open_app()}), repeat(" ", 90)),
         refused(ve::EmptyName{})},
        {"ideographic spaces", named(plain_skill(5, {open_app()}), "\u3000\u00a0"), refused(ve::EmptyName{})},
        {"counted untrimmed", named(plain_skill(5, {open_app()}), " " + repeat("a", 80)),
         refused(ve::NameTooLong{81, 80})},
        {"blank icon", blank_icon, refused(ve::EmptyIcon{})},
        {"embedded icon", embedded_icon, kValid},
        {"blank name before blank icon", named(blank_icon, ""), refused(ve::EmptyName{})},
        {"blank icon before no actions",
         [&] {
             // Copies the skill with the blank icon and empties its list, so that EmptyIcon and
             // NoActions both apply and the earlier check must win.
             Skill s = blank_icon;
             s.actions.clear();
             return s;
         }(),
         refused(ve::EmptyIcon{})},
    };
    for (const auto& c : cases) EXPECT_EQ(validate_skill(c.skill), c.expected) << c.label;
}

TEST(SkillValidation, InputKindsInListOrder) {
    // Three of the five actions take the run input; open_app and the fixed text must leave no
    // entry. The inputs stand in an order that differs from the enum's, so a sorted result would
    // fail.
    const std::vector<Action> on{text_input(), open_app(), document_input(), typed("x"), link_input()};
    const std::vector<Action> off{document_input()};
    EXPECT_EQ(collect_input_kinds(on),
              (std::vector<InputKind>{InputKind::Text, InputKind::Document, InputKind::Web}));
    // Document appears on both sides and is expected twice: the collector keeps repeats and leaves
    // folding them to the mix check.
    EXPECT_EQ(
        collect_mode_input_kinds(on, off),
        (std::vector<InputKind>{InputKind::Text, InputKind::Document, InputKind::Web, InputKind::Document}));
    // The same three action kinds with fixed sources ask for nothing, so the source decides and
    // not the kind.
    EXPECT_TRUE(collect_input_kinds(std::vector<Action>{pdf(), fixed_link(), typed("x")}).empty());
}

}  // namespace
}  // namespace ostrel::core

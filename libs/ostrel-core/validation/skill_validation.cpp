/*
 * Decides whether a skill passes and reports the first rule it breaks. validate_skill checks the
 * version range, the shape that version allows and the action kinds newer than it, then hands
 * version 7 to validate_mode and the other versions to validate_plain. validate_mode turns each
 * side into a skill of its own and sends it back through validate_skill. Nothing is stored between
 * calls. The order of the checks is part of the behaviour, since it settles which error a skill
 * with several faults gets.
 */
#include "ostrel-core/validation/skill_validation.hpp"

#include <algorithm>

#include "ostrel-core/support/try.hpp"
#include "ostrel-core/text/unicode.hpp"
#include "ostrel-core/validation/action_validation.hpp"

namespace ostrel::core {
namespace {

namespace ve = validation_error;

constexpr std::uint64_t kMaxNameChars = 80;
constexpr std::uint64_t kMaxActions = 50;

// The versions that brought what a skill may hold.
constexpr std::uint32_t kDocumentVersion = 2;       // open_document
constexpr std::uint32_t kStudyVersion = 3;          // study_mode
constexpr std::uint32_t kDeviceCaptureVersion = 4;  // device_control, capture, type_text, file_work
constexpr std::uint32_t kInputVersion = 5;          // open_link, type_text taking the run input
constexpr std::uint32_t kComposeVersion = 6;        // set_device, compose as the only action
constexpr std::uint32_t kModeVersion = 7;           // kind, off_actions
constexpr std::uint32_t kPlainOnlyVersion = 8;      // apply_environment, windows_utility, program_schedule
constexpr std::uint32_t kToggleAudioVersion = 9;    // toggle_audio_device

// A default-built std::expected<void, E> holds the success state, so `{}` means valid.
ValidationResult valid() { return {}; }
std::unexpected<ValidationError> fail(ValidationError error) { return std::unexpected(std::move(error)); }

// Only a source that waits for the run input counts: a TypeText with fixed text gives nullopt, the
// same as an action that takes no input.
std::optional<InputKind> input_kind(const Action& action) {
    if (const auto* document = std::get_if<action::OpenDocument>(&action))
        if (std::holds_alternative<document_source::Input>(document->params.source))
            return InputKind::Document;
    if (const auto* link = std::get_if<action::OpenLink>(&action))
        if (std::holds_alternative<link_source::Input>(link->params.source)) return InputKind::Web;
    if (const auto* text = std::get_if<action::TypeText>(&action))
        if (std::holds_alternative<text_source::Input>(text->params.source)) return InputKind::Text;
    return std::nullopt;
}

// Takes its own copy because it sorts. std::ranges::unique drops only adjacent repeats, so the
// sort has to come first: Document, Text, Document becomes Document, Text and counts as mixed,
// while Document twice shrinks to one and does not.
bool has_mixed_inputs(std::vector<InputKind> kinds) {
    std::ranges::sort(kinds);
    const auto repeats = std::ranges::unique(kinds);
    kinds.erase(repeats.begin(), repeats.end());
    return kinds.size() > 1;
}

bool holds_kind(std::span<const Action> actions, std::initializer_list<ActionKind> kinds) {
    return std::ranges::any_of(actions, [&](const Action& action) {
        return std::ranges::find(kinds, action.kind()) != kinds.end();
    });
}

// The size test comes first so that front() is not called on an empty list.
bool is_plain_single(const Skill& skill) {
    return skill.actions.size() == 1 && skill.actions.front().kind() != ActionKind::Compose &&
           skill.off_actions.empty();
}

// The lists searched by the version gates of the newer kinds: a mode's off side as well.
bool any_side_holds(const Skill& skill, std::initializer_list<ActionKind> kinds) {
    if (holds_kind(skill.actions, kinds)) return true;
    return skill.schema_version == kModeVersion && holds_kind(skill.off_actions, kinds);
}

// A mode is valid when each side is a valid version 6 plain skill and both together ask for at most
// one kind of input.
ValidationResult validate_mode(const Skill& skill) {
    // The kind must be set before the next line dereferences it.
    if (!skill.kind) return fail(ve::InvalidSkillKind{});
    if (*skill.kind == SkillKind::Skill && !is_plain_single(skill)) return fail(ve::InvalidSkillKind{});
    // The main side goes first, so its error wins over one from the off side. An index in the
    // error counts from the start of the side that failed.
    OSTREL_TRY_VOID(validate_skill(mode_side_as_skill(skill, false)));
    // An empty off side is allowed and skipped; validated as a skill, it would be refused for
    // having no actions.
    if (!skill.off_actions.empty()) OSTREL_TRY_VOID(validate_skill(mode_side_as_skill(skill, true)));
    // Each side has passed its own mix check by now, so what is left to catch is a mix across
    // sides, such as Document on one and Text on the other.
    if (has_mixed_inputs(collect_mode_input_kinds(skill.actions, skill.off_actions)))
        return fail(ve::MixedInputs{});
    return valid();
}

// What every plain skill (and every side of a mode) goes through, from the compose rule on.
ValidationResult validate_plain(const Skill& skill) {
    const std::uint32_t version = skill.schema_version;
    const std::span<const Action> actions = skill.actions;

    // This runs before the SetDevice gate, so a version 5 list with Compose and SetDevice gives
    // InvalidFlow, not UnsupportedVersion.
    if (holds_kind(actions, {ActionKind::Compose}) && !(version == kComposeVersion && actions.size() == 1))
        return fail(ve::InvalidFlow{});

    if (version < kComposeVersion) {
        if (holds_kind(actions, {ActionKind::SetDevice})) return fail(ve::UnsupportedVersion{});
        if (version < kDocumentVersion && holds_kind(actions, {ActionKind::OpenDocument}))
            return fail(ve::UnsupportedVersion{});
        if (version < kStudyVersion && holds_kind(actions, {ActionKind::StudyMode}))
            return fail(ve::UnsupportedVersion{});
        if (version < kInputVersion) {
            // OpenLink is too new here whatever its source, TypeText only when it takes the run
            // input. Fixed text goes on to the version 4 gate below.
            const bool newer = std::ranges::any_of(actions, [](const Action& action) {
                return action.kind() == ActionKind::OpenLink || input_kind(action) == InputKind::Text;
            });
            if (newer) return fail(ve::UnsupportedVersion{});
        }
    }

    // Below version 5 the gates above leave Document as the only input kind, so a mix can be found
    // only from version 5 on.
    if (has_mixed_inputs(collect_input_kinds(actions))) return fail(ve::MixedInputs{});

    if (version < kDeviceCaptureVersion &&
        holds_kind(actions, {ActionKind::DeviceControl, ActionKind::Capture, ActionKind::TypeText,
                             ActionKind::FileWork}))
        return fail(ve::UnsupportedVersion{});

    // Blankness is tested before length, so 90 spaces give EmptyName, not NameTooLong.
    if (is_blank(skill.name)) return fail(ve::EmptyName{});
    if (const std::uint64_t length = count_code_points(skill.name); length > kMaxNameChars)
        return fail(ve::NameTooLong{length, kMaxNameChars});

    if (is_blank(skill.icon.value)) return fail(ve::EmptyIcon{});

    if (actions.empty()) return fail(ve::NoActions{});
    if (actions.size() > kMaxActions) return fail(ve::TooManyActions{actions.size(), kMaxActions});

    // The position goes along so that the error can name the action; the first one refused ends
    // the loop.
    for (std::size_t i = 0; i < actions.size(); ++i) OSTREL_TRY_VOID(validate_action(i, actions[i]));
    return valid();
}

}  // namespace

std::vector<InputKind> collect_input_kinds(std::span<const Action> actions) {
    std::vector<InputKind> kinds;
    for (const Action& action : actions)
        if (auto kind = input_kind(action)) kinds.push_back(*kind);
    return kinds;
}

std::vector<InputKind> collect_mode_input_kinds(std::span<const Action> actions,
                                                std::span<const Action> off_actions) {
    std::vector<InputKind> kinds = collect_input_kinds(actions);
    std::vector<InputKind> off = collect_input_kinds(off_actions);
    kinds.insert(kinds.end(), off.begin(), off.end());
    return kinds;
}

ValidationResult validate_skill(const Skill& skill) {
    const std::uint32_t version = skill.schema_version;
    if (version < kMinSchemaVersion || version > kMaxSchemaVersion) return fail(ve::UnsupportedVersion{});

    // The shape each version allows.
    if (version < kModeVersion && (skill.kind || !skill.off_actions.empty()))
        return fail(ve::UnsupportedVersion{});
    // An unset optional does not equal SkillKind::Skill, so a skill without a kind is refused here
    // just like a mode.
    if (version >= kPlainOnlyVersion && (skill.kind != SkillKind::Skill || !is_plain_single(skill)))
        return fail(ve::InvalidSkillKind{});

    // The kinds newer than the version.
    if (version < kToggleAudioVersion && any_side_holds(skill, {ActionKind::ToggleAudioDevice}))
        return fail(ve::UnsupportedVersion{});
    // Version 7 passes through here before its kind is looked at, so a mode holding one of these
    // gets UnsupportedVersion even when its kind is unset.
    if (version < kPlainOnlyVersion &&
        any_side_holds(
            skill, {ActionKind::ProgramSchedule, ActionKind::ApplyEnvironment, ActionKind::WindowsUtility}))
        return fail(ve::UnsupportedVersion{});

    if (version == kModeVersion) return validate_mode(skill);
    return validate_plain(skill);
}

}  // namespace ostrel::core

#pragma once
// The skill: the unit the system stores, lists, runs, puts on the pad and shares. A plain skill runs
// its actions; a mode runs `actions` when turned on and `off_actions` when turned off.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ostrel-core/model/action.hpp"
#include "ostrel-core/model/names.hpp"
#include "ostrel-core/support/uuid.hpp"

namespace ostrel::core {

// Skill formats 1 to 9 exist; what each allows is fixed by skill validation.
inline constexpr std::uint32_t kMinSchemaVersion = 1;
inline constexpr std::uint32_t kMaxSchemaVersion = 9;

enum class IconKind { Builtin, Embedded };
inline constexpr auto kIconKindNames = std::to_array<std::string_view>({"builtin", "embedded"});
OSTREL_NAME_TABLE(IconKind, kIconKindNames);

enum class SkillKind { Skill, Mode };
inline constexpr auto kSkillKindNames = std::to_array<std::string_view>({"skill", "mode"});
OSTREL_NAME_TABLE(SkillKind, kSkillKindNames);

struct IconRef {
    IconKind kind = IconKind::Builtin;
    std::string value;  // a built-in icon's name ("play-pause"), or the embedded icon itself
    bool operator==(const IconRef&) const = default;
};

struct Skill {
    std::uint32_t schema_version = kMaxSchemaVersion;
    Uuid id;
    std::string name;
    IconRef icon;
    std::vector<Action> actions;      // a mode's on side
    std::optional<SkillKind> kind;    // none: the kind follows from the actions
    std::vector<Action> off_actions;  // a mode's off side; empty for plain skills
    bool operator==(const Skill&) const = default;
};

// A set kind decides; unset, more than one action, or exactly one `compose`, makes a mode.
bool skill_is_mode(const Skill& skill);

// One side of a mode as a plain skill, to validate and run it like one: `off` false takes `actions`,
// true takes `off_actions`. A version 7 mode gives a version 6 skill; from version 8 the side has the
// kind `skill`.
Skill mode_side_as_skill(const Skill& mode, bool off);

}  // namespace ostrel::core

#include "ostrel-core/model/skill.hpp"

namespace ostrel::core {
namespace {
// The mode version; its sides are validated and run as version 6 skills, which know no kind.
constexpr std::uint32_t kModeVersion = 7;
constexpr std::uint32_t kModeSideVersion = 6;
// From this version every skill names its kind.
constexpr std::uint32_t kFirstKindedVersion = 8;
}  // namespace

bool skill_is_mode(const Skill& skill) {
    if (skill.kind) return *skill.kind == SkillKind::Mode;
    if (skill.actions.size() > 1) return true;
    if (skill.actions.size() == 1) return skill.actions.front().kind() == ActionKind::Compose;
    return false;
}

Skill mode_side_as_skill(const Skill& mode, bool off) {
    Skill side;
    side.schema_version = mode.schema_version == kModeVersion ? kModeSideVersion : mode.schema_version;
    side.id = mode.id;
    side.name = mode.name;
    side.icon = mode.icon;
    side.actions = off ? mode.off_actions : mode.actions;
    if (mode.schema_version >= kFirstKindedVersion) side.kind = SkillKind::Skill;
    return side;
}

}  // namespace ostrel::core

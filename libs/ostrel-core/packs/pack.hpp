#pragma once
// The records of the built-in template packs.
#include <cstdint>
#include <string>
#include <vector>

#include "ostrel-core/model/skill.hpp"

namespace ostrel::core {

// A ready-made skill the person can copy or use by its fixed id.
struct BuiltinSkillTemplate {
    std::string template_id;  // "device.play-pause": pack word, a point, a short name; unique over all packs
    std::string description;  // one sentence shown with the template
    bool recommended_pin = false;
    Skill skill;  // with its fixed id, the same in every installation
    bool operator==(const BuiltinSkillTemplate&) const = default;
};

struct Pack {
    std::string pack_id;  // "device-basics", "browser-basics", "windows-basics"
    std::uint32_t pack_version = 1;
    std::string name;
    std::vector<BuiltinSkillTemplate> skills;  // in display order
    bool operator==(const Pack&) const = default;
};

}  // namespace ostrel::core

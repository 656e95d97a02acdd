#pragma once
// The library list as the pages read it: one SkillSummary per entry, in the reply of `list_skills`
// and in the `skills` of `Startup`, the first payload a window asks for.
//
// SkillSummary {"id","name","icon","action_count","kind","created_at","updated_at"[,"wants_input"],
// "wants_document","is_schedule"}: `wants_input` ("document", "web" or "text") only when the skill
// asks for an input each time it runs.
#include <array>
#include <string_view>
#include <vector>

#include "ostrel-core/json/names.hpp"
#include "ostrel-core/json/record.hpp"
#include "ostrel-core/model_json/plain_names.hpp"
#include "ostrel-core/model_json/skill.hpp"
#include "ostrel-core/validation/skill_validation.hpp"
#include "ostrel-storage/skills.hpp"

namespace ostrel::desktop {

inline constexpr std::array<std::string_view, 3> kInputKindNames{"document", "web", "text"};

struct Startup {
    std::vector<storage::SkillSummary> skills;  // the library list, in its order
    bool apps_ready = false;                    // the installed-app list was read when the call began
    friend bool operator==(const Startup&, const Startup&) = default;
};

}  // namespace ostrel::desktop

namespace ostrel::core::json {

template <>
struct JsonCodec<InputKind> : PlainNameCodec<InputKind, desktop::kInputKindNames> {};

inline constexpr auto kSkillSummaryJson = record<storage::SkillSummary>(
    "struct SkillSummary", field<&storage::SkillSummary::id>("id"),
    field<&storage::SkillSummary::name>("name"), field<&storage::SkillSummary::icon>("icon"),
    field<&storage::SkillSummary::action_count>("action_count"), field<&storage::SkillSummary::kind>("kind"),
    field<&storage::SkillSummary::created_at>("created_at"),
    field<&storage::SkillSummary::updated_at>("updated_at"),
    optional_field<&storage::SkillSummary::wants_input>("wants_input").omit_if_none(),
    field<&storage::SkillSummary::wants_document>("wants_document"),
    field<&storage::SkillSummary::is_schedule>("is_schedule"));
template <>
struct JsonCodec<storage::SkillSummary> : RecordCodec<kSkillSummaryJson> {};

inline constexpr auto kStartupJson =
    record<desktop::Startup>("struct Startup", field<&desktop::Startup::skills>("skills"),
                             field<&desktop::Startup::apps_ready>("apps_ready"));
template <>
struct JsonCodec<desktop::Startup> : RecordCodec<kStartupJson> {};

}  // namespace ostrel::core::json

#pragma once
// The library list as the pages read it: one SkillSummary per entry, in the reply of `list_skills`
// and in the `skills` of `Startup`, the first payload a window asks for.
//
// SkillSummary {"id","name","icon","action_count","kind","created_at","updated_at"[,"wants_input"],
// "wants_document","is_schedule"}: `wants_input` ("document", "web" or "text") only when the skill
// asks for an input each time it runs.
//
// ButtonDetail {"id"[,"action"][,"shortcut"][,"missing"]}: what a listed button does, the keys that
// start it and what it opens that is gone ("file", "folder", "program", "document" or "image"); each
// only when there is one.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ostrel-core/json/names.hpp"
#include "ostrel-core/json/record.hpp"
#include "ostrel-core/model_json/action.hpp"
#include "ostrel-core/model_json/plain_names.hpp"
#include "ostrel-core/model_json/skill.hpp"
#include "ostrel-core/validation/skill_validation.hpp"
#include "ostrel-storage/skills.hpp"

namespace ostrel::desktop {

inline constexpr std::array<std::string_view, 3> kInputKindNames{"document", "web", "text"};

// What a listed button opens that is no longer on this PC, in the order of its codes.
enum class MissingTarget : std::uint8_t { File, Folder, Program, Document, Image };
inline constexpr std::array<std::string_view, 5> kMissingTargetNames{"file", "folder", "program", "document",
                                                                     "image"};

struct ButtonDetail {
    core::Uuid id;
    std::optional<core::Action> action;   // the only action of a skill that is not a mode
    std::optional<std::string> shortcut;  // the keys of the first shortcut start, while starts are on
    std::optional<MissingTarget> missing;
    friend bool operator==(const ButtonDetail&, const ButtonDetail&) = default;
};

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

template <>
struct JsonCodec<desktop::MissingTarget>
    : PlainNameCodec<desktop::MissingTarget, desktop::kMissingTargetNames> {};

inline constexpr auto kButtonDetailJson =
    record<desktop::ButtonDetail>("struct ButtonDetail", field<&desktop::ButtonDetail::id>("id"),
                                  optional_field<&desktop::ButtonDetail::action>("action").omit_if_none(),
                                  optional_field<&desktop::ButtonDetail::shortcut>("shortcut").omit_if_none(),
                                  optional_field<&desktop::ButtonDetail::missing>("missing").omit_if_none());
template <>
struct JsonCodec<desktop::ButtonDetail> : RecordCodec<kButtonDetailJson> {};

inline constexpr auto kStartupJson =
    record<desktop::Startup>("struct Startup", field<&desktop::Startup::skills>("skills"),
                             field<&desktop::Startup::apps_ready>("apps_ready"));
template <>
struct JsonCodec<desktop::Startup> : RecordCodec<kStartupJson> {};

}  // namespace ostrel::core::json

#include "ostrel-core/model_json/skill.hpp"

#include "ostrel-core/json/document.hpp"
#include "ostrel-core/json/record.hpp"
#include "ostrel-core/model_json/action.hpp"
#include "ostrel-core/model_json/plain_names.hpp"

namespace ostrel::core {
namespace json {
namespace {

constexpr auto kIconRef = record<IconRef>("struct IconRef",  //
                                          field<&IconRef::kind>("kind"), field<&IconRef::value>("value"));

// `kind` left out or null is unset; `off_actions` left out is empty. So the array form takes 5, 6 or
// 7 elements. Both are written only when they hold something; `actions` is written even when empty.
constexpr auto kSkill =
    record<Skill>("struct Skill",  //
                  field<&Skill::schema_version>("schema_version"), field<&Skill::id>("id"),
                  field<&Skill::name>("name"), field<&Skill::icon>("icon"), field<&Skill::actions>("actions"),
                  defaulted_optional_field<&Skill::kind>("kind").omit_if_none(),
                  defaulted_field<&Skill::off_actions>("off_actions").omit_if_empty());

}  // namespace

OSTREL_DEFINE_JSON_CODEC(IconRef, RecordCodec<kIconRef>)
OSTREL_DEFINE_JSON_CODEC(Skill, RecordCodec<kSkill>)

}  // namespace json

json::JsonResult<Skill> skill_from_json_slice(std::string_view text) {
    return json::read_json_document_as<Skill>(text);
}

std::expected<Skill, SkillDocumentError> parse_skill_json(std::string_view bytes) {
    auto skill = skill_from_json_slice(bytes);
    if (!skill) return std::unexpected(skill_document_error::Json{std::move(skill.error())});
    if (skill->schema_version < kMinSchemaVersion || skill->schema_version > kMaxSchemaVersion)
        return std::unexpected(
            skill_document_error::UnsupportedSchemaVersion{skill->schema_version, kMaxSchemaVersion});
    return std::move(*skill);
}

}  // namespace ostrel::core

/*
 * Turns the text of a document into a Skill in two stages: codecs built from the field tables read
 * it, then the parse function checks its schema version.
 */
#include "ostrel-core/model_json/skill.hpp"

#include "ostrel-core/json/document.hpp"
#include "ostrel-core/model_json/skill_tables.hpp"

namespace ostrel::core {
namespace json {
using namespace skill_tables;

OSTREL_DEFINE_JSON_CODEC(IconRef, ModelForm<IconRef>::codec)
OSTREL_DEFINE_JSON_CODEC(Skill, ModelForm<Skill>::codec)

}  // namespace json

json::JsonResult<Skill> skill_from_json_slice(std::string_view text) {
    return json::read_json_document_as<Skill>(text);
}

std::expected<Skill, SkillDocumentError> parse_skill_json(std::string_view bytes) {
    auto skill = skill_from_json_slice(bytes);
    if (!skill) return std::unexpected(skill_document_error::Json{std::move(skill.error())});
    // Runs only after the whole document has been read, so a newer document whose fields do not
    // fit gives a reading error, not a version error.
    if (skill->schema_version < kMinSchemaVersion || skill->schema_version > kMaxSchemaVersion)
        return std::unexpected(
            skill_document_error::UnsupportedSchemaVersion{skill->schema_version, kMaxSchemaVersion});
    return std::move(*skill);
}

}  // namespace ostrel::core

#pragma once
// Reading a skill document, the `skill.json` of a skill file.
#include <cstdint>
#include <expected>
#include <string_view>
#include <variant>

#include "ostrel-core/json/error.hpp"
#include "ostrel-core/model/skill.hpp"
#include "ostrel-core/model_json/declare.hpp"

namespace ostrel::core {

namespace skill_document_error {
// The text is no skill document.
struct Json {
    json::JsonReadError error;
    bool operator==(const Json&) const = default;
};
// The document reads, but in a format this program does not know (0, or above the newest).
struct UnsupportedSchemaVersion {
    std::uint32_t found = 0;
    std::uint32_t supported = kMaxSchemaVersion;
    bool operator==(const UnsupportedSchemaVersion&) const = default;
};
}  // namespace skill_document_error
using SkillDocumentError =
    std::variant<skill_document_error::Json, skill_document_error::UnsupportedSchemaVersion>;

// One JSON document holding a `Skill`, only white space after it. Nothing is validated; the caller
// runs skill validation on the result.
[[nodiscard]] json::JsonResult<Skill> skill_from_json_slice(std::string_view text);

// The document, refused as well when its schema version is 0 or newer than this program's.
[[nodiscard]] std::expected<Skill, SkillDocumentError> parse_skill_json(std::string_view bytes);

}  // namespace ostrel::core

namespace ostrel::core::json {

OSTREL_DECLARE_JSON_CODEC(IconRef);
OSTREL_DECLARE_JSON_CODEC(Skill);

}  // namespace ostrel::core::json

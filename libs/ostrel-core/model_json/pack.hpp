#pragma once
// Reading a built-in pack document.
#include <string_view>

#include "ostrel-core/json/error.hpp"
#include "ostrel-core/model_json/declare.hpp"
#include "ostrel-core/packs/pack.hpp"

namespace ostrel::core {

// One JSON document holding a `Pack`, only white space after it. The templates' skills are not
// validated.
[[nodiscard]] json::JsonResult<Pack> parse_pack_json(std::string_view text);

}  // namespace ostrel::core

namespace ostrel::core::json {

OSTREL_DECLARE_JSON_CODEC(BuiltinSkillTemplate);
OSTREL_DECLARE_JSON_CODEC(Pack);

}  // namespace ostrel::core::json

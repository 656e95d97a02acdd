/*
 * Supplies the codecs for packs and their skill templates, and reads a whole pack text through
 * them, returning a refusal as the result's error.
 */
#include "ostrel-core/model_json/pack.hpp"

#include "ostrel-core/json/document.hpp"
#include "ostrel-core/model_json/pack_tables.hpp"

namespace ostrel::core {
namespace json {
using namespace pack_tables;

OSTREL_DEFINE_JSON_CODEC(BuiltinSkillTemplate, ModelForm<BuiltinSkillTemplate>::codec)
OSTREL_DEFINE_JSON_CODEC(Pack, ModelForm<Pack>::codec)

}  // namespace json

json::JsonResult<Pack> parse_pack_json(std::string_view text) {
    return json::read_json_document_as<Pack>(text);
}

}  // namespace ostrel::core

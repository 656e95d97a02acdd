#include "ostrel-core/model_json/pack.hpp"

#include "ostrel-core/json/document.hpp"
#include "ostrel-core/json/record.hpp"
#include "ostrel-core/model_json/skill.hpp"

namespace ostrel::core {
namespace json {
namespace {

constexpr auto kBuiltinSkillTemplate =
    record<BuiltinSkillTemplate>("struct BuiltinSkillTemplate",  //
                                 field<&BuiltinSkillTemplate::template_id>("template_id"),
                                 field<&BuiltinSkillTemplate::description>("description"),
                                 field<&BuiltinSkillTemplate::recommended_pin>("recommended_pin"),
                                 field<&BuiltinSkillTemplate::skill>("skill"));

constexpr auto kPack =
    record<Pack>("struct Pack",  //
                 field<&Pack::pack_id>("pack_id"), field<&Pack::pack_version>("pack_version"),
                 field<&Pack::name>("name"), field<&Pack::skills>("skills"));

}  // namespace

OSTREL_DEFINE_JSON_CODEC(BuiltinSkillTemplate, RecordCodec<kBuiltinSkillTemplate>)
OSTREL_DEFINE_JSON_CODEC(Pack, RecordCodec<kPack>)

}  // namespace json

json::JsonResult<Pack> parse_pack_json(std::string_view text) {
    return json::read_json_document_as<Pack>(text);
}

}  // namespace ostrel::core

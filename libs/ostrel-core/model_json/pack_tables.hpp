#pragma once
// The field tables of a built-in pack: the codecs of pack.cpp are built from them, and the pages' contract
// is written from them. Internal to the JSON forms of the model.
#include "ostrel-core/json/record.hpp"
#include "ostrel-core/model_json/forms.hpp"
#include "ostrel-core/model_json/pack.hpp"
#include "ostrel-core/model_json/skill.hpp"

namespace ostrel::core::json {
namespace pack_tables {

inline constexpr auto kBuiltinSkillTemplate =
    record<BuiltinSkillTemplate>("struct BuiltinSkillTemplate",  //
                                 field<&BuiltinSkillTemplate::template_id>("template_id"),
                                 field<&BuiltinSkillTemplate::description>("description"),
                                 field<&BuiltinSkillTemplate::recommended_pin>("recommended_pin"),
                                 field<&BuiltinSkillTemplate::skill>("skill"));

inline constexpr auto kPack =
    record<Pack>("struct Pack",  //
                 field<&Pack::pack_id>("pack_id"), field<&Pack::pack_version>("pack_version"),
                 field<&Pack::name>("name"), field<&Pack::skills>("skills"));

}  // namespace pack_tables

template <>
struct ModelForm<BuiltinSkillTemplate> {
    static constexpr std::string_view name = "BuiltinSkillTemplate";
    using codec = RecordCodec<pack_tables::kBuiltinSkillTemplate>;
};
template <>
struct ModelForm<Pack> {
    static constexpr std::string_view name = "Pack";
    using codec = RecordCodec<pack_tables::kPack>;
};

}  // namespace ostrel::core::json

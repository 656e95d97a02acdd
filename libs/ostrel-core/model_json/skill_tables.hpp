#pragma once
// The field tables of a skill and its icon: the codecs of skill.cpp are built from them, and the pages'
// contract is written from them. Internal to the JSON forms of the model.
#include "ostrel-core/json/record.hpp"
#include "ostrel-core/model_json/action.hpp"
#include "ostrel-core/model_json/forms.hpp"
#include "ostrel-core/model_json/plain_names.hpp"
#include "ostrel-core/model_json/skill.hpp"

namespace ostrel::core::json {
namespace skill_tables {

inline constexpr auto kIconRef =
    record<IconRef>("struct IconRef",  //
                    field<&IconRef::kind>("kind"), field<&IconRef::value>("value"));

// `kind` left out or null is unset; `off_actions` left out is empty. So the array form takes 5, 6 or
// 7 elements. Both are written only when they hold something; `actions` is written even when empty.
inline constexpr auto kSkill =
    record<Skill>("struct Skill",  //
                  field<&Skill::schema_version>("schema_version"), field<&Skill::id>("id"),
                  field<&Skill::name>("name"), field<&Skill::icon>("icon"), field<&Skill::actions>("actions"),
                  defaulted_optional_field<&Skill::kind>("kind").omit_if_none(),
                  defaulted_field<&Skill::off_actions>("off_actions").omit_if_empty());

}  // namespace skill_tables

template <>
struct ModelForm<IconRef> {
    static constexpr std::string_view name = "IconRef";
    using codec = RecordCodec<skill_tables::kIconRef>;
};
template <>
struct ModelForm<Skill> {
    static constexpr std::string_view name = "Skill";
    using codec = RecordCodec<skill_tables::kSkill>;
};

}  // namespace ostrel::core::json

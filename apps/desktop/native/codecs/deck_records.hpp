#pragma once
// One entry of the quick deck, in the reply of `list_quick_deck` and the `bindings` of
// `save_quick_deck`: {"skill_id":…[,"name":…][,"icon":{…}]}, the caption and the icon only when set.
// Read from an object in any key order or from [skill_id, name, icon], which may stop after the id or
// after the name.
#include "ostrel-core/json/record.hpp"
#include "ostrel-core/model_json/skill.hpp"
#include "ostrel-storage/quick_deck.hpp"

namespace ostrel::core::json {

inline constexpr auto kQuickDeckBindingJson = record<storage::QuickDeckBinding>(
    "struct QuickDeckBinding", field<&storage::QuickDeckBinding::skill_id>("skill_id"),
    defaulted_optional_field<&storage::QuickDeckBinding::name>("name").omit_if_none(),
    defaulted_optional_field<&storage::QuickDeckBinding::icon>("icon").omit_if_none());
template <>
struct JsonCodec<storage::QuickDeckBinding> : RecordCodec<kQuickDeckBindingJson> {};

}  // namespace ostrel::core::json

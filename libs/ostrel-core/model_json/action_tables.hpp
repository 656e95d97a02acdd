#pragma once
// The field tables of an action: the codecs of action.cpp are built from them, and the pages' contract
// is written from them. Internal to the JSON forms of the model.
#include "ostrel-core/json/tagged.hpp"
#include "ostrel-core/model_json/action.hpp"
#include "ostrel-core/model_json/browser_capture.hpp"
#include "ostrel-core/model_json/device_params.hpp"
#include "ostrel-core/model_json/flow.hpp"
#include "ostrel-core/model_json/forms.hpp"
#include "ostrel-core/model_json/open_params.hpp"
#include "ostrel-core/model_json/utility_params.hpp"
#include "ostrel-core/model_json/window_text_params.hpp"

namespace ostrel::core::json {
namespace action_tables {

// One content per kind, in kind order; each kind's parameters are read by their own type's codec.
template <std::size_t... I>
inline constexpr auto action_table(std::index_sequence<I...>) {
    using Variant = Action::Variant;
    return adjacently_tagged<Action>(
        NameTable<Action>::tag_key, kActionContentKey, "adjacently tagged enum Action",
        content_variant<JsonCodec<decltype(std::variant_alternative_t<I, Variant>::params)>>(
            kActionTypeNames[I])...);
}
inline constexpr auto kAction = action_table(std::make_index_sequence<kActionTypeNames.size()>{});

}  // namespace action_tables

template <>
struct ModelForm<Action> {
    static constexpr std::string_view name = "Action";
    using codec = AdjacentlyTaggedCodec<action_tables::kAction>;
};

}  // namespace ostrel::core::json

#include "ostrel-core/model_json/action.hpp"

#include "ostrel-core/json/tagged.hpp"
#include "ostrel-core/model_json/browser_capture.hpp"
#include "ostrel-core/model_json/device_params.hpp"
#include "ostrel-core/model_json/flow.hpp"
#include "ostrel-core/model_json/open_params.hpp"
#include "ostrel-core/model_json/utility_params.hpp"
#include "ostrel-core/model_json/window_text_params.hpp"

namespace ostrel::core::json {
namespace {

// One content per kind, in kind order; each kind's parameters are read by their own type's codec.
template <std::size_t... I>
constexpr auto action_table(std::index_sequence<I...>) {
    using Variant = Action::Variant;
    return adjacently_tagged<Action>(
        NameTable<Action>::tag_key, kActionContentKey, "adjacently tagged enum Action",
        content_variant<JsonCodec<decltype(std::variant_alternative_t<I, Variant>::params)>>(
            kActionTypeNames[I])...);
}
constexpr auto kAction = action_table(std::make_index_sequence<kActionTypeNames.size()>{});

}  // namespace

OSTREL_DEFINE_JSON_CODEC(Action, AdjacentlyTaggedCodec<kAction>)

JsonResult<Action> read_action_content(ActionKind kind, BufferedValue&& params) {
    return AdjacentlyTaggedCodec<kAction>::from_tag_and_content(static_cast<std::size_t>(kind),
                                                                std::move(params));
}

}  // namespace ostrel::core::json

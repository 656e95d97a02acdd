/*
 * Connects the action table to the codec declared in the header, and offers a second way in for
 * callers that already know the kind.
 */
#include "ostrel-core/model_json/action.hpp"

#include "ostrel-core/model_json/action_tables.hpp"

namespace ostrel::core::json {
using namespace action_tables;

OSTREL_DEFINE_JSON_CODEC(Action, ModelForm<Action>::codec)

JsonResult<Action> read_action_content(ActionKind kind, BufferedValue&& params) {
    // The kind's number serves as the table index, which works because the table holds its
    // contents in kind order.
    return AdjacentlyTaggedCodec<kAction>::from_tag_and_content(static_cast<std::size_t>(kind),
                                                                std::move(params));
}

}  // namespace ostrel::core::json

#pragma once
// Reading actions from JSON: an object with the kind's name under `type` and its parameters under
// `params`, in either order, or the pair [type, params]. Parameters that come after `type` are read
// straight from the text; parameters met first are taken in whole and read once the kind is known.
#include "ostrel-core/model/action.hpp"
#include "ostrel-core/model_json/declare.hpp"

namespace ostrel::core::json {

OSTREL_DECLARE_JSON_CODEC(Action);

// An action of `kind` from its parameters held as a buffered value, as the object form reads them
// once it knows the kind (a tag given as its index, {"name": {}} for a plain name).
[[nodiscard]] JsonResult<Action> read_action_content(ActionKind kind, BufferedValue&& params);

}  // namespace ostrel::core::json

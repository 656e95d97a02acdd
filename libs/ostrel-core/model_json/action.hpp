#pragma once
// Reading actions from JSON: an object with the kind's name under `type` and its parameters under
// `params`, in either order, or the pair [type, params]. Parameters that come after `type` are read
// straight from the text; parameters met first are taken in whole and read once the kind is known.
#include "ostrel-core/model/action.hpp"
#include "ostrel-core/model_json/declare.hpp"

namespace ostrel::core::json {

OSTREL_DECLARE_JSON_CODEC(Action);

}  // namespace ostrel::core::json

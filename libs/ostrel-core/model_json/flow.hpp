#pragma once
// Reading flows from JSON: target slots and their values, steps, conditions and step operations.
// Steps hold actions and actions hold flows, so these codecs and the action's name each other.
#include "ostrel-core/model/action.hpp"
#include "ostrel-core/model_json/declare.hpp"

namespace ostrel::core::json {

OSTREL_DECLARE_JSON_CODEC(TargetValue);  // tag `kind`
OSTREL_DECLARE_JSON_CODEC(TargetSlot);
OSTREL_DECLARE_JSON_CODEC(Condition);              // tag `kind`
OSTREL_DECLARE_JSON_CODEC(BatchFileOperation);     // tag `kind`
OSTREL_DECLARE_JSON_CODEC(TargetDeviceOperation);  // tag `kind`; `select_output` ignores other keys
OSTREL_DECLARE_JSON_CODEC(FlowStep);               // tag `kind`
OSTREL_DECLARE_JSON_CODEC(Flow);

}  // namespace ostrel::core::json

/*
 * Fills in the flow codecs by forwarding them to the table codecs of ModelForm. The definitions
 * can stand in any order, because the headers have already declared the codecs that the tables
 * name.
 */
#include "ostrel-core/model_json/flow.hpp"

#include "ostrel-core/model_json/flow_tables.hpp"

namespace ostrel::core::json {
using namespace flow_tables;

OSTREL_DEFINE_JSON_CODEC(TargetValue, ModelForm<TargetValue>::codec)
OSTREL_DEFINE_JSON_CODEC(TargetSlot, ModelForm<TargetSlot>::codec)
OSTREL_DEFINE_JSON_CODEC(Condition, ModelForm<Condition>::codec)
OSTREL_DEFINE_JSON_CODEC(BatchFileOperation, ModelForm<BatchFileOperation>::codec)
OSTREL_DEFINE_JSON_CODEC(TargetDeviceOperation, ModelForm<TargetDeviceOperation>::codec)
OSTREL_DEFINE_JSON_CODEC(FlowStep, ModelForm<FlowStep>::codec)
OSTREL_DEFINE_JSON_CODEC(Flow, ModelForm<Flow>::codec)

}  // namespace ostrel::core::json

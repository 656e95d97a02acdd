#pragma once
// Reading the parameters of the Windows utility, schedule, study and file actions from JSON.
#include "ostrel-core/model/utility_params.hpp"
#include "ostrel-core/model_json/declare.hpp"

namespace ostrel::core::json {

OSTREL_DECLARE_JSON_CODEC(WindowsUtility);  // tag `command`
OSTREL_DECLARE_JSON_CODEC(ProgramSchedule);
OSTREL_DECLARE_JSON_CODEC(StudyCommand);   // tag `operation`
OSTREL_DECLARE_JSON_CODEC(FileOperation);  // tag `operation`

}  // namespace ostrel::core::json

/*
 * Gives four parameter types their JSON codecs by binding each to the codec its `ModelForm` names,
 * so a change of form belongs in the tables header.
 */
#include "ostrel-core/model_json/utility_params.hpp"

#include "ostrel-core/model_json/utility_params_tables.hpp"

namespace ostrel::core::json {
using namespace utility_params_tables;

OSTREL_DEFINE_JSON_CODEC(WindowsUtility, ModelForm<WindowsUtility>::codec)
OSTREL_DEFINE_JSON_CODEC(ProgramSchedule, ModelForm<ProgramSchedule>::codec)
OSTREL_DEFINE_JSON_CODEC(StudyCommand, ModelForm<StudyCommand>::codec)
OSTREL_DEFINE_JSON_CODEC(FileOperation, ModelForm<FileOperation>::codec)

}  // namespace ostrel::core::json

#pragma once
// The skill library as the pad reads it: the saved skills the library offers (the pad's skill keys,
// the bar's eligible ids) and the ids of the saved skills it keeps but does not show (hidden skills,
// which keep their place in the layout and the bar selection).
//
// Both come from the library's own visibility rule (library/visible.hpp). A stored skill that cannot
// be read ends the whole operation with its error: a pad built from half a library would drop keys
// from storage on its next save.
#include <vector>

#include "codecs/log_sink.hpp"
#include "ostrel-storage/database.hpp"
#include "pad/layout_model.hpp"

namespace ostrel::desktop::pad {

// The saved skills the library offers, less built-in templates, earliest created first (ties by the
// id's bytes). A storage failure is logged and answered as its UiError.
PadResult<std::vector<storage::SkillSummary>> offered_saved_skills(storage::Database& db, LogSink& log);

// The lower-case hyphenated ids of the saved skills that the library does not offer, those whose row
// no longer resolves included.
PadResult<IdSet> hidden_saved_skill_ids(storage::Database& db, LogSink& log);

}  // namespace ostrel::desktop::pad

/*
 * Turns what the library's visibility rule reports into two inputs for the pad, a sorted list of
 * offered summaries and a set of hidden ids as text, and passes on the error when the library read
 * fails.
 */
#include "pad/library.hpp"

#include "library/visible.hpp"
#include "ostrel-core/support/try.hpp"
#include "ostrel-core/support/uuid.hpp"

namespace ostrel::desktop::pad {

PadResult<std::vector<storage::SkillSummary>> offered_saved_skills(storage::Database& db, LogSink& log) {
    OSTREL_TRY(listed, library::list_visible_skills(db, log));
    std::vector<storage::SkillSummary> offered = drop_builtin_skill_summaries(std::move(listed));
    sort_skill_summaries_by_created(offered);
    return offered;
}

PadResult<IdSet> hidden_saved_skill_ids(storage::Database& db, LogSink& log) {
    OSTREL_TRY(hidden_ids, library::collect_hidden_skill_ids(db, log));
    IdSet hidden;
    for (const core::Uuid& id : hidden_ids) hidden.insert(core::to_string(id));
    return hidden;
}

}  // namespace ostrel::desktop::pad

#include "pad/library.hpp"

#include "ostrel-core/model/skill_predicates.hpp"
#include "ostrel-core/packs/packs.hpp"
#include "ostrel-core/support/uuid.hpp"

namespace ostrel::desktop::pad {
namespace {

struct JudgedSummary {
    storage::SkillSummary summary;
    bool offered = false;
};

// Every stored summary with the library's verdict on it.
PadResult<std::vector<JudgedSummary>> judged_summaries(storage::Database& db, LogSink& log) {
    auto summaries = storage::load_skill_summaries(db);
    if (!summaries) return std::unexpected(ui_error_from_storage_error(std::move(summaries.error()), log));
    std::vector<JudgedSummary> judged;
    judged.reserve(summaries->size());
    for (storage::SkillSummary& summary : *summaries) {
        std::optional<core::Skill> skill = core::find_builtin_skill(summary.id);
        if (!skill) {
            auto stored = storage::load_skill(db, summary.id);
            if (!stored) return std::unexpected(ui_error_from_storage_error(std::move(stored.error()), log));
            skill = std::move(*stored);
        }
        const bool offered = skill && core::is_offered_skill(*skill);
        judged.push_back({std::move(summary), offered});
    }
    return judged;
}

}  // namespace

PadResult<std::vector<storage::SkillSummary>> offered_saved_skills(storage::Database& db, LogSink& log) {
    auto judged = judged_summaries(db, log);
    if (!judged) return std::unexpected(std::move(judged.error()));
    std::vector<storage::SkillSummary> offered;
    for (JudgedSummary& entry : *judged)
        if (entry.offered) offered.push_back(std::move(entry.summary));
    offered = drop_builtin_skill_summaries(std::move(offered));
    sort_skill_summaries_by_created(offered);
    return offered;
}

PadResult<IdSet> hidden_saved_skill_ids(storage::Database& db, LogSink& log) {
    auto judged = judged_summaries(db, log);
    if (!judged) return std::unexpected(std::move(judged.error()));
    IdSet hidden;
    for (const JudgedSummary& entry : *judged)
        if (!entry.offered) hidden.insert(core::to_string(entry.summary.id));
    return hidden;
}

}  // namespace ostrel::desktop::pad

#include "library/visible.hpp"

#include <functional>

#include "ostrel-core/model/skill_predicates.hpp"
#include "ostrel-core/packs/packs.hpp"

namespace ostrel::desktop::library {
namespace {

// Whether the id is listed: true when it resolves to an offered skill.
std::expected<bool, UiError> is_listed(storage::Database& db, const core::Uuid& id, LogSink& log) {
    auto skill = resolve_skill(db, id, log);
    if (!skill) return std::unexpected(std::move(skill.error()));
    return skill->has_value() && core::is_offered_skill(**skill);
}

}  // namespace

std::expected<std::optional<core::Skill>, UiError> resolve_skill(storage::Database& db, const core::Uuid& id,
                                                                 LogSink& log) {
    if (auto builtin = core::find_builtin_skill(id)) return builtin;
    auto stored = storage::load_skill(db, id);
    if (!stored) return storage_failure(std::move(stored.error()), log);
    return std::move(*stored);
}

storage::SkillSummary builtin_skill_summary(const core::Skill& skill) {
    storage::SkillSummary summary;
    summary.id = skill.id;
    summary.name = skill.name;
    summary.icon = skill.icon;
    summary.action_count = skill.actions.size();
    summary.kind = core::skill_is_mode(skill) ? core::SkillKind::Mode : core::SkillKind::Skill;
    return summary;
}

std::expected<std::vector<storage::SkillSummary>, UiError> list_visible_skills(storage::Database& db,
                                                                               LogSink& log) {
    auto stored = storage::load_skill_summaries(db);
    if (!stored) return storage_failure(std::move(stored.error()), log);
    std::vector<storage::SkillSummary> walk = std::move(*stored);
    for (const core::Pack& pack : core::basic_packs())
        for (const core::BuiltinSkillTemplate& entry : pack.skills)
            walk.push_back(builtin_skill_summary(entry.skill));

    std::vector<storage::SkillSummary> kept;
    kept.reserve(walk.size());
    for (storage::SkillSummary& summary : walk) {
        auto listed = is_listed(db, summary.id, log);
        if (!listed) return std::unexpected(std::move(listed.error()));
        if (*listed) kept.push_back(std::move(summary));
    }
    return kept;
}

std::expected<std::set<core::Uuid>, UiError> collect_hidden_skill_ids(storage::Database& db, LogSink& log) {
    auto stored = storage::load_skill_summaries(db);
    if (!stored) return storage_failure(std::move(stored.error()), log);
    std::set<core::Uuid> hidden;
    for (const storage::SkillSummary& summary : *stored) {
        auto listed = is_listed(db, summary.id, log);
        if (!listed) return std::unexpected(std::move(listed.error()));
        if (!*listed) hidden.insert(summary.id);
    }
    return hidden;
}

}  // namespace ostrel::desktop::library

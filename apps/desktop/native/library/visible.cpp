#include "library/visible.hpp"

#include <functional>
#include <utility>

#include "ostrel-core/model/skill_predicates.hpp"
#include "ostrel-core/packs/packs.hpp"
#include "ostrel-core/support/try.hpp"

namespace ostrel::desktop::library {
namespace {

// The stored summaries and every stored skill, read from one state of the file: a save by the other
// program in between cannot give a summary of one version and the skill of another.
struct StoredLibrary {
    std::vector<storage::SkillSummary> summaries;
    storage::StoredSkills skills;
};

std::expected<StoredLibrary, UiError> read_stored_library(storage::Database& db, LogSink& log) {
    std::optional<storage::Transaction> read;
    if (!db.in_transaction()) {
        OSTREL_TRY_MAP(begun, from_storage(log), db.begin());
        read.emplace(std::move(begun));
    }
    // The summaries come from the same rows; only a library with a row that does not read back asks the
    // summary query, whose error (reported before the skills' own, as the list always did) names it.
    auto skills = storage::StoredSkills::read(db);
    std::optional<std::vector<storage::SkillSummary>> summaries;
    if (skills) summaries = skills->take_summaries();
    if (!summaries) {
        OSTREL_TRY_MAP(loaded, from_storage(log), storage::load_skill_summaries(db));
        summaries = std::move(loaded);
    }
    if (!skills) return storage_failure(std::move(skills.error()), log);
    if (read) OSTREL_TRY_MAP_VOID(from_storage(log), read->commit());
    return StoredLibrary{std::move(*summaries), std::move(*skills)};
}

// The template skills by id, searched in the packs' order; they live for the rest of the program.
class Templates {
public:
    Templates() {
        for (const core::Pack& pack : core::basic_packs())
            for (const core::BuiltinSkillTemplate& entry : pack.skills) skills_.push_back(&entry.skill);
    }
    const core::Skill* find(const core::Uuid& id) const {
        for (const core::Skill* skill : skills_)
            if (skill->id == id) return skill;
        return nullptr;
    }
    const std::vector<const core::Skill*>& all() const { return skills_; }

private:
    std::vector<const core::Skill*> skills_;
};

// The skill an id resolves to: the template's first, else the stored one; null when neither.
std::expected<const core::Skill*, UiError> resolve_in(const Templates& templates,
                                                      const storage::StoredSkills& stored,
                                                      const core::Uuid& id, LogSink& log) {
    if (const core::Skill* builtin = templates.find(id)) return builtin;
    OSTREL_TRY_MAP(found, from_storage(log), stored.find(id));
    return found;
}

// Walks the library list in order and hands each listed entry with its skill to `keep`; the first entry
// that does not resolve ends the walk with its error.
std::expected<void, UiError> walk_visible_skills(
    storage::Database& db, LogSink& log,
    const std::function<void(storage::SkillSummary&&, const core::Skill&)>& keep) {
    OSTREL_TRY(library, read_stored_library(db, log));
    const Templates templates;
    std::vector<storage::SkillSummary> walk = std::move(library.summaries);
    for (const core::Skill* skill : templates.all()) walk.push_back(builtin_skill_summary(*skill));

    for (storage::SkillSummary& summary : walk) {
        OSTREL_TRY(skill, resolve_in(templates, library.skills, summary.id, log));
        if (skill && core::is_offered_skill(*skill)) keep(std::move(summary), *skill);
    }
    return {};
}

}  // namespace

std::expected<std::optional<core::Skill>, UiError> resolve_skill(storage::Database& db, const core::Uuid& id,
                                                                 LogSink& log) {
    if (auto builtin = core::find_builtin_skill(id)) return builtin;
    OSTREL_TRY_MAP(stored, from_storage(log), storage::load_skill(db, id));
    return std::move(stored);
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
    std::vector<storage::SkillSummary> kept;
    OSTREL_TRY_VOID(walk_visible_skills(db, log, [&](storage::SkillSummary&& summary, const core::Skill&) {
        kept.push_back(std::move(summary));
    }));
    return kept;
}

std::expected<std::vector<VisibleSkill>, UiError> list_visible_skills_whole(storage::Database& db,
                                                                            LogSink& log) {
    std::vector<VisibleSkill> kept;
    OSTREL_TRY_VOID(
        walk_visible_skills(db, log, [&](storage::SkillSummary&& summary, const core::Skill& skill) {
            kept.push_back({std::move(summary), skill});
        }));
    return kept;
}

std::expected<std::set<core::Uuid>, UiError> collect_hidden_skill_ids(storage::Database& db, LogSink& log) {
    OSTREL_TRY(library, read_stored_library(db, log));
    const Templates templates;
    std::set<core::Uuid> hidden;
    for (const storage::SkillSummary& summary : library.summaries) {
        OSTREL_TRY(skill, resolve_in(templates, library.skills, summary.id, log));
        if (!skill || !core::is_offered_skill(*skill)) hidden.insert(summary.id);
    }
    return hidden;
}

}  // namespace ostrel::desktop::library

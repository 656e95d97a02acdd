#include "ostrel-storage/legacy_archive.hpp"

#include <utility>
#include <vector>

#include "ostrel-core/json/document.hpp"
#include "ostrel-core/model/skill_predicates.hpp"
#include "ostrel-core/model_json/skill.hpp"
#include "ostrel-core/support/try.hpp"
#include "ostrel-core/validation/flow_validation.hpp"
#include "ostrel-storage/skills.hpp"

namespace ostrel::storage {

std::string write_skill_compact_json(const core::Skill& skill) {
    return core::json::write_json_document_as(skill);
}

std::optional<core::Skill> converted_legacy_setup(const core::Skill& skill) {
    if (skill.actions.size() != 1 || !skill.off_actions.empty()) return std::nullopt;
    const auto* compose = std::get_if<core::action::Compose>(&skill.actions.front());
    if (!compose) return std::nullopt;
    if (!core::is_legacy_setup_flow(compose->params) || !core::validate_flow(compose->params))
        return std::nullopt;
    core::Skill converted;
    converted.schema_version = kEnvironmentSetupSchemaVersion;
    converted.id = skill.id;
    converted.name = skill.name;
    converted.icon = skill.icon;
    converted.kind = core::SkillKind::Skill;
    converted.actions.push_back(core::action::ApplyEnvironment{compose->params});
    return converted;
}

StorageResult<void> migrate_legacy_compose_skills(Database& db) {
    OSTREL_TRY(summaries, load_skill_summaries(db));
    // Everything is read before the transaction begins, so a skill that does not load writes nothing.
    std::vector<core::Skill> candidates;
    for (const SkillSummary& summary : summaries) {
        if (summary.kind != core::SkillKind::Mode) continue;
        OSTREL_TRY(skill, load_skill(db, summary.id));
        if (skill) candidates.push_back(std::move(*skill));
    }

    OSTREL_TRY(tx, db.begin());
    OSTREL_TRY(archive, db.prepare("INSERT OR IGNORE INTO legacy_skill_archive VALUES (?1, ?2, ?3)"));
    for (const core::Skill& skill : candidates) {
        auto converted = converted_legacy_setup(skill);
        if (!converted) continue;
        archive.reset();
        archive.bind(1, core::to_string(skill.id))
            .bind(2, write_skill_compact_json(skill))
            .bind(3, db.now_unix_ms());
        OSTREL_TRY_VOID(archive.run());
        OSTREL_TRY_VOID(upsert_skill_rows(tx, *converted));
    }
    return tx.commit();
}

}  // namespace ostrel::storage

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

namespace {

struct Conversion {
    core::Skill legacy;
    core::Skill converted;
};

// The skills to convert, read from one state of the file at once. Only a row of the older shape can be
// converted (a mode whose one action is a compose and which has no off actions), so only the rows of
// that shape are read, in one pass, and each is judged as load_skill gives it. Every other row is left
// unread: it is never converted, and one that does not read back (a damaged button, a mode with a
// broken action) does not keep the program from starting. The summary query runs only where one of the
// rows read did not read back, and its error, when it has one, is the one reported, as when it ran
// first.
StorageResult<std::vector<Conversion>> read_conversions(Database& db) {
    std::optional<Transaction> read;
    if (!db.in_transaction()) {
        OSTREL_TRY(begun, db.begin());
        read.emplace(std::move(begun));
    }
    auto stored = StoredSkills::read(db, StoredSkills::Rows::LoneCompose);
    std::optional<std::vector<SkillSummary>> summaries;
    if (stored) summaries = stored->take_summaries();
    if (!summaries) {
        OSTREL_TRY(loaded, load_skill_summaries(db));
        summaries = std::move(loaded);
    }
    if (!stored) return std::unexpected(std::move(stored.error()));
    std::vector<Conversion> conversions;
    for (const SkillSummary& summary : *summaries) {
        if (summary.kind != core::SkillKind::Mode) continue;
        OSTREL_TRY(skill, stored->find(summary.id));
        if (!skill) continue;
        if (auto converted = converted_legacy_setup(*skill))
            conversions.push_back({*skill, std::move(*converted)});
    }
    if (read) OSTREL_TRY_VOID(read->commit());
    return conversions;
}

}  // namespace

StorageResult<void> migrate_legacy_compose_skills(Database& db) {
    // Everything is read before the transaction begins, so a skill that does not load writes nothing.
    OSTREL_TRY(conversions, read_conversions(db));
    // A library with nothing of the older shape, as at nearly every start, writes nothing at all.
    if (conversions.empty()) return {};

    OSTREL_TRY(tx, db.begin());
    OSTREL_TRY(archive, db.prepare("INSERT OR IGNORE INTO legacy_skill_archive VALUES (?1, ?2, ?3)"));
    for (const Conversion& conversion : conversions) {
        archive.reset();
        archive.bind(1, core::to_string(conversion.legacy.id))
            .bind(2, write_skill_compact_json(conversion.legacy))
            .bind(3, db.now_unix_ms());
        OSTREL_TRY_VOID(archive.run());
        OSTREL_TRY_VOID(upsert_skill_rows(tx, conversion.converted));
    }
    return tx.commit();
}

}  // namespace ostrel::storage

/*
 * Refuses the ids of built-in skills and turns built-in templates into stored skills. A copy is
 * looked up, renamed under a new id, validated, stored and then recorded as an event; the first
 * step that fails ends the call with its error. Both refusals take their sentence from the runs
 * text table.
 */
#include "runs/templates.hpp"

#include "ostrel-core/packs/packs.hpp"
#include "ostrel-core/support/try.hpp"
#include "ostrel-core/validation/skill_validation.hpp"
#include "ostrel-storage/events.hpp"
#include "ostrel-storage/skills.hpp"
#include "runs/texts.hpp"

namespace ostrel::desktop::runs {

std::expected<void, UiError> refuse_builtin_id(const core::Uuid& id) {
    if (core::find_builtin_skill(id)) return refuse(row_of(texts::kTextRows, texts::kBuiltinGuard));
    return {};
}

std::expected<core::Skill, UiError> copy_builtin_template(storage::Database& db, std::string_view template_id,
                                                          core::UuidSource& ids, LogSink& log) {
    const core::BuiltinSkillTemplate* found = core::find_template(template_id);
    if (!found) return refuse(row_of(texts::kTextRows, texts::kTemplateMissing));

    core::Skill copy = found->skill;
    // Replaced before the store, so the copy never carries the template's id, which
    // refuse_builtin_id would turn away.
    copy.id = ids.new_v4();
    copy.name = found->skill.name + " " + std::string(texts::kCopySuffix);
    OSTREL_TRY_MAP_VOID(validation_error_message, core::validate_skill(copy));
    OSTREL_TRY_MAP_VOID(from_storage(log), storage::store_skill(db, copy));
    OSTREL_TRY_MAP_VOID(from_storage(log),
                        storage::record_execution_event(db, storage::ExecutionEventType::SkillCreated,
                                                        copy.id, std::nullopt));
    return copy;
}

}  // namespace ostrel::desktop::runs

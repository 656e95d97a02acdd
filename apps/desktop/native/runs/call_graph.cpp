/*
 * Finds the skills that call steps name and expands both sides of a skill over one database
 * connection. During an expansion the engine asks StoredSkillLookup for a callee, and that
 * forwards to the free find_called_skill, which tries the built-in templates before storage.
 */
#include "runs/call_graph.hpp"

#include "ostrel-core/packs/packs.hpp"
#include "ostrel-core/support/try.hpp"
#include "ostrel-storage/skills.hpp"
#include "runs/texts.hpp"

namespace ostrel::desktop::runs {

std::expected<core::Skill, engine::LookupError> find_called_skill(storage::Database& db, const core::Uuid& id,
                                                                  LogSink& log) {
    if (auto builtin = core::find_builtin_skill(id)) return std::move(*builtin);
    auto stored = storage::load_skill(db, id);
    if (!stored) {
        // Only the log keeps the storage detail; the caller reads one sentence.
        log.write_log_line("storage", stored.error().display());
        return std::unexpected(
            engine::lookup_error::Unreadable{text_row(texts::kTextRows, texts::kCalledSkillUnreadable)});
    }
    // The read worked but found no skill: the outer value is there and the inner optional is
    // empty. Missing stays apart from Unreadable because each leads to its own sentence.
    if (!*stored) return std::unexpected(engine::lookup_error::Missing{});
    return std::move(**stored);
}

std::expected<core::Skill, engine::LookupError> StoredSkillLookup::find_called_skill(
    const core::Uuid& skill_id) {
    return runs::find_called_skill(db_, skill_id, log_);
}

std::expected<engine::CallableSkills, UiError> check_skill_call_graph(storage::Database& db,
                                                                      const core::Skill& skill,
                                                                      LogSink& log) {
    StoredSkillLookup lookup(db, log);
    core::Skill on_side = skill;
    on_side.off_actions.clear();
    OSTREL_TRY_MAP(called, displayed_error, engine::expand_skill_calls(on_side, lookup));
    if (skill.off_actions.empty()) return std::move(called);

    core::Skill off_side = skill;
    // The copy keeps the skill's id, so an off action that calls back into this skill still closes
    // a cycle.
    off_side.actions = skill.off_actions;
    off_side.off_actions.clear();
    OSTREL_TRY_MAP(off_called, displayed_error, engine::expand_skill_calls(off_side, lookup));
    // A skill reached from both sides keeps one entry: on side 02, off side 03 and 02 give 02 and
    // 03.
    for (auto& [id, callee] : off_called) called.insert_or_assign(id, std::move(callee));
    return std::move(called);
}

}  // namespace ostrel::desktop::runs

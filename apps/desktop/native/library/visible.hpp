#pragma once
// The library's visibility rule: this version keeps every saved skill but lists only those made of one
// function it still offers (core's is_offered_skill). An id is judged by the built-in template that has
// it, if any, else by the stored skill; so a stored row carrying a template's id is judged as the
// template.
//
// Both operations are given the connection of a caller holding "storage lock", and read the summaries
// and every stored skill in one read transaction (the caller's, when one is open). One stored skill
// that cannot be read ends either with its error: a list or a count built from half a library would
// be wrong without saying so.
#include <expected>
#include <set>
#include <vector>

#include "codecs/log_sink.hpp"
#include "codecs/ui_error.hpp"
#include "ostrel-core/model/skill.hpp"
#include "ostrel-storage/database.hpp"
#include "ostrel-storage/skills.hpp"

namespace ostrel::desktop::library {

// The library list: the offered stored skills, most recently updated first, then the offered built-in
// templates in the packs' listing order (their times 0).
std::expected<std::vector<storage::SkillSummary>, UiError> list_visible_skills(storage::Database& db,
                                                                               LogSink& log);

// A listed entry with the skill it resolved to.
struct VisibleSkill {
    storage::SkillSummary summary;
    core::Skill skill;
};

// The library list with each entry's skill, for callers that need both: one reading of the library.
std::expected<std::vector<VisibleSkill>, UiError> list_visible_skills_whole(storage::Database& db,
                                                                            LogSink& log);

// The ids of the stored skills this version keeps but does not show: those it does not offer and
// those whose row no longer resolves. Templates are not considered.
std::expected<std::set<core::Uuid>, UiError> collect_hidden_skill_ids(storage::Database& db, LogSink& log);

// The template skill's own entry in the list.
storage::SkillSummary builtin_skill_summary(const core::Skill& skill);

// The skill an id names: the built-in template's first, else the stored one; none when neither.
std::expected<std::optional<core::Skill>, UiError> resolve_skill(storage::Database& db, const core::Uuid& id,
                                                                 LogSink& log);

}  // namespace ostrel::desktop::library

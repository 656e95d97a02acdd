#pragma once
// The calls of a skill into other skills, expanded against the library before the skill is stored or
// its start methods are: refused on a cycle, a fourth level, more than 500 actions on one side, a
// called skill that is missing, unreadable or a mode. A called built-in template is found without
// reading the database.
//
//     auto db = take_lock(*state.storage);           // the caller holds "storage lock" throughout
//     auto called = check_skill_call_graph(*db, skill, log);
#include <expected>

#include "codecs/log_sink.hpp"
#include "codecs/ui_error.hpp"
#include "ostrel-core/model/skill.hpp"
#include "ostrel-engine/flow.hpp"
#include "ostrel-storage/database.hpp"

namespace ostrel::desktop::runs {

// The skill a call step names, through the caller's connection: a built-in template's copy, else the
// stored skill. A storage failure is logged under "storage" and becomes "호출할 Skill을 읽지
// 못했습니다"; no skill, "호출할 Skill을 찾지 못했습니다".
std::expected<core::Skill, engine::LookupError> find_called_skill(storage::Database& db, const core::Uuid& id,
                                                                  LogSink& log);

// The lookup the expansion calls, over the caller's connection.
class StoredSkillLookup final : public engine::SkillLookup {
public:
    StoredSkillLookup(storage::Database& db, LogSink& log) : db_(db), log_(log) {}
    std::expected<core::Skill, engine::LookupError> find_called_skill(const core::Uuid& skill_id) override;

private:
    storage::Database& db_;
    LogSink& log_;
};

// Expands the on side, then the off side when the skill has off actions, each from an empty chain and
// a zero count. Every skill reached from either side, by id (the off side's where both reach one), or
// the first refusal as a UiError. Writes nothing.
std::expected<engine::CallableSkills, UiError> check_skill_call_graph(storage::Database& db,
                                                                      const core::Skill& skill, LogSink& log);

}  // namespace ostrel::desktop::runs

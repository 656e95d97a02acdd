#pragma once
// The built-in packs' templates in the person's library: a copy of a template becomes a skill of
// their own, and a template's own skill id is never stored, renamed or deleted there.
#include <expected>
#include <string_view>

#include "codecs/log_sink.hpp"
#include "codecs/ui_error.hpp"
#include "ostrel-core/model/skill.hpp"
#include "ostrel-core/support/uuid.hpp"
#include "ostrel-storage/database.hpp"

namespace ostrel::desktop::runs {

// "기본팩은 사본을 만들어 수정하세요" for a built-in template's skill id, before anything is written;
// nothing for every other id. Reads no storage.
std::expected<void, UiError> refuse_builtin_id(const core::Uuid& id);

// Stores a copy of the template whose id is exactly `template_id`: the template's skill under a new
// id, named with " 사본" after the template's name, validated, stored, and recorded as
// "skill_created". After a failed record the copy stays stored. The caller holds "storage lock".
std::expected<core::Skill, UiError> copy_builtin_template(storage::Database& db, std::string_view template_id,
                                                          core::UuidSource& ids, LogSink& log);

}  // namespace ostrel::desktop::runs

#pragma once
// The start-up conversion of environment setups saved by earlier versions: a skill whose only action
// was a compose action holding a setup-shaped flow becomes a version 8 skill whose only action is an
// apply_environment action holding the same flow. The skill as it was is kept, once, as a JSON
// document in `legacy_skill_archive`, which nothing reads back.
#include <string>

#include "ostrel-core/model/skill.hpp"
#include "ostrel-storage/database.hpp"

namespace ostrel::storage {

// The schema version a converted setup is saved with.
inline constexpr std::uint32_t kEnvironmentSetupSchemaVersion = 8;

// Converts every stored skill of the older shape in one transaction: archives it (an id archived
// before keeps its first document) and saves the converted skill in place. Nothing is written when any
// step fails. A skill listed as a mode that does not load fails the call before anything is written.
[[nodiscard]] StorageResult<void> migrate_legacy_compose_skills(Database& db);

// The archive document: compact, members in declaration order at every depth (`kind` only when set,
// `off_actions` only when not empty).
std::string write_skill_compact_json(const core::Skill& skill);

// The skill converted, when it is of the older shape: one compose action, no off actions, a flow of the
// setup shape that passes flow validation. None otherwise.
std::optional<core::Skill> converted_legacy_setup(const core::Skill& skill);

}  // namespace ostrel::storage

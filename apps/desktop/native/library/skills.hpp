#pragma once
// The library's commands on saved skills: read one, count the hidden ones, copy, rename and delete.
// Ids arrive in any of the four UUID text forms and are used in their canonical form; text that is no
// UUID is "찾을 수 없는 Skill입니다". Renaming and deleting hold the exclusive-action slot from before
// their first write to their answer, so they never overlap a run or another guarded change; the
// others only wait for "storage lock".
#include <cstdint>
#include <expected>
#include <optional>
#include <string_view>

#include "app/app_state.hpp"
#include "codecs/log_sink.hpp"
#include "codecs/ui_error.hpp"
#include "ostrel-core/model/skill.hpp"
#include "ostrel-core/support/uuid.hpp"
#include "runs/modes.hpp"
#include "runs/start_methods.hpp"
#include "shell/shell.hpp"

namespace ostrel::desktop::library {

// The built-in template's skill for a template's id, else the stored skill, hidden ones whole; none for
// an unknown id.
std::expected<std::optional<core::Skill>, UiError> get_skill(core::NamedLock<storage::Database>& storage,
                                                             std::string_view id, LogSink& log);

// How many stored skills the library keeps but does not list, read on the state's reading connection.
std::expected<std::uint64_t, UiError> count_hidden_buttons(AppState& state, LogSink& log);

// Stores a copy of the stored skill (templates are not copied here) under a new id, named with " 사본"
// after the name, and records "skill_created"; after a failed record the copy stays stored. Nothing
// that hangs on the skill is copied, and nothing is announced.
std::expected<core::Skill, UiError> duplicate_skill(core::NamedLock<storage::Database>& storage,
                                                    std::string_view id, core::UuidSource& ids, LogSink& log);

// Gives the stored skill the name trimmed of white space, then the mode that is on its new name when it
// is that skill; announces library-changed and mode-state-changed.
std::expected<void, UiError> rename_skill(shell::Shell& shell, AppState& state, runs::ModeSlots& modes,
                                          std::string_view id, std::string_view name, LogSink& log);

// Deletes the stored skill with its actions, reservations and quick-deck place (one transaction),
// records "skill_deleted", then removes its start methods and its appearance entry, announcing
// button-appearances-changed (when an entry went) and library-changed. False for an id no stored skill
// has; its starts and appearance entry are cleared all the same, so a retry after a late failure
// leaves nothing behind. The starts go through the start shortcuts' own operations.
std::expected<bool, UiError> delete_skill(const runs::StartShortcuts& shortcuts, std::string_view id,
                                          LogSink& log);

}  // namespace ostrel::desktop::library

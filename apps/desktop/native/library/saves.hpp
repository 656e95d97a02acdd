#pragma once
// Saving a skill into the library, alone or as the button editor's whole setup. Both refuse an invalid
// skill or a built-in template's id before anything else, and hold the exclusive-action slot from
// before their first write to their answer.
//
// A setup is written in steps that commit apart (the skill with its look and program, then its
// starts, then the event). When a later step fails, what the earlier ones wrote is put back: the
// skill's previous version (or none), the appearance setting's previous text (or none), the program
// binding the save inserted removed; the starts the previous ones again, or removed for a new skill.
//
// A program schedule is started by its reservations and never by a shortcut, so its setup is one
// transaction with its reservations, and the skill's start methods are removed first (put back when
// that transaction fails): a chord left behind could never be cleared from the schedule's editor.
#include <expected>
#include <optional>
#include <string>

#include "app/app_state.hpp"
#include "codecs/appearance_records.hpp"
#include "codecs/log_sink.hpp"
#include "codecs/ui_error.hpp"
#include "ostrel-core/model/skill.hpp"
#include "ostrel-storage/bindings.hpp"
#include "runs/start_methods.hpp"
#include "shell/shell.hpp"

namespace ostrel::desktop::library {

// Validates, checks the calls into other skills, stores the skill and records "skill_created" or
// "skill_edited"; announces library-changed. After a failed record the skill stays stored.
std::expected<void, UiError> save_skill(shell::Shell& shell, AppState& state, const core::Skill& skill,
                                        LogSink& log);

// The button editor's save: the skill with its appearance, its shortcut start (surrounding white space
// removed; empty or none stores starts that are off) and the program picked for it, or for a program
// schedule those with its reservations; announces button-appearances-changed and library-changed, or
// for a schedule library-changed and reservations-changed. Schedule times must lie after the current
// Unix second. The starts change through the start shortcuts' own operations.
std::expected<void, UiError> save_skill_setup(const runs::StartShortcuts& shortcuts, const core::Skill& skill,
                                              const ButtonAppearance& appearance,
                                              const std::optional<std::string>& shortcut,
                                              const std::optional<storage::AppBindingRecord>& pending_app,
                                              LogSink& log);

}  // namespace ostrel::desktop::library

#pragma once
// App bindings: the programs the person picked, stored once under an id that actions name through an
// `AppRef`; and the two transactions of the button setup, which save a skill together with its
// button appearance (one settings row), a newly picked program and, for a program-schedule skill, its
// reservations: all of it or nothing.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ostrel-core/model/names.hpp"
#include "ostrel-core/model/skill.hpp"
#include "ostrel-core/support/uuid.hpp"
#include "ostrel-storage/database.hpp"

namespace ostrel::storage {

// apps_folder: the target is a shell application id (an entry of the Apps folder); path: an
// executable file on disk.
enum class AppBindingKind { AppsFolder, Path };
inline constexpr auto kAppBindingKindNames = std::to_array<std::string_view>({"apps_folder", "path"});

struct AppBindingRecord {
    std::string binding_id;
    std::string display_name;
    AppBindingKind kind = AppBindingKind::Path;
    std::string target;  // passed through unchanged
    friend bool operator==(const AppBindingRecord&, const AppBindingRecord&) = default;
};

// None when no row has the id, or when the stored kind is neither name.
[[nodiscard]] StorageResult<std::optional<AppBindingRecord>> load_app_binding(Database& db,
                                                                              std::string_view binding_id);

// Every binding by display name, ASCII letters compared without case; rows of an unknown kind are
// left out.
[[nodiscard]] StorageResult<std::vector<AppBindingRecord>> load_app_bindings(Database& db);

// Inserts the binding, or replaces the name, kind and target of the stored one (its creation time
// stays).
[[nodiscard]] StorageResult<void> upsert_app_binding(Database& db, const AppBindingRecord& binding);

// Saves a program-schedule skill with its setup. Before anything is written: the skill must validate,
// be exactly one program_schedule action (else InvalidSkillKind), and its start and close times, where
// set, must lie after `now_s` (Unix seconds; else UnconfiguredAction for action 0). Then, in one
// transaction: the binding (a plain insert: an id already stored fails it all), the skill, the
// settings row, and the skill's reservations replaced by pending ones for its start and close times.
[[nodiscard]] StorageResult<void> save_skill_setup_records(Database& db, const core::Skill& skill,
                                                           std::string_view settings_key,
                                                           std::string_view settings_value,
                                                           const std::optional<AppBindingRecord>& binding,
                                                           std::int64_t now_s);

// Applies, or undoes, a setup save in one transaction: adds the binding (a plain insert); saves the
// skill, or deletes the skill with id `skill_id` (and its quick-deck entry) when none is given; writes
// the settings value, or removes the row when none is given; removes the binding `remove_binding_id`.
[[nodiscard]] StorageResult<void> apply_skill_setup_changes(
    Database& db, const core::Uuid& skill_id, const std::optional<core::Skill>& skill,
    std::string_view settings_key, std::optional<std::string_view> settings_value,
    const std::optional<AppBindingRecord>& add_binding, std::optional<std::string_view> remove_binding_id);

}  // namespace ostrel::storage

namespace ostrel::core {
OSTREL_NAME_TABLE(storage::AppBindingKind, storage::kAppBindingKindNames);
}  // namespace ostrel::core

#pragma once
// The settings store: the desktop program's preferences and remembered state as key/value texts.
// It knows nothing of the keys; each belongs to the subsystem that reads and writes it.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "ostrel-storage/database.hpp"

namespace ostrel::storage {

// Written by the start-up step "basic-pack" on a library created in this run.
inline constexpr std::string_view kBrowserBasicsInitializedKey = "browser_basics_initialized";

struct SettingPair {
    std::string key;
    std::string value;
};

// The value of `key`, or none when no row has it (the empty text is a value).
[[nodiscard]] StorageResult<std::optional<std::string>> read_setting(Database& db, std::string_view key);
// Inserts the key or replaces its value.
[[nodiscard]] StorageResult<void> write_setting(Database& db, std::string_view key, std::string_view value);
// Writes every pair in list order in one transaction: all of them or, on any failure, none.
[[nodiscard]] StorageResult<void> write_settings(Database& db, std::span<const SettingPair> pairs);
// True when a row was removed.
[[nodiscard]] StorageResult<bool> delete_setting(Database& db, std::string_view key);

// The start-up step "basic-pack": on a library created in this run, writes
// browser_basics_initialized = "1" unless the key is present already (whatever its text).
[[nodiscard]] StorageResult<void> mark_browser_basics_initialized(Database& db);

}  // namespace ostrel::storage

#pragma once
// The what's-new notice: the version last announced, kept under `last_seen_version_v1`. A library made
// by this start is marked as up to date, so a fresh install announces nothing.
#include <string_view>

#include "config/app_config.hpp"
#include "ostrel-storage/database.hpp"

namespace ostrel::desktop {

inline constexpr std::string_view kLastSeenVersionKey = "last_seen_version_v1";

// The start-up step "whats-new": on a library made by this start that holds no first-run marker and
// no seen version, stores the running version. Anything present (even an empty text) is left alone.
storage::StorageResult<void> init_whats_new(storage::Database& db);

}  // namespace ostrel::desktop

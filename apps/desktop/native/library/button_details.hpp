#pragma once
// The button details the pages ask for after drawing the library list: for every listed button what it
// does, which shortcut starts it and whether what it opens is gone. The list and its skills are read
// under "storage lock"; the target check, which may wait up to its deadline, runs after the lock is
// released, on the program's one TargetProber.
#include <expected>
#include <memory>
#include <vector>

#include "app/app_state.hpp"
#include "codecs/library_records.hpp"
#include "codecs/log_sink.hpp"
#include "codecs/start_records.hpp"
#include "codecs/ui_error.hpp"
#include "library/library_state.hpp"
#include "library/target_check.hpp"
#include "library/visible.hpp"
#include "ostrel-storage/database.hpp"

namespace ostrel::desktop::library {

struct ButtonDetailRow {
    ButtonDetail detail;  // without `missing`
    TargetToCheck target;
};

// One row per listed button, in list order; the caller holds the lock of `db`.
std::expected<std::vector<ButtonDetailRow>, UiError> collect_button_details(
    storage::Database& db, const std::vector<VisibleSkill>& listed, const StartMethodsMap& starts,
    LogSink& log);

// The details of every listed button, in list order.
std::expected<std::vector<ButtonDetail>, UiError> list_button_details(AppState& state, LibraryState& library,
                                                                      LogSink& log);

// The library's prober, made on first use around the platform's file system and the state's clock.
std::shared_ptr<TargetProber> program_target_prober(AppState& state, LibraryState& library);

// Whether a path exists, asked of the platform's file system: only a definite absence is false.
PathExists platform_path_exists(std::shared_ptr<const engine::PlatformOps> platform);

}  // namespace ostrel::desktop::library

#pragma once
// What the library keeps for the life of the process beside the stored skills, each behind its own
// named lock: the pictures of the programs and sites its buttons open, and the target check's one
// prober. The program makes one (program/feature_states.hpp).
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "ostrel-core/support/named_lock.hpp"

namespace ostrel::desktop::library {

// The target check's probes in flight (library/target_check.hpp).
class TargetProber;

// A PNG data URL, or none for a program or site without a picture, by the key the icon commands make.
using IconCache = std::unordered_map<std::string, std::optional<std::string>>;

struct LibraryState {
    // Filled by the icon commands for the rest of the run.
    core::NamedLock<IconCache> icon_cache{"icon lock"};
    // One prober for the program, so a path that hangs has one probe in flight however often the
    // pages ask; made by the first check, or by a test beforehand.
    core::NamedLock<std::shared_ptr<TargetProber>> target_prober{"target prober lock"};
};

}  // namespace ostrel::desktop::library

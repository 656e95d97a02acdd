#pragma once
// The target check: whether the file, folder, program, document or wallpaper a listed button opens is
// still on this PC. Every path is probed at once on a thread of its own, and all share one deadline
// 800 ms after the check starts: a path that has not answered by then counts as present, as does one
// whose check fails; only a definite absence reports the button's target missing.
//
// A path whose check hangs (a dead network share) would keep a blocked thread per request, and the
// pages ask on every focus; so one probe is in flight per path, and later checks wait on the same one.
#include <array>
#include <chrono>
#include <expected>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "codecs/library_records.hpp"
#include "codecs/log_sink.hpp"
#include "codecs/ui_error.hpp"
#include "ostrel-core/model/skill.hpp"
#include "ostrel-core/support/clock.hpp"
#include "ostrel-storage/database.hpp"

namespace ostrel::desktop::library {

namespace target {
struct None {
    bool operator==(const None&) const = default;
};
struct AlreadyMissing {
    MissingTarget kind;
    bool operator==(const AlreadyMissing&) const = default;
};
struct Path {
    std::string path;
    MissingTarget kind;
    bool operator==(const Path&) const = default;
};
// A program of the Windows apps folder, looked up in the installed-app ids.
struct AppId {
    std::string app_id;
    bool operator==(const AppId&) const = default;
};
}  // namespace target
using TargetToCheck = std::variant<target::None, target::AlreadyMissing, target::Path, target::AppId>;

// The target of a skill's only action; none for a mode or a skill of several actions, and for paths that
// are blank or hold "%" (they are never expanded). A network or device path (two separators first:
// \\host\share, \\.\device, \\?\…) is none too: asking whether it exists would contact that host
// and offer the person's credentials, for a path that a shared skill file may have brought; it is
// opened only when the person runs the button. A stored binding that cannot be read is the storage
// error, logged.
std::expected<TargetToCheck, UiError> target_of_skill(storage::Database& db, const core::Skill& skill,
                                                      LogSink& log);

// Answers whether a path exists: true also when the question itself fails.
using PathExists = std::function<bool(const std::string& path)>;
// Waits for a probe's answer until the deadline; true when it answered by then.
using ProbeWait = std::function<bool(const std::shared_future<bool>&, std::chrono::steady_clock::time_point)>;
// Runs a probe on a thread of its own that nobody waits for; false when no thread could be started.
using StartProbe = std::function<bool(std::function<void()> probe)>;

// The probes in flight, by path; shared by every check of the program.
class TargetProber {
public:
    TargetProber(PathExists exists, const core::Clock& clock, ProbeWait wait = real_wait(),
                 StartProbe start = detached_thread());

    // For each target in order: the missing kind, or none.
    std::vector<std::optional<MissingTarget>> find_missing(const std::vector<TargetToCheck>& targets,
                                                           const std::set<std::string>* installed_app_ids);
    // How many probes are in flight now.
    std::size_t in_flight() const;

    static ProbeWait real_wait();
    static StartProbe detached_thread();

private:
    struct Shared;
    // None when the probe could not be started: that path gets no verdict this time.
    std::optional<std::shared_future<bool>> probe(const std::string& path);

    const core::Clock& clock_;
    ProbeWait wait_;
    StartProbe start_;
    std::shared_ptr<Shared> shared_;
};

inline constexpr std::chrono::milliseconds kTargetCheckDeadline{800};

}  // namespace ostrel::desktop::library

/*
 * Works out what a button opens and reports which of those targets are gone. target_of_skill
 * reduces a skill to one target, and find_missing turns a list of targets into verdicts in the
 * same order. Paths are probed through a registry that the prober shares with its threads: a probe
 * is entered under the lock, joined by checks that ask for the same path meanwhile, and taken out
 * by its own thread once it has its answer.
 */
#include "library/target_check.hpp"

#include <condition_variable>
#include <system_error>
#include <thread>

#include "ostrel-core/support/try.hpp"
#include "ostrel-core/text/unicode.hpp"
#include "ostrel-storage/bindings.hpp"

namespace ostrel::desktop::library {
namespace {

constexpr bool is_separator(char c) { return c == '\\' || c == '/'; }

// A path that leaves this PC's drives: a share on another host, or a device or object-namespace name.
bool is_network_or_device_path(std::string_view path) {
    // Either separator counts, also mixed, so "//host/share" is caught like its backslash form.
    // The size test guards the two index reads.
    if (path.size() >= 2 && is_separator(path[0]) && is_separator(path[1])) return true;
    // The object-namespace prefix: a backslash, two question marks, a backslash.
    return path.size() >= 4 && path[0] == '\\' && path[1] == '?' && path[2] == '?' && path[3] == '\\';
}

// A path text to probe: trimmed; none when blank, holding "%", or naming a network or device path.
TargetToCheck path_target(std::string_view text, MissingTarget kind) {
    const std::string_view trimmed = core::trim_white_space(text);
    // One "%" anywhere is enough, so a folder really named "100%" gets no verdict either.
    if (trimmed.empty() || trimmed.find('%') != std::string_view::npos) return target::None{};
    if (is_network_or_device_path(trimmed)) return target::None{};
    return target::Path{std::string(trimmed), kind};
}

std::expected<TargetToCheck, UiError> app_binding_target(storage::Database& db, const std::string& binding_id,
                                                         LogSink& log) {
    if (core::trim_white_space(binding_id).empty()) return target::None{};
    OSTREL_TRY_MAP(binding, from_storage(log), storage::load_app_binding(db, binding_id));
    // The skill names a binding that is no longer stored, so the program is reported missing
    // without any probe.
    if (!binding) return target::AlreadyMissing{MissingTarget::Program};
    if (binding->kind == storage::AppBindingKind::Path)
        return path_target(binding->target, MissingTarget::Program);
    return target::AppId{binding->target};
}

}  // namespace

std::expected<TargetToCheck, UiError> target_of_skill(storage::Database& db, const core::Skill& skill,
                                                      LogSink& log) {
    // The size test also turns away an empty list, which front() below must not be called on.
    if (core::skill_is_mode(skill) || skill.actions.size() != 1) return target::None{};
    const core::Action& only = skill.actions.front();
    if (const auto* open = std::get_if<core::action::OpenApp>(&only))
        return app_binding_target(db, open->params.app.binding_id, log);
    if (const auto* schedule = std::get_if<core::action::ProgramSchedule>(&only))
        return app_binding_target(db, schedule->params.app.binding_id, log);
    if (const auto* open = std::get_if<core::action::OpenFileOrFolder>(&only))
        return path_target(open->params.target.path, open->params.target.kind == core::LocalPathKind::Folder
                                                         ? MissingTarget::Folder
                                                         : MissingTarget::File);
    // Only a fixed document source has a path to check; any other source falls through to none.
    if (const auto* document = std::get_if<core::action::OpenDocument>(&only))
        if (const auto* fixed = std::get_if<core::document_source::Fixed>(&document->params.source))
            return path_target(fixed->path, MissingTarget::Document);
    if (const auto* utility = std::get_if<core::action::WindowsUtility>(&only))
        if (const auto* wallpaper = std::get_if<core::windows_utility::Wallpaper>(&utility->params))
            return path_target(wallpaper->path, MissingTarget::Image);
    return target::None{};
}

// Held by shared_ptr and captured by each probe, so a thread still blocked in exists keeps the
// function, the mutex and the map alive after the prober is gone.
struct TargetProber::Shared {
    PathExists exists;
    mutable std::mutex mutex;
    // Keyed by the exact path text: two spellings of one path are two probes.
    std::map<std::string, std::shared_future<bool>> in_flight;
};

// The clock is kept by reference and has to outlive the prober.
TargetProber::TargetProber(PathExists exists, const core::Clock& clock, ProbeWait wait, StartProbe start)
    : clock_(clock), wait_(std::move(wait)), start_(std::move(start)), shared_(std::make_shared<Shared>()) {
    shared_->exists = std::move(exists);
}

StartProbe TargetProber::detached_thread() {
    return [](std::function<void()> probe) {
        try {
            std::thread(std::move(probe)).detach();
            return true;
        } catch (const std::system_error&) {  // no thread to be had: too many, or no memory
            return false;
        }
    };
}

ProbeWait TargetProber::real_wait() {
    return [](const std::shared_future<bool>& answer, std::chrono::steady_clock::time_point deadline) {
        // An answer that is already there counts even when the deadline has passed.
        return answer.wait_until(deadline) == std::future_status::ready;
    };
}

std::size_t TargetProber::in_flight() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->in_flight.size();
}

// The probe of the path in flight, or a new one on a detached thread that leaves the registry when it
// has answered. The thread holds the registry, so it may outlive the prober. A probe that cannot start
// leaves no entry behind, so the next check tries again.
std::optional<std::shared_future<bool>> TargetProber::probe(const std::string& path) {
    std::lock_guard lock(shared_->mutex);
    if (auto found = shared_->in_flight.find(path); found != shared_->in_flight.end()) return found->second;
    // Shared because std::function needs a copyable callable, and a promise can only be moved.
    auto promise = std::make_shared<std::promise<bool>>();
    std::shared_future<bool> answer = promise->get_future().share();
    // Called with the mutex held, and the probe takes the same mutex before it answers. So start_
    // has to run the probe on another thread; run in place, it would lock the mutex twice. The
    // held lock also keeps a fast probe from erasing its entry before the emplace below has added
    // it.
    const bool started = start_([shared = shared_, path, promise] {
        bool present = true;
        try {
            present = shared->exists(path);
        } catch (...) {  // a check that fails counts as present
        }
        {
            // Erased before the answer is given, so whoever has seen the answer and asks again
            // gets a fresh probe, not the old result.
            std::lock_guard lock(shared->mutex);
            shared->in_flight.erase(path);
        }
        promise->set_value(present);
    });
    if (!started) return std::nullopt;
    shared_->in_flight.emplace(path, answer);
    return answer;
}

std::vector<std::optional<MissingTarget>> TargetProber::find_missing(
    const std::vector<TargetToCheck>& targets, const std::set<std::string>* installed_app_ids) {
    // Fixed once for the whole list. With three hanging paths the first wait uses up the 800 ms
    // and the other two return at once, so the check does not take 2400 ms.
    const auto deadline = clock_.now() + kTargetCheckDeadline;
    std::vector<std::optional<std::shared_future<bool>>> probes(targets.size());
    // All probes start before the first wait, so they run side by side. An entry stays empty for a
    // target that is no path or a probe that could not start.
    for (std::size_t i = 0; i < targets.size(); ++i)
        if (const auto* path = std::get_if<target::Path>(&targets[i])) probes[i] = probe(path->path);

    std::vector<std::optional<MissingTarget>> missing(targets.size());
    for (std::size_t i = 0; i < targets.size(); ++i) {
        if (const auto* gone = std::get_if<target::AlreadyMissing>(&targets[i])) {
            missing[i] = gone->kind;
        } else if (const auto* path = std::get_if<target::Path>(&targets[i])) {
            // The order matters: get() would block without limit on a probe that has not answered,
            // so it is reached only after the wait succeeded.
            if (probes[i] && wait_(*probes[i], deadline) && !probes[i]->get()) missing[i] = path->kind;
        } else if (const auto* app = std::get_if<target::AppId>(&targets[i])) {
            // A null set means the installed ids are not known, and then no program is reported
            // missing; an empty set reports every one.
            if (installed_app_ids && !installed_app_ids->contains(app->app_id))
                missing[i] = MissingTarget::Program;
        }
    }
    return missing;
}

}  // namespace ostrel::desktop::library

/*
 * Plays a process's package identity and its startup tasks from the shared model. Looking up a
 * task hands out a small object that holds just the desktop and the task's id, not its state. Each
 * call on that object finds the task again by id, so several objects for one task agree, and a
 * newly declared state shows through those already handed out. Refusals travel as text inside the
 * error.
 */
#include "ostrel-platform-windows/sim/sim_package.hpp"

#include <fmt/format.h>

#include "ostrel-core/support/try.hpp"
#include "ostrel-platform-windows/utf16.hpp"

namespace ostrel::platform::sim {
namespace {

namespace state = win::startup_task_state;

// What Windows says when a task is asked for outside a package, or by an id the manifest lacks.
constexpr std::string_view kNoPackageText = "The process has no package identity. (0x80073D54)";
constexpr std::string_view kNoTaskText = "Element not found. (0x80070490)";

std::unexpected<win::FacilityError> refused(std::string_view text) {
    return std::unexpected(win::FacilityError(win::facility_error::Refused{std::string(text)}));
}

class Task final : public win::StartupTask {
public:
    // The desktop is kept by reference, so it has to outlive the task object.
    Task(const SimDesktop& desktop, std::u16string id) : desktop_(desktop), id_(std::move(id)) {}

    win::FacilityResult<win::StartupTaskState> state() const override {
        return with_task(call::kStartupTaskState, [](SimStartupTask& t) { return t.state; });
    }

    win::FacilityResult<win::StartupTaskState> request_enable() const override {
        return with_task(call::kStartupTaskRequestEnable, [](SimStartupTask& t) {
            // Enabling works only from kDisabled and with the person's consent. Otherwise the
            // unchanged state comes back as a success, so the caller has to look at the state
            // itself.
            if (t.state == state::kDisabled && t.person_allows) t.state = state::kEnabled;
            return t.state;
        });
    }

    win::FacilityResult<void> disable() const override {
        OSTREL_TRY_VOID(with_task(call::kStartupTaskDisable, [](SimStartupTask& t) {
            // A task in another state is left alone, and the call still succeeds.
            if (t.state == state::kEnabled) t.state = state::kDisabled;
            return t.state;
        }));
        return {};
    }

private:
    template <class F>
    win::FacilityResult<win::StartupTaskState> with_task(std::string_view call, F change) const {
        // Lookup and change happen inside one access, so no other access to the model comes
        // between them.
        return desktop_.access([&](SimModel& m) -> win::FacilityResult<win::StartupTaskState> {
            m.journal.count(call);
            // Reading the state is counted but not written to the journal. The parameter does not
            // hide the namespace here, because a name before :: is looked up only among namespaces
            // and types.
            if (call != call::kStartupTaskState)
                m.journal.write(fmt::format("{}({})", call, from_utf16(id_)));
            // A fault returns before the lookup, so the task's state stays untouched.
            if (auto fault = m.faults.take(call, std::nullopt, id_)) return refused(fault->text);
            auto it = m.package.startup_tasks.find(id_);
            if (it == m.package.startup_tasks.end()) return refused(kNoTaskText);
            return change(it->second);
        });
    }

    const SimDesktop& desktop_;
    std::u16string id_;
};

}  // namespace

void SimPackage::set_package(std::optional<std::u16string> full_name) {
    desktop_.access([&](SimModel& m) { m.package.full_name = std::move(full_name); });
}

void SimPackage::declare_startup_task(std::u16string_view task_id, SimStartupTask task) {
    // Declaring an id again replaces the whole task, its state included.
    desktop_.access(
        [&](SimModel& m) { m.package.startup_tasks.insert_or_assign(std::u16string(task_id), task); });
}

std::optional<SimStartupTask> SimPackage::startup_task_now(std::u16string_view task_id) const {
    return desktop_.access([&](SimModel& m) -> std::optional<SimStartupTask> {
        auto it = m.package.startup_tasks.find(std::u16string(task_id));
        if (it == m.package.startup_tasks.end()) return std::nullopt;
        return it->second;
    });
}

win::Win32Error SimPackage::current_package_full_name_length() const {
    return desktop_.access([](SimModel& m) -> win::Win32Error {
        m.journal.count(call::kGetCurrentPackageFullName);
        if (auto fault = m.faults.take(call::kGetCurrentPackageFullName))
            return static_cast<win::Win32Error>(fault->code);
        // Only the length is asked for, so a process with a package gets the insufficient-buffer
        // error: here that error means an identity exists.
        return m.package.full_name ? win::kErrorInsufficientBuffer : win::kAppModelErrorNoPackage;
    });
}

win::FacilityResult<std::unique_ptr<win::StartupTask>> SimPackage::startup_task(
    std::u16string_view task_id) const {
    return desktop_.access([&](SimModel& m) -> win::FacilityResult<std::unique_ptr<win::StartupTask>> {
        m.journal.count(call::kStartupTaskGet);
        if (auto fault = m.faults.take(call::kStartupTaskGet, std::nullopt, task_id))
            return refused(fault->text);
        // Without a package every id gets this refusal, even one that was declared.
        if (!m.package.full_name) return refused(kNoPackageText);
        if (!m.package.startup_tasks.contains(std::u16string(task_id))) return refused(kNoTaskText);
        // The id is copied because the caller's view may end before the task object does.
        return std::make_unique<Task>(desktop_, std::u16string(task_id));
    });
}

}  // namespace ostrel::platform::sim

/*
 * Answers process queries from the simulated desktop's process table and its table of open
 * handles. A call counts itself in the journal before anything can refuse it, so failed calls are
 * counted too. Queries about another process start with open_process, which ties a new handle to a
 * pid; the later queries turn that handle back into a process until close_handle drops it.
 */
#include "ostrel-platform-windows/sim/sim_process_system.hpp"

#include <algorithm>

namespace ostrel::platform::sim {
namespace {

// The process behind an open handle; none for a handle that was never opened or is closed.
const SimProcess* process_of(const DesktopState& d, win::ProcessHandle handle) {
    // Goes from handle to pid to process, so the result is also null when the handle is still open
    // but its process has left the table.
    auto it = d.open_process_handles.find(handle);
    if (it == d.open_process_handles.end()) return nullptr;
    return d.find_process(it->second);
}

}  // namespace

std::uint32_t SimProcessSystem::current_process_id() const {
    return desktop_.access([](SimModel& m) {
        m.journal.count(call::kGetCurrentProcessId);
        return m.desktop.own_pid;
    });
}

std::expected<std::u16string, win::Win32Error> SimProcessSystem::own_module_file_name() const {
    return desktop_.access([](SimModel& m) -> std::expected<std::u16string, win::Win32Error> {
        m.journal.count(call::kGetModuleFileName);
        if (auto fault = m.faults.take(call::kGetModuleFileName))
            return std::unexpected(static_cast<win::Win32Error>(fault->code));
        return m.desktop.find_process(m.desktop.own_pid)->image_path;
    });
}

std::optional<win::ProcessHandle> SimProcessSystem::open_process(std::uint32_t pid) const {
    return desktop_.access([&](SimModel& m) -> std::optional<win::ProcessHandle> {
        m.journal.count(call::kOpenProcess);
        const SimProcess* process = m.desktop.find_process(pid);
        // The conditions run left to right, so a fault is asked for only when the process exists
        // and may be opened.
        if (!process || !process->openable || m.faults.take(call::kOpenProcess, pid)) return std::nullopt;
        const win::ProcessHandle handle = m.desktop.next_process_handle;
        // Closing does not give a number back, so a closed handle cannot come to name another
        // process. Opening one pid twice gives two handles, each closed on its own.
        m.desktop.next_process_handle += 4;
        m.desktop.open_process_handles.emplace(handle, pid);
        return handle;
    });
}

std::expected<std::u16string, win::Win32Error> SimProcessSystem::query_full_process_image_name(
    win::ProcessHandle handle, std::uint32_t capacity) const {
    return desktop_.access([&](SimModel& m) -> std::expected<std::u16string, win::Win32Error> {
        m.journal.count(call::kQueryFullProcessImageName);
        const SimProcess* process = process_of(m.desktop, handle);
        if (!process) return std::unexpected(win::kErrorInvalidHandle);
        if (auto fault = m.faults.take(call::kQueryFullProcessImageName, process->pid))
            return std::unexpected(static_cast<win::Win32Error>(fault->code));
        // The capacity counts the terminating NUL: a path of 20 characters needs 21. The size
        // needed is not reported, so the caller has to retry with a larger capacity.
        if (process->image_path.size() + 1 > capacity) return std::unexpected(win::kErrorInsufficientBuffer);
        return process->image_path;
    });
}

win::Win32Error SimProcessSystem::application_user_model_id(win::ProcessHandle handle, std::uint32_t& length,
                                                            std::span<char16_t> buffer) const {
    return desktop_.access([&](SimModel& m) -> win::Win32Error {
        m.journal.count(call::kGetApplicationUserModelId);
        const SimProcess* process = process_of(m.desktop, handle);
        if (!process) return win::kErrorInvalidHandle;
        if (auto fault = m.faults.take(call::kGetApplicationUserModelId, process->pid))
            return static_cast<win::Win32Error>(fault->code);
        if (process->app_user_model_id.empty()) return win::kAppModelErrorNoApplication;
        const auto needed = static_cast<std::uint32_t>(process->app_user_model_id.size() + 1);
        // Both the stated length and the real buffer must hold the id with its NUL. An id of 10
        // characters needs 11; with less, length becomes 11 and the buffer stays untouched.
        if (length < needed || buffer.size() < needed) {
            length = needed;
            return win::kErrorInsufficientBuffer;
        }
        std::copy(process->app_user_model_id.begin(), process->app_user_model_id.end(), buffer.begin());
        buffer[needed - 1] = u'\0';
        length = needed;
        return win::kErrorSuccess;
    });
}

bool SimProcessSystem::close_handle(win::ProcessHandle handle) const {
    return desktop_.access([&](SimModel& m) {
        m.journal.count(call::kCloseHandle);
        // True only for a handle that was open, so a second close of the same handle answers
        // false.
        return m.desktop.open_process_handles.erase(handle) > 0;
    });
}

}  // namespace ostrel::platform::sim

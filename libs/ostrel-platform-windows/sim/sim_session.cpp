/*
 * Plays the Windows session on the simulated desktop: system folder, suspend, lock, shutdown,
 * setting broadcasts and wallpaper. Nothing really happens; the calls change counters and records
 * in the model, which state() and wallpaper() read back. A shutdown takes several calls in order:
 * open a token, look up the privilege, enable it with the token, then initiate, after which the
 * shutdown stays pending until it is aborted.
 */
#include "ostrel-platform-windows/sim/sim_session.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "ostrel-platform-windows/utf16.hpp"

namespace ostrel::platform::sim {
namespace {

// The lookup hands this number out and adjust_token_privileges compares against it, so both must
// use the same constant.
constexpr win::Luid kShutdownPrivilege = 19;  // SE_SHUTDOWN_PRIVILEGE

// Holds the desktop and not the session that made it, so it may outlive the SimSession but not the
// SimDesktop.
class SimWallpaper final : public win::DesktopWallpaper {
public:
    explicit SimWallpaper(const SimDesktop& desktop) : desktop_(desktop) {}
    win::Hresult set_wallpaper(std::optional<std::u16string_view> monitor_id,
                               std::u16string_view path) const override {
        return desktop_.access([&](SimModel& m) -> win::Hresult {
            m.journal.count(call::kSetWallpaper);
            // The monitor id goes only into the journal: the model has one wallpaper, which the
            // last successful call replaces whichever monitor it named.
            m.journal.write(fmt::format("SetWallpaper({}, {})",
                                        monitor_id ? from_utf16(*monitor_id) : "every monitor",
                                        from_utf16(path)));
            if (auto fault = m.faults.take(call::kSetWallpaper, std::nullopt, path))
                return static_cast<win::Hresult>(fault->code == 0 ? win::kEFail : fault->code);
            m.screen.wallpaper = std::u16string(path);
            return win::kSOk;
        });
    }

private:
    const SimDesktop& desktop_;
};

}  // namespace

void SimSession::set_system_directory(std::u16string directory) {
    desktop_.access([&](SimModel& m) { m.session.system_directory = std::move(directory); });
}

SessionState SimSession::state() const {
    // Hands out a copy, so a state taken earlier does not follow later calls.
    return desktop_.access([](SimModel& m) { return m.session; });
}

std::optional<std::u16string> SimSession::wallpaper() const {
    return desktop_.access([](SimModel& m) { return m.screen.wallpaper; });
}

std::uint32_t SimSession::get_system_directory(std::span<char16_t> buffer) const {
    return desktop_.access([&](SimModel& m) -> std::uint32_t {
        m.journal.count(call::kGetSystemDirectory);
        // Zero is how this call reports failure, so the fault's code is not passed on.
        if (m.faults.take(call::kGetSystemDirectory)) return 0;
        const std::u16string& folder = m.session.system_directory;
        // Too small: the size needed, the NUL counted.
        if (folder.size() + 1 > buffer.size()) return static_cast<std::uint32_t>(folder.size() + 1);
        std::copy(folder.begin(), folder.end(), buffer.begin());
        buffer[folder.size()] = u'\0';
        return static_cast<std::uint32_t>(folder.size());
    });
}

bool SimSession::set_suspend_state(bool hibernate, bool force, bool disable_wake_events) const {
    return desktop_.access([&](SimModel& m) {
        m.journal.count(call::kSetSuspendState);
        m.journal.write(fmt::format("SetSuspendState({}, {}, {})", hibernate, force, disable_wake_events));
        if (m.faults.take(call::kSetSuspendState)) return false;
        // Counts only suspends that succeeded; the journal line above is there for refused ones
        // too.
        ++m.session.suspends;
        return true;
    });
}

bool SimSession::lock_work_station() const {
    return desktop_.access([&](SimModel& m) {
        m.journal.count(call::kLockWorkStation);
        m.journal.write("LockWorkStation()");
        if (m.faults.take(call::kLockWorkStation)) return false;
        ++m.session.locks;
        return true;
    });
}

std::optional<win::TokenHandle> SimSession::open_process_token(std::uint32_t) const {
    return desktop_.access([&](SimModel& m) -> std::optional<win::TokenHandle> {
        m.journal.count(call::kOpenProcessToken);
        if (m.faults.take(call::kOpenProcessToken)) return std::nullopt;
        // The requested access is ignored, and each token gets a fresh number, so a closed one
        // stays unknown.
        const win::TokenHandle token = m.session.next_token++;
        m.session.tokens.emplace(token, true);
        return token;
    });
}

std::optional<win::Luid> SimSession::lookup_privilege_value(std::u16string_view name) const {
    return desktop_.access([&](SimModel& m) -> std::optional<win::Luid> {
        m.journal.count(call::kLookupPrivilegeValue);
        // The name must match exactly, case included; any other privilege is answered like a
        // failed lookup.
        if (m.faults.take(call::kLookupPrivilegeValue) || name != u"SeShutdownPrivilege") return std::nullopt;
        return kShutdownPrivilege;
    });
}

bool SimSession::adjust_token_privileges(win::TokenHandle token, win::Luid privilege,
                                         std::uint32_t attributes) const {
    return desktop_.access([&](SimModel& m) {
        m.journal.count(call::kAdjustTokenPrivileges);
        // The token is checked first, so a closed or unknown token fails without asking for a
        // fault.
        if (!m.session.tokens.contains(token) || m.faults.take(call::kAdjustTokenPrivileges)) return false;
        // The privilege is kept for the session and not for the token, so it stays enabled after
        // close_handle. Attributes without the enabled bit switch it off again, and any other
        // privilege succeeds without changing anything.
        if (privilege == kShutdownPrivilege)
            m.session.shutdown_privilege = (attributes & win::kSePrivilegeEnabled) != 0;
        return true;
    });
}

void SimSession::close_handle(win::TokenHandle token) const {
    desktop_.access([&](SimModel& m) { m.session.tokens.erase(token); });
}

bool SimSession::initiate_system_shutdown(std::uint32_t timeout_seconds, bool force_apps_closed,
                                          bool reboot_after, std::uint32_t reason) const {
    return desktop_.access([&](SimModel& m) {
        m.journal.count(call::kInitiateSystemShutdown);
        m.journal.write(fmt::format("InitiateSystemShutdownExW({} s)", timeout_seconds));
        // Without the privilege the call fails before a fault is asked for. On success the new
        // request replaces one that is already pending.
        if (!m.session.shutdown_privilege || m.faults.take(call::kInitiateSystemShutdown)) return false;
        m.session.shutdown = PendingShutdown{timeout_seconds, force_apps_closed, reboot_after, reason};
        return true;
    });
}

std::expected<void, win::Win32Error> SimSession::abort_system_shutdown() const {
    return desktop_.access([&](SimModel& m) -> std::expected<void, win::Win32Error> {
        m.journal.count(call::kAbortSystemShutdown);
        m.journal.write("AbortSystemShutdownW()");
        // The checks run from fault to privilege to pending shutdown, so a caller without the
        // privilege gets access denied whether or not a shutdown waits.
        if (auto fault = m.faults.take(call::kAbortSystemShutdown))
            return std::unexpected(static_cast<win::Win32Error>(fault->code));
        if (!m.session.shutdown_privilege) return std::unexpected(win::kErrorAccessDenied);
        if (!m.session.shutdown) return std::unexpected(kErrorNoShutdownInProgress);
        m.session.shutdown.reset();
        return {};
    });
}

bool SimSession::broadcast_setting_change(std::u16string_view area, std::uint32_t, std::uint32_t) const {
    return desktop_.access([&](SimModel& m) {
        m.journal.write(
            fmt::format("SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, {})", from_utf16(area)));
        // Keeps the area text in order of sending. The flags and the timeout have no effect, and
        // the call neither counts itself nor takes faults.
        m.session.broadcasts.emplace_back(area);
        return true;
    });
}

std::expected<std::unique_ptr<win::DesktopWallpaper>, win::Hresult> SimSession::create_desktop_wallpaper()
    const {
    // Here a value means failure: an empty optional lets the creation go on.
    const auto refused = desktop_.access([&](SimModel& m) -> std::optional<win::Hresult> {
        m.journal.count(call::kCreateDesktopWallpaper);
        if (auto fault = m.faults.take(call::kCreateDesktopWallpaper))
            return static_cast<win::Hresult>(fault->code == 0 ? win::kEFail : fault->code);
        return std::nullopt;
    });
    if (refused) return std::unexpected(*refused);
    return std::make_unique<SimWallpaper>(desktop_);
}

}  // namespace ostrel::platform::sim

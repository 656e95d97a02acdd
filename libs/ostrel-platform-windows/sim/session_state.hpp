#pragma once
// The session's part of the simulated desktop: the system folder, sleeps and locks asked for, the
// process token's shutdown privilege, a timed shutdown waiting, and the setting-change broadcasts.
// The wallpaper is the screen's (screen_state.hpp).
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ostrel-platform-windows/win/session_system.hpp"

namespace ostrel::platform::sim {

struct PendingShutdown {
    std::uint32_t timeout_seconds = 0;
    bool force_apps_closed = false;
    bool reboot_after = false;
    std::uint32_t reason = 0;
    bool operator==(const PendingShutdown&) const = default;
};

struct SessionState {
    std::u16string system_directory = u"C:\\Windows\\system32";
    std::uint32_t suspends = 0;
    std::uint32_t locks = 0;
    bool shutdown_privilege = false;  // enabled in the process token
    std::optional<PendingShutdown> shutdown;
    std::vector<std::u16string> broadcasts;   // the areas told of a setting change, in order
    std::map<win::TokenHandle, bool> tokens;  // open token handles
    win::TokenHandle next_token = 0x80010;
};

}  // namespace ostrel::platform::sim

#pragma once
// Start at sign-in. A packaged program turns its declared start-up task on and off; any other writes
// a per-user Run value with its path and "--autostart", and looks after the record Windows keeps
// under StartupApproved\Run when the person switches the entry off in Settings. An entry under the
// program's old value name is moved over to the current one. The desktop program calls these itself;
// they are not platform operations. Nothing is kept in memory: each call reads the registry (or the
// task) afresh.
#include <string_view>

#include "ostrel-engine/platform_ops.hpp"
#include "ostrel-platform-windows/systems.hpp"

namespace ostrel::platform {

inline constexpr std::u16string_view kStartupTaskId = u"KestovanStartup";
inline constexpr std::u16string_view kRunKey = u"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
inline constexpr std::u16string_view kStartupApprovedRunKey =
    u"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\StartupApproved\\Run";
inline constexpr std::u16string_view kRunValueName = u"KESTOVAN";
inline constexpr std::u16string_view kLegacyRunValueName = u"Ostrel";

// Whether the process runs with a package identity.
bool is_packaged_app(const Systems& systems);
// Never fails: anything that cannot be read counts as off.
bool is_autostart_enabled(const Systems& systems);
// `exe_path`: the program's full path; bytes that are not UTF-8 become U+FFFD in the stored command.
engine::PlatformResult<void> enable_autostart(const Systems& systems, std::string_view exe_path);
engine::PlatformResult<void> disable_autostart(const Systems& systems);
engine::PlatformResult<void> migrate_legacy_autostart(const Systems& systems, std::string_view exe_path);

}  // namespace ostrel::platform

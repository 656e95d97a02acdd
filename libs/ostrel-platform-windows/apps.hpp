#pragma once
// Apps: the installed-app list from the shell's Apps folder, resolving a bound app to one that still
// exists, starting it through the shell, and the file description of a program file. Also the two
// maps by which shell results and Windows error codes become platform errors, used across this layer.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ostrel-engine/platform_ops.hpp"
#include "ostrel-platform-windows/systems.hpp"

namespace ostrel::platform {

// Opens a path, a web address or a shell name with its default verb. A shell result of 2 or 3 is
// `PathNotFound` with the text; 5, 26, 31 and the other codes up to 32 carry `operation`.
engine::PlatformResult<void> shell_open(const win::ShellSystem& shell, std::string_view text,
                                        std::string_view operation);

// A Win32 code wrapped as an HRESULT maps by its low 16 bits (2, 3 and 161: `PathNotFound` with no
// path; 5 and 1223: `PermissionDenied`; 50: `NotSupported`; others "win32 error N"); any other code is
// `Unexpected` with "hresult 0x" and eight upper-case digits.
engine::PlatformError platform_error_from_hresult(win::Hresult code, std::string_view operation);

// The shell text naming a target: an Apps-folder id behind "shell:AppsFolder\" unless it already
// starts with exactly "shell:AppsFolder"; a program file's path as it is.
std::string shell_parsing_name(const engine::AppTarget& target);

// Starts COM on the calling thread the first time this thread asks (single-threaded apartment, OLE1
// DDE off), whatever it answers; later calls on the thread do nothing.
void com_init_once(const win::ComRuntime& com);

// An Apps-folder item the shell can still find, or anything at a program file's path.
bool app_target_exists(const Systems& systems, const engine::AppTarget& target);

// The Apps folder's items with a display name and a parsing name, sorted by lower-cased name (ties in
// the shell's order), neighbours with the same target kept once.
engine::PlatformResult<std::vector<engine::InstalledApp>> list_installed_apps(const Systems& systems);

// The binding behind an `AppRef`, when its target still exists; both failures name the `AppRef`'s
// display name.
engine::PlatformResult<engine::ResolvedApp> resolve_app(const Systems& systems,
                                                        const engine::AppLookup& lookup,
                                                        const core::AppRef& app);

// Starts the app through the shell; a target the shell cannot find is `AppNotFound` with the stored name.
engine::PlatformResult<void> launch_app(const win::ShellSystem& shell, const engine::ResolvedApp& app);

// The file description Windows shows for a program file, when it has one that is not blank.
std::optional<std::string> read_app_file_description(const Systems& systems, std::string_view path);

}  // namespace ostrel::platform

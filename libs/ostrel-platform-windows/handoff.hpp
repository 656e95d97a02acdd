#pragma once
// The simple hand-offs to Windows: a local path that must exist, a file or folder opened with its
// program, web sites opened in the default browser, a notification, and a text put on the clipboard.
#include <span>
#include <string>
#include <string_view>

#include "ostrel-engine/platform_ops.hpp"
#include "ostrel-platform-windows/systems.hpp"

namespace ostrel::platform {

// Toasts show under Windows PowerShell's application id: an unpackaged program has no id of its own
// that Windows would show notifications for.
inline constexpr std::u16string_view kToastAppId =
    u"{1AC14E77-02E7-4E5D-B744-2EB1AE5198B7}\\WindowsPowerShell\\v1.0\\powershell.exe";

// The path on this machine, when something is there; its kind is not compared with what is found.
engine::PlatformResult<std::string> resolve_local_path(const win::FileSystem& files,
                                                       const core::LocalPath& path);

// Opens a path with its default verb; the folder flag only chooses the operation text.
engine::PlatformResult<void> open_path(const Systems& systems, std::string_view path, bool is_folder);

// Every address is checked first; then they open in order, and the first failure stops the rest.
engine::PlatformResult<void> open_websites(const win::ShellSystem& shell,
                                           std::span<const std::string> addresses);

// Plain Unicode text, kept in the clipboard history like any copy.
engine::PlatformResult<void> copy_text_to_clipboard(const win::ClipboardSystem& clipboard,
                                                    std::string_view text);

engine::PlatformResult<void> show_notification(const win::ToastSystem& toasts, std::string_view title,
                                               std::string_view message);

}  // namespace ostrel::platform

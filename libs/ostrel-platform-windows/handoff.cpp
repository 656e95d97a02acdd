/*
 * Passes paths, web addresses, text and notifications to the shell, clipboard and toast
 * interfaces. Paths are made native and must exist before the shell is asked, and a list of
 * addresses is checked whole before the first one opens. Clipboard and toast failures become an
 * Unexpected error that keeps the facility's message, while shell calls go through shell_open,
 * which returns the platform error itself.
 */
#include "ostrel-platform-windows/handoff.hpp"

#include <algorithm>

#include "ostrel-core/support/try.hpp"
#include "ostrel-core/text/web_address.hpp"
#include "ostrel-platform-windows/apps.hpp"
#include "ostrel-platform-windows/utf16.hpp"

namespace ostrel::platform {
namespace {
namespace pe = engine::platform_error;
namespace op = engine::operation_text;

// The operation's unexpected failure, with the facility's message as its cause.
auto unexpected_failure(std::string_view operation) {
    // The closure holds a view of the operation text, not a copy, so that text must outlive it;
    // the callers here pass named constants and use the closure at once.
    return [operation](const win::FacilityError& error) {
        return engine::PlatformError(pe::Unexpected{std::string(operation), error.message()});
    };
}
}  // namespace

engine::PlatformResult<std::string> resolve_local_path(const win::FileSystem& files,
                                                       const core::LocalPath& path) {
    std::string native = files.native_path(path.path);
    // The error carries the path as the caller wrote it, whereas success returns the native form.
    if (!files.metadata_readable(native))
        return std::unexpected(engine::PlatformError(pe::PathNotFound{path.path}));
    return native;
}

engine::PlatformResult<void> open_path(const Systems& systems, std::string_view path, bool is_folder) {
    const std::string_view operation = is_folder ? op::kOpenFolder : op::kOpenFile;
    const std::string native = systems.files.native_path(path);
    // Whether it is really a folder or a file is not examined: the shell opens either.
    if (!systems.files.metadata_readable(native))
        return std::unexpected(engine::PlatformError(pe::PathNotFound{std::string(path)}));
    return shell_open(systems.shell, native, operation);
}

engine::PlatformResult<void> open_websites(const win::ShellSystem& shell,
                                           std::span<const std::string> addresses) {
    // An opened page cannot be taken back, so one unsupported address refuses the whole list. An
    // empty list passes and opens nothing.
    if (!std::all_of(addresses.begin(), addresses.end(),
                     [](const std::string& a) { return core::is_supported_web_address(a); }))
        return std::unexpected(engine::PlatformError(pe::NotSupported{std::string(op::kOpenWebsite)}));
    // Addresses opened before a failure stay open; the error does not say how many there were.
    for (const std::string& address : addresses)
        OSTREL_TRY_VOID(shell_open(shell, address, op::kOpenWebsite));
    return {};
}

engine::PlatformResult<void> copy_text_to_clipboard(const win::ClipboardSystem& clipboard,
                                                    std::string_view text) {
    // The clipboard takes UTF-16, so the text is converted before it is handed over.
    OSTREL_TRY_MAP_VOID(unexpected_failure(op::kCopyText), clipboard.set_unicode_text(to_utf16(text)));
    return {};
}

engine::PlatformResult<void> show_notification(const win::ToastSystem& toasts, std::string_view title,
                                               std::string_view message) {
    // Designated initialisers must follow the order in which Toast declares its members.
    const win::Toast toast{.app_user_model_id = std::u16string(kToastAppId),
                           .title = to_utf16(title),
                           .text = to_utf16(message),
                           .duration = win::ToastDuration::Short};
    OSTREL_TRY_MAP_VOID(unexpected_failure(op::kShowNotification), toasts.show(toast));
    return {};
}

}  // namespace ostrel::platform

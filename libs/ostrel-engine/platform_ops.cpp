/*
 * Holds the platform operations that are built from other operations, plus helpers that
 * implementations can share. Each one stops at the first step that fails and passes that error on,
 * except where a missing app is itself the answer.
 */
#include "ostrel-engine/platform_ops.hpp"

#include "ostrel-core/support/try.hpp"
#include "ostrel-core/text/local_path.hpp"

namespace ostrel::engine {

PlatformResult<bool> PlatformOps::is_app_available(const core::AppRef& app) const {
    auto resolved = resolve_app(app);
    if (resolved) return true;
    // Only a missing app means "no"; any other failure stays an error, so it isn't mistaken for an
    // app that is absent.
    if (resolved.error().is<platform_error::AppNotFound>()) return false;
    return std::unexpected(std::move(resolved).error());
}

PlatformResult<std::string> PlatformOps::check_document(std::string_view path) const {
    // The text rule comes first, so a path that breaks it is refused before the file system is
    // asked.
    if (!core::is_local_pdf_path(path))
        return std::unexpected(PlatformError{platform_error::InvalidDocument{}});
    OSTREL_TRY(file, resolve_local_path(
                         core::LocalPath{.path = std::string(path), .kind = core::LocalPathKind::File}));
    OSTREL_TRY_VOID(check_pdf_file(file));
    return std::string(path);
}

PlatformResult<ResolvedApp> resolve_app_binding(const AppLookup& lookup, const core::AppRef& app,
                                                const std::function<bool(const AppTarget&)>& target_exists) {
    const auto not_found = [&] {
        return std::unexpected(PlatformError{platform_error::AppNotFound{app.display_name}});
    };
    // An empty lookup function counts as a missing binding; calling it would throw.
    std::optional<ResolvedApp> binding = lookup ? lookup(app.binding_id) : std::nullopt;
    if (!binding) return not_found();
    if (!target_exists(binding->target)) return not_found();
    return *std::move(binding);
}

PlatformResult<bool> app_has_window(const PlatformOps& platform, const core::AppRef& app) {
    OSTREL_TRY(resolved, platform.resolve_app(app));
    OSTREL_TRY(window, platform.find_window(resolved));
    return window.has_value();
}

}  // namespace ostrel::engine

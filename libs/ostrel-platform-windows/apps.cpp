/*
 * Turns the Windows shell's view of apps into engine types: it lists, checks, starts and describes
 * them. An app target becomes shell text through one naming function, which both the existence
 * check and the launch use, so they address the same item. Functions that create shell items first
 * make sure COM is started on the calling thread. Failures leave by two routes: ShellExecute
 * results are mapped by their small integer code, HRESULTs by their facility, and both end as the
 * same platform error kinds.
 */
#include "ostrel-platform-windows/apps.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "ostrel-core/support/overloaded.hpp"
#include "ostrel-core/support/try.hpp"
#include "ostrel-core/text/unicode.hpp"
#include "ostrel-platform-windows/path_text.hpp"
#include "ostrel-platform-windows/unicode_case.hpp"
#include "ostrel-platform-windows/utf16.hpp"

namespace ostrel::platform {
namespace {

namespace pe = engine::platform_error;
namespace op = engine::operation_text;

// The comparison is strict: 33 counts as success, 32 is still an error.
constexpr std::intptr_t kShellSuccessAbove = 32;
constexpr std::string_view kAppsFolder = "shell:AppsFolder";
constexpr std::u16string_view kFileDescriptionProperty = u"System.FileDescription";

// Converting first lets the core rule decide what is blank; an ideographic space, U+3000, counts
// too.
bool is_blank(std::u16string_view text) { return core::is_blank(from_utf16(text)); }

// Both targets of the same kind and equal: Apps-folder ids byte for byte, paths part by part.
bool same_target(const engine::AppTarget& a, const engine::AppTarget& b) {
    // Must come first: the `std::get` calls on `b` below throw when the two targets hold different
    // kinds.
    if (a.index() != b.index()) return false;
    if (const auto* folder = std::get_if<engine::app_target::AppsFolder>(&a))
        return folder->id == std::get<engine::app_target::AppsFolder>(b).id;
    return same_path(std::get<engine::app_target::Path>(a).path, std::get<engine::app_target::Path>(b).path);
}

}  // namespace

engine::PlatformResult<void> shell_open(const win::ShellSystem& shell, std::string_view text,
                                        std::string_view operation) {
    const std::intptr_t result = shell.shell_execute(to_utf16(text));
    if (result > kShellSuccessAbove) return {};
    const std::string op_text(operation);
    switch (result) {
        case win::kErrorFileNotFound:
        case win::kErrorPathNotFound:
            // This error carries the text that was opened rather than the operation; `launch_app`
            // relies on its kind to recognise a missing app.
            return std::unexpected(engine::PlatformError(pe::PathNotFound{std::string(text)}));
        case win::kErrorAccessDenied:
            return std::unexpected(engine::PlatformError(pe::PermissionDenied{op_text}));
        case 26:
            return std::unexpected(engine::PlatformError(pe::Unexpected{op_text, "sharing violation"}));
        case 31:
            return std::unexpected(engine::PlatformError(pe::NotSupported{op_text}));
        default:
            return std::unexpected(engine::PlatformError(
                pe::Unexpected{op_text, fmt::format("shell execute error {}", result)}));
    }
}

engine::PlatformError platform_error_from_hresult(win::Hresult code, std::string_view operation) {
    const auto bits = static_cast<std::uint32_t>(code);
    const std::string op_text(operation);
    // The mask drops the sign bit, leaving the facility. 0x80070005 and 0x00070005 both give 7, so
    // both are read as Win32 error 5.
    if (((bits >> 16) & 0x7FFFu) == win::kFacilityWin32) {
        const std::uint32_t win32 = bits & 0xFFFFu;
        switch (win32) {
            case win::kErrorFileNotFound:
            case win::kErrorPathNotFound:
            case win::kErrorBadPathname:
                // Only a code is known here, so the path stays empty.
                return pe::PathNotFound{};
            case win::kErrorAccessDenied:
            case win::kErrorCancelled:
                return pe::PermissionDenied{op_text};
            case win::kErrorNotSupported:
                return pe::NotSupported{op_text};
            default:
                return pe::Unexpected{op_text, fmt::format("win32 error {}", win32)};
        }
    }
    // Formatting the unsigned copy prints 0x80004005 as it stands; the signed value would come out
    // negative.
    return pe::Unexpected{op_text, fmt::format("hresult 0x{:08X}", bits)};
}

std::string shell_parsing_name(const engine::AppTarget& target) {
    return std::visit(core::Overloaded{
                          [](const engine::app_target::AppsFolder& folder) {
                              if (folder.id.starts_with(kAppsFolder)) return folder.id;
                              return fmt::format("{}\\{}", kAppsFolder, folder.id);
                          },
                          [](const engine::app_target::Path& path) { return path.path; },
                      },
                      target);
}

void com_init_once(const win::ComRuntime& com) {
    // COM is initialised per thread, so the flag must be per thread as well; a plain static would
    // leave a second thread without COM.
    thread_local bool started = false;
    if (started) return;
    (void)com.co_initialize_ex(win::kCoinitApartmentThreaded | win::kCoinitDisableOle1Dde);
    started = true;
}

bool app_target_exists(const Systems& systems, const engine::AppTarget& target) {
    // A program file is answered by the file system alone, so this branch needs no COM.
    if (const auto* path = std::get_if<engine::app_target::Path>(&target))
        return systems.files.metadata_readable(systems.files.native_path(path->path));
    com_init_once(systems.com);
    auto item = systems.shell.create_item_from_parsing_name(to_utf16(shell_parsing_name(target)));
    // The shell may report success and still hand back no item; both cases count as missing.
    return item && *item != nullptr;
}

engine::PlatformResult<std::vector<engine::InstalledApp>> list_installed_apps(const Systems& systems) {
    com_init_once(systems.com);
    const auto failed = [](win::Hresult code) {
        return platform_error_from_hresult(code, op::kReadInstalledApps);
    };
    OSTREL_TRY_MAP(folder, failed, systems.shell.create_item_from_parsing_name(to_utf16(kAppsFolder)));
    // A success code without a folder still has to be an error, so S_OK goes through the same map
    // and reads "hresult 0x00000000".
    if (!folder) return std::unexpected(failed(win::kSOk));
    OSTREL_TRY_MAP(items, failed, folder->bind_to_enum_items());

    std::vector<engine::InstalledApp> apps;
    // An enumeration failure ends the list quietly; what was read stays.
    while (true) {
        auto item = items->next();
        if (!item || !*item) break;
        auto name = (*item)->get_display_name(win::Sigdn::NormalDisplay);
        auto parsing = (*item)->get_display_name(win::Sigdn::DesktopAbsoluteParsing);
        // An item with an unreadable or blank name or parsing name is skipped alone; the loop goes
        // on with the next one.
        if (!name || !parsing || is_blank(*name) || is_blank(*parsing)) continue;
        apps.push_back(
            engine::InstalledApp{from_utf16(*name), engine::app_target::AppsFolder{from_utf16(*parsing)}});
    }

    std::vector<std::pair<std::string, engine::InstalledApp>> keyed;
    keyed.reserve(apps.size());
    // `std::move` is only a cast, so `lower_case` has read the name before `emplace_back` moves
    // the app into the pair.
    for (auto& app : apps) keyed.emplace_back(lower_case(app.name), std::move(app));
    // Keys compare byte by byte in UTF-8, so "ärger" lands after "zebra". The sort must be stable,
    // or apps whose names differ only in case would lose the shell's order.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<engine::InstalledApp> sorted;
    sorted.reserve(keyed.size());
    // Only the last kept app is compared. "Calculator" twice and "CALCULATOR" with one target
    // collapse into the first, while "Zed calc" with that target stays if another app sorts
    // between them.
    for (auto& [key, app] : keyed)
        if (sorted.empty() || !same_target(sorted.back().target, app.target))
            sorted.push_back(std::move(app));
    return sorted;
}

engine::PlatformResult<engine::ResolvedApp> resolve_app(const Systems& systems,
                                                        const engine::AppLookup& lookup,
                                                        const core::AppRef& app) {
    // The engine looks up the binding and decides the error; this layer contributes only the check
    // that the target still exists.
    return engine::resolve_app_binding(
        lookup, app, [&](const engine::AppTarget& target) { return app_target_exists(systems, target); });
}

engine::PlatformResult<void> launch_app(const win::ShellSystem& shell, const engine::ResolvedApp& app) {
    auto opened = shell_open(shell, shell_parsing_name(app.target), op::kOpenApp);
    // A missing path here would show the shell's parsing name, so it is replaced by the stored
    // display name. Every other error passes through unchanged.
    if (!opened && opened.error().is<pe::PathNotFound>())
        return std::unexpected(engine::PlatformError(pe::AppNotFound{app.display_name}));
    return opened;
}

std::optional<std::string> read_app_file_description(const Systems& systems, std::string_view path) {
    com_init_once(systems.com);
    auto item = systems.shell.create_item_from_parsing_name(to_utf16(path));
    if (!item || !*item) return std::nullopt;
    auto key = systems.shell.property_key_from_name(kFileDescriptionProperty);
    if (!key) return std::nullopt;
    auto text = (*item)->get_string(*key);
    if (!text || is_blank(*text)) return std::nullopt;
    // The text is returned untrimmed: " Editor " keeps its spaces, and only a wholly blank one is
    // dropped.
    return from_utf16(*text);
}

}  // namespace ostrel::platform

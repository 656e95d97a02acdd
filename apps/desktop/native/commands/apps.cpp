/*
 * Answers the page's requests about programs, their bindings and icons through a table that pairs
 * each command with the description its arguments are decoded by. Installed programs are read from
 * the platform into a cell that is filled once, and the list of open programs borrows names from
 * that cell without filling it. Both icon commands follow one path: build a key, look in the
 * shared cache, and only on a miss ask the platform and store the result, a missing icon included.
 * Bindings go straight to storage under its lock. Bad input and failed reads mostly return early
 * as errors for the page.
 */
#include "commands/apps.hpp"

#include <algorithm>

#include "codecs/device_records.hpp"
#include "commands/page_paths.hpp"
#include "commands/platform_answer.hpp"
#include "commands/texts.hpp"
#include "devices/program_file.hpp"
#include "ostrel-core/support/try.hpp"
#include "ostrel-core/text/ascii.hpp"
#include "ostrel-core/text/unicode.hpp"
#include "ostrel-engine/texts.hpp"
#include "ostrel-platform-windows/unicode_case.hpp"
#include "ostrel-storage/bindings.hpp"
#include "shell/web_protocol.hpp"

namespace ostrel::desktop::commands {
namespace {

namespace operation = engine::operation_text;

using texts::kAddressEmptyOrLong;
using texts::kAddressNotWeb;
using texts::kUnknownAppKind;
constexpr std::size_t kMaxAddressBytes = 2048;
constexpr std::uint32_t kSmallIcon = 64;
constexpr std::uint32_t kLargeIcon = 256;
// The same number as kLargeIcon, so a large app_icon request whose kind text is "site" builds the
// same key as site_icon does for that address.
constexpr std::uint32_t kSiteIcon = 256;

std::vector<AppChoice> choices_of(const std::vector<engine::InstalledApp>& apps) {
    std::vector<AppChoice> choices;
    choices.reserve(apps.size());
    for (const engine::InstalledApp& app : apps) choices.push_back(app_choice_from_entry(app));
    return choices;
}

// "path" or "apps_folder", exactly.
std::optional<storage::AppBindingKind> app_kind(std::string_view kind) {
    // No trimming and no case folding: "Path" and " path" give nothing, and the callers turn that
    // into a refusal.
    if (kind == "path") return storage::AppBindingKind::Path;
    if (kind == "apps_folder") return storage::AppBindingKind::AppsFolder;
    return std::nullopt;
}

// ---- list_apps, list_open_apps, inspect_app_file ----

// The first list stored in a run stays; a list read meanwhile is answered and dropped.
Answer<std::vector<AppChoice>> list_apps(const NoArguments&, CommandContext& context) {
    OnceCell<std::vector<engine::InstalledApp>>& cell = *context.state().installed_apps;
    // The test is on the pointer, not on the size: an empty list that was stored counts as filled,
    // and the platform is not asked again. A failed read returns before the cell is set, so the
    // next call tries once more.
    if (const auto* stored = cell.get()) return choices_of(*stored);
    OSTREL_TRY(platform, platform_of(context, operation::kReadInstalledApps));
    OSTREL_TRY(apps, platform_answer(platform->list_installed_apps()));
    // Must come before the cell is set, because that line moves `apps` away.
    std::vector<AppChoice> choices = choices_of(apps);
    cell.set(std::move(apps));
    return choices;
}

// Works in three steps: read the open programs, rename those the installed list knows, then sort
// by the final name.
Answer<std::vector<AppChoice>> list_open_apps(const NoArguments&, CommandContext& context) {
    OSTREL_TRY(platform, platform_of(context, operation::kReadOpenApps));
    OSTREL_TRY(open, platform_answer(platform->enumerate_open_apps()));
    std::vector<AppChoice> choices;
    choices.reserve(open.size());
    for (const engine::OpenApp& app : open) choices.push_back(app_choice_from_entry(app));

    // Empty while no installed list has been stored; the programs then keep the names the platform
    // gave them.
    const std::vector<AppChoice> installed = installed_choices(context.state());
    // Has to happen before the sort keys are made. An open "b" that is installed as "Zeta" must
    // sort under "zeta", not under "b".
    for (AppChoice& choice : choices) name_as_installed(choice, installed);

    // By the full lower-case form's bytes; equal names keep the platform's order.
    std::vector<std::pair<std::string, AppChoice>> keyed;
    keyed.reserve(choices.size());
    // Each key is computed once here, not at every comparison. std::move is only a cast, so the
    // name is still whole when it is lowered; the choice is moved from inside emplace_back, after
    // the key exists.
    for (AppChoice& choice : choices)
        keyed.emplace_back(platform::lower_case(choice.display_name), std::move(choice));
    std::ranges::stable_sort(keyed, {}, &std::pair<std::string, AppChoice>::first);
    // What is left in the vector has been moved from. Clearing drops those shells but keeps the
    // capacity for the sorted ones.
    choices.clear();
    for (auto& [key, choice] : keyed) choices.push_back(std::move(choice));
    return choices;
}

struct InspectAppFileArgs {
    std::string path;
};
constexpr auto kInspectAppFileArgs =
    arguments<InspectAppFileArgs>(argument<&InspectAppFileArgs::path>("path"));

// The path is checked before the platform is asked for, so a malformed path is refused without any
// file being looked at.
Answer<AppChoice> inspect_app_file(const InspectAppFileArgs& args, CommandContext& context) {
    OSTREL_TRY(path, page_path(args.path, PathSystem::Windows, devices::text::kChooseProgramFile));
    OSTREL_TRY(platform, platform_of(context, operation::kOpenProgram));
    return devices::inspect_program_file(*platform, path);
}

// ---- save_app_binding, list_app_bindings ----

struct SaveAppBindingArgs {
    // The row's identity: saving again under the same id replaces the name, target and kind
    // instead of adding a second row.
    std::string binding_id;
    std::string display_name;
    // A file path or an apps-folder id, depending on `kind`. The two are not checked against each
    // other here.
    std::string target;
    std::string kind;
};
constexpr auto kSaveAppBindingArgs = arguments<SaveAppBindingArgs>(
    argument<&SaveAppBindingArgs::binding_id>("binding_id"),
    argument<&SaveAppBindingArgs::display_name>("display_name"),
    argument<&SaveAppBindingArgs::target>("target"), argument<&SaveAppBindingArgs::kind>("kind"));

// The texts are stored as they come, empty ones included.
Answer<void> save_app_binding(const SaveAppBindingArgs& args, CommandContext& context) {
    // Settled before the storage lock is taken, so an unknown kind neither waits for the database
    // nor writes to it.
    const auto kind = app_kind(args.kind);
    if (!kind) return refuse(row_of(texts::kCommandTextRows, kUnknownAppKind));
    const storage::AppBindingRecord binding{args.binding_id, args.display_name, *kind, args.target};
    OSTREL_TRY_MAP_VOID(from_storage(context.log()),
                        storage::upsert_app_binding(*take_lock(*context.state().storage), binding));
    return {};
}

// The rows are answered in the order storage loads them; nothing is sorted here.
Answer<std::vector<storage::AppBindingRecord>> list_app_bindings(const NoArguments&,
                                                                 CommandContext& context) {
    OSTREL_TRY_MAP(bindings, from_storage(context.log()),
                   storage::load_app_bindings(*take_lock(*context.state().storage)));
    return std::move(bindings);
}

// ---- app_icon, site_icon ----

// The key's parts joined by NUL, so no text of one part can run into the next.
std::string icon_key(std::string_view first, std::string_view second, std::uint32_t size) {
    std::string key;
    // The 5 covers two NULs and up to three digits of size. For "apps_folder", "Mail!App" and 64
    // the key is 11 + 1 + 8 + 1 + 2 = 23 bytes.
    key.reserve(first.size() + second.size() + 5);
    key.append(first).push_back('\0');
    key.append(second).push_back('\0');
    key.append(std::to_string(size));
    return key;
}

// The two optionals mean different things: an empty outer one is a key never stored, an empty
// inner one is a key known to have no icon. Merging them would make every program without an icon
// be drawn again at each request.
std::optional<std::optional<std::string>> cached_icon(CommandContext& context, const std::string& key) {
    auto cache = take_lock(context.library().icon_cache);
    const auto found = cache->find(key);
    if (found == cache->end()) return std::nullopt;
    // Copied out while the lock is still held, so the caller keeps no reference into the map.
    return found->second;
}

// No picture is stored as an empty value, which later lookups answer as null.
std::optional<std::string> store_icon(CommandContext& context, std::string key,
                                      const std::optional<engine::PngBytes>& png) {
    std::optional<std::string> url;
    if (png) {
        url = "data:image/png;base64,";
        url->append(
            shell::encode_base64(std::string_view(reinterpret_cast<const char*>(png->data()), png->size())));
    }
    // The text is encoded before the lock is taken. Two calls that miss the same key together may
    // both draw; the later insert replaces the earlier one and each call answers its own result.
    take_lock(context.library().icon_cache)->insert_or_assign(std::move(key), url);
    return url;
}

struct AppIconArgs {
    std::string kind;
    std::string target;
    std::optional<bool> large;
};
constexpr auto kAppIconArgs =
    arguments<AppIconArgs>(argument<&AppIconArgs::kind>("kind"), argument<&AppIconArgs::target>("target"),
                           optional_argument<&AppIconArgs::large>("large"));

// The kind is looked at only on a miss: a key already cached answers whatever its kind text.
Answer<std::optional<std::string>> app_icon(const AppIconArgs& args, CommandContext& context) {
    // Missing, null and false all mean 64 pixels. The size is part of the key, so both pictures of
    // one program can be cached side by side.
    const std::uint32_t size = args.large.value_or(false) ? kLargeIcon : kSmallIcon;
    std::string key = icon_key(args.kind, args.target, size);
    if (auto cached = cached_icon(context, key)) return std::move(*cached);
    // An unknown kind, like an unusable path below, returns before store_icon and so adds nothing
    // to the cache.
    const auto kind = app_kind(args.kind);
    if (!kind) return refuse(row_of(texts::kCommandTextRows, kUnknownAppKind));
    // A program's icon is read from its file: a path no page may name has none, and no file is touched.
    if (*kind == storage::AppBindingKind::Path && !is_usable_page_path(args.target, PathSystem::Windows))
        return std::optional<std::string>();
    const engine::AppTarget target = *kind == storage::AppBindingKind::Path
                                         ? engine::AppTarget(engine::app_target::Path{args.target})
                                         : engine::AppTarget(engine::app_target::AppsFolder{args.target});
    std::optional<engine::PngBytes> png;
    if (const auto* platform = context.state().platform.get()) png = platform->render_app_icon(target, size);
    return store_icon(context, std::move(key), png);
}

struct SiteIconArgs {
    std::string url;
};
constexpr auto kSiteIconArgs = arguments<SiteIconArgs>(argument<&SiteIconArgs::url>("url"));

// A fetch that fails is logged and answered null, and not kept: the next request tries again.
Answer<std::optional<std::string>> site_icon(const SiteIconArgs& args, CommandContext& context) {
    OSTREL_TRY(address, check_web_address(args.url));
    std::string key = icon_key("site", address, kSiteIcon);
    if (auto cached = cached_icon(context, key)) return std::move(*cached);
    OSTREL_TRY(platform, platform_of(context, operation::kFetchSiteIcon));
    auto fetched = platform->fetch_site_icon(address, kSiteIcon);
    if (!fetched) {
        // An unexpected error is logged by its detail, any other by its display text.
        const auto* unexpected = std::get_if<engine::platform_error::Unexpected>(&fetched.error().value);
        context.log().write_log_line("site-icon",
                                     unexpected ? unexpected->detail : fetched.error().display());
        // Null here is a successful answer: the page simply has no icon to show and gets no error.
        return std::nullopt;
    }
    // A fetch can succeed and still find no icon. That empty result is kept, unlike a failure.
    return store_icon(context, std::move(key), *fetched);
}

// The names are the texts pages call by, so renaming one breaks its callers. Each row's argument
// description must belong to the struct its function takes.
constexpr CommandRow kRows[] = {
    command<kNoArguments, &list_apps>("list_apps", CommandKind::Blocking),
    command<kNoArguments, &list_open_apps>("list_open_apps", CommandKind::Blocking),
    command<kInspectAppFileArgs, &inspect_app_file>("inspect_app_file", CommandKind::Blocking),
    command<kSaveAppBindingArgs, &save_app_binding>("save_app_binding", CommandKind::Blocking),
    command<kNoArguments, &list_app_bindings>("list_app_bindings", CommandKind::Blocking),
    command<kAppIconArgs, &app_icon>("app_icon", CommandKind::Blocking),
    command<kSiteIconArgs, &site_icon>("site_icon", CommandKind::Blocking),
};

}  // namespace

// The span stays valid for the whole run, since the table has static storage.
std::span<const CommandRow> apps_commands() { return kRows; }

std::vector<AppChoice> installed_choices(const AppState& state) {
    if (const auto* stored = state.installed_apps->get()) return choices_of(*stored);
    return {};
}

void name_as_installed(AppChoice& app, std::span<const AppChoice> installed) {
    const auto known = std::ranges::find_if(installed, [&](const AppChoice& candidate) {
        // The kind must match too: an apps-folder entry whose target text happens to equal a file
        // path does not lend its name. Only the name is taken over; the app keeps its own spelling
        // of the target.
        return candidate.kind == app.kind && core::equals_ascii_ci(candidate.target, app.target);
    });
    if (known != installed.end()) app.display_name = known->display_name;
}

std::expected<std::string, UiError> check_web_address(std::string_view address) {
    const std::string_view trimmed = core::trim_white_space(address);
    // Length is judged first, so an overlong address of any scheme is refused as too long rather
    // than as not a web address.
    if (trimmed.empty() || trimmed.size() > kMaxAddressBytes)
        return refuse(row_of(texts::kCommandTextRows, kAddressEmptyOrLong));
    if (!core::starts_with_ascii_ci(trimmed, "http://") && !core::starts_with_ascii_ci(trimmed, "https://"))
        return refuse(row_of(texts::kCommandTextRows, kAddressNotWeb));
    // Runs on the trimmed text, so a newline at the end has already gone, while a tab between two
    // letters is still refused.
    if (core::has_control_character(trimmed)) return refuse(row_of(texts::kCommandTextRows, kAddressNotWeb));
    return std::string(trimmed);
}

}  // namespace ostrel::desktop::commands

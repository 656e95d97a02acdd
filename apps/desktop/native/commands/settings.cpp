/*
 * Answers the settings commands: theme, start at sign-in, opening the data folder or a site page,
 * and the version. Each handler gets parsed arguments and a context and returns a value or a
 * refusal; kRows ties the handlers to the names they are called by. The theme lives both as a
 * stored row and as a value kept in the state, and set_theme changes the two under the storage
 * lock before it themes windows or emits its event. Work for the system goes through the platform
 * services or the platform object, and a failure there becomes a refusal.
 */
#include "commands/settings.hpp"

#include <boost/asio/post.hpp>

#include "app/platform_services.hpp"
#include "app/theme.hpp"
#include "codecs/program_records.hpp"
#include "commands/platform_answer.hpp"
#include "commands/texts.hpp"
#include "config/app_config.hpp"
#include "ostrel-core/support/try.hpp"
#include "ostrel-engine/texts.hpp"
#include "ostrel-storage/data_folder.hpp"
#include "ostrel-storage/settings.hpp"
#include "process/ui_locale.hpp"

namespace ostrel::desktop::commands {
namespace {

namespace operation = engine::operation_text;

constexpr std::string_view kNotificationTitle = "KESTOVAN";

// ---- get_theme, set_theme ----

// Answered where the call arrives, from the kept value: no setting is read once it is known.
Answer<std::optional<std::string>> get_theme(const NoArguments&, CommandContext& context) {
    // The storage is passed along for the case where no value is kept yet. The text is not checked
    // here, so a stored "sepia" is answered as "sepia".
    OSTREL_TRY_MAP(stored, from_storage(context.log()), context.state().theme.get(*context.state().storage));
    return std::move(stored);
}

struct SetThemeArgs {
    // A missing key and a JSON null both arrive as nullopt, which stands for the system's theme.
    std::optional<std::string> theme;
};
constexpr auto kSetThemeArgs = arguments<SetThemeArgs>(optional_argument<&SetThemeArgs::theme>("theme"));

Answer<void> set_theme(const SetThemeArgs& args, CommandContext& context) {
    // Refused before the lock is taken, so a bad text changes no row and no window. The match is
    // exact: "Dark" is refused, while nullopt passes.
    if (args.theme && *args.theme != "dark" && *args.theme != "light")
        return refuse(row_of(texts::kCommandTextRows, texts::kUnknownTheme));
    {
        // Held over both the write and keep, so another save cannot slip between them and leave
        // the kept value different from the row.
        auto db = take_lock(*context.state().storage);
        // The system's choice is no row at all.
        std::optional<storage::StorageError> failed;
        if (args.theme) {
            if (auto written = storage::write_setting(*db, kThemeKey, *args.theme); !written)
                failed = std::move(written.error());
        } else if (auto deleted = storage::delete_setting(*db, kThemeKey); !deleted) {
            failed = std::move(deleted.error());
        }
        // Leaving here skips keep, so after a failed save the kept theme is still the one from
        // before.
        if (failed) return storage_failure(std::move(*failed), context.log());
        context.state().theme.keep(args.theme, *db);
    }
    // Reached after the lock's block has ended, so neither the windows nor the event's listeners
    // hold up the storage. The theme is already saved by then, which is why a failed emit does not
    // turn the answer into a failure.
    apply_theme_to_windows(context.shell(), args.theme);
    (void)context.shell().emit_all(kThemeChangedEvent, core::json::write_json_document_as(args.theme));
    return {};
}

// ---- get_autostart, set_autostart ----

// It has no failure of its own; its blocking job's failure is a UiError like any other.
Answer<bool> get_autostart(const NoArguments&, CommandContext& context) {
    return context.platform_services().is_autostart_enabled();
}

struct SetAutostartArgs {
    bool on = false;
};
constexpr auto kSetAutostartArgs = arguments<SetAutostartArgs>(argument<&SetAutostartArgs::on>("on"));

Answer<void> set_autostart(const SetAutostartArgs& args, CommandContext& context) {
    const PlatformServices& platform = context.platform_services();
    // Asked for either way: a program that cannot say where it is changes nothing.
    const auto exe = platform.current_exe_path();
    if (!exe) return refuse(row_of(texts::kCommandTextRows, texts::kProgramNotFound));
    return platform_answer(args.on ? platform.enable_autostart(*exe) : platform.disable_autostart());
}

// ---- open_data_folder, open_site, about ----

Answer<void> open_data_folder(const NoArguments&, CommandContext& context) {
    const auto folder = storage::data_folder_path();
    if (!folder) return refuse(row_of(texts::kCommandTextRows, texts::kNoDataFolder));
    OSTREL_TRY(platform, platform_of(context, operation::kOpenFolder));
    return platform_answer(platform->open_path(folder->string(), true));
}

struct OpenSiteArgs {
    std::string page;
};
constexpr auto kOpenSiteArgs = arguments<OpenSiteArgs>(argument<&OpenSiteArgs::page>("page"));

Answer<void> open_site(const OpenSiteArgs& args, CommandContext& context) {
    // Worked out before a platform is asked for, so an unknown page gets its own refusal even when
    // there is no platform.
    auto address = site_address(args.page, read_ui_locale(*context.state().storage));
    if (!address) return refuse(row_of(texts::kCommandTextRows, texts::kUnknownPage));
    OSTREL_TRY(platform, platform_of(context, operation::kOpenWebsite));
    const std::string addresses[] = {std::move(*address)};
    return platform_answer(platform->open_websites(addresses));
}

Answer<About> about(const NoArguments&, CommandContext&) {
    const auto folder = storage::data_folder_path();
    if (!folder) return refuse(row_of(texts::kCommandTextRows, texts::kNoDataFolder));
    // The path is worked out, never checked: the file need not be there.
    return About{std::string(config::kVersion), storage::database_path(*folder).string()};
}

// The names are what callers send, so renaming one breaks its callers. about is the only Async
// row: it reads no setting and asks nothing of the platform.
constexpr CommandRow kRows[] = {
    answered_on_arrival(command<kNoArguments, &get_theme>("get_theme", CommandKind::Blocking)),
    command<kSetThemeArgs, &set_theme>("set_theme", CommandKind::Blocking),
    command<kNoArguments, &get_autostart>("get_autostart", CommandKind::Blocking),
    command<kSetAutostartArgs, &set_autostart>("set_autostart", CommandKind::Blocking),
    command<kNoArguments, &open_data_folder>("open_data_folder", CommandKind::Blocking),
    command<kOpenSiteArgs, &open_site>("open_site", CommandKind::Blocking),
    command<kNoArguments, &about>("about", CommandKind::Async),
};

struct SitePage {
    std::string_view name;
    // Starts with a slash, because site_address joins the parts without adding one.
    std::string_view path;
};
constexpr SitePage kSitePages[] = {
    {"home", "/"},
    {"updates", "/updates"},
    {"privacy", "/privacy"},
    {"support", "/support"},
};

}  // namespace

std::span<const CommandRow> settings_commands() { return kRows; }

// For "privacy" with "en" the result is the origin, then "/en", then "/privacy"; with "ko" or "EN"
// the middle part is left out.
std::optional<std::string> site_address(std::string_view page, std::string_view ui_locale) {
    for (const SitePage& site_page : kSitePages) {
        if (site_page.name != page) continue;
        std::string address(kSiteOrigin);
        if (ui_locale == "en") address += "/en";
        address += site_page.path;
        return address;
    }
    return std::nullopt;
}

void post_close_to_tray_notice(shell::Shell& shell, AppState& state, std::string text) {
    // The job holds its own platform pointer and text, so it needs neither `state` nor the
    // caller's string when it runs later. With no platform it shows nothing.
    boost::asio::post(shell.blocking_executor(), [platform = state.platform, text = std::move(text)] {
        if (platform) (void)platform->show_notification(kNotificationTitle, text);
    });
}

}  // namespace ostrel::desktop::commands

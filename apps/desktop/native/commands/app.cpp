#include "commands/app.hpp"

#include "app/home_window.hpp"
#include "app/platform_services.hpp"
#include "app/tray.hpp"
#include "app/whats_new.hpp"
#include "codecs/main_intent.hpp"
#include "commands/texts.hpp"
#include "ostrel-core/json/writer.hpp"
#include "ostrel-core/support/try.hpp"
#include "ostrel-storage/settings.hpp"
#include "process/log.hpp"
#include "process/ui_locale.hpp"

namespace ostrel::desktop::commands {
namespace {

// ---- get_ui_locale ----

constexpr std::string_view kKorean = "ko";

// Answered where the call arrives, from the kept value: no setting is read once it is known.
Answer<std::string> get_ui_locale(const NoArguments&, CommandContext& context) {
    OSTREL_TRY_MAP(stored, from_storage(context.log()),
                   context.state().ui_locale.get(*context.state().storage));
    if (stored && is_ui_locale(*stored)) return std::move(*stored);
    return std::string(kKorean);
}

// ---- set_ui_locale ----

struct SetUiLocaleArgs {
    std::string locale;
};
constexpr auto kSetUiLocaleArgs = arguments<SetUiLocaleArgs>(argument<&SetUiLocaleArgs::locale>("locale"));

Answer<std::string> set_ui_locale(const SetUiLocaleArgs& args, CommandContext& context) {
    if (!is_ui_locale(args.locale)) return refuse(texts::kUnsupportedLanguage);
    {
        // Released before the tray is relabelled: the relabelling reads the locale under this lock.
        auto db = take_lock(*context.state().storage);
        OSTREL_TRY_MAP_VOID(from_storage(context.log()),
                            storage::write_setting(*db, kUiLocaleKey, args.locale));
        context.state().ui_locale.keep(args.locale, *db);
    }
    context.platform_services().set_platform_english_texts(args.locale == "en");
    if (auto relabelled = relabel_tray(context.shell(), *context.state().storage); !relabelled)
        context.log().write_log_line("locale-tray", relabelled.error().message());
    (void)context.shell().emit_all(kUiLocaleChangedEvent, core::json::write_json_document_as(args.locale));
    return args.locale;
}

// ---- take_whats_new ----

Answer<std::optional<std::string>> take_whats_new(const NoArguments&, CommandContext& context) {
    // Held for the read and the write together: of two pages asking at once one gets the version.
    auto db = take_lock(*context.state().storage);
    OSTREL_TRY_MAP(seen, from_storage(context.log()), storage::read_setting(*db, kLastSeenVersionKey));
    if (seen == config::kVersion) return std::nullopt;
    OSTREL_TRY_MAP_VOID(from_storage(context.log()),
                        storage::write_setting(*db, kLastSeenVersionKey, config::kVersion));
    return std::string(config::kVersion);
}

// ---- take_main_intent ----

std::optional<MainIntent> take_main_intent(const NoArguments&, CommandContext& context) {
    return take_pending_main_intent(context.home().window);
}

constexpr CommandRow kRows[] = {
    answered_on_arrival(command<kNoArguments, &get_ui_locale>("get_ui_locale", CommandKind::MainThread)),
    command<kSetUiLocaleArgs, &set_ui_locale>("set_ui_locale", CommandKind::MainThread),
    command<kNoArguments, &take_whats_new>("take_whats_new", CommandKind::MainThread),
    // The home window's kept intent is behind a lock of its own.
    answered_on_arrival(
        command<kNoArguments, &take_main_intent>("take_main_intent", CommandKind::MainThread)),
};

}  // namespace

std::span<const CommandRow> app_commands() { return kRows; }

}  // namespace ostrel::desktop::commands

/*
 * Rows of the command table that bring up the home window from a page. Each handler takes the home
 * from the context and hands it an intent, either fixed by the command's row or built from the
 * parsed arguments; one handler passes none.
 */
#include "commands/intents.hpp"

#include "app/home_window.hpp"

namespace ostrel::desktop::commands {
namespace {

// The intent is a template argument, so one body serves each intent that carries no data.
template <auto Intent>
void open_with(const NoArguments&, CommandContext& context) {
    open_main_window_with_intent(context.home(), MainIntent{Intent});
}

struct OpenDashboardCreateArgs {
    std::optional<bool> open_only;  // absent or null: the whole gallery
};
constexpr auto kOpenDashboardCreateArgs =
    arguments<OpenDashboardCreateArgs>(optional_argument<&OpenDashboardCreateArgs::open_only>("openOnly"));

void open_dashboard_create(const OpenDashboardCreateArgs& args, CommandContext& context) {
    // Absent and null both become false, announced with a null payload; true is announced as
    // "open".
    open_main_window_with_intent(context.home(), intent::Create{args.open_only.value_or(false)});
}

void open_main_window(const NoArguments&, CommandContext& context) {
    open_main_window_with_intent(context.home());
}

constexpr CommandRow kRows[] = {
    command<kNoArguments, &open_with<intent::Home{}>>("open_dashboard_home", CommandKind::Async),
    command<kNoArguments, &open_with<intent::Settings{}>>("open_settings", CommandKind::Async),
    command<kNoArguments, &open_with<intent::PadEditor{}>>("open_pad_editor", CommandKind::Async),
    command<kOpenDashboardCreateArgs, &open_dashboard_create>("open_dashboard_create", CommandKind::Async),
    command<kNoArguments, &open_main_window>("open_main_window", CommandKind::Async),
};

}  // namespace

std::span<const CommandRow> intent_commands() { return kRows; }

}  // namespace ostrel::desktop::commands

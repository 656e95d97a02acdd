/*
 * Turns page commands into stored switches, window changes and events. Arguments are bound by name
 * to a small struct, a handler runs with the CommandContext, and surface_commands hands the rows
 * out as one table. Both setters keep one order: store the switch, bring the window in line, then
 * broadcast the new value, so a failed write changes no window and sends no event. Closing the
 * home window also leads to a background notice, on the first close alone.
 */
#include "commands/surfaces.hpp"

#include <boost/asio/post.hpp>

#include "app/close_hint.hpp"
#include "app/home_window.hpp"
#include "app/texts.hpp"
#include "bar/bar.hpp"
#include "ostrel-core/support/try.hpp"
#include "process/ui_locale.hpp"
#include "shortcuts/shortcut_capture.hpp"
#include "surfaces/panel_visibility.hpp"

namespace ostrel::desktop::commands {
namespace {

constexpr std::string_view kNoticeTitle = "KESTOVAN";

struct OnArgs {
    bool on = false;
};
constexpr auto kOnArgs = arguments<OnArgs>(argument<&OnArgs::on>("on"));

// With nothing stored, or a settings table that cannot be read, this answers true; off gives
// false, while OFF still counts as on.
bool get_panel(const NoArguments&, CommandContext& context) { return load_panel_visible(context.surfaces()); }

bool get_edge_handle(const NoArguments&, CommandContext& context) {
    return load_edge_handle(context.surfaces());
}

// A switch that could not be written answers the storage failure, and nothing follows it.
Answer<void> store_switch(CommandContext& context, std::string_view key, bool on) {
    OSTREL_TRY_MAP_VOID(from_storage(context.log()), store_switch_setting(context.surfaces(), key, on));
    return {};
}

Answer<void> set_panel(const OnArgs& args, CommandContext& context) {
    const Surfaces& surfaces = context.surfaces();
    OSTREL_TRY_VOID(store_switch(context, kPanelVisibleKey, args.on));
    // Gets the surfaces but not args.on, so the switch has to be stored before this call.
    apply_panel_visibility(surfaces);
    (void)surfaces.shell.emit_all(kPanelChangedEvent, args.on ? "true" : "false");
    return {};
}

Answer<void> set_edge_handle(const OnArgs& args, CommandContext& context) {
    const Surfaces& surfaces = context.surfaces();
    OSTREL_TRY_VOID(store_switch(context, kEdgeHandleKey, args.on));
    if (args.on) {
        // A collapse leaves bar_collapsed true; it is cleared before update_edge_handle decides
        // whether the bar shows. That call sends handle-shown itself, whereas the off branch has
        // to send it after collapsing.
        surfaces.state.bar_collapsed = false;
        update_edge_handle(surfaces);
    } else {
        collapse_bar(surfaces);
        (void)surfaces.shell.emit_to("bar", kHandleShownEvent, "false");
    }
    (void)surfaces.shell.emit_all(kHandleChangedEvent, args.on ? "true" : "false");
    return {};
}

std::string_view background_notice(bool panel_shown, bool english) {
    return in_language(panel_shown ? app_texts::kBackgroundNoticeWithPad : app_texts::kBackgroundNotice,
                       english);
}

void close_main_window(const NoArguments&, CommandContext& context) {
    AppState& state = context.state();
    cancel_shortcut_capture(context.shell(), context.captures(), "main");
    dismiss_main_window(context.home());
    // Answers true once and records that it did. The lock is a temporary, released at the end of
    // this statement, before the settings are read below.
    const bool first = take_close_hint(*take_lock(*state.storage));
    if (!first) return;
    // The posted task carries only this view, so it must point at characters that outlive the
    // call.
    const std::string_view text =
        background_notice(load_panel_visible(context.surfaces()), read_ui_locale(*state.storage) == "en");
    // Nobody waits for the notice, nor hears whether it could be shown.
    boost::asio::post(context.shell().blocking_executor(), [platform = state.platform, text] {
        if (platform) (void)platform->show_notification(kNoticeTitle, text);
    });
}

void open_quickbar_home(const NoArguments&, CommandContext& context) {
    open_main_window_with_intent(context.home(), intent::Quickbar{});
}

struct IdArgs {
    std::string id;
};
constexpr auto kIdArgs = arguments<IdArgs>(argument<&IdArgs::id>("id"));

// The id is the home page's to look up; one that names no skill still opens the home window.
void open_skill_editor(const IdArgs& args, CommandContext& context) {
    open_main_window_with_intent(context.home(), intent::Editor{args.id});
}

void quit_app(const NoArguments&, CommandContext& context) { context.shell().exit(0); }

constexpr CommandRow kRows[] = {
    command<kNoArguments, &get_panel>("get_panel", CommandKind::Async),
    command<kOnArgs, &set_panel>("set_panel", CommandKind::Async),
    command<kNoArguments, &get_edge_handle>("get_edge_handle", CommandKind::Async),
    command<kOnArgs, &set_edge_handle>("set_edge_handle", CommandKind::Async),
    command<kNoArguments, &close_main_window>("close_main_window", CommandKind::Blocking),
    command<kNoArguments, &open_quickbar_home>("open_quickbar_home", CommandKind::Async),
    command<kIdArgs, &open_skill_editor>("open_skill_editor", CommandKind::Async),
    command<kNoArguments, &quit_app>("quit_app", CommandKind::Async),
};

}  // namespace

// The span points into kRows, whose static storage keeps it valid after the return.
std::span<const CommandRow> surface_commands() { return kRows; }

}  // namespace ostrel::desktop::commands

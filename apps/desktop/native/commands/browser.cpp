#include "commands/browser.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/platform_services.hpp"
#include "browser/command_runner.hpp"
#include "browser/companion_folder.hpp"
#include "browser/tab_sets.hpp"
#include "browser/tab_snapshot.hpp"
#include "browser/texts.hpp"
#include "codecs/browser_records.hpp"
#include "ostrel-engine/texts.hpp"
#include "ostrel-storage/browser.hpp"
#include "ostrel-storage/tab_sets.hpp"
#include "ostrel-storage/tab_stashes.hpp"

namespace ostrel::desktop::commands {
namespace {

namespace texts = browser::texts;
using core::BrowserKind;

// The platform object the state holds; the operation's not-supported failure where a build has none.
Answer<const engine::PlatformOps*> platform_for(CommandContext& context, std::string_view operation) {
    if (const auto* platform = context.state().platform.get()) return platform;
    return std::unexpected(
        ui_error_from_platform_error(engine::platform_error::NotSupported{std::string(operation)}));
}

// ---- Tab stashes ----

Answer<std::vector<storage::TabStash>> list_tab_stashes(const NoArguments&, CommandContext& context) {
    auto stashes = storage::load_recent_tab_stashes(*take_lock(*context.state().storage));
    if (!stashes) return storage_failure(std::move(stashes.error()), context.log());
    return std::move(*stashes);
}

struct RenameTabStashArgs {
    std::string id;
    std::string name;
};
constexpr auto kRenameTabStashArgs = arguments<RenameTabStashArgs>(
    argument<&RenameTabStashArgs::id>("id"), argument<&RenameTabStashArgs::name>("name"));

Answer<void> rename_tab_stash(const RenameTabStashArgs& args, CommandContext& context) {
    // A refused name is the storage layer's InvalidBrowserData, and reads as its sentence.
    auto renamed = storage::rename_tab_stash_row(*take_lock(*context.state().storage), args.id, args.name);
    if (!renamed) return storage_failure(std::move(renamed.error()), context.log());
    if (!*renamed) return refuse(texts::kStashNotFound);
    return {};
}

struct IdArgs {
    std::string id;
};
constexpr auto kIdArgs = arguments<IdArgs>(argument<&IdArgs::id>("id"));

Answer<void> delete_tab_stash(const IdArgs& args, CommandContext& context) {
    auto deleted = storage::delete_tab_stash_row(*take_lock(*context.state().storage), args.id);
    if (!deleted) return storage_failure(std::move(deleted.error()), context.log());
    return {};
}

struct RestoreTabStashArgs {
    std::string id;
    std::vector<std::uint64_t> indices;
};
constexpr auto kRestoreTabStashArgs = arguments<RestoreTabStashArgs>(
    argument<&RestoreTabStashArgs::id>("id"),
    argument<&RestoreTabStashArgs::indices, core::json::IndexListCodec>("indices"));

// The id goes on as received and the indices in their order, duplicates kept: the queue's reader
// refuses a selection that breaks its rule, and the page reads the runner's one sentence for it.
Answer<core::BrowserCommandResult> restore_tab_stash(const RestoreTabStashArgs& args,
                                                     CommandContext& context) {
    auto guard = begin_exclusive_action(context.state().active_run);
    if (!guard) return std::unexpected(std::move(guard.error()));
    auto platform = platform_for(context, engine::operation_text::kCopyText);
    if (!platform) return std::unexpected(std::move(platform.error()));
    const AppState& state = context.state();
    browser::QueueCommandRunner runner{
        *state.storage, **platform, guard->token(), {state.clock, state.sleeper}};
    auto result = runner.run_browser_command(core::browser_command::RestoreStash{args.id, args.indices});
    if (!result) return refuse(result.error().display());
    return std::move(*result);
}

// ---- The snapshot and the connection ----

struct BrowserArgs {
    std::optional<BrowserKind> browser;
};
constexpr auto kBrowserArgs = arguments<BrowserArgs>(optional_argument<&BrowserArgs::browser>("browser"));

Answer<BrowserTabSnapshot> snapshot_browser_tabs(const BrowserArgs& args, CommandContext& context) {
    const AppState& state = context.state();
    auto snapshot =
        browser::snapshot_browser_tabs(*state.storage, args.browser, {state.clock, state.sleeper});
    if (!snapshot) return storage_failure(std::move(snapshot.error()), context.log());
    return std::move(*snapshot);
}

Answer<std::optional<BrowserKind>> browser_connection(const BrowserArgs& args, CommandContext& context) {
    auto live = storage::find_live_browser(*take_lock(*context.state().storage), args.browser);
    if (!live) return storage_failure(std::move(live.error()), context.log());
    return *live;
}

// ---- Tab sets ----

Answer<std::vector<storage::TabSetSummary>> list_tab_sets(const NoArguments&, CommandContext& context) {
    auto sets = storage::load_tab_set_summaries(*take_lock(*context.state().storage));
    if (!sets) return storage_failure(std::move(sets.error()), context.log());
    return std::move(*sets);
}

Answer<bool> delete_tab_set(const IdArgs& args, CommandContext& context) {
    auto deleted = storage::delete_tab_set_row(*take_lock(*context.state().storage), args.id);
    if (!deleted) return storage_failure(std::move(deleted.error()), context.log());
    return *deleted;
}

struct StashLinkArgs {
    std::string url;
    std::optional<std::string> title;
    std::optional<std::string> into;
};
constexpr auto kStashLinkArgs = arguments<StashLinkArgs>(argument<&StashLinkArgs::url>("url"),
                                                         optional_argument<&StashLinkArgs::title>("title"),
                                                         optional_argument<&StashLinkArgs::into>("into"));

// One hold of the storage from the first read to the last write: two stashes into one set follow
// each other.
Answer<StashedLink> stash_link(const StashLinkArgs& args, CommandContext& context) {
    auto db = take_lock(*context.state().storage);
    return browser::stash_link(*db, {args.url, args.title, args.into}, context.log());
}

// ---- The companion folder ----

Answer<std::string> companion_folder(const NoArguments&, CommandContext& context) {
    return browser::companion_extension_folder(context.app().platform_services.resource_folder(),
                                               browser::build_tree_companion_base(), context.log());
}

Answer<void> open_companion_folder(const NoArguments& args, CommandContext& context) {
    auto folder = companion_folder(args, context);
    if (!folder) return std::unexpected(std::move(folder.error()));
    auto platform = platform_for(context, engine::operation_text::kOpenFolder);
    if (!platform) return std::unexpected(std::move(platform.error()));
    if (auto opened = (*platform)->open_path(*folder, true); !opened)
        return std::unexpected(ui_error_from_platform_error(std::move(opened.error())));
    return {};
}

constexpr CommandRow kRows[] = {
    command<kNoArguments, &list_tab_stashes>("list_tab_stashes", CommandKind::Blocking),
    command<kRenameTabStashArgs, &rename_tab_stash>("rename_tab_stash", CommandKind::Blocking),
    command<kIdArgs, &delete_tab_stash>("delete_tab_stash", CommandKind::Blocking),
    command<kRestoreTabStashArgs, &restore_tab_stash>("restore_tab_stash", CommandKind::Blocking),
    command<kBrowserArgs, &snapshot_browser_tabs>("snapshot_browser_tabs", CommandKind::Blocking),
    command<kBrowserArgs, &browser_connection>("browser_connection", CommandKind::Blocking),
    command<kNoArguments, &list_tab_sets>("list_tab_sets", CommandKind::Blocking),
    command<kIdArgs, &delete_tab_set>("delete_tab_set", CommandKind::Blocking),
    command<kStashLinkArgs, &stash_link>("stash_link", CommandKind::Blocking),
    command<kNoArguments, &companion_folder>("companion_folder", CommandKind::MainThread),
    command<kNoArguments, &open_companion_folder>("open_companion_folder", CommandKind::Blocking),
};

}  // namespace

std::span<const CommandRow> browser_commands() { return kRows; }

}  // namespace ostrel::desktop::commands

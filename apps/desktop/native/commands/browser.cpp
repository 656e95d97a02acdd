/*
 * Answers the pages' requests about saved browser tabs: stashes, tab sets, a snapshot of the open
 * tabs, the live connection and the companion extension's folder. Most commands lock the storage
 * for one call and turn its failure into an error for the page. Restoring a stash and taking a
 * snapshot instead hand over the unlocked storage with a clock and a sleeper. Restoring also holds
 * the exclusive-action slot, so it cannot overlap another exclusive action.
 */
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
#include "ostrel-core/support/try.hpp"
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
    // The pointer is borrowed: the state keeps ownership, and callers must not store it beyond the
    // command.
    if (const auto* platform = context.state().platform.get()) return platform;
    return std::unexpected(
        ui_error_from_platform_error(engine::platform_error::NotSupported{std::string(operation)}));
}

// ---- Tab stashes ----

Answer<std::vector<storage::TabStash>> list_tab_stashes(const NoArguments&, CommandContext& context) {
    // The lock is a temporary of this call, so mapping a failure and building the answer need no
    // second look at the storage.
    OSTREL_TRY_MAP(stashes, from_storage(context.log()),
                   storage::load_recent_tab_stashes(*take_lock(*context.state().storage)));
    return std::move(stashes);
}

struct RenameTabStashArgs {
    std::string id;
    std::string name;
};
constexpr auto kRenameTabStashArgs = arguments<RenameTabStashArgs>(
    argument<&RenameTabStashArgs::id>("id"), argument<&RenameTabStashArgs::name>("name"));

Answer<void> rename_tab_stash(const RenameTabStashArgs& args, CommandContext& context) {
    // A refused name is the storage layer's InvalidBrowserData, and reads as its sentence.
    OSTREL_TRY_MAP(renamed, from_storage(context.log()),
                   storage::rename_tab_stash_row(*take_lock(*context.state().storage), args.id, args.name));
    // False is not a storage failure but means no stash was renamed, so the page gets the
    // not-found sentence.
    if (!renamed) return refuse(row_of(texts::kTextRows, texts::kStashNotFound));
    return {};
}

// Shared by delete_tab_stash and delete_tab_set; a field added for one would be asked of the other
// too.
struct IdArgs {
    std::string id;
};
constexpr auto kIdArgs = arguments<IdArgs>(argument<&IdArgs::id>("id"));

Answer<void> delete_tab_stash(const IdArgs& args, CommandContext& context) {
    // Only a storage failure is reported. Unlike the rename, there is no result here that could
    // tell the page whether a stash had this id.
    OSTREL_TRY_MAP_VOID(from_storage(context.log()),
                        storage::delete_tab_stash_row(*take_lock(*context.state().storage), args.id));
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
    // The guard must outlive the run, since the runner works with its token. When the slot cannot
    // be taken the command ends here, before anything reaches the queue.
    OSTREL_TRY(guard, begin_exclusive_action(context.state().active_run));
    OSTREL_TRY(platform, platform_for(context, engine::operation_text::kCopyText));
    const AppState& state = context.state();
    // The runner gets the storage itself, not a held lock. Holding the lock here would keep the
    // other storage commands waiting for the whole run and block the runner's own attempts to take
    // it.
    browser::QueueCommandRunner runner{
        *state.storage, *platform, guard.token(), {state.clock, state.sleeper}};
    // A failed run has its own error type, so it goes through a different mapping from the storage
    // errors elsewhere.
    OSTREL_TRY_MAP(result, ui_error_from_execution_error,
                   runner.run_browser_command(core::browser_command::RestoreStash{args.id, args.indices}));
    return std::move(result);
}

// ---- The snapshot and the connection ----

struct BrowserArgs {
    // May be left out; the commands then pass nullopt on instead of choosing a browser themselves.
    std::optional<BrowserKind> browser;
};
constexpr auto kBrowserArgs = arguments<BrowserArgs>(optional_argument<&BrowserArgs::browser>("browser"));

Answer<BrowserTabSnapshot> snapshot_browser_tabs(const BrowserArgs& args, CommandContext& context) {
    const AppState& state = context.state();
    // The storage is passed unlocked, as for a restore, so this command must not take the lock
    // around the call.
    OSTREL_TRY_MAP(
        snapshot, from_storage(context.log()),
        browser::snapshot_browser_tabs(*state.storage, args.browser, {state.clock, state.sleeper}));
    return std::move(snapshot);
}

Answer<std::optional<BrowserKind>> browser_connection(const BrowserArgs& args, CommandContext& context) {
    OSTREL_TRY_MAP(live, from_storage(context.log()),
                   storage::find_live_browser(*take_lock(*context.state().storage), args.browser));
    // Having no live browser is an ordinary empty answer, not an error.
    return live;
}

// ---- Tab sets ----

Answer<std::vector<storage::TabSetSummary>> list_tab_sets(const NoArguments&, CommandContext& context) {
    OSTREL_TRY_MAP(sets, from_storage(context.log()),
                   storage::load_tab_set_summaries(*take_lock(*context.state().storage)));
    return std::move(sets);
}

Answer<bool> delete_tab_set(const IdArgs& args, CommandContext& context) {
    OSTREL_TRY_MAP(deleted, from_storage(context.log()),
                   storage::delete_tab_set_row(*take_lock(*context.state().storage), args.id));
    // The flag goes to the page as it is: false is a normal answer here, where rename_tab_stash
    // turns it into a refusal.
    return deleted;
}

struct StashLinkArgs {
    // Only the url is required; a missing title or target set travels on as nullopt.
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
    // The guard is a named variable so that it lasts until the function returns. The other storage
    // commands lock for a single call, which would let another stash slip in between the reads and
    // writes here.
    auto db = take_lock(*context.state().storage);
    return browser::stash_link(*db, {args.url, args.title, args.into}, context.log());
}

// ---- The companion folder ----

Answer<std::string> companion_folder(const NoArguments&, CommandContext& context) {
    auto resources = context.platform_services().resource_folder();
    // A missing resource folder does not end the command. Its reason is carried along as text, so
    // that companion_extension_folder can weigh it together with the build tree's folder and write
    // to the log.
    const std::expected<std::filesystem::path, std::string> folder =
        resources ? std::expected<std::filesystem::path, std::string>(std::move(*resources))
                  : std::unexpected(resources.error().reason());
    return browser::companion_extension_folder(folder, browser::build_tree_companion_base(), context.log());
}

Answer<void> open_companion_folder(const NoArguments& args, CommandContext& context) {
    // Runs the other command's function directly, so both give the same folder and the same error.
    // If no folder is found, nothing is opened.
    OSTREL_TRY(folder, companion_folder(args, context));
    OSTREL_TRY(platform, platform_for(context, engine::operation_text::kOpenFolder));
    OSTREL_TRY_MAP_VOID(ui_error_from_platform_error, platform->open_path(folder, true));
    return {};
}

// The kind decides where a command runs: companion_folder alone is on the main thread, the rest
// are blocking work. A handler that waits or takes the storage lock belongs with the blocking
// ones.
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

// The span points at a constant table that lives as long as the program, so the caller may keep
// it.
std::span<const CommandRow> browser_commands() { return kRows; }

}  // namespace ostrel::desktop::commands

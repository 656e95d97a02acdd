/*
 * Connects to a browser's tabs, keeps lists of links as shelf entries in the library, and opens or
 * copies those links again. shelf_connect leaves a connection in a shared slot; saving a capture
 * and opening with a token use it, and both refuse once the slot is empty. Connecting, saving and
 * opening also take the exclusive action from active_run, so they do not overlap one another.
 * Where both are needed, that action comes first and the slot's lock second. Entries are read and
 * written under the storage lock, taken separately for each storage call.
 */
#include "commands/shelf.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "browser/devtools.hpp"
#include "browser/tab_shelf.hpp"
#include "browser/texts.hpp"
#include "codecs/shelf_records.hpp"
#include "ostrel-core/support/overloaded.hpp"
#include "ostrel-core/support/try.hpp"
#include "ostrel-engine/texts.hpp"
#include "ostrel-storage/tab_shelf.hpp"

namespace ostrel::desktop::commands {
namespace {

namespace texts = browser::texts;
using core::BrowserKind;
using storage::ShelfEntry;
using storage::ShelfTab;

browser::DevToolsEnvironment devtools_environment(const CommandContext& context) {
    const AppState& state = context.state();
    // Filled in by position, so the values must stay in the order DevToolsEnvironment expects; the
    // empty braces leave the third one at its default.
    return {core::process_environment,
            {state.clock, state.sleeper},
            {},
            context.tab_shelf().devtools_fallback_port};
}

// ---- The connection ----

struct ConnectArgs {
    BrowserKind browser = BrowserKind::Chrome;
};
constexpr auto kConnectArgs = arguments<ConnectArgs>(argument<&ConnectArgs::browser>("browser"));

Answer<ShelfCapture> shelf_connect(const ConnectArgs& args, CommandContext& context) {
    // Held until the handler returns, and taken before the slot is touched: if another action is
    // running, the existing connection stays as it was.
    OSTREL_TRY(guard, begin_exclusive_action(context.state().active_run));
    // Kept locked for the whole attempt, so a disconnect that arrives meanwhile waits and then
    // drops the new connection.
    auto slot = take_lock(context.tab_shelf().capture);
    // Dropped before connecting, so a failed attempt leaves no connection behind.
    slot->reset();
    OSTREL_TRY(connection, browser::connect_devtools(args.browser, devtools_environment(context)));
    // Copied out before the connection is moved into the slot, since `connection` must not be read
    // afterwards. The tabs keep their order.
    ShelfCapture capture{connection.token, connection.browser, {}};
    capture.tabs.reserve(connection.tabs.size());
    for (const auto& tab : connection.tabs) capture.tabs.push_back({tab.url, tab.title});
    *slot = std::make_shared<TabCaptureConnection>(std::move(connection));
    return capture;
}

Answer<void> shelf_disconnect(const NoArguments&, CommandContext& context) {
    // Takes no exclusive action, only the slot's lock. Disconnecting with nothing connected is a
    // success too.
    take_lock(context.tab_shelf().capture)->reset();
    return {};
}

// ---- Entries ----

struct SaveArgs {
    std::string id;
    std::string name;
    std::string note;
    // Holds either typed links or a selection from a capture; shelf_save picks the path by which
    // one it is.
    ShelfInput input;
    bool close_tabs = false;
};
constexpr auto kSaveArgs = arguments<SaveArgs>(
    argument<&SaveArgs::id>("id"), argument<&SaveArgs::name>("name"), argument<&SaveArgs::note>("note"),
    argument<&SaveArgs::input>("input"), argument<&SaveArgs::close_tabs>("closeTabs"));

Answer<ShelfSaveReply> save_links(const SaveArgs& args, const shelf_input::Links& links,
                                  CommandContext& context) {
    // Typed links have no open tabs behind them, so asking to close some is refused before
    // anything is stored.
    if (args.close_tabs) return refuse(row_of(texts::kTextRows, texts::kTypedLinksCannotClose));
    OSTREL_TRY_MAP(entry, from_storage(context.log()),
                   storage::insert_shelf_entry(*take_lock(*context.state().storage), args.id, args.name,
                                               args.note, links.tabs, {}));
    // Both counts are zero, as no tab was involved.
    return ShelfSaveReply{std::move(entry), 0, 0};
}

// The entry is stored before any tab is closed: a tab that does not close never costs its link.
Answer<ShelfSaveReply> save_capture(const SaveArgs& args, const shelf_input::Capture& capture,
                                    CommandContext& context) {
    // Held to the end, so the connection cannot be replaced or dropped between reading the tabs
    // and closing them. The storage lock is taken inside it; code that needs both should keep this
    // order.
    auto slot = take_lock(context.tab_shelf().capture);
    if (!*slot) return refuse(row_of(texts::kTextRows, texts::kBrowserDisconnected));
    browser::DevToolsConnection& connection = (*slot)->devtools;
    // The token ties the indices to one capture. If this fails, nothing has been stored or closed
    // yet.
    OSTREL_TRY(tabs, browser::take_captured_tabs(connection, capture.token, capture.indices));
    OSTREL_TRY_MAP(entry, from_storage(context.log()),
                   storage::insert_shelf_entry(*take_lock(*context.state().storage), args.id, args.name,
                                               args.note, std::move(tabs), connection.browser));
    ShelfSaveReply reply{std::move(entry), 0, 0};
    if (args.close_tabs) {
        reply.closed = browser::close_tabs_via_devtools(connection, capture.indices);
        // With five tabs selected and three closed, `kept` is 2. The subtraction is unsigned, so
        // it relies on `closed` not exceeding the selection.
        reply.kept = capture.indices.size() - reply.closed;
    }
    return reply;
}

Answer<ShelfSaveReply> shelf_save(const SaveArgs& args, CommandContext& context) {
    // Taken here once for both kinds of input, so save_links and save_capture must not ask for it
    // again.
    OSTREL_TRY(guard, begin_exclusive_action(context.state().active_run));
    return std::visit(
        core::Overloaded{
            [&](const shelf_input::Links& links) { return save_links(args, links, context); },
            [&](const shelf_input::Capture& capture) { return save_capture(args, capture, context); },
        },
        args.input);
}

struct ListArgs {
    std::uint32_t offset = 0;
};
constexpr auto kListArgs = arguments<ListArgs>(argument<&ListArgs::offset>("offset"));

Answer<std::vector<ShelfEntry>> shelf_list(const ListArgs& args, CommandContext& context) {
    OSTREL_TRY_MAP(entries, from_storage(context.log()),
                   storage::list_shelf_entries(*take_lock(*context.state().storage), args.offset));
    return std::move(entries);
}

struct UpdateArgs {
    std::string id;
    std::string name;
    std::string note;
};
constexpr auto kUpdateArgs =
    arguments<UpdateArgs>(argument<&UpdateArgs::id>("id"), argument<&UpdateArgs::name>("name"),
                          argument<&UpdateArgs::note>("note"));

Answer<ShelfEntry> shelf_update(const UpdateArgs& args, CommandContext& context) {
    OSTREL_TRY_MAP(
        entry, from_storage(context.log()),
        storage::edit_shelf_entry(*take_lock(*context.state().storage), args.id, args.name, args.note));
    // An unknown id is no storage failure: the edit succeeds with an empty result, which is turned
    // into a refusal here.
    if (!entry) return refuse(texts::kShelfEntryNotFound);
    return std::move(*entry);
}

struct IdArgs {
    std::string id;
};
constexpr auto kIdArgs = arguments<IdArgs>(argument<&IdArgs::id>("id"));

Answer<void> shelf_delete(const IdArgs& args, CommandContext& context) {
    // Unlike shelf_update, this makes no check of its own for an unknown id.
    OSTREL_TRY_MAP_VOID(from_storage(context.log()),
                        storage::delete_shelf_entry(*take_lock(*context.state().storage), args.id));
    return {};
}

// ---- Opening and copying ----

// The entry's links at `indices`, in that order.
Answer<std::vector<ShelfTab>> selected_links(std::string_view id, std::span<const std::uint64_t> indices,
                                             CommandContext& context) {
    OSTREL_TRY_MAP(entry, from_storage(context.log()),
                   storage::load_shelf_entry(*take_lock(*context.state().storage), id));
    if (!entry) return refuse(texts::kShelfEntryNotFound);
    // Must come before the loop below, which indexes without a bounds check.
    OSTREL_TRY_VOID(browser::check_tab_selection(indices, entry->tabs.size()));
    std::vector<ShelfTab> links;
    links.reserve(indices.size());
    // Moves each tab out of the loaded entry, which is discarded afterwards. This needs every
    // index to appear once, since a second use would find a tab already moved from.
    for (std::uint64_t index : indices) links.push_back(std::move(entry->tabs[index]));
    return links;
}

struct OpenArgs {
    std::string id;
    std::vector<std::uint64_t> indices;
    // Absent means the links go to the system's browser; present means they go through the
    // connection with this token.
    std::optional<std::string> connection_token;
};
constexpr auto kOpenArgs = arguments<OpenArgs>(
    argument<&OpenArgs::id>("id"), argument<&OpenArgs::indices, core::json::IndexListCodec>("indices"),
    optional_argument<&OpenArgs::connection_token>("connectionToken"));

// Each link on its own, so one the system refuses does not keep the others shut.
std::vector<std::uint64_t> open_by_the_system(std::span<const ShelfTab> links,
                                              const engine::PlatformOps* platform) {
    // Collects positions within `links`, not the entry's own indices; shelf_open translates them.
    std::vector<std::uint64_t> failed;
    for (std::size_t position = 0; position < links.size(); ++position) {
        const std::string address[] = {links[position].url};
        // Without a platform every link counts as failed, so the caller gets a full list of
        // failures and not a refusal.
        if (!platform || !platform->open_websites(address)) failed.push_back(position);
    }
    return failed;
}

Answer<ShelfOpenReply> shelf_open(const OpenArgs& args, CommandContext& context) {
    OSTREL_TRY(guard, begin_exclusive_action(context.state().active_run));
    OSTREL_TRY(links, selected_links(args.id, args.indices, context));

    std::vector<std::uint64_t> failed;
    if (!args.connection_token) {
        failed = open_by_the_system(links, context.state().platform.get());
    } else {
        // The capture's age does not matter here: the token is good while its connection is open.
        auto slot = take_lock(context.tab_shelf().capture);
        // The empty slot is tested first, because the token is read through it. A token from an
        // earlier connection is refused, so links do not open in a browser the caller did not
        // mean.
        if (!*slot || (*slot)->devtools.token != *args.connection_token)
            return refuse(row_of(texts::kTextRows, texts::kBrowserDisconnected));
        failed = browser::open_links_via_devtools((*slot)->devtools, links);
    }

    ShelfOpenReply reply{links.size() - failed.size(), {}};
    // The entry is marked only if at least one link opened. A failure to mark is just logged,
    // because the links are already open and the reply must still say so.
    if (reply.opened > 0) {
        auto marked = storage::mark_shelf_entry_opened(*take_lock(*context.state().storage), args.id);
        if (!marked) context.log().write_log_line("shelf", marked.error().display());
    }
    reply.failed.reserve(failed.size());
    // Turns positions back into the caller's indices. With indices 4, 0, 7 and a failure at
    // position 1, `opened` is 2 and `failed` holds 0.
    for (std::uint64_t position : failed) reply.failed.push_back(args.indices[position]);
    return reply;
}

struct CopyArgs {
    std::string id;
    std::vector<std::uint64_t> indices;
};
constexpr auto kCopyArgs = arguments<CopyArgs>(
    argument<&CopyArgs::id>("id"), argument<&CopyArgs::indices, core::json::IndexListCodec>("indices"));

Answer<void> shelf_copy(const CopyArgs& args, CommandContext& context) {
    OSTREL_TRY(links, selected_links(args.id, args.indices, context));
    std::string text;
    for (const ShelfTab& link : links) {
        // Puts the line break between links and none at the end, so two links give two lines and
        // one link stays bare.
        if (!text.empty()) text += "\r\n";
        text += link.url;
    }
    const engine::PlatformOps* platform = context.state().platform.get();
    // Here a missing platform refuses the whole command, whereas shelf_open reports it link by
    // link.
    if (!platform)
        return std::unexpected(ui_error_from_platform_error(
            engine::platform_error::NotSupported{std::string(engine::operation_text::kCopyText)}));
    OSTREL_TRY_MAP_VOID(ui_error_from_platform_error, platform->copy_text_to_clipboard(text));
    return {};
}

// Every row is Blocking: these handlers wait for locks, the database, the browser or the system.
constexpr CommandRow kRows[] = {
    command<kConnectArgs, &shelf_connect>("shelf_connect", CommandKind::Blocking),
    command<kNoArguments, &shelf_disconnect>("shelf_disconnect", CommandKind::Blocking),
    command<kSaveArgs, &shelf_save>("shelf_save", CommandKind::Blocking),
    command<kListArgs, &shelf_list>("shelf_list", CommandKind::Blocking),
    command<kUpdateArgs, &shelf_update>("shelf_update", CommandKind::Blocking),
    command<kIdArgs, &shelf_delete>("shelf_delete", CommandKind::Blocking),
    command<kOpenArgs, &shelf_open>("shelf_open", CommandKind::Blocking),
    command<kCopyArgs, &shelf_copy>("shelf_copy", CommandKind::Blocking),
};

}  // namespace

// The span points at a constant array with static storage, so it stays valid for the life of the
// program.
std::span<const CommandRow> shelf_commands() { return kRows; }

}  // namespace ostrel::desktop::commands

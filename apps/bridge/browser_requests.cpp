/*
 * Answers a browser client's requests from the command queue and the stored stashes.
 * handle_browser_request passes each request to serve, which picks the handler by the request's
 * type; handlers return a reply or a storage error, and errors become one reply at the top. The
 * session id is the shared state: connect sets it and the other handlers act for that client. A
 * stash request must also name a command this client has claimed, so a poll comes before it, and
 * the claimed command decides which browser and stash are used.
 */
#include "bridge/browser_requests.hpp"

#include <utility>

#include "ostrel-core/support/try.hpp"
#include "ostrel-storage/browser_queue.hpp"
#include "ostrel-storage/store_support.hpp"
#include "ostrel-storage/tab_stashes.hpp"

namespace ostrel::bridge {
namespace {

namespace bc = core::browser_command;
using storage::ClaimedBrowserCommand;
using storage::Database;
using storage::invalid_browser_data;
using storage::StorageError;
using storage::StorageResult;

// The claimed command a stash request belongs to; none is refused.
StorageResult<ClaimedBrowserCommand> claimed_command(Database& db, const std::string& client,
                                                     std::string_view command_id) {
    // The lookup uses the session's client id together with the command id from the request, so
    // naming a command is not enough without this client's claim on it.
    OSTREL_TRY(claimed, load_claimed_browser_command(db, client, command_id));
    if (!claimed) return invalid_browser_data();
    return std::move(*claimed);
}

StorageResult<BridgeReply> connect(Database& db, std::optional<std::string>& session,
                                   ConnectBrowserData&& data) {
    // The first registration of a connection stays in force.
    if (session) return invalid_browser_data();
    // Registration comes before the session id is set: if it fails, the session stays empty and
    // the client can try to connect again. It also has to read client_id before the next line
    // moves it away.
    OSTREL_TRY_VOID(register_browser_client(db, data.client_id, data.browser, data.window_id, data.focused));
    session = std::move(data.client_id);
    return reply::Connected{};
}

StorageResult<BridgeReply> focus(Database& db, const std::string& client, const BrowserFocusData& data) {
    OSTREL_TRY_VOID(record_browser_focus(db, client, data.window_id, data.focused));
    return reply::Done{};
}

StorageResult<BridgeReply> poll(Database& db, const std::string& client) {
    OSTREL_TRY(claimed, claim_next_browser_command(db, client));
    reply::BrowserCommand out;
    // An empty queue is a normal answer, a reply without a job, and not a failure.
    if (claimed) {
        auto& c = *claimed;
        out.job = BrowserJob{std::move(c.id), std::move(c.command), c.window_id, c.expires_at};
    }
    return out;
}

StorageResult<BridgeReply> check(Database& db, const std::string& client, const CommandId& data) {
    OSTREL_TRY(claimed, load_claimed_browser_command(db, client, data.id));
    // A missing claim is the answer false here, whereas the stash requests treat it as a failure.
    return reply::CommandActive{claimed.has_value()};
}

StorageResult<BridgeReply> complete(Database& db, const std::string& client,
                                    const CompleteBrowserData& data) {
    OSTREL_TRY(stored, store_browser_command_result(db, client, data.id, data.result));
    if (!stored) return invalid_browser_data();
    return reply::Done{};
}

StorageResult<BridgeReply> save_stash(Database& db, const std::string& client, SaveStashData&& data) {
    OSTREL_TRY(claimed, claimed_command(db, client, data.command_id));
    // Only a StashCurrentWindow command may save tabs. A list of exactly kMaxStashTabs is
    // accepted; one more tab refuses the whole request and nothing is inserted.
    if (!std::holds_alternative<bc::StashCurrentWindow>(claimed.command) ||
        data.tabs.size() > storage::kMaxStashTabs)
        return invalid_browser_data();
    // The stash belongs to the window the command was queued for, not the client's current one.
    OSTREL_TRY(stash, insert_tab_stash(db, claimed.browser, claimed.window_id, std::move(data.tabs)));
    return reply::StashSaved{std::move(stash.id), stash.tabs.size()};
}

StorageResult<BridgeReply> last_stash(Database& db, const std::string& client, const StashCommandId& data) {
    OSTREL_TRY(claimed, claimed_command(db, client, data.command_id));
    if (std::holds_alternative<bc::RestoreLastStash>(claimed.command)) {
        OSTREL_TRY(stash, load_last_tab_stash(db, claimed.browser));
        reply::LastStash out;
        // Having no stash at all still succeeds, with an empty reply. In the RestoreStash branch
        // below a missing stash is a failure, since that command names a particular one.
        if (stash) out.stash = LastStash{std::move(stash->id), std::move(stash->tabs)};
        return out;
    }
    if (const auto* restore = std::get_if<bc::RestoreStash>(&claimed.command)) {
        OSTREL_TRY(stash, storage::load_tab_stash(db, restore->id));
        // The stash is loaded by id alone, so its browser is compared here; a stash of another
        // browser is refused just like a missing one.
        if (!stash || stash->browser != claimed.browser) return invalid_browser_data();
        auto tabs = select_stash_tabs(stash->tabs, restore->indices);
        if (!tabs) return invalid_browser_data();
        return reply::LastStash{LastStash{std::move(stash->id), std::move(*tabs)}};
    }
    return invalid_browser_data();
}

// Works out from the claimed command which stash should have been restored and compares that with
// the id in the request. RestoreStash names the stash itself, while RestoreLastStash has to look
// up the last one again. Any other command is refused.
StorageResult<BridgeReply> mark_restored(Database& db, const std::string& client, const MarkStashData& data) {
    OSTREL_TRY(claimed, claimed_command(db, client, data.command_id));
    std::string expected_id;
    if (const auto* restore = std::get_if<bc::RestoreStash>(&claimed.command)) {
        expected_id = restore->id;
    } else if (std::holds_alternative<bc::RestoreLastStash>(claimed.command)) {
        // A newer stash saved since get_last_stash makes the restored one no longer the last.
        OSTREL_TRY(stash, load_last_tab_stash(db, claimed.browser));
        if (!stash) return invalid_browser_data();
        expected_id = std::move(stash->id);
    } else {
        return invalid_browser_data();
    }
    // For example, if stash A was handed out and B has since become the last one, a request naming
    // A fails here and A is not marked.
    if (expected_id != data.stash_id) return invalid_browser_data();
    OSTREL_TRY(marked, mark_tab_stash_restored(db, data.stash_id, claimed.browser));
    if (!marked) return invalid_browser_data();
    return reply::Done{};
}

StorageResult<BridgeReply> serve(Database& db, std::optional<std::string>& session, Request&& request) {
    // Connecting is handled before the session check because it is the one request that works
    // without a session. A second connect also lands here, and connect refuses it.
    if (auto* data = std::get_if<ConnectBrowserData>(&request)) return connect(db, session, std::move(*data));
    if (!session) return std::unexpected(StorageError::browser_unavailable());
    const std::string& client = *session;
    // The visitor is compiled for every request type, so the final else also covers
    // ConnectBrowserData, though that one has already returned above. A new client request type
    // needs its own branch, or it compiles and fails at run time. The request is moved in so that
    // save_stash can take over the tab list.
    return std::visit(
        [&](auto&& data) -> StorageResult<BridgeReply> {
            using T = std::decay_t<decltype(data)>;
            if constexpr (std::is_same_v<T, BrowserFocusData>)
                return focus(db, client, data);
            else if constexpr (std::is_same_v<T, PollBrowserCommand>)
                return poll(db, client);
            else if constexpr (std::is_same_v<T, CommandId>)
                return check(db, client, data);
            else if constexpr (std::is_same_v<T, CompleteBrowserData>)
                return complete(db, client, data);
            else if constexpr (std::is_same_v<T, SaveStashData>)
                return save_stash(db, client, std::move(data));
            else if constexpr (std::is_same_v<T, StashCommandId>)
                return last_stash(db, client, data);
            else if constexpr (std::is_same_v<T, MarkStashData>)
                return mark_restored(db, client, data);
            else
                return invalid_browser_data();  // not a client request
        },
        std::move(request));
}

}  // namespace

// An index given twice copies its tab twice, and an empty index list gives an empty list rather
// than none.
std::optional<std::vector<core::BrowserSavedTab>> select_stash_tabs(
    std::span<const core::BrowserSavedTab> tabs, std::span<const std::uint64_t> indices) {
    std::vector<core::BrowserSavedTab> chosen;
    chosen.reserve(indices.size());
    for (const std::uint64_t index : indices) {
        // With three tabs, index 2 is the last one accepted. Index 3 drops the whole selection,
        // including tabs already copied, so a caller never gets part of it.
        if (index >= tabs.size()) return std::nullopt;
        chosen.push_back(tabs[index]);
    }
    return chosen;
}

BridgeReply handle_browser_request(Database& db, std::optional<std::string>& session_client_id,
                                   Request&& request) {
    // A failed request leaves the session id as it was, so a connected client can go on with its
    // next request.
    auto reply = serve(db, session_client_id, std::move(request));
    // The kind of failure stays inside: the extension learns only that nothing was done.
    if (!reply) return error_reply(bridge_error::BrowserFailure{});
    return std::move(*reply);
}

}  // namespace ostrel::bridge

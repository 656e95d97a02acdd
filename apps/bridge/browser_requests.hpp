#pragma once
// The requests of a browser client: registration, focus, polling and completing commands, and the
// stash requests of a claimed stash command. Every failure is the one failure reply.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/reply.hpp"
#include "bridge/request.hpp"
#include "ostrel-storage/database.hpp"

namespace ostrel::bridge {

// Serves the eight client kinds (any other request is a failure). `session_client_id` is filled by
// the first successful `connect_browser` and never changed afterwards.
BridgeReply handle_browser_request(storage::Database& db, std::optional<std::string>& session_client_id,
                                   Request&& request);

// Copies of the tabs at `indices`, in the order of `indices`; none when an index is out of range.
std::optional<std::vector<core::BrowserSavedTab>> select_stash_tabs(
    std::span<const core::BrowserSavedTab> tabs, std::span<const std::uint64_t> indices);

}  // namespace ostrel::bridge

#pragma once
// The bridge's replies to the extension: one JSON object per reply, `kind` first, then the
// variant's members in their declared order, compact; written by field tables.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "bridge/bridge_error.hpp"
#include "ostrel-core/json/error.hpp"
#include "ostrel-core/model/browser_capture.hpp"
#include "ostrel-storage/browser_records.hpp"
#include "ostrel-storage/tab_sets.hpp"

namespace ostrel::bridge {

inline constexpr std::string_view kBridgeVersion = "1.3.2";

// A claimed command as the extension receives it.
struct BrowserJob {
    std::string id;
    core::BrowserCommand command;
    std::int32_t window_id = 0;
    std::int64_t expires_at = 0;
    bool operator==(const BrowserJob&) const = default;
};

// The stash a restore reopens, with the tabs chosen for it.
struct LastStash {
    std::string id;
    std::vector<core::BrowserSavedTab> tabs;
    bool operator==(const LastStash&) const = default;
};

using storage::TabSetSummary;

namespace reply {
struct Connected {
    bool operator==(const Connected&) const = default;
};
struct Done {
    bool operator==(const Done&) const = default;
};
struct BrowserCommand {
    std::optional<BrowserJob> job;  // none when nothing is waiting
    bool operator==(const BrowserCommand&) const = default;
};
struct CommandActive {
    bool active = false;
    bool operator==(const CommandActive&) const = default;
};
struct StashSaved {
    std::string id;
    std::uint64_t tab_count = 0;
    bool operator==(const StashSaved&) const = default;
};
struct LastStash {
    std::optional<bridge::LastStash> stash;
    bool operator==(const LastStash&) const = default;
};
struct Pong {
    std::string version{kBridgeVersion};
    bool operator==(const Pong&) const = default;
};
struct Saved {
    std::string id;
    std::uint64_t tab_count = 0;
    bool operator==(const Saved&) const = default;
};
struct TabSets {
    std::vector<TabSetSummary> sets;
    bool operator==(const TabSets&) const = default;
};
struct Deleted {
    bool removed = false;
    bool operator==(const Deleted&) const = default;
};
struct Error {
    std::string message;  // the sentence of a BridgeError, for the person
    bool operator==(const Error&) const = default;
};
}  // namespace reply

using BridgeReply = std::variant<reply::Connected, reply::Done, reply::BrowserCommand, reply::CommandActive,
                                 reply::StashSaved, reply::LastStash, reply::Pong, reply::Saved,
                                 reply::TabSets, reply::Deleted, reply::Error>;
inline constexpr auto kBridgeReplyKinds =
    std::to_array<std::string_view>({"connected", "done", "browser_command", "command_active", "stash_saved",
                                     "last_stash", "pong", "saved", "tab_sets", "deleted", "error"});

// The error reply of a refusal, carrying its sentence.
inline BridgeReply error_reply(const BridgeError& error) { return reply::Error{error.display()}; }

// Appends the reply's compact JSON text to `out`.
void encode_reply(const BridgeReply& reply, std::string& out);
std::string encode_reply(const BridgeReply& reply);
// A reply's text read back by the tables that wrote it, as the extension reads it.
[[nodiscard]] core::json::JsonResult<BridgeReply> read_reply(std::string_view text);

}  // namespace ostrel::bridge

namespace ostrel::core {
OSTREL_UNION_NAME_TABLE(bridge::BridgeReply, "kind", bridge::kBridgeReplyKinds);
}  // namespace ostrel::core

#pragma once
// What the extension may ask: the request envelope {"kind":K,"data":D} (or ["K",D]) and the records
// its data carries, read by one adjacently tagged table. Reading checks the form only; the handlers
// check counts, addresses and ids.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "ostrel-core/json/error.hpp"
#include "ostrel-core/model/browser_records.hpp"
#include "ostrel-core/model/names.hpp"

namespace ostrel::bridge {

// One tab of a tab set as the extension sends it.
struct IncomingTab {
    std::string url;
    std::optional<std::string> title;
    bool operator==(const IncomingTab&) const = default;
};

struct SaveTabSetData {
    std::string display_name;
    std::vector<IncomingTab> tabs;
    bool operator==(const SaveTabSetData&) const = default;
};

struct DeleteTabSetData {
    std::string id;
    bool operator==(const DeleteTabSetData&) const = default;
};

struct ConnectBrowserData {
    std::string client_id;
    core::BrowserKind browser = core::BrowserKind::Chrome;
    std::optional<std::int32_t> window_id;
    bool focused = false;
    bool operator==(const ConnectBrowserData&) const = default;
};

struct BrowserFocusData {
    std::optional<std::int32_t> window_id;
    bool focused = false;
    bool operator==(const BrowserFocusData&) const = default;
};

struct CommandId {
    std::string id;
    bool operator==(const CommandId&) const = default;
};

struct CompleteBrowserData {
    std::string id;
    core::BrowserCommandResult result;
    bool operator==(const CompleteBrowserData&) const = default;
};

struct SaveStashData {
    std::string command_id;
    std::vector<core::BrowserSavedTab> tabs;
    bool operator==(const SaveStashData&) const = default;
};

struct StashCommandId {
    std::string command_id;
    bool operator==(const StashCommandId&) const = default;
};

struct MarkStashData {
    std::string command_id;
    std::string stash_id;
    bool operator==(const MarkStashData&) const = default;
};

// The three kinds without data.
struct Ping {
    bool operator==(const Ping&) const = default;
};
struct ListTabSets {
    bool operator==(const ListTabSets&) const = default;
};
struct PollBrowserCommand {
    bool operator==(const PollBrowserCommand&) const = default;
};

// The twelve kinds in their declared order; each alternative is the kind's data record.
using Request = std::variant<Ping, SaveTabSetData, ListTabSets, DeleteTabSetData, ConnectBrowserData,
                             BrowserFocusData, PollBrowserCommand, CommandId, CompleteBrowserData,
                             SaveStashData, StashCommandId, MarkStashData>;
inline constexpr auto kRequestKinds = std::to_array<std::string_view>(
    {"ping", "save_tab_set", "list_tab_sets", "delete_tab_set", "connect_browser", "browser_focus",
     "poll_browser_command", "check_browser_command", "complete_browser_command", "save_tab_stash",
     "get_last_stash", "mark_stash_restored"});

// Reads one message body as a request: the whole body is one value with only white space after it.
// The error's display text is what the standard-error line shows.
[[nodiscard]] core::json::JsonResult<Request> read_request(std::string_view body);

}  // namespace ostrel::bridge

namespace ostrel::core {
OSTREL_UNION_NAME_TABLE(bridge::Request, "kind", bridge::kRequestKinds);
}  // namespace ostrel::core

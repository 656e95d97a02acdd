#pragma once
// The JSON forms of the browser records: the readers both programs use on `tabs_json`, on
// `result_json` and on the extension's requests (one reader per type for all of them), and the stash
// tab rule every stored stash passes.
#include <span>
#include <string_view>
#include <vector>

#include "ostrel-core/json/codec.hpp"
#include "ostrel-core/json/names.hpp"
#include "ostrel-core/json/record.hpp"
#include "ostrel-storage/browser_records.hpp"

namespace ostrel::core::json {

// "chrome" or "edge", or the one-member object {"edge":null}.
template <>
struct JsonCodec<storage::BrowserKind> : PlainNameCodec<storage::BrowserKind, storage::kBrowserKindNames> {};

// The title may be absent, null or left off the end of the array form: all three give none.
inline constexpr auto kBrowserSavedTabJson =
    record<storage::BrowserSavedTab>("struct BrowserSavedTab", field<&storage::BrowserSavedTab::url>("url"),
                                     defaulted_field<&storage::BrowserSavedTab::title>("title"));
template <>
struct JsonCodec<storage::BrowserSavedTab> : RecordCodec<kBrowserSavedTabJson> {};

// The first four members are required; the others take none (or the empty tab list) when absent,
// null or left off the end of the array form. A null `tabs` is refused.
inline constexpr auto kBrowserCommandResultJson = record<storage::BrowserCommandResult>(
    "struct BrowserCommandResult", field<&storage::BrowserCommandResult::changed_count>("changed_count"),
    field<&storage::BrowserCommandResult::skipped_count>("skipped_count"),
    field<&storage::BrowserCommandResult::errors>("errors"), field<&storage::BrowserCommandResult::message>("message"),
    defaulted_field<&storage::BrowserCommandResult::clipboard_text>("clipboard_text"),
    defaulted_field<&storage::BrowserCommandResult::stash_id>("stash_id"),
    defaulted_field<&storage::BrowserCommandResult::pinned>("pinned"),
    defaulted_field<&storage::BrowserCommandResult::muted>("muted"),
    defaulted_field<&storage::BrowserCommandResult::matched>("matched"),
    defaulted_field<&storage::BrowserCommandResult::tabs>("tabs"));
template <>
struct JsonCodec<storage::BrowserCommandResult> : RecordCodec<kBrowserCommandResultJson> {};

}  // namespace ostrel::core::json

namespace ostrel::storage {

// A stash's `tabs_json`: one JSON array of saved tabs, white space around it and nothing else.
core::json::JsonResult<std::vector<BrowserSavedTab>> read_saved_tabs_json(std::string_view text);
// A command's `result_json`, by the same rules.
core::json::JsonResult<BrowserCommandResult> read_browser_command_result_json(std::string_view text);

// The tabs of a stored stash: 1 to 200, each a valid tab link (a supported web address without white
// space; a title of at most 300 characters without control characters).
bool check_stash_tabs(std::span<const BrowserSavedTab> tabs);

}  // namespace ostrel::storage

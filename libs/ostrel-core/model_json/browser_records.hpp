#pragma once
// The JSON forms of core's browser records: one reader per type for the extension's requests, a
// stash's `tabs_json` and a command's `result_json` alike, and the writer of the two columns.
#include "ostrel-core/json/record.hpp"
#include "ostrel-core/model/browser_records.hpp"
#include "ostrel-core/model_json/plain_names.hpp"

namespace ostrel::core::json {

// "chrome" or "edge", or the one-member object {"edge":null}.
template <>
struct JsonCodec<BrowserKind> : ModelNameCodec<BrowserKind> {};

// The title may be absent, null or left off the end of the array form: all three give none. It is
// written only when the tab has one.
inline constexpr auto kBrowserSavedTabJson =
    record<BrowserSavedTab>("struct BrowserSavedTab", field<&BrowserSavedTab::url>("url"),
                            defaulted_field<&BrowserSavedTab::title>("title").omit_if_none());
template <>
struct JsonCodec<BrowserSavedTab> : RecordCodec<kBrowserSavedTabJson> {};

// The first four members are required; the others take none (or the empty tab list) when absent,
// null or left off the end of the array form. A null `tabs` is refused. The optional members are
// written only when set, `tabs` only when not empty.
inline constexpr auto kBrowserCommandResultJson = record<BrowserCommandResult>(
    "struct BrowserCommandResult", field<&BrowserCommandResult::changed_count>("changed_count"),
    field<&BrowserCommandResult::skipped_count>("skipped_count"),
    field<&BrowserCommandResult::errors>("errors"), field<&BrowserCommandResult::message>("message"),
    defaulted_field<&BrowserCommandResult::clipboard_text>("clipboard_text").omit_if_none(),
    defaulted_field<&BrowserCommandResult::stash_id>("stash_id").omit_if_none(),
    defaulted_field<&BrowserCommandResult::pinned>("pinned").omit_if_none(),
    defaulted_field<&BrowserCommandResult::muted>("muted").omit_if_none(),
    defaulted_field<&BrowserCommandResult::matched>("matched").omit_if_none(),
    defaulted_field<&BrowserCommandResult::tabs>("tabs").omit_if_empty());
template <>
struct JsonCodec<BrowserCommandResult> : RecordCodec<kBrowserCommandResultJson> {};

}  // namespace ostrel::core::json

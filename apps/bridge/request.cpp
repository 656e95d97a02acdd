/*
 * Reads a message body into one of the twelve request alternatives. Each data record has a field
 * table, and the tagged table at the end uses `kind` to choose which of them reads `data`. A
 * record may come as an object or as an array in the table's field order, so reordering fields
 * changes what the array form means. The form and number ranges are settled here; an id is taken
 * as whatever string arrives.
 */
#include "bridge/request.hpp"

#include <utility>

#include "ostrel-core/json/codec.hpp"
#include "ostrel-core/json/document.hpp"
#include "ostrel-core/json/names.hpp"
#include "ostrel-core/json/record.hpp"
#include "ostrel-core/json/tagged.hpp"
#include "ostrel-core/model_json/browser_records.hpp"

namespace ostrel::core::json {

using bridge::BrowserFocusData;
using bridge::CommandId;
using bridge::CompleteBrowserData;
using bridge::ConnectBrowserData;
using bridge::DeleteTabSetData;
using bridge::IncomingTab;
using bridge::MarkStashData;
using bridge::SaveStashData;
using bridge::SaveTabSetData;
using bridge::StashCommandId;

inline constexpr auto kIncomingTabJson = record<IncomingTab>(
    "struct IncomingTab", field<&IncomingTab::url>("url"), defaulted_field<&IncomingTab::title>("title"));
template <>
struct JsonCodec<IncomingTab> : RecordCodec<kIncomingTabJson> {};

// An empty `tabs` array is accepted, null is not. IncomingTab's codec has to be declared above,
// since the tabs are read through it.
inline constexpr auto kSaveTabSetDataJson =
    record<SaveTabSetData>("struct SaveTabSetData", field<&SaveTabSetData::display_name>("display_name"),
                           field<&SaveTabSetData::tabs>("tabs"));
template <>
struct JsonCodec<SaveTabSetData> : RecordCodec<kSaveTabSetDataJson> {};

inline constexpr auto kDeleteTabSetDataJson =
    record<DeleteTabSetData>("struct DeleteTabSetData", field<&DeleteTabSetData::id>("id"));
template <>
struct JsonCodec<DeleteTabSetData> : RecordCodec<kDeleteTabSetDataJson> {};

// `window_id` may be absent in the object form but must be present (null allowed) in the array form.
inline constexpr auto kConnectBrowserDataJson = record<ConnectBrowserData>(
    "struct ConnectBrowserData", field<&ConnectBrowserData::client_id>("client_id"),
    field<&ConnectBrowserData::browser>("browser"),
    optional_field<&ConnectBrowserData::window_id>("window_id"),
    field<&ConnectBrowserData::focused>("focused"));
template <>
struct JsonCodec<ConnectBrowserData> : RecordCodec<kConnectBrowserDataJson> {};

// `window_id` follows the rule of the table above: `{"focused":false}` leaves it empty, and
// `[5,true]` sets it to 5.
inline constexpr auto kBrowserFocusDataJson = record<BrowserFocusData>(
    "struct BrowserFocusData", optional_field<&BrowserFocusData::window_id>("window_id"),
    field<&BrowserFocusData::focused>("focused"));
template <>
struct JsonCodec<BrowserFocusData> : RecordCodec<kBrowserFocusDataJson> {};

// Names match by exact case, and an unknown one is an error: an extra `Id` beside `id` refuses the
// record.
inline constexpr auto kCommandIdJson = record<CommandId>("struct CommandId", field<&CommandId::id>("id"));
template <>
struct JsonCodec<CommandId> : RecordCodec<kCommandIdJson> {};

// `result` is read by a codec of its own, which also takes a short array such as
// `[3,0,[],"done"]`.
inline constexpr auto kCompleteBrowserDataJson =
    record<CompleteBrowserData>("struct CompleteBrowserData", field<&CompleteBrowserData::id>("id"),
                                field<&CompleteBrowserData::result>("result"));
template <>
struct JsonCodec<CompleteBrowserData> : RecordCodec<kCompleteBrowserDataJson> {};

inline constexpr auto kSaveStashDataJson =
    record<SaveStashData>("struct SaveStashData", field<&SaveStashData::command_id>("command_id"),
                          field<&SaveStashData::tabs>("tabs"));
template <>
struct JsonCodec<SaveStashData> : RecordCodec<kSaveStashDataJson> {};

// Kept apart from CommandId because the JSON name differs, `command_id` against `id`, and because
// a distinct type gives the request variant a distinct alternative.
inline constexpr auto kStashCommandIdJson =
    record<StashCommandId>("struct StashCommandId", field<&StashCommandId::command_id>("command_id"));
template <>
struct JsonCodec<StashCommandId> : RecordCodec<kStashCommandIdJson> {};

inline constexpr auto kMarkStashDataJson =
    record<MarkStashData>("struct MarkStashData", field<&MarkStashData::command_id>("command_id"),
                          field<&MarkStashData::stash_id>("stash_id"));
template <>
struct JsonCodec<MarkStashData> : RecordCodec<kMarkStashDataJson> {};

// The three kinds without data take null as their data, or no data at all.
inline constexpr auto kRequestJson = adjacently_tagged<bridge::Request>(
    NameTable<bridge::Request>::tag_key, "data", "adjacently tagged enum Request",
    unit_content_variant(bridge::kRequestKinds[0]),
    content_variant<JsonCodec<SaveTabSetData>>(bridge::kRequestKinds[1]),
    unit_content_variant(bridge::kRequestKinds[2]),
    content_variant<JsonCodec<DeleteTabSetData>>(bridge::kRequestKinds[3]),
    content_variant<JsonCodec<ConnectBrowserData>>(bridge::kRequestKinds[4]),
    content_variant<JsonCodec<BrowserFocusData>>(bridge::kRequestKinds[5]),
    unit_content_variant(bridge::kRequestKinds[6]),
    content_variant<JsonCodec<CommandId>>(bridge::kRequestKinds[7]),
    content_variant<JsonCodec<CompleteBrowserData>>(bridge::kRequestKinds[8]),
    content_variant<JsonCodec<SaveStashData>>(bridge::kRequestKinds[9]),
    content_variant<JsonCodec<StashCommandId>>(bridge::kRequestKinds[10]),
    content_variant<JsonCodec<MarkStashData>>(bridge::kRequestKinds[11]));
// The entries above follow the order of bridge::Request and kRequestKinds: index 7 is
// "check_browser_command", read as CommandId, and index 10 is "get_last_stash", read as
// StashCommandId. A new kind has to take the same position in all three.
template <>
struct JsonCodec<bridge::Request> : AdjacentlyTaggedCodec<kRequestJson> {};

}  // namespace ostrel::core::json

namespace ostrel::bridge {

// A refused body comes back as the error in the result; an empty body is one, "EOF while parsing a
// value".
core::json::JsonResult<Request> read_request(std::string_view body) {
    return core::json::read_json_document_as<Request>(body);
}

}  // namespace ostrel::bridge

/*
 * Turns a bridge reply into JSON text and back, with one set of field tables serving both
 * directions. Each table binds a struct's members to their JSON names in output order, and
 * JsonCodec or RecordCodec makes a reader and a writer of it. The tagged table at the end picks
 * the record for the reply's alternative and puts `kind` in front. The encode functions and
 * read_reply go through that one codec, so a change to a table changes the written and the
 * accepted form together.
 */
#include "bridge/reply.hpp"

#include "ostrel-core/json/document.hpp"
#include "ostrel-core/json/record.hpp"
#include "ostrel-core/json/tagged.hpp"
#include "ostrel-core/json/writer.hpp"
#include "ostrel-core/model_json/browser_capture.hpp"
#include "ostrel-core/model_json/browser_records.hpp"
#include "ostrel-storage/browser_records_json.hpp"

namespace ostrel::core::json {

using bridge::BridgeReply;
using bridge::BrowserJob;
using bridge::LastStash;
namespace reply = bridge::reply;

// Member order here is output order. `command` is an object with a tag of its own, so a job reads
// `"command":{"command":"toggle_pin"}`, one name at two levels.
inline constexpr auto kBrowserJobJson = record<BrowserJob>(
    "struct BrowserJob", field<&BrowserJob::id>("id"), field<&BrowserJob::command>("command"),
    field<&BrowserJob::window_id>("window_id"), field<&BrowserJob::expires_at>("expires_at"));
// A specialization must be declared before anything instantiates it, so this one stands ahead of
// kBrowserCommandJson, whose job has this type.
template <>
struct JsonCodec<BrowserJob> : RecordCodec<kBrowserJobJson> {};

// The stash itself, the value under `stash`; kLastStashReplyJson below is the reply that wraps it.
inline constexpr auto kLastStashJson =
    record<LastStash>("struct LastStash", field<&LastStash::id>("id"), field<&LastStash::tabs>("tabs"));
template <>
struct JsonCodec<LastStash> : RecordCodec<kLastStashJson> {};

// The replies: `kind` first, then the variant's members; a job or a stash that is not there is null.
inline constexpr auto kConnectedJson = record<reply::Connected>("struct variant BridgeReply::Connected");
inline constexpr auto kDoneJson = record<reply::Done>("struct variant BridgeReply::Done");
inline constexpr auto kBrowserCommandJson = record<reply::BrowserCommand>(
    "struct variant BridgeReply::BrowserCommand", optional_field<&reply::BrowserCommand::job>("job"));
inline constexpr auto kCommandActiveJson = record<reply::CommandActive>(
    "struct variant BridgeReply::CommandActive", field<&reply::CommandActive::active>("active"));
// Same members as kSavedJson below; just the `kind` tells the two replies apart.
inline constexpr auto kStashSavedJson =
    record<reply::StashSaved>("struct variant BridgeReply::StashSaved", field<&reply::StashSaved::id>("id"),
                              field<&reply::StashSaved::tab_count>("tab_count"));
inline constexpr auto kLastStashReplyJson = record<reply::LastStash>(
    "struct variant BridgeReply::LastStash", optional_field<&reply::LastStash::stash>("stash"));
// The version comes from the struct's default, so a plain `reply::Pong{}` already carries
// kBridgeVersion.
inline constexpr auto kPongJson =
    record<reply::Pong>("struct variant BridgeReply::Pong", field<&reply::Pong::version>("version"));
inline constexpr auto kSavedJson =
    record<reply::Saved>("struct variant BridgeReply::Saved", field<&reply::Saved::id>("id"),
                         field<&reply::Saved::tab_count>("tab_count"));
inline constexpr auto kTabSetsJson =
    record<reply::TabSets>("struct variant BridgeReply::TabSets", field<&reply::TabSets::sets>("sets"));
inline constexpr auto kDeletedJson =
    record<reply::Deleted>("struct variant BridgeReply::Deleted", field<&reply::Deleted::removed>("removed"));
inline constexpr auto kErrorJson =
    record<reply::Error>("struct variant BridgeReply::Error", field<&reply::Error::message>("message"));
// Three lists share one order: the alternatives of BridgeReply, kBridgeReplyKinds and the bodies
// here. Pong is alternative 6, kBridgeReplyKinds[6] is "pong", and its record stands seventh. A
// new reply needs its entry at the same position in all three.
inline constexpr auto kBridgeReplyJson = internally_tagged<BridgeReply>(
    NameTable<BridgeReply>::tag_key, "internally tagged enum BridgeReply",
    variant_body<RecordCodec<kConnectedJson>>(bridge::kBridgeReplyKinds[0]),
    variant_body<RecordCodec<kDoneJson>>(bridge::kBridgeReplyKinds[1]),
    variant_body<RecordCodec<kBrowserCommandJson>>(bridge::kBridgeReplyKinds[2]),
    variant_body<RecordCodec<kCommandActiveJson>>(bridge::kBridgeReplyKinds[3]),
    variant_body<RecordCodec<kStashSavedJson>>(bridge::kBridgeReplyKinds[4]),
    variant_body<RecordCodec<kLastStashReplyJson>>(bridge::kBridgeReplyKinds[5]),
    variant_body<RecordCodec<kPongJson>>(bridge::kBridgeReplyKinds[6]),
    variant_body<RecordCodec<kSavedJson>>(bridge::kBridgeReplyKinds[7]),
    variant_body<RecordCodec<kTabSetsJson>>(bridge::kBridgeReplyKinds[8]),
    variant_body<RecordCodec<kDeletedJson>>(bridge::kBridgeReplyKinds[9]),
    variant_body<RecordCodec<kErrorJson>>(bridge::kBridgeReplyKinds[10]));
template <>
struct JsonCodec<BridgeReply> : InternallyTaggedCodec<kBridgeReplyJson> {};

}  // namespace ostrel::core::json

namespace ostrel::bridge {

// The writer works on `out` directly and nothing clears it first, so text already there stays in
// front of the reply.
void encode_reply(const BridgeReply& reply, std::string& out) {
    core::json::JsonWriter writer(out);
    core::json::JsonCodec<BridgeReply>::write(writer, reply);
}

std::string encode_reply(const BridgeReply& reply) {
    std::string out;
    // Reserving up front saves regrowth while a short reply is written; a longer one still grows
    // the string.
    out.reserve(core::json::kInitialOutputCapacity);
    encode_reply(reply, out);
    return out;
}

core::json::JsonResult<BridgeReply> read_reply(std::string_view text) {
    return core::json::read_json_document_as<BridgeReply>(text);
}

}  // namespace ostrel::bridge

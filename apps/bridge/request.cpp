#include "bridge/request.hpp"

#include <utility>

#include "ostrel-core/json/codec.hpp"
#include "ostrel-core/json/names.hpp"
#include "ostrel-core/json/record.hpp"
#include "ostrel-core/json/tagged.hpp"
#include "ostrel-storage/browser_records_json.hpp"

namespace ostrel::core::json {

using bridge::BrowserFocusData;
using bridge::CommandId;
using bridge::CompleteBrowserData;
using bridge::ConnectBrowserData;
using bridge::DeleteTabSetData;
using bridge::IncomingTab;
using bridge::ListTabSets;
using bridge::MarkStashData;
using bridge::Ping;
using bridge::PollBrowserCommand;
using bridge::SaveStashData;
using bridge::SaveTabSetData;
using bridge::StashCommandId;

inline constexpr auto kIncomingTabJson = record<IncomingTab>(
    "struct IncomingTab", field<&IncomingTab::url>("url"), defaulted_field<&IncomingTab::title>("title"));
template <>
struct JsonCodec<IncomingTab> : RecordCodec<kIncomingTabJson> {};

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

inline constexpr auto kBrowserFocusDataJson = record<BrowserFocusData>(
    "struct BrowserFocusData", optional_field<&BrowserFocusData::window_id>("window_id"),
    field<&BrowserFocusData::focused>("focused"));
template <>
struct JsonCodec<BrowserFocusData> : RecordCodec<kBrowserFocusDataJson> {};

inline constexpr auto kCommandIdJson = record<CommandId>("struct CommandId", field<&CommandId::id>("id"));
template <>
struct JsonCodec<CommandId> : RecordCodec<kCommandIdJson> {};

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

inline constexpr auto kStashCommandIdJson =
    record<StashCommandId>("struct StashCommandId", field<&StashCommandId::command_id>("command_id"));
template <>
struct JsonCodec<StashCommandId> : RecordCodec<kStashCommandIdJson> {};

inline constexpr auto kMarkStashDataJson =
    record<MarkStashData>("struct MarkStashData", field<&MarkStashData::command_id>("command_id"),
                          field<&MarkStashData::stash_id>("stash_id"));
template <>
struct JsonCodec<MarkStashData> : RecordCodec<kMarkStashDataJson> {};

// The kinds without data take only null as their data.
template <class Kind>
struct NoDataCodec {
    using value_type = Kind;
    static JsonResult<Kind> from_text(TextReader& reader) { return wrap(UnitCodec::from_text(reader)); }
    static JsonResult<Kind> from_content(BufferedValue&& content) {
        return wrap(UnitCodec::from_content(std::move(content)));
    }
    static JsonResult<Kind> from_value(Value&& value) {
        return wrap(UnitCodec::from_value(std::move(value)));
    }

private:
    static JsonResult<Kind> wrap(JsonResult<std::monostate>&& unit) {
        if (!unit) return std::unexpected(std::move(unit.error()));
        return Kind{};
    }
};
template <>
struct JsonCodec<Ping> : NoDataCodec<Ping> {};
template <>
struct JsonCodec<ListTabSets> : NoDataCodec<ListTabSets> {};
template <>
struct JsonCodec<PollBrowserCommand> : NoDataCodec<PollBrowserCommand> {};

}  // namespace ostrel::core::json

namespace ostrel::bridge {
namespace {

using namespace core::json;

constexpr std::string_view kKindKey = "kind";
constexpr std::string_view kDataKey = "data";
constexpr std::string_view kExpected = "adjacently tagged enum Request";
constexpr std::size_t kKinds = std::variant_size_v<Request>;

NameList kind_names() { return NameList(kRequestKinds.data(), kRequestKinds.size()); }

template <std::size_t I>
using KindAt = std::variant_alternative_t<I, Request>;

template <std::size_t I>
constexpr bool kind_has_no_data = std::is_same_v<KindAt<I>, Ping> || std::is_same_v<KindAt<I>, ListTabSets> ||
                                  std::is_same_v<KindAt<I>, PollBrowserCommand>;

// Calls fn(integral_constant<I>) for the runtime kind index.
template <class Fn>
JsonResult<Request> with_kind(std::size_t kind, Fn&& fn) {
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
        JsonResult<Request> result = std::unexpected(JsonReadError{});
        ((kind == I ? (void)(result = fn(std::integral_constant<std::size_t, I>{})) : void()), ...);
        return result;
    }
    (std::make_index_sequence<kKinds>{});
}

template <std::size_t I>
JsonResult<Request> as_request(JsonResult<KindAt<I>>&& data) {
    if (!data) return std::unexpected(std::move(data.error()));
    return Request(std::in_place_index<I>, std::move(*data));
}

JsonResult<Request> data_from_text(std::size_t kind, TextReader& reader) {
    return with_kind(kind, [&]<std::size_t I>(std::integral_constant<std::size_t, I>) {
        return as_request<I>(JsonCodec<KindAt<I>>::from_text(reader));
    });
}

JsonResult<Request> data_from_content(std::size_t kind, BufferedValue&& content) {
    return with_kind(kind, [&]<std::size_t I>(std::integral_constant<std::size_t, I>) {
        return as_request<I>(JsonCodec<KindAt<I>>::from_content(std::move(content)));
    });
}

// A kind given without data: accepted only for the three kinds that carry none.
JsonResult<Request> data_absent(std::size_t kind) {
    return with_kind(kind, [&]<std::size_t I>(std::integral_constant<std::size_t, I>) -> JsonResult<Request> {
        if constexpr (kind_has_no_data<I>)
            return Request(std::in_place_index<I>);
        else
            return std::unexpected(missing_field(kDataKey));
    });
}

// {"kind":K,"data":D} in either order. Data met before the kind is buffered and read once the kind
// is known, with the same acceptances.
JsonResult<Request> members_from_text(TextReader& reader) {
    std::string scratch;
    std::optional<std::size_t> kind;
    std::optional<BufferedValue> held;
    std::optional<Request> request;
    bool data_seen = false;
    while (true) {
        auto key = reader.next_key(scratch);
        if (!key) return std::unexpected(std::move(key.error()));
        if (!*key) break;
        if (**key == kKindKey) {
            if (kind) return std::unexpected(duplicate_field(kKindKey));
            if (auto colon = reader.read_colon(); !colon) return std::unexpected(std::move(colon.error()));
            auto read = read_plain_name_from_text(reader, kind_names());
            if (!read) return std::unexpected(std::move(read.error()));
            kind = *read;
            if (held) {
                auto data = data_from_content(*kind, std::move(*held));
                if (!data) return data;
                request = std::move(*data);
                held.reset();
            }
        } else if (**key == kDataKey) {
            if (data_seen) return std::unexpected(duplicate_field(kDataKey));
            data_seen = true;
            if (auto colon = reader.read_colon(); !colon) return std::unexpected(std::move(colon.error()));
            if (kind) {
                auto data = data_from_text(*kind, reader);
                if (!data) return data;
                request = std::move(*data);
            } else {
                auto buffered = buffer_any_json_value(reader);
                if (!buffered) return std::unexpected(std::move(buffered.error()));
                held = std::move(*buffered);
            }
        } else {
            return std::unexpected(not_tag_or_content_key(**key, kKindKey, kDataKey));
        }
    }
    if (!kind) return std::unexpected(missing_field(kKindKey));
    if (!data_seen) return data_absent(*kind);
    return std::move(*request);
}

// ["K", D]: exactly two elements, the kind a bare string, D null for the kinds without data.
JsonResult<Request> elements_from_text(TextReader& reader) {
    auto first = reader.next_element();
    if (!first) return std::unexpected(std::move(first.error()));
    if (!*first) return std::unexpected(invalid_length(0, kExpected));
    auto kind = read_variant_name_from_text(reader, kind_names());
    if (!kind) return std::unexpected(std::move(kind.error()));
    auto second = reader.next_element();
    if (!second) return std::unexpected(std::move(second.error()));
    if (!*second) return std::unexpected(invalid_length(1, kExpected));
    return data_from_text(*kind, reader);
}

// The body's error takes the reader's place after the closing check has run.
JsonResult<Request> closed(const TextReader& reader, JsonResult<Request>&& body, JsonResult<void>&& end) {
    if (!body) {
        reader.attach_position(body.error());
        return std::move(body);
    }
    if (!end) return std::unexpected(std::move(end.error()));
    return std::move(body);
}

JsonResult<Request> envelope_from_text(TextReader& reader) {
    switch (reader.peek()) {
        case Peek::Object: {
            if (auto begin = reader.begin_object(kExpected); !begin)
                return std::unexpected(std::move(begin.error()));
            auto body = members_from_text(reader);
            auto end = reader.end_object();
            return closed(reader, std::move(body), std::move(end));
        }
        case Peek::Array: {
            if (auto begin = reader.begin_array(kExpected); !begin)
                return std::unexpected(std::move(begin.error()));
            auto body = elements_from_text(reader);
            auto end = reader.end_array();
            return closed(reader, std::move(body), std::move(end));
        }
        default:
            return std::unexpected(reader.invalid_type_here(kExpected));
    }
}

}  // namespace

JsonResult<Request> read_request(std::string_view body) {
    TextReader reader(body);
    auto request = envelope_from_text(reader);
    if (!request) return request;
    if (auto end = reader.end_document(); !end) return std::unexpected(std::move(end.error()));
    return request;
}

}  // namespace ostrel::bridge

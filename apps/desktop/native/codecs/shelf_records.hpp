#pragma once
// The tab shelf's records, by their field tables (compact, members in table order). The entry and
// its links are storage's own forms (ostrel-storage/browser_records_json.hpp):
//
//   shelf_connect   {"token","browser","tabs":[{"url","title"}]}
//   shelf_save      input {"kind":"links","tabs":[…]} | {"kind":"capture","token","indices":[…]}
//                   (or the array forms ["links",[…]], ["capture",token,[…]]);
//                   reply {"entry":ShelfEntry,"closed","kept"}
//   shelf_open      {"opened","failed":[…]}
//   shelf_list      [ShelfEntry], shelf_update ShelfEntry
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "ostrel-core/json/record.hpp"
#include "ostrel-core/json/tagged.hpp"
#include "ostrel-core/model/browser_records.hpp"
#include "ostrel-core/model_json/browser_records.hpp"
#include "ostrel-storage/browser_records.hpp"
#include "ostrel-storage/browser_records_json.hpp"

namespace ostrel::desktop {

// The tabs a connection to the browser captured, as the page sees them: the target ids stay here.
struct ShelfCapture {
    std::string token;
    core::BrowserKind browser = core::BrowserKind::Chrome;
    std::vector<storage::ShelfTab> tabs;
    friend bool operator==(const ShelfCapture&, const ShelfCapture&) = default;
};

// What a save keeps: links the page gathered, or a choice among the captured tabs.
namespace shelf_input {
struct Links {
    std::vector<storage::ShelfTab> tabs;
    friend bool operator==(const Links&, const Links&) = default;
};
struct Capture {
    std::string token;
    std::vector<std::uint64_t> indices;  // positions in the capture's tabs, in the order to keep them
    friend bool operator==(const Capture&, const Capture&) = default;
};
}  // namespace shelf_input
using ShelfInput = std::variant<shelf_input::Links, shelf_input::Capture>;
inline constexpr auto kShelfInputKindNames = std::to_array<std::string_view>({"links", "capture"});

struct ShelfSaveReply {
    storage::ShelfEntry entry;
    std::uint64_t closed = 0;  // captured tabs confirmed closed
    std::uint64_t kept = 0;    // chosen tabs not confirmed closed
    friend bool operator==(const ShelfSaveReply&, const ShelfSaveReply&) = default;
};

struct ShelfOpenReply {
    std::uint64_t opened = 0;
    std::vector<std::uint64_t> failed;  // the entry's positions that did not open, in the order tried
    friend bool operator==(const ShelfOpenReply&, const ShelfOpenReply&) = default;
};

}  // namespace ostrel::desktop

namespace ostrel::core::json {

inline constexpr auto kShelfCaptureJson = record<desktop::ShelfCapture>(
    "struct ShelfCapture", field<&desktop::ShelfCapture::token>("token"),
    field<&desktop::ShelfCapture::browser>("browser"), field<&desktop::ShelfCapture::tabs>("tabs"));
template <>
struct JsonCodec<desktop::ShelfCapture> : RecordCodec<kShelfCaptureJson> {};

namespace shelf_input_json {
namespace si = desktop::shelf_input;
inline constexpr auto kLinks =
    record<si::Links>("struct variant ShelfInput::Links", field<&si::Links::tabs>("tabs"));
inline constexpr auto kCapture =
    record<si::Capture>("struct variant ShelfInput::Capture", field<&si::Capture::token>("token"),
                        field<&si::Capture::indices, IndexListCodec>("indices"));
inline constexpr auto kInput = internally_tagged<desktop::ShelfInput>(
    "kind", "internally tagged enum ShelfInput",
    variant_body<RecordCodec<kLinks>>(desktop::kShelfInputKindNames[0]),
    variant_body<RecordCodec<kCapture>>(desktop::kShelfInputKindNames[1]));
}  // namespace shelf_input_json
template <>
struct JsonCodec<desktop::ShelfInput> : InternallyTaggedCodec<shelf_input_json::kInput> {};

inline constexpr auto kShelfSaveReplyJson = record<desktop::ShelfSaveReply>(
    "struct ShelfSaveReply", field<&desktop::ShelfSaveReply::entry>("entry"),
    field<&desktop::ShelfSaveReply::closed>("closed"), field<&desktop::ShelfSaveReply::kept>("kept"));
template <>
struct JsonCodec<desktop::ShelfSaveReply> : RecordCodec<kShelfSaveReplyJson> {};

inline constexpr auto kShelfOpenReplyJson = record<desktop::ShelfOpenReply>(
    "struct ShelfOpenReply", field<&desktop::ShelfOpenReply::opened>("opened"),
    field<&desktop::ShelfOpenReply::failed>("failed"));
template <>
struct JsonCodec<desktop::ShelfOpenReply> : RecordCodec<kShelfOpenReplyJson> {};

}  // namespace ostrel::core::json

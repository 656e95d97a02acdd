#pragma once
// The pad's stored records and the quick-access bar's selection, with their JSON forms. The readers
// take any value of the right shape; what the texts may hold (refs, colours, ranges) is the pad's own
// check (pad/layout_model.hpp).
//
// PadLayout {"version","controls","order","sizes"[,"columns"][,"look"][,"positions"]}: under
// `pad_layout_v3` (always without positions) and `pad_layout_v2`, and the reply of get_pad_layout,
// save_pad_layout and save_pad_control_appearance. `columns` and `look` only when set, `positions` only
// when not empty; a text may give `columns` or `look` as null, never `positions`.
// PadPlacement: the same without `look`, the two arguments of save_pad_layout; a `look` key makes it
// unreadable.
// LegacyPadLayout {"version","controls","order","wide"[,"look"]}: only read, from `pad_layout_v1`.
// PadDecoration ["name",]"background","radius","icon","icon_color"[,"device_id"]: the four in the middle
// always written (null when absent), the first and the last only when set.
// PadLook {"frame","controls"}: both always written, both may be left out of a text.
// PadPositions {"fingerprint","positions"}: under `pad_positions_v1`, `positions` always written.
// PadFrame {"columns","rows"[,"reserved":true]}: under `pad_frame_v1`, the arguments and replies of
// get/set_pad_frame.
// QuickbarLayout {"ids"}: under `quickbar_layout_v1` (the text null when there is no selection), the
// argument and replies of get/set_quickbar_layout.
//
// Maps are ordered by the bytes of their keys and written in that order, so two maps with the same
// entries are equal however their texts ordered them. A key given twice keeps its last value.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ostrel-core/json/document.hpp"
#include "ostrel-core/json/names.hpp"
#include "ostrel-core/json/record.hpp"

namespace ostrel::desktop {

// A key's size in grid cells, width by height; "2x2" is the only one two rows high.
enum class PadTileSize : std::uint8_t { Size1x1, Size2x1, Size3x1, Size2x2, Size4x1 };
inline constexpr std::array<std::string_view, 5> kPadTileSizeNames{"1x1", "2x1", "3x1", "2x2", "4x1"};

// The cell of a key's top-left corner, counted from 0.
struct PadPosition {
    std::uint8_t column = 0;
    std::uint32_t row = 0;
    friend bool operator==(const PadPosition&, const PadPosition&) = default;
};

// By pad item id ("control:" and a control ref, or "skill:" and a skill id).
using PadSizes = std::map<std::string, PadTileSize>;
using PadPositionMap = std::map<std::string, PadPosition>;

// How one control, or the pad's frame, is drawn; every field may be absent.
struct PadDecoration {
    std::optional<std::string> name;
    std::optional<std::string> background;  // "" or "#" and six hexadecimal digits
    std::optional<std::uint8_t> radius;     // corner radius in pixels
    std::optional<std::string> icon;
    std::optional<std::string> icon_color;
    std::optional<std::string> device_id;  // the output or monitor it acts on; none follows the default
    friend bool operator==(const PadDecoration&, const PadDecoration&) = default;
};

struct PadLook {
    PadDecoration frame;
    std::map<std::string, PadDecoration> controls;  // by control ref, without "control:"
    friend bool operator==(const PadLook&, const PadLook&) = default;
};

inline constexpr std::uint8_t kPadLayoutVersion = 3;

struct PadLayout {
    std::uint8_t version = kPadLayoutVersion;
    std::vector<std::string> controls;    // control refs, in the order they were added
    std::vector<std::string> order;       // pad item ids in reading order
    PadSizes sizes;                       // a key without one takes its default size
    std::optional<std::uint8_t> columns;  // the column count the keys were last laid out in
    std::optional<PadLook> look;
    PadPositionMap positions;
    friend bool operator==(const PadLayout&, const PadLayout&) = default;
};

// What a page saves: the layout without its decorations.
struct PadPlacement {
    std::uint8_t version = kPadLayoutVersion;
    std::vector<std::string> controls;
    std::vector<std::string> order;
    PadSizes sizes;
    std::optional<std::uint8_t> columns;
    PadPositionMap positions;
    friend bool operator==(const PadPlacement&, const PadPlacement&) = default;
};

// The first layout form: keys drawn a whole row wide instead of sizes.
struct LegacyPadLayout {
    std::uint8_t version = 1;
    std::vector<std::string> controls;
    std::vector<std::string> order;
    std::vector<std::string> wide;
    std::optional<PadLook> look;
    friend bool operator==(const LegacyPadLayout&, const LegacyPadLayout&) = default;
};

// The positions kept beside the layout, with the fingerprint of the placement they were saved for.
struct PadPositions {
    std::string fingerprint;
    PadPositionMap positions;
    friend bool operator==(const PadPositions&, const PadPositions&) = default;
};

// The fields of a layout its fingerprint is written from; `columns` is written as null when absent.
struct PadPlacementFingerprint {
    std::uint8_t version = kPadLayoutVersion;
    std::vector<std::string> controls;
    std::vector<std::string> order;
    PadSizes sizes;
    std::optional<std::uint8_t> columns;
};

// The floating pad's size in cells. `reserved`: keys are packed into it rather than flowed in order.
struct PadFrame {
    std::uint8_t columns = 0;
    std::uint32_t rows = 0;
    bool reserved = false;
    friend bool operator==(const PadFrame&, const PadFrame&) = default;
};

// The quick-access bar's keys: plain skill ids and "control:" ids. No selection at all means the bar
// follows the pad; an empty list is an empty bar.
struct QuickbarLayout {
    std::vector<std::string> ids;
    friend bool operator==(const QuickbarLayout&, const QuickbarLayout&) = default;
};

// Version 3 with nothing on it.
inline PadLayout default_pad_layout() { return PadLayout{}; }

}  // namespace ostrel::desktop

namespace ostrel::core::json {

template <>
struct JsonCodec<desktop::PadTileSize> : PlainNameCodec<desktop::PadTileSize, desktop::kPadTileSizeNames> {};

inline constexpr auto kPadPositionJson =
    record<desktop::PadPosition>("struct PadPosition", field<&desktop::PadPosition::column>("column"),
                                 field<&desktop::PadPosition::row>("row"));
template <>
struct JsonCodec<desktop::PadPosition> : RecordCodec<kPadPositionJson> {};

inline constexpr auto kPadDecorationJson = record<desktop::PadDecoration>(
    "struct PadDecoration", defaulted_optional_field<&desktop::PadDecoration::name>("name").omit_if_none(),
    defaulted_optional_field<&desktop::PadDecoration::background>("background"),
    defaulted_optional_field<&desktop::PadDecoration::radius>("radius"),
    defaulted_optional_field<&desktop::PadDecoration::icon>("icon"),
    defaulted_optional_field<&desktop::PadDecoration::icon_color>("icon_color"),
    defaulted_optional_field<&desktop::PadDecoration::device_id>("device_id").omit_if_none());
template <>
struct JsonCodec<desktop::PadDecoration> : RecordCodec<kPadDecorationJson> {};

inline constexpr auto kPadLookJson =
    record<desktop::PadLook>("struct PadLook", defaulted_field<&desktop::PadLook::frame>("frame"),
                             defaulted_field<&desktop::PadLook::controls>("controls"));
template <>
struct JsonCodec<desktop::PadLook> : RecordCodec<kPadLookJson> {};

inline constexpr auto kPadLayoutJson = record<desktop::PadLayout>(
    "struct PadLayout", field<&desktop::PadLayout::version>("version"),
    field<&desktop::PadLayout::controls>("controls"), field<&desktop::PadLayout::order>("order"),
    field<&desktop::PadLayout::sizes>("sizes"),
    defaulted_optional_field<&desktop::PadLayout::columns>("columns").omit_if_none(),
    defaulted_optional_field<&desktop::PadLayout::look>("look").omit_if_none(),
    defaulted_field<&desktop::PadLayout::positions>("positions").omit_if_empty());
template <>
struct JsonCodec<desktop::PadLayout> : RecordCodec<kPadLayoutJson> {};

inline constexpr auto kPadPlacementJson = record<desktop::PadPlacement>(
    "struct PadPlacement", field<&desktop::PadPlacement::version>("version"),
    field<&desktop::PadPlacement::controls>("controls"), field<&desktop::PadPlacement::order>("order"),
    field<&desktop::PadPlacement::sizes>("sizes"),
    defaulted_optional_field<&desktop::PadPlacement::columns>("columns").omit_if_none(),
    defaulted_field<&desktop::PadPlacement::positions>("positions").omit_if_empty());
template <>
struct JsonCodec<desktop::PadPlacement> : RecordCodec<kPadPlacementJson> {};

inline constexpr auto kLegacyPadLayoutJson = record<desktop::LegacyPadLayout>(
    "struct LegacyPadLayout", field<&desktop::LegacyPadLayout::version>("version"),
    field<&desktop::LegacyPadLayout::controls>("controls"), field<&desktop::LegacyPadLayout::order>("order"),
    field<&desktop::LegacyPadLayout::wide>("wide"),
    defaulted_optional_field<&desktop::LegacyPadLayout::look>("look"));
template <>
struct JsonCodec<desktop::LegacyPadLayout> : RecordCodec<kLegacyPadLayoutJson> {};

inline constexpr auto kPadPositionsJson = record<desktop::PadPositions>(
    "struct PadPositions", field<&desktop::PadPositions::fingerprint>("fingerprint"),
    field<&desktop::PadPositions::positions>("positions"));
template <>
struct JsonCodec<desktop::PadPositions> : RecordCodec<kPadPositionsJson> {};

// Only written.
inline constexpr auto kPadPlacementFingerprintJson = record<desktop::PadPlacementFingerprint>(
    "struct PadPlacementFingerprint", field<&desktop::PadPlacementFingerprint::version>("version"),
    field<&desktop::PadPlacementFingerprint::controls>("controls"),
    field<&desktop::PadPlacementFingerprint::order>("order"),
    field<&desktop::PadPlacementFingerprint::sizes>("sizes"),
    optional_field<&desktop::PadPlacementFingerprint::columns>("columns"));
template <>
struct JsonCodec<desktop::PadPlacementFingerprint> : RecordCodec<kPadPlacementFingerprintJson> {};

inline constexpr auto kPadFrameJson = record<desktop::PadFrame>(
    "struct PadFrame", field<&desktop::PadFrame::columns>("columns"), field<&desktop::PadFrame::rows>("rows"),
    defaulted_field<&desktop::PadFrame::reserved>("reserved").omit_if_false());
template <>
struct JsonCodec<desktop::PadFrame> : RecordCodec<kPadFrameJson> {};

inline constexpr auto kQuickbarLayoutJson =
    record<desktop::QuickbarLayout>("struct QuickbarLayout", field<&desktop::QuickbarLayout::ids>("ids"));
template <>
struct JsonCodec<desktop::QuickbarLayout> : RecordCodec<kQuickbarLayoutJson> {};

}  // namespace ostrel::core::json

namespace ostrel::desktop {

// ---- The settings texts: one value, white space around it, nothing else ----

inline core::json::JsonResult<PadLayout> parse_pad_layout_json(std::string_view text) {
    return core::json::read_json_document_as<PadLayout>(text);
}
inline core::json::JsonResult<LegacyPadLayout> parse_legacy_pad_layout_json(std::string_view text) {
    return core::json::read_json_document_as<LegacyPadLayout>(text);
}
inline core::json::JsonResult<PadPositions> parse_pad_positions_json(std::string_view text) {
    return core::json::read_json_document_as<PadPositions>(text);
}
inline core::json::JsonResult<PadFrame> parse_pad_frame_json(std::string_view text) {
    return core::json::read_json_document_as<PadFrame>(text);
}
// One JSON number from 0 to 255.
inline core::json::JsonResult<std::uint8_t> parse_pad_columns_json(std::string_view text) {
    return core::json::read_json_document_as<std::uint8_t>(text);
}
// The text null gives no selection.
inline core::json::JsonResult<std::optional<QuickbarLayout>> parse_quickbar_layout_json(
    std::string_view text) {
    return core::json::read_json_document_as<std::optional<QuickbarLayout>>(text);
}

// ---- Compact writers; none can fail ----

inline std::string write_pad_layout_json(const PadLayout& layout) {
    return core::json::write_json_document_as(layout);
}
inline std::string write_pad_positions_json(const PadPositions& positions) {
    return core::json::write_json_document_as(positions);
}
inline std::string write_pad_frame_json(const PadFrame& frame) {
    return core::json::write_json_document_as(frame);
}
// The text null for no selection.
inline std::string write_quickbar_layout_json(const std::optional<QuickbarLayout>& layout) {
    return core::json::write_json_document_as(layout);
}

}  // namespace ostrel::desktop

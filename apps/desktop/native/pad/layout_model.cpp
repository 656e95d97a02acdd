/*
 * Turns control refs and item ids into kinds, and builds on that the checks that decide whether a
 * stored pad layout is accepted. Text goes through parse_pad_control_ref first. The id tests, the
 * size and position checks and validate_pad_layout rest on its answer, so a change there reaches
 * all of them. The version 1 migration ends in the same validation, while the version 2 upgrade
 * just resets version and positions. The functions keep no state between calls. Those that fill a
 * caller's set add to it without clearing it.
 */
#include "pad/layout_model.hpp"

#include <algorithm>
#include <array>

#include "ostrel-core/packs/packs.hpp"
#include "ostrel-core/support/try.hpp"
#include "ostrel-core/support/uuid.hpp"
#include "ostrel-core/text/unicode.hpp"
#include "pad/texts.hpp"

namespace ostrel::desktop::pad {
namespace {

// parse_pad_control_ref turns a row's index into a PadControlKind, so the rows must also stand in
// the enum's order. This assert catches a missing or extra row, not two swapped ones.
static_assert(std::size(texts::kControlNames) == static_cast<std::size_t>(PadControlKind::Output) + 1,
              "one name row per control kind");
// 32 hexadecimal digits and 4 hyphens.
constexpr std::size_t kInstanceIdLength = 36;
// Counted in code points, unlike the two limits below, which are in bytes.
constexpr std::size_t kMaxDecorationNameChars = 64;
constexpr std::size_t kMaxIconBytes = 64;
constexpr std::size_t kMaxDeviceIdBytes = 512;
constexpr std::uint8_t kMaxControlRadius = 50;
constexpr std::uint8_t kMaxFrameRadius = 48;
constexpr std::size_t kMaxLegacyWideKeys = 35;

constexpr std::string_view kOutputRef = "output";
constexpr std::string_view kVolumeRef = "volume";

bool is_uuid_text(std::string_view text) { return core::parse_uuid(text).has_value(); }

// An empty optional equals neither kind, so text that failed to parse can be passed straight in
// and gives false. Output is left out, which is why a bare "output" may be one cell in size.
bool is_level_kind(std::optional<PadControlKind> kind) {
    return kind == PadControlKind::Volume || kind == PadControlKind::Brightness;
}

// The kind of a "control:" id, or none for any other text.
std::optional<PadControlKind> control_item_kind(std::string_view id) {
    if (!id.starts_with(kControlPrefix)) return std::nullopt;
    return parse_pad_control_ref(id.substr(kControlPrefix.size()));
}

// A template because sizes and positions are different map types; all it needs is a key in
// entry.first.
template <class Map>
bool has_invalid_item_key(const Map& map) {
    return std::ranges::any_of(map, [](const auto& entry) { return !is_pad_item_id(entry.first); });
}

// Compares exact text, so one UUID in two spellings, such as hyphenated and braced, counts as two
// entries. The set holds views into `texts`, which spares copies and works because `texts`
// outlives the set.
template <class Texts>
bool has_repeated_text(const Texts& texts) {
    std::unordered_set<std::string_view> seen;
    seen.reserve(texts.size());
    for (const std::string& text : texts)
        if (!seen.insert(text).second) return true;
    return false;
}

// Digits, underscores and upper case fail, so "volume-up" passes and "Volume" does not.
bool is_lower_letter_or_hyphen(char c) { return (c >= 'a' && c <= 'z') || c == '-'; }

UiError layout_invalid() { return plain_ui_error(row_of(texts::kTextRows, texts::kLayoutInvalid)); }

}  // namespace

// Splits at the first colon. "volume:" has a colon and an empty instance, so it is refused, while
// "volume" without one is accepted. The kind is matched case-sensitively.
std::optional<PadControlKind> parse_pad_control_ref(std::string_view text) {
    const std::size_t colon = text.find(':');
    // Without a colon, substr(0, npos) is the whole text, so a bare kind needs no branch of its
    // own.
    const std::string_view kind = text.substr(0, colon);
    const auto found = std::ranges::find(texts::kControlNames, kind, &texts::ControlName::kind);
    if (found == std::ranges::end(texts::kControlNames)) return std::nullopt;
    if (colon != std::string_view::npos) {
        const std::string_view instance = text.substr(colon + 1);
        // Only the hyphenated form: the braced, URN and 32-digit forms have other lengths.
        if (instance.size() != kInstanceIdLength || !is_uuid_text(instance)) return std::nullopt;
    }
    // The row's position in the table is the enum value; see the assert at the top.
    return static_cast<PadControlKind>(found - std::ranges::begin(texts::kControlNames));
}

// A "control:" id with a bad ref falls through to the last line and fails there, as it cannot also
// start with "skill:".
bool is_pad_item_id(std::string_view id) {
    if (id.starts_with(kControlPrefix) && parse_pad_control_ref(id.substr(kControlPrefix.size())))
        return true;
    return id.starts_with(kSkillPrefix) && is_uuid_text(id.substr(kSkillPrefix.size()));
}

bool is_slider_item(std::string_view id) { return is_level_kind(control_item_kind(id)); }

std::string control_item_id(std::string_view ref) {
    std::string id(kControlPrefix);
    id += ref;
    return id;
}

std::string shown_control_item_id(std::string_view ref) {
    // Just the bare ref is renamed: "output:" with an instance keeps its own id.
    return control_item_id(ref == kOutputRef ? kVolumeRef : ref);
}

// Empty text passes, so a colour that is present but empty is accepted just like an absent one.
bool is_hex_color(std::string_view text) {
    if (text.empty()) return true;
    if (text.size() != 7 || text[0] != '#') return false;
    return std::ranges::all_of(text.substr(1), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    });
}

// An absent field passes, and a field that is present must meet its own rule. Limits are
// inclusive: a name of 64 three-byte syllables passes with 192 bytes, as names are counted in code
// points.
bool pad_decoration_is_valid(const PadDecoration& d) {
    if (d.device_id && (core::is_blank(*d.device_id) || d.device_id->size() > kMaxDeviceIdBytes ||
                        core::has_control_character(*d.device_id)))
        return false;
    if (d.background && !is_hex_color(*d.background)) return false;
    if (d.icon_color && !is_hex_color(*d.icon_color)) return false;
    if (d.name && (core::is_blank(*d.name) || core::count_code_points(*d.name) > kMaxDecorationNameChars))
        return false;
    if (d.radius && *d.radius > kMaxControlRadius) return false;
    // The empty test is needed because all_of is true for an empty string.
    if (d.icon && (d.icon->empty() || d.icon->size() > kMaxIconBytes ||
                   !std::ranges::all_of(*d.icon, is_lower_letter_or_hyphen)))
        return false;
    return true;
}

// Answers true for a bad look, the opposite sense of pad_decoration_is_valid. The frame has its
// own, smaller radius limit, so it is not passed to that function.
bool pad_look_is_invalid(const PadLook& look) {
    const PadDecoration& frame = look.frame;
    // The frame is drawn with a colour and rounded corners only.
    if (frame.name || frame.icon || frame.icon_color || frame.device_id) return true;
    if (frame.background && !is_hex_color(*frame.background)) return true;
    if (frame.radius && *frame.radius > kMaxFrameRadius) return true;
    if (look.controls.size() > kMaxPadControls) return true;
    // Keys here are bare control refs such as "mute"; "control:mute" is refused.
    return std::ranges::any_of(look.controls, [](const auto& entry) {
        return !parse_pad_control_ref(entry.first) || !pad_decoration_is_valid(entry.second);
    });
}

CellSpan tile_span(PadTileSize size) {
    switch (size) {
        case PadTileSize::Size1x1:
            return {1, 1};
        case PadTileSize::Size2x1:
            return {2, 1};
        case PadTileSize::Size3x1:
            return {3, 1};
        case PadTileSize::Size2x2:
            return {2, 2};
        case PadTileSize::Size4x1:
            return {4, 1};
    }
    // Reached for a value that no case names; it then counts as one cell.
    return {1, 1};
}

// A stored size wins over the default, also for a slider: a volume control stored as "2x1" covers
// two cells, and one without a size covers four.
CellSpan cell_span(std::string_view id, const PadSizes& sizes) {
    if (const auto found = sizes.find(std::string(id)); found != sizes.end()) return tile_span(found->second);
    return is_slider_item(id) ? CellSpan{4, 1} : CellSpan{1, 1};
}

bool has_invalid_size_key(const PadSizes& sizes) { return has_invalid_item_key(sizes); }
bool has_invalid_position_key(const PadPositionMap& positions) { return has_invalid_item_key(positions); }

bool has_bad_pad_position(const PadPositionMap& positions, const PadSizes& sizes) {
    return std::ranges::any_of(positions, [&](const auto& entry) {
        const auto& [id, at] = entry;
        // Tests the left column alone. A "4x1" key at column 5 passes, whatever its width.
        if (at.column >= kMaxLayoutColumns) return true;
        // Only "2x2" is two rows high here; a key without a size counts as one row.
        const auto size = sizes.find(id);
        const std::uint64_t height = size != sizes.end() && size->second == PadTileSize::Size2x2 ? 2 : 1;
        // The sum is the first row below the key and may equal the limit: a "2x2" key at row 9998
        // gives 10000 and passes, at row 9999 it gives 10001 and is refused.
        return std::uint64_t{at.row} + height > kMaxLayoutRows;
    });
}

// Looks at stored sizes only. A level control without an entry is not refused, since cell_span
// gives it 4 × 1.
bool has_small_level_control(const PadSizes& sizes) {
    return std::ranges::any_of(sizes, [](const auto& entry) {
        return entry.second == PadTileSize::Size1x1 && is_level_kind(control_item_kind(entry.first));
    });
}

// Stops at the first broken rule, and every failure returns the same error, so callers cannot tell
// which rule it was. Lists and maps are checked separately: a position may belong to an id that is
// in neither `controls` nor `order`.
PadResult<void> validate_pad_layout(const PadLayout& layout) {
    if (layout.version != kPadLayoutVersion) return std::unexpected(layout_invalid());
    if (layout.columns && (*layout.columns < 1 || *layout.columns > kMaxLayoutColumns))
        return std::unexpected(layout_invalid());
    // The size test comes first, so an overlong list is refused before a set is built from it.
    if (layout.controls.size() > kMaxPadControls || has_repeated_text(layout.controls) ||
        !std::ranges::all_of(layout.controls,
                             [](const std::string& ref) { return parse_pad_control_ref(ref).has_value(); }))
        return std::unexpected(layout_invalid());
    if (has_repeated_text(layout.order) || !std::ranges::all_of(layout.order, is_pad_item_id))
        return std::unexpected(layout_invalid());
    if (has_invalid_size_key(layout.sizes) || has_invalid_position_key(layout.positions) ||
        has_bad_pad_position(layout.positions, layout.sizes) || has_small_level_control(layout.sizes))
        return std::unexpected(layout_invalid());
    if (layout.look && pad_look_is_invalid(*layout.look)) return std::unexpected(layout_invalid());
    return {};
}

// The order within `controls` and `order` counts: the same ids in another sequence give another
// fingerprint.
std::string placement_fingerprint(const PadLayout& layout) {
    return core::json::write_json_document_as(
        PadPlacementFingerprint{layout.version, layout.controls, layout.order, layout.sizes, layout.columns});
}

PadPlacement placement_of(const PadLayout& layout) {
    return PadPlacement{layout.version, layout.controls, layout.order,
                        layout.sizes,   layout.columns,  layout.positions};
}

// Checks the version and nothing else; the remaining fields come back as they were stored.
PadResult<PadLayout> upgrade_v2_pad_layout(PadLayout layout) {
    if (layout.version != 2) return refuse(row_of(texts::kTextRows, texts::kLayoutVersion));
    layout.version = kPadLayoutVersion;
    layout.positions.clear();
    return layout;
}

// Refuses a bad version, or too many or repeated wide keys, with its own sentence. Whatever else
// is wrong is found by validate_pad_layout at the end and carries that function's sentence.
PadResult<PadLayout> migrate_v1_pad_layout(LegacyPadLayout legacy) {
    if (legacy.version != 1 || legacy.wide.size() > kMaxLegacyWideKeys || has_repeated_text(legacy.wide))
        return refuse(row_of(texts::kTextRows, texts::kLegacyLayoutInvalid));
    // The version is not set below, so the default of PadLayout must stay equal to
    // kPadLayoutVersion or the final check refuses every migration.
    PadLayout layout;
    layout.controls = std::move(legacy.controls);
    layout.order = std::move(legacy.order);
    layout.look = std::move(legacy.look);
    // Must run before the loop over the controls, whose try_emplace then leaves these sizes alone:
    // a wide "control:mute" stays "4x1" instead of becoming "1x1".
    for (std::string& id : legacy.wide) layout.sizes.insert_or_assign(std::move(id), PadTileSize::Size4x1);
    for (const std::string& ref : layout.controls) {
        std::string id = control_item_id(ref);
        // Level controls start wide because has_small_level_control would refuse them at "1x1". A
        // ref that does not parse gets "1x1" here and is refused by the check below.
        const auto size =
            is_level_kind(parse_pad_control_ref(ref)) ? PadTileSize::Size4x1 : PadTileSize::Size1x1;
        layout.sizes.try_emplace(std::move(id), size);
    }
    OSTREL_TRY_VOID(validate_pad_layout(layout));
    return layout;
}

bool is_quickbar_control_id(std::string_view id) {
    const auto kind = control_item_kind(id);
    return kind == PadControlKind::Mute || kind == PadControlKind::Volume ||
           kind == PadControlKind::Brightness;
}

// Skill ids stand here without "skill:", unlike in a layout's order. An empty selection is valid.
bool quickbar_selection_is_valid(const QuickbarLayout& selection) {
    if (has_repeated_text(selection.ids)) return false;
    return std::ranges::all_of(
        selection.ids, [](const std::string& id) { return is_uuid_text(id) || is_quickbar_control_id(id); });
}

void add_pad_control_ids(const std::vector<std::string>& stored, const std::vector<std::string>& next,
                         IdSet& ids) {
    // Refs are compared as stored, and the renaming happens on insertion. If "volume" and "output"
    // are both gone, the set gets the one id "control:volume".
    for (const std::string& ref : stored)
        if (std::ranges::find(next, ref) == next.end()) ids.insert(shown_control_item_id(ref));
}

// Lists cells row by row: a 2 × 2 span at column 1, row 3 gives (1,3), (2,3), (1,4), (2,4).
// Columns past the grid's edge are not cut off.
std::vector<GridCell> covered_cells(PadPosition at, CellSpan span) {
    std::vector<GridCell> cells;
    cells.reserve(std::size_t{span.width} * span.height);
    for (std::uint64_t row = at.row; row < std::uint64_t{at.row} + span.height; ++row)
        for (std::uint16_t column = at.column; column < at.column + span.width; ++column)
            cells.push_back({column, row});
    return cells;
}

// Keys that overlap share cells, and the set keeps each cell once.
void add_covered_pad_cells(const PadPositionMap& positions, const PadSizes& sizes, CellSet& cells) {
    for (const auto& [id, at] : positions)
        for (const GridCell& cell : covered_cells(at, cell_span(id, sizes))) cells.insert(cell);
}

void collect_skill_id_texts(std::vector<storage::SkillSummary> summaries, IdSet& ids) {
    for (const storage::SkillSummary& summary : summaries)
        if (!summary.is_schedule) ids.insert(core::to_string(summary.id));
}

std::vector<storage::SkillSummary> drop_builtin_skill_summaries(
    std::vector<storage::SkillSummary> summaries) {
    std::erase_if(summaries, [](const storage::SkillSummary& summary) {
        return core::find_builtin_skill(summary.id).has_value();
    });
    return summaries;
}

// The id breaks ties because std::ranges::sort is not stable; without it, summaries created at the
// same time could change places between calls.
void sort_skill_summaries_by_created(std::vector<storage::SkillSummary>& summaries) {
    std::ranges::sort(summaries, [](const storage::SkillSummary& a, const storage::SkillSummary& b) {
        if (a.created_at != b.created_at) return a.created_at < b.created_at;
        return a.id.bytes < b.id.bytes;
    });
}

}  // namespace ostrel::desktop::pad

#pragma once
// The rules every stored pad layout obeys: the identity texts of keys, the checks of decorations,
// looks and layouts, the placement fingerprint that guards stored positions, the upgrades of the two
// older forms, and the small sets a save works with.
//
// Identity texts:
//   control ref   a kind ("capture", "open", "mute", "volume", "brightness", "output") alone, or the
//                 kind, ":" and a hyphenated UUID of exactly 36 characters; "output" is the older name
//                 of the volume control
//   item id       "control:" and a control ref, or "skill:" and a skill id (any UUID text form)
//   quickbar id   a plain skill id, or "control:" and a ref of a mute, volume or brightness control
//
// Grid sums (a row plus a height, a column plus a width) are taken in 64 bits, so a row near 2^32
// is refused, never wrapped into range.
#include <cstdint>
#include <expected>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "codecs/pad_records.hpp"
#include "codecs/ui_error.hpp"
#include "ostrel-storage/skills.hpp"

namespace ostrel::desktop::pad {

template <class T>
using PadResult = std::expected<T, UiError>;

enum class PadControlKind : std::uint8_t { Capture, Open, Mute, Volume, Brightness, Output };

inline constexpr std::string_view kControlPrefix = "control:";
inline constexpr std::string_view kSkillPrefix = "skill:";

// The grid's limits: columns 0 to 5, and a key may reach down to row 10000 at most.
inline constexpr std::uint8_t kMaxLayoutColumns = 6;
inline constexpr std::uint64_t kMaxLayoutRows = 10000;
inline constexpr std::size_t kMaxPadControls = 128;

// The kind, or none when the text is not a control ref.
std::optional<PadControlKind> parse_pad_control_ref(std::string_view text);
// "control:" and a control ref, or "skill:" and any UUID text.
bool is_pad_item_id(std::string_view id);
// A volume or brightness control, any instance ("output" is not one).
bool is_slider_item(std::string_view id);
// "control:" + ref, as the ref stands.
std::string control_item_id(std::string_view ref);
// "control:" + ref, with a bare "output" written as "volume", the id the pages show it under.
std::string shown_control_item_id(std::string_view ref);

// "" or "#" and six hexadecimal digits.
bool is_hex_color(std::string_view text);
bool pad_decoration_is_valid(const PadDecoration& decoration);
bool pad_look_is_invalid(const PadLook& look);

// A key's footprint where stored positions meet: the size's own cells, and for a key without a size
// 4 × 1 for a slider and 1 × 1 otherwise.
struct CellSpan {
    std::uint8_t width = 1;
    std::uint8_t height = 1;
    friend bool operator==(const CellSpan&, const CellSpan&) = default;
};
CellSpan tile_span(PadTileSize size);
CellSpan cell_span(std::string_view id, const PadSizes& sizes);

// The four map tests of the layout check; true when the layout must be refused.
bool has_invalid_size_key(const PadSizes& sizes);
bool has_invalid_position_key(const PadPositionMap& positions);
bool has_bad_pad_position(const PadPositionMap& positions, const PadSizes& sizes);
bool has_small_level_control(const PadSizes& sizes);

// "패드 배치를 다시 확인하세요" on the first rule the layout breaks.
PadResult<void> validate_pad_layout(const PadLayout& layout);

// The compact JSON of version, controls, order, sizes and columns (null when absent): equal exactly
// when those five are, whatever the positions and the look.
std::string placement_fingerprint(const PadLayout& layout);

// The placement part of a layout: everything but its look.
PadPlacement placement_of(const PadLayout& layout);

// A `pad_layout_v2` record: version 2 becomes 3 and its positions go.
PadResult<PadLayout> upgrade_v2_pad_layout(PadLayout layout);
// A `pad_layout_v1` record: `wide` keys become "4x1", every control without a size gets its default.
PadResult<PadLayout> migrate_v1_pad_layout(LegacyPadLayout legacy);

bool is_quickbar_control_id(std::string_view id);
// No id twice, each a UUID text or a quickbar control id.
bool quickbar_selection_is_valid(const QuickbarLayout& selection);

// ---- The sets a save works with ----

using IdSet = std::unordered_set<std::string>;

// A grid cell, wide enough that a key's far edge never wraps.
struct GridCell {
    std::uint16_t column = 0;
    std::uint64_t row = 0;
    friend auto operator<=>(const GridCell&, const GridCell&) = default;
};
using CellSet = std::set<GridCell>;

// Adds the item id (a bare "output" as "volume") of every stored control ref the new list lacks.
void add_pad_control_ids(const std::vector<std::string>& stored, const std::vector<std::string>& next,
                         IdSet& ids);
// Adds every cell a key of `positions` covers, by its cell span in `sizes`.
void add_covered_pad_cells(const PadPositionMap& positions, const PadSizes& sizes, CellSet& cells);
// The cells of a key at `at`.
std::vector<GridCell> covered_cells(PadPosition at, CellSpan span);
// Adds the lower-case hyphenated id of every summary that is not a program schedule.
void collect_skill_id_texts(std::vector<storage::SkillSummary> summaries, IdSet& ids);
// The summaries whose id no built-in template uses, in order.
std::vector<storage::SkillSummary> drop_builtin_skill_summaries(std::vector<storage::SkillSummary> summaries);
// By created_at, then by the id's bytes.
void sort_skill_summaries_by_created(std::vector<storage::SkillSummary>& summaries);

}  // namespace ostrel::desktop::pad

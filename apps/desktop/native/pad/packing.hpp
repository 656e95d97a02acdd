#pragma once
// Packing keys into a reserved frame: how many rows a given number of columns needs.
//
// Keys with a stored cell stand there when they can (anchored mode); the others, and those whose cell
// is taken, go to the first free cell in reading order. When no key has a cell (dense mode), a greedy
// placement comes first and a bounded search then looks for an arrangement that fills fewer rows: at
// most 80 keys, 6000 steps over every height tried, each shape once per cell, failed states
// remembered. The greedy arrangement is always complete and is the answer whenever the search cannot
// prove a smaller height.
//
// The pages pack their grid by the same rule; both are held to the cases of
// testdata/pad/packing_cases.json.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "codecs/pad_records.hpp"

namespace ostrel::desktop::pad {

// One key as the packer sees it, in frame spans.
struct PadFrameItem {
    bool anchored = false;  // it has a stored cell
    std::uint32_t row = 0;  // the stored cell, when anchored
    std::uint32_t column = 0;
    std::uint8_t width = 1;
    std::uint8_t height = 1;
    friend bool operator==(const PadFrameItem&, const PadFrameItem&) = default;
};

// Where each key went, in the items' order, and the rows the arrangement fills (at least 1).
struct PadPacking {
    std::vector<PadPosition> cells;
    std::uint64_t rows = 1;
};

// The widest a packing grid may be; frames are at most 6 columns.
inline constexpr std::uint8_t kMaxPackingColumns = 8;
inline constexpr std::size_t kMaxSearchedItems = 80;
inline constexpr std::uint32_t kSearchBudget = 6000;

// A key's span in a reserved frame. A slider is never narrower than three cells, an ordinary key
// never wider than two:
//   stored size      none  1x1  2x1  3x1  2x2  4x1
//   slider           4×1   4×1  3×1  3×1  2×2  4×1
//   other key        1×1   1×1  2×1  1×1  2×2  1×1
PadFrameItem frame_span(std::string_view id, const PadSizes& sizes);

// One item per id, in order: its frame span, and its stored cell from the layout's positions.
std::vector<PadFrameItem> frame_item_spans(const PadLayout& layout, std::span<const std::string> ids);

// The arrangement itself. `columns` from 1 to 8; an item wider than that is laid across the whole row.
PadPacking pack_pad_frame_items(std::span<const PadFrameItem> items, std::uint8_t columns);

// The rows the items need at `columns` (at least 1; past 2^32 − 1 it stays there).
std::uint32_t reserved_rows(std::span<const PadFrameItem> items, std::uint8_t columns);

}  // namespace ostrel::desktop::pad

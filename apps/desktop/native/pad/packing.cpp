/*
 * Places rectangular keys on a grid whose rows are bitmasks, and reports each key's cell and the
 * number of rows. pack_pad_frame_items clamps the columns, then sends the list to the anchored
 * packer if one item has a stored cell, otherwise to the dense one. The dense path packs greedily
 * first and lets FillSearch try only heights below that result, so a complete answer exists before
 * the search starts. Sizes go through shape_of on each path, and the scan for a free cell relies
 * on its width limit to end.
 */
#include "pad/packing.hpp"

#include <algorithm>
#include <map>
#include <string>
#include <unordered_set>

#include "pad/layout_model.hpp"

namespace ostrel::desktop::pad {
namespace {

using Mask = std::uint8_t;  // one bit per column

// Sets `width` bits from bit `column` up: width 2 at column 3 gives 0b11 << 3 = 0b11000. Column
// plus width must stay within the 8 bits of Mask, or the cast drops the cells beyond; callers
// check or clamp this first.
Mask span_mask(std::uint32_t column, std::uint8_t width) {
    return static_cast<Mask>(((1u << width) - 1u) << column);
}

// The item as the grid takes it: at least one cell, never wider than the grid.
struct Shape {
    std::uint8_t width;
    std::uint8_t height;
    friend bool operator==(const Shape&, const Shape&) = default;
};
Shape shape_of(const PadFrameItem& item, std::uint8_t columns) {
    // std::clamp needs `columns` to be at least 1, which pack_pad_frame_items ensures. A width of
    // 0 becomes 1, and a width of 4 on 3 columns becomes 3.
    return {std::clamp<std::uint8_t>(item.width, 1, columns), std::max<std::uint8_t>(item.height, 1)};
}

// The occupied cells, row by row. Only rows that hold something are kept, so a key stored far down
// costs one entry, not the rows above it.
class Grid {
public:
    explicit Grid(std::uint8_t columns) : columns_(columns) {}

    bool is_free(std::uint64_t row, std::uint32_t column, Shape shape) const {
        const Mask mask = span_mask(column, shape.width);
        // Rows are counted in 64 bits so that the end of a key near row 2^32 does not wrap to 0. A
        // row with no entry is empty and blocks nothing.
        for (std::uint64_t r = row; r < row + shape.height; ++r)
            if (const auto found = masks_.find(r); found != masks_.end() && (found->second & mask))
                return false;
        return true;
    }
    void occupy(std::uint64_t row, std::uint32_t column, Shape shape) {
        const Mask mask = span_mask(column, shape.width);
        for (std::uint64_t r = row; r < row + shape.height; ++r) masks_[r] |= mask;
        // The far edge, not the number of entries: a single key of height 1 at row 7 gives 8 rows.
        rows_ = std::max(rows_, row + shape.height);
    }
    // The first cell in reading order whose rectangle is wholly free; the grid grows by empty rows.
    PadPosition first_free_cell(Shape shape) const {
        // k numbers the cells in reading order: with 4 columns, k = 6 is row 1, column 2. No upper
        // limit is needed, because past the last occupied row a shape no wider than the grid fits
        // at column 0.
        for (std::uint64_t k = 0;; ++k) {
            const auto column = static_cast<std::uint32_t>(k % columns_);
            const std::uint64_t row = k / columns_;
            if (column + shape.width > columns_) continue;
            if (is_free(row, column, shape))
                return {static_cast<std::uint8_t>(column), static_cast<std::uint32_t>(row)};
        }
    }
    std::uint64_t rows() const { return rows_; }

private:
    std::uint8_t columns_;
    std::map<std::uint64_t, Mask> masks_;
    std::uint64_t rows_ = 0;
};

// Anchored keys claim their cells first, in list order; of two that overlap, the earlier stays and
// the later joins `pending`. Keys without a cell wait for the second pass, so they cannot take a
// cell stored for an item further down the list.
PadPacking pack_anchored(std::span<const PadFrameItem> items, std::uint8_t columns) {
    Grid grid(columns);
    PadPacking packing;
    packing.cells.resize(items.size());
    std::vector<std::size_t> pending;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const PadFrameItem& item = items[i];
        const Shape shape = shape_of(item, columns);
        // A stored column too far right is pulled left until the shape fits: width 2 stored at
        // column 3 of 4 lands at column 2.
        const std::uint32_t column = std::min<std::uint32_t>(item.column, columns - shape.width);
        if (item.anchored && grid.is_free(item.row, column, shape)) {
            grid.occupy(item.row, column, shape);
            packing.cells[i] = {static_cast<std::uint8_t>(column), item.row};
        } else {
            pending.push_back(i);
        }
    }
    for (std::size_t i : pending) {
        const Shape shape = shape_of(items[i], columns);
        const PadPosition cell = grid.first_free_cell(shape);
        grid.occupy(cell.row, cell.column, shape);
        packing.cells[i] = cell;
    }
    packing.rows = std::max<std::uint64_t>(grid.rows(), 1);
    return packing;
}

// Each key searches again from the top, so a later small key can fill a gap above an earlier one.
// On 4 columns, widths 3, 2, 1 land at row 0 column 0, row 1 column 0 and row 0 column 3.
PadPacking pack_greedy(std::span<const PadFrameItem> items, std::uint8_t columns) {
    Grid grid(columns);
    PadPacking packing;
    packing.cells.reserve(items.size());
    for (const PadFrameItem& item : items) {
        const Shape shape = shape_of(item, columns);
        const PadPosition cell = grid.first_free_cell(shape);
        grid.occupy(cell.row, cell.column, shape);
        packing.cells.push_back(cell);
    }
    packing.rows = std::max<std::uint64_t>(grid.rows(), 1);
    return packing;
}

// The depth-first search for an arrangement that fills a grid of `height` rows exactly, blanks
// included, over cells in reading order. Items of one shape are taken in list order, so equal shapes
// keep their saved order.
class FillSearch {
public:
    FillSearch(std::span<const PadFrameItem> items, std::uint8_t columns, std::uint32_t& budget)
        : columns_(columns), budget_(budget) {
        shapes_.reserve(items.size());
        for (const PadFrameItem& item : items) shapes_.push_back(shape_of(item, columns));
    }

    // The cells of a fill of `height` rows, or none.
    std::optional<std::vector<PadPosition>> fill_pad_rows(std::uint64_t height, std::uint64_t area) {
        height_ = height;
        masks_.assign(height, 0);
        used_.assign(shapes_.size(), 0);
        used_count_ = 0;
        cells_.assign(shapes_.size(), PadPosition{});
        failed_.clear();
        // The blanks are the cells left over once the items are placed: 3 rows of 4 with an area
        // of 10 leave 2. The difference is unsigned, so the height must be large enough for the
        // area. An empty answer means that no fill exists or that the budget ran out.
        if (!fill(0, height * columns_ - area)) return std::nullopt;
        return cells_;
    }

private:
    bool occupied(std::uint64_t cell) const { return (masks_[cell / columns_] >> (cell % columns_)) & 1u; }
    bool fits(std::uint64_t row, std::uint32_t column, Shape shape) const {
        // Tested before the loop, which indexes masks_ without a check and has only height_ rows.
        if (column + shape.width > columns_ || row + shape.height > height_) return false;
        const Mask mask = span_mask(column, shape.width);
        for (std::uint64_t r = row; r < row + shape.height; ++r)
            if (masks_[r] & mask) return false;
        return true;
    }
    // XOR lets the same call place a shape and take it away again. It may place only on free
    // cells, since a taken one would be cleared.
    void toggle(std::uint64_t row, std::uint32_t column, Shape shape) {
        const Mask mask = span_mask(column, shape.width);
        for (std::uint64_t r = row; r < row + shape.height; ++r) masks_[r] ^= mask;
    }
    // The row masks, then one used flag per item.
    std::string signature() const {
        std::string text(masks_.begin(), masks_.end());
        text.append(used_.begin(), used_.end());
        return text;
    }

    // Settles the first free cell from `cursor` on: an unused shape with its top left corner
    // there, or else a blank. On failure the masks and used flags are back as they were on entry;
    // on success they stay and cells_ holds the answer.
    bool fill(std::uint64_t cursor, std::uint64_t blanks) {
        if (budget_ == 0) return false;
        --budget_;
        if (used_count_ == shapes_.size()) return true;
        const std::uint64_t cells = height_ * columns_;
        while (cursor < cells && occupied(cursor)) ++cursor;
        if (cursor >= cells) return false;
        std::string state = signature();
        if (failed_.contains(state)) return false;
        const std::uint64_t row = cursor / columns_;
        const auto column = static_cast<std::uint32_t>(cursor % columns_);

        std::vector<Shape> tried;
        for (std::size_t i = 0; i < shapes_.size(); ++i) {
            if (used_[i]) continue;
            const Shape shape = shapes_[i];
            // A second item of the same shape would cover the same cells and fail the same way, so
            // trying it would only spend budget.
            if (std::ranges::find(tried, shape) != tried.end()) continue;
            tried.push_back(shape);
            if (!fits(row, column, shape)) continue;
            toggle(row, column, shape);
            used_[i] = 1;
            ++used_count_;
            cells_[i] = {static_cast<std::uint8_t>(column), static_cast<std::uint32_t>(row)};
            if (fill(cursor + 1, blanks)) return true;
            --used_count_;
            used_[i] = 0;
            toggle(row, column, shape);
        }
        if (blanks > 0) {
            const Shape one{1, 1};
            // The blank is marked as occupied so that the signature tells this state from the one
            // where the cell is still open.
            toggle(row, column, one);
            if (fill(cursor + 1, blanks - 1)) return true;
            toggle(row, column, one);
        }
        // This also records branches cut short by the budget, which changes nothing: at 0 every
        // further call fails before it looks here.
        failed_.insert(std::move(state));
        return false;
    }

    std::uint8_t columns_;
    std::uint32_t& budget_;
    std::vector<Shape> shapes_;
    std::uint64_t height_ = 0;
    std::vector<Mask> masks_;
    std::vector<std::uint8_t> used_;
    std::size_t used_count_ = 0;
    std::vector<PadPosition> cells_;
    std::unordered_set<std::string> failed_;
};

PadPacking pack_dense(std::span<const PadFrameItem> items, std::uint8_t columns) {
    PadPacking greedy = pack_greedy(items, columns);
    if (items.size() > kMaxSearchedItems) return greedy;
    std::uint64_t area = 0;
    for (const PadFrameItem& item : items) {
        const Shape shape = shape_of(item, columns);
        area += std::uint64_t{shape.width} * shape.height;
    }
    std::uint32_t budget = kSearchBudget;
    FillSearch search(items, columns, budget);
    // Starts at the area divided by the columns, rounded up: 10 cells on 4 columns give (10 + 3) /
    // 4 = 3. Heights rise by one and a spent budget ends the loop, so the first fill found is the
    // lowest. An empty list fills height 0 at once and is reported as 1 row.
    for (std::uint64_t height = (area + columns - 1) / columns; height < greedy.rows && budget > 0;
         ++height) {
        if (auto cells = search.fill_pad_rows(height, area))
            return PadPacking{std::move(*cells), std::max<std::uint64_t>(height, 1)};
    }
    return greedy;
}

}  // namespace

PadFrameItem frame_span(std::string_view id, const PadSizes& sizes) {
    const auto found = sizes.find(std::string(id));
    const std::optional<PadTileSize> size =
        found == sizes.end() ? std::nullopt : std::optional<PadTileSize>(found->second);
    PadFrameItem item;
    // Tested before the slider branch, so a slider stored as 2×2 gets that span too. An empty
    // `size` equals none of the values and falls through to the defaults, 4 or 1.
    if (size == PadTileSize::Size2x2) {
        item.width = 2;
        item.height = 2;
    } else if (is_slider_item(id)) {
        item.width = size == PadTileSize::Size2x1 || size == PadTileSize::Size3x1 ? 3 : 4;
    } else {
        item.width = size == PadTileSize::Size2x1 ? 2 : 1;
    }
    return item;
}

std::vector<PadFrameItem> frame_item_spans(const PadLayout& layout, std::span<const std::string> ids) {
    std::vector<PadFrameItem> items;
    items.reserve(ids.size());
    for (const std::string& id : ids) {
        PadFrameItem item = frame_span(id, layout.sizes);
        if (const auto at = layout.positions.find(id); at != layout.positions.end()) {
            item.anchored = true;
            item.row = at->second.row;
            item.column = at->second.column;
        }
        items.push_back(item);
    }
    return items;
}

PadPacking pack_pad_frame_items(std::span<const PadFrameItem> items, std::uint8_t columns) {
    // Mask has one bit for each of 8 columns, and 0 columns would divide by zero in
    // first_free_cell.
    columns = std::clamp<std::uint8_t>(columns, 1, kMaxPackingColumns);
    const bool any_anchored = std::ranges::any_of(items, &PadFrameItem::anchored);
    return any_anchored ? pack_anchored(items, columns) : pack_dense(items, columns);
}

std::uint32_t reserved_rows(std::span<const PadFrameItem> items, std::uint8_t columns) {
    const std::uint64_t rows = pack_pad_frame_items(items, columns).rows;
    // The limit is applied in 64 bits, as a bare cast would turn 2^32 rows into 0.
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(rows, UINT32_MAX));
}

}  // namespace ostrel::desktop::pad
